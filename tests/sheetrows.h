// Workbooks written as a spreadsheet program writes them, from rows given
// as text: "3:a|b||d" is row 3 with its cells from column A, empty ones
// left out; "3h:..." is a hidden row; a cell "=B3*2" is a formula saved
// without its result.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "zipparts.h"

inline QByteArray sheetRows(const QStringList &rows)
{
    QByteArray xml;
    for (const QString &row : rows) {
        const qsizetype colon = row.indexOf(QLatin1Char(':'));
        QString number = row.left(colon);
        const bool hidden = number.endsWith(QLatin1Char('h'));
        number.remove(QLatin1Char('h'));
        xml += "<row r=\"" + number.toUtf8() + "\"" + (hidden ? " hidden=\"1\"" : "") + ">";
        const QStringList cells = row.mid(colon + 1).split(QLatin1Char('|'));
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QByteArray at = QByteArray(1, char('A' + c)) + number.toUtf8();
            if (cells[c].startsWith(QLatin1Char('='))) // a formula saved without its result
                xml += "<c r=\"" + at + "\"><f>" + cells[c].mid(1).toUtf8() + "</f></c>";
            else if (!cells[c].isEmpty())
                xml += "<c r=\"" + at + "\" t=\"inlineStr\"><is><t>" + cells[c].toUtf8() +
                       "</t></is></c>";
        }
        xml += "</row>";
    }
    return xml;
}

inline QByteArray mergeCells(const QStringList &ranges)
{
    QByteArray xml = "<mergeCells count=\"" + QByteArray::number(ranges.size()) + "\">";
    for (const QString &range : ranges)
        xml += "<mergeCell ref=\"" + range.toUtf8() + "\"/>";
    return xml + "</mergeCells>";
}

inline QString writeWorkbook(const QTemporaryDir &dir, const QStringList &rows,
                             const QStringList &merges)
{
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(sheetWorkbook(sheetRows(rows), {}, mergeCells(merges))) < 0)
        qFatal("cannot write the workbook");
    return path;
}

// A workbook of several sheets, each begun by "=NAME" and followed by its
// rows as sheetRows takes them.
inline QString writeSheetsWorkbook(const QTemporaryDir &dir, const QStringList &lines)
{
    QList<SheetPart> sheets;
    QStringList rows;
    const auto close = [&] {
        if (!sheets.isEmpty())
            sheets.last().rows = sheetRows(rows);
        rows.clear();
    };
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1Char('='))) {
            rows << line;
            continue;
        }
        close();
        sheets.append({line.mid(1), {}});
    }
    close();
    const QString path = dir.filePath(QStringLiteral("sheets.xlsx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(sheetsWorkbook(sheets)) < 0)
        qFatal("cannot write the workbook");
    return path;
}
