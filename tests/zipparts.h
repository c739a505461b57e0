// Zip archives made in a test from named parts, such as the parts of a
// workbook written by hand, and the parts of one read back.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

using Parts = QList<QPair<QString, QByteArray>>;

// The parts in a zip archive, deflated.
inline QByteArray zipped(const Parts &parts)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.zip")));
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto &[name, data] : parts)
        zip_file_add(archive, name.toUtf8().constData(),
                     zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_ENC_UTF_8);
    if (!archive || zip_close(archive) != 0)
        qFatal("cannot make a zip archive");
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sheet of a workbook made in a test: its name, its rows (<row>
// elements), and what it holds after them (merged cells).
struct SheetPart {
    QString name;
    QByteArray rows, after = {};
};

// A workbook of the sheets, in order, with the given shared strings (<si>
// elements) and, when given, styles part.
inline QByteArray sheetsWorkbook(const QList<SheetPart> &sheets, const QByteArray &shared = {},
                                 const QByteArray &styles = {})
{
    QByteArray names, relations;
    Parts parts;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        names += "<sheet name=\"" + sheets[i].name.toUtf8() + "\" sheetId=\"" + n +
                 "\" r:id=\"rId" + n + "\"/>";
        relations += "<Relationship Id=\"rId" + n +
                     "\" Type=\"x/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                      "<worksheet><sheetData>" + sheets[i].rows + "</sheetData>" + sheets[i].after +
                          "</worksheet>"});
    }
    const QByteArray strings = QByteArray::number(sheets.size() + 1);
    parts.prepend({QStringLiteral("xl/sharedStrings.xml"), "<sst>" + shared + "</sst>"});
    if (!styles.isEmpty())
        parts.prepend({QStringLiteral("xl/styles.xml"), styles});
    parts.prepend({QStringLiteral("xl/_rels/workbook.xml.rels"),
                   "<Relationships>" + relations + "<Relationship Id=\"rId" + strings +
                       "\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                       "</Relationships>"});
    parts.prepend({QStringLiteral("xl/workbook.xml"),
                   "<workbook xmlns:r=\"r\"><sheets>" + names + "</sheets></workbook>"});
    return zipped(parts);
}

// A workbook of one sheet with the given shared strings (<si> elements) and
// rows (<row> elements), and what the sheet holds after its rows (merged
// cells).
inline QByteArray sheetWorkbook(const QByteArray &rows, const QByteArray &shared = {},
                                const QByteArray &after = {}, const QByteArray &styles = {})
{
    return sheetsWorkbook({{QStringLiteral("S"), rows, after}}, shared, styles);
}

// A styles part of count cell styles, all of number format 164 with the
// code given (its quotes written as the markup writes them).
inline QByteArray stylesPart(int count, QByteArray code)
{
    code.replace('"', "&quot;");
    return "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"" + code +
           "\"/></numFmts><cellXfs>" + QByteArray("<xf numFmtId=\"164\"/>").repeated(count) +
           "</cellXfs></styleSheet>";
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parts of a zip archive by name; empty when it is none.
inline QMap<QString, QByteArray> zipParts(const QString &path)
{
    QMap<QString, QByteArray> parts;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file || zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        QByteArray data(qsizetype(stat.size), '\0');
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        parts.insert(QString::fromUtf8(stat.name), data);
    }
    zip_close(archive);
    return parts;
}
