#include "planfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <csv.h>

#include <functional>
#include <memory>
#include <string>

#include "output.h"

namespace planner {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("planner::PlanFile", text); }

// The records of CSV text split by libcsv, each handed over as it ends.
void eachRecord(const QByteArray &utf8, unsigned char delimiter,
                const std::function<void(QStringList &)> &take)
{
    struct Collect {
        const std::function<void(QStringList &)> &take;
        QStringList row;
    } collect{take, {}};
    csv_parser parser;
    csv_init(&parser, CSV_APPEND_NULL);
    csv_set_delim(&parser, delimiter);
    const auto field = [](void *data, size_t size, void *self) {
        static_cast<Collect *>(self)->row.append(
            QString::fromUtf8(static_cast<const char *>(data), qsizetype(size)));
    };
    const auto record = [](int, void *self) {
        auto *c = static_cast<Collect *>(self);
        c->take(c->row);
        c->row.clear();
    };
    const auto size = std::size_t(utf8.size());
    const bool read = csv_parse(&parser, utf8.constData(), size, field, record, &collect) == size;
    const QString why = QString::fromLatin1(csv_strerror(csv_error(&parser)));
    csv_fini(&parser, field, record, &collect);
    csv_free(&parser);
    if (!read)
        throw FileFailure{why};
}

QList<QStringList> records(const QByteArray &utf8, unsigned char delimiter)
{
    QList<QStringList> rows;
    eachRecord(utf8, delimiter, [&rows](QStringList &row) { rows.append(row); });
    return rows;
}

// UTF-8, with or without a byte-order mark, else GB18030.
QByteArray asUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.mid(3);
    QStringDecoder utf8Check(QStringDecoder::Utf8);
    (void)utf8Check.decode(bytes);
    if (!utf8Check.hasError())
        return bytes;
    QStringDecoder gb18030("GB18030");
    const QString text = gb18030.decode(bytes);
    if (gb18030.hasError())
        throw FileFailure{tr("the file is neither UTF-8 nor GB18030 text")};
    return text.toUtf8();
}

// The planner's own names of each input column, English and Chinese.
const char *const groupNames[groupFieldCount][2] = {
    {"site", "站点"}, {"group", "分组"}, {"rate", "码流"}, {"channels", "路数"},
    {"days", "天数"}, {"hours", "小时"}, {"cbr", "冗余"}};
const char *const hardwareNames[hardwareFieldCount][2] = {
    {"disk", "硬盘"}, {"bays", "盘位"}, {"raid", "raid"}, {"head", "机头"}, {"shelves", "扩展柜"}};
// Columns of the command line's own answers, skipped when read back.
const char *const resultNames[] = {"line",  "capacity_tb", "capacity_tb_whole", "disks", "arrays",
                                   "heads", "error"};

int indexIn(const char *const (*names)[2], int count, const QString &key)
{
    for (int i = 0; i < count; ++i)
        if (key == QLatin1String(names[i][0]) || key == QString::fromUtf8(names[i][1]))
            return i;
    return -1;
}

} // namespace

PlanContents readPlanFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileFailure{tr("cannot open %1: %2").arg(path, file.errorString())};
    const QByteArray text = asUtf8(file.readAll());
    const qsizetype firstLine = text.indexOf('\n');
    const QByteArray header = text.left(firstLine);
    const unsigned char delimiter = header.count('\t') > header.count(',') ? '\t' : ',';
    std::array<int, groupFieldCount> groupCell;
    std::array<int, hardwareFieldCount> hardwareCell;
    groupCell.fill(-1);
    hardwareCell.fill(-1);
    int kindCell = -1;
    PlanContents contents;
    QList<int> carriedCells;
    bool atHeader = true;
    const auto takeHeader = [&](const QStringList &names) {
        for (int cell = 0; cell < names.size(); ++cell) {
            const QString key = names[cell].trimmed().toLower();
            const int g = indexIn(groupNames, groupFieldCount, key);
            const int h = indexIn(hardwareNames, hardwareFieldCount, key);
            if (key == QLatin1String("kind"))
                kindCell = cell;
            else if (g >= 0 && groupCell[std::size_t(g)] < 0)
                groupCell[std::size_t(g)] = cell;
            else if (h >= 0 && hardwareCell[std::size_t(h)] < 0)
                hardwareCell[std::size_t(h)] = cell;
            else if (!key.isEmpty() &&
                     std::none_of(std::begin(resultNames), std::end(resultNames),
                                  [&](const char *name) { return key == QLatin1String(name); }))
                carriedCells.append(cell), contents.carriedNames.append(names[cell].trimmed());
        }
        for (int required : {Site, Rate, Channels, Days})
            if (groupCell[std::size_t(required)] < 0)
                throw FileFailure{tr("%1: the header names no column %2")
                                      .arg(path, QLatin1String(groupNames[required][0]))};
    };
    eachRecord(text, delimiter, [&](QStringList &cells) {
        if (atHeader) {
            takeHeader(cells);
            atHeader = false;
            return;
        }
        if (cells.size() == 1 && cells[0].isEmpty())
            return; // a blank line
        const QString kind = cells.value(kindCell);
        if (kind == QLatin1String("site") || kind == QLatin1String("total"))
            return;
        GroupRow row;
        for (int f = 0; f < groupFieldCount; ++f)
            row.text[std::size_t(f)] = cells.value(groupCell[std::size_t(f)]);
        for (int cell : carriedCells)
            row.carried.append(cells.value(cell));
        HardwareTexts &hardware = contents.hardware[row.text[Site]];
        for (int f = 0; f < hardwareFieldCount; ++f) {
            QString &mine = hardware[std::size_t(f)];
            if (mine.isEmpty())
                mine = cells.value(hardwareCell[std::size_t(f)]);
        }
        contents.groups.push_back(std::move(row));
    });
    if (atHeader)
        throw FileFailure{tr("%1 is empty").arg(path)};
    return contents;
}

void writePlanFile(const QString &path, const PlanContents &contents)
{
    // The hours column only when some group gives hours, so that readers
    // that do not know it still read the rest.
    const bool hours = std::any_of(contents.groups.begin(), contents.groups.end(),
                                   [](const GroupRow &row) { return !row.text[Hours].isEmpty(); });
    std::string out;
    const auto cell = [&out](const QString &text, bool first = false) {
        if (!first)
            out += ',';
        planning::appendCsvField(out, text.toUtf8());
    };
    for (int f = 0; f < groupFieldCount; ++f)
        if (f != Hours || hours)
            cell(QLatin1String(groupNames[f][0]), f == 0);
    for (const auto &name : hardwareNames)
        cell(QLatin1String(name[0]));
    for (const QString &name : contents.carriedNames)
        cell(name);
    out += '\n';
    QSet<QString> given; // sites whose hardware is written already
    for (const GroupRow &row : contents.groups) {
        for (int f = 0; f < groupFieldCount; ++f)
            if (f != Hours || hours)
                cell(row.text[std::size_t(f)], f == 0);
        const bool first = !given.contains(row.text[Site]);
        given.insert(row.text[Site]);
        const HardwareTexts hardware = contents.hardware.value(row.text[Site]);
        for (const QString &text : hardware)
            cell(first ? text : QString());
        for (const QString &text : row.carried)
            cell(text);
        out += '\n';
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(out.data(), qint64(out.size())) != qint64(out.size()) || !file.commit())
        throw FileFailure{tr("cannot write %1: %2").arg(path, file.errorString())};
}

QString blockText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            QString cell = row[i];
            if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('"')) ||
                cell.contains(QLatin1Char('\n')))
                cell = QLatin1Char('"') + cell.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                       QLatin1Char('"');
            text += cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> readBlock(const QString &text)
{
    try {
        return records(text.toUtf8(), '\t');
    } catch (const FileFailure &) {
        return {};
    }
}

} // namespace planner
