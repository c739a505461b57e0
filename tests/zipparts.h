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

// A workbook of one sheet with the given shared strings (<si> elements) and
// rows (<row> elements), and what the sheet holds after its rows (merged
// cells).
inline QByteArray sheetWorkbook(const QByteArray &rows, const QByteArray &shared = {},
                                const QByteArray &after = {})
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
          "<worksheet><sheetData>" + rows + "</sheetData>" + after + "</worksheet>"}});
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
