// Zip archives made in a test from named parts, such as the parts of a
// workbook written by hand.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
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

// A workbook of one sheet with the given shared strings (<si> elements) and
// rows (<row> elements).
inline QByteArray sheetWorkbook(const QByteArray &rows, const QByteArray &shared = {})
{
    return zipped(
        {{QStringLiteral("xl/workbook.xml"),
          "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
          "</sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
          "Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {QStringLiteral("xl/sharedStrings.xml"), "<sst>" + shared + "</sst>"},
         {QStringLiteral("xl/worksheets/sheet1.xml"),
          "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"}});
}
