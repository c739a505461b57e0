// A PDF as its reader gets it, through poppler's tools (poppler-utils).
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

// A poppler tool's standard output, or a text that says it failed.
inline QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(tool, process.errorString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of the pages (all of them when first is 0) joined by single
// spaces, whatever the line breaks.
inline QString pdfText(const QString &path, int first = 0, int last = 0)
{
    QStringList arguments;
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l")
                  << QString::number(last);
    return poppler(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"))
        .simplified();
}

inline int pageCount(const QString &path)
{
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(poppler(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The lines of pdffonts whose font is not embedded (its emb column is not
// yes), or its whole output when that lists no fonts.
inline QStringList fontsNotEmbedded(const QString &path)
{
    const QStringList lines = poppler(QStringLiteral("pdffonts"), {path}).split('\n');
    const qsizetype emb = lines.value(0).indexOf(QLatin1String("emb"));
    if (lines.size() < 4 || emb < 0)
        return lines;
    QStringList missing;
    for (const QString &line : lines.mid(2))
        if (!line.isEmpty() && line.mid(emb, 3) != QLatin1String("yes"))
            missing << line;
    return missing;
}
