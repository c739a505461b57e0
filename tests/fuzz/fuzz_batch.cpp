// Fuzz target over the batch reader, planner and writers. Any bytes in, split
// into reads at places the input chooses: either the whole file is refused,
// or every group row comes in order with numbers or an error, every site of
// those rows has one site row, and a total row ends the answer. Both
// outputs, CSV and JSON lines, are parsed back, and each group row must name
// the site and group the planner gave it, and those of its own record
// after the header, give the line where that record starts, and, when it
// has numbers, the capacity the sizing core gives for the record's own
// cells. An input of a few lines whose first byte has bit 2 set is also
// written as a workbook, whose group rows, read back, must name the same
// sites and groups. A broken rule aborts with its name.
#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <csv.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch.h"
#include "headers.h"
#include "output.h"
#include "planworkbook.h"
#include "safeoutput.h"
#include "sitekey.h"
#include "sizing.h"
#include "sumrows.h"
#include "textinput.h"
#include "values.h"
#include "xlsxreader.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

using Record = std::vector<std::string>;

// The records of a CSV text as libcsv reads them, leaving out those that
// hold only white space (as the name rule has it), and the line (from 1; a
// line ends with LF, CR or CRLF) on which each begins.
std::vector<Record> recordsOf(const std::string &text, char delimiter = ',',
                              std::vector<std::uint64_t> *lines = nullptr)
{
    struct Reading {
        std::vector<Record> records;
        Record record;
        std::vector<std::uint64_t> lines;
        std::uint64_t line = 1, start = 0; // start: 0 before a record's first character
    } reading;
    csv_parser parser;
    csv_init(&parser, 0);
    csv_set_delim(&parser, delimiter);
    const auto field = [](void *data, std::size_t size, void *r) {
        static_cast<Reading *>(r)->record.emplace_back(static_cast<const char *>(data), size);
    };
    const auto record = [](int, void *r) {
        auto *read = static_cast<Reading *>(r);
        const bool anyCell =
            std::any_of(read->record.begin(), read->record.end(),
                        [](const std::string &cell) { return !planning::nameText(cell).empty(); });
        if (anyCell) {
            read->records.push_back(std::move(read->record));
            read->lines.push_back(read->start);
        }
        read->record.clear();
        read->start = 0;
    };
    char previous = 0;
    for (const char c : text) {
        if (reading.start == 0 && std::string_view(" \t\r\n").find(c) == std::string_view::npos)
            reading.start = reading.line;
        csv_parse(&parser, &c, 1, field, record, &reading);
        reading.line += c == '\r' || (c == '\n' && previous != '\r');
        previous = c;
    }
    csv_fini(&parser, field, record, &reading);
    csv_free(&parser);
    if (lines)
        *lines = std::move(reading.lines);
    return reading.records;
}

// A workbook's cell as the manual describes the reading of names: white
// space around it off, as every front end takes a name.
std::string workbookNameIn(const std::string &cell)
{
    return std::string(planning::nameText(cell));
}

// A text file's cell: white space around it off, then one apostrophe that
// guards = + - @, a tab, a carriage return or an apostrophe, and white space
// again.
std::string nameIn(const std::string &cell)
{
    std::string name = workbookNameIn(cell);
    if (name.size() >= 2 && name[0] == '\'' && std::string("=+-@\t\r'").find(name[1]) != name.npos)
        name.erase(0, 1);
    return workbookNameIn(name);
}

struct Names {
    std::string site, group;
    bool operator==(const Names &o) const { return site == o.site && group == o.group; }
};

// A group record after the header: its names, the line where it begins and
// the cells the capacity comes from.
struct GroupRecord {
    Names names;
    std::uint64_t line;
    std::string rate, channels, days, cbr, hours;
};

// A group row as the planner gave it.
struct GroupRow {
    Names names;
    std::uint64_t line;
    std::string capacityTB;
    std::optional<std::uint64_t> whole;
};

// The delimiter, from the first line among the first ten that holds a
// comma, a tab or a semicolon.
char delimiterOf(const QByteArray &text)
{
    qsizetype start = 0;
    for (int n = 0; n < 10 && start < text.size(); ++n) {
        // A line ends with LF, CR or CRLF.
        const qsizetype lf = text.indexOf('\n', start), cr = text.indexOf('\r', start);
        qsizetype end = cr >= 0 && (lf < 0 || cr < lf) ? cr : lf;
        if (end >= 0 && end == cr && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        const QByteArrayView line = QByteArrayView(text).sliced(start).first(
            end < 0 ? text.size() - start : end + 1 - start);
        if (n == 9 || line.contains(',') || line.contains('\t') || line.contains(';'))
            return planning::findDelimiter(std::string_view(line.data(), std::size_t(line.size())));
        start = end < 0 ? text.size() : end + 1;
    }
    return ',';
}

// The site and group of every group record after the header, as the input
// gives them: an empty site is the one above, and sum rows and the
// program's own site and total rows are left out. The input has been
// accepted, so one of its first ten records is the header.
std::vector<GroupRecord> groupRecords(const std::string &utf8, char delimiter)
{
    std::vector<std::uint64_t> lines;
    const std::vector<Record> records = recordsOf(utf8, delimiter, &lines);
    std::size_t first = 0;
    planning::HeaderMatch header{};
    for (; first < records.size(); ++first) {
        header = planning::matchHeader(
            std::vector<std::string_view>(records[first].begin(), records[first].end()));
        if (header.namesRequired())
            break;
    }
    const auto cell = [&header](const Record &record, planning::Column c) {
        const int i = header.columnOf[std::size_t(c)];
        return i >= 0 && std::size_t(i) < record.size()
                   ? std::string(planning::nameText(record[std::size_t(i)]))
                   : std::string();
    };
    std::vector<GroupRecord> groups;
    std::string site;
    // Rows of sums are told by the library's one rule, which its own tables
    // test; what is checked here is that the reader applies it row by row.
    planning::SumRows sums;
    // A row of units right under the header gives the columns their units.
    if (first + 1 < records.size()) {
        const Record &units = records[first + 1];
        bool all = std::any_of(units.begin(), units.end(),
                               [](const std::string &c) { return !planning::nameText(c).empty(); });
        for (const std::string &c : units)
            all = all && (planning::nameText(c).empty() ||
                          !planning::unitOf(planning::nameText(c)).empty());
        if (all) {
            for (std::size_t c = 0; c < planning::columnCount; ++c) {
                const int i = header.columnOf[c];
                if (i < 0 || std::size_t(i) >= units.size() || !header.unit[c].empty())
                    continue;
                const std::string unit =
                    planning::unitOf(planning::nameText(units[std::size_t(i)]));
                if (!unit.empty())
                    header.unit[c] = planning::unitSuffix(planning::Column(c), unit).value_or("");
            }
            ++first;
        }
    }
    for (std::size_t r = first + 1; r < records.size(); ++r) {
        const auto value = [&](planning::Column c) {
            std::string buffer;
            std::string text(planning::withUnit(nameIn(cell(records[r], c)),
                                                header.unit[std::size_t(c)], buffer));
            const planning::ColumnInfo &info = planning::columnInfo(c);
            return info.optional && info.check && planning::isPlaceholder(text) ? std::string()
                                                                                : text;
        };
        const std::string kind = cell(records[r], planning::Column::Kind);
        if (kind == "site" || kind == "total")
            continue;
        const std::string name = value(planning::Column::Site);
        const std::string groupName = value(planning::Column::Group);
        std::vector<std::string> left;
        for (int i = 0; i < header.columnOf[std::size_t(planning::Column::Site)] &&
                        std::size_t(i) < records[r].size();
             ++i)
            left.push_back(nameIn(records[r][std::size_t(i)]));
        const planning::SumRows::Label label = planning::SumRows::label(
            name, groupName, std::vector<std::string_view>(left.begin(), left.end()));
        if (!name.empty() && (label.text.empty() || label.text != name))
            site = name;
        const std::string rate = value(planning::Column::Rate);
        const std::string channels = value(planning::Column::Channels);
        const std::string days = value(planning::Column::Days);
        if (!label.text.empty()) {
            if (sums.check(label.kind, std::nullopt, planning::siteKey(site), rate, days, channels)
                    .what == planning::SumRows::Verdict::Sum)
                continue;
        } else {
            sums.add(std::nullopt, planning::siteKey(site), channels);
        }
        groups.push_back({{site, groupName},
                          lines[r],
                          rate,
                          channels,
                          days,
                          value(planning::Column::Cbr),
                          value(planning::Column::Hours)});
    }
    return groups;
}

// The capacity of a group from its cells, by the sizing core, as the window
// shows it; empty when a cell is no value or the core refuses.
std::pair<std::string, std::optional<std::uint64_t>> capacityOf(const GroupRecord &group)
{
    const auto rate = planning::readRate(group.rate);
    const auto channels = planning::readChannels(group.channels);
    const auto days = planning::readDays(group.days);
    const auto cbr = group.cbr.empty() ? planning::Reading<std::uint64_t>(sizing::defaultCbrPercent)
                                       : planning::readCbr(group.cbr);
    const auto hours = group.hours.empty() ? planning::Reading<std::uint64_t>(sizing::fullDayHours)
                                           : planning::readHours(group.hours);
    if (rate.index() || channels.index() || days.index() || cbr.index() || hours.index())
        return {};
    const auto capacity = sizing::capacity(std::get<0>(rate), std::get<0>(channels),
                                           std::get<0>(days), std::get<0>(cbr), std::get<0>(hours));
    if (!capacity)
        return {};
    return {sizing::fourDecimals(capacity->terabytes), capacity->wholeTerabytes};
}

// The sites and groups of a plan workbook's group rows, read back and taken
// by the name rule.
std::vector<Names> groupsInWorkbook(const QString &path, bool chinese)
{
    std::vector<Names> names;
    std::array<int, planning::columnCount> columnOf{};
    std::uint64_t lastRow = 0;
    planning::readXlsxFile(
        path, QString::fromUtf8(chinese ? "摄像机分组" : "camera groups"),
        [&](std::uint64_t row, const std::vector<planning::XlsxCell> &cells) {
            std::vector<std::string_view> texts(cells.empty() ? 0 : cells.back().column + 1);
            for (const planning::XlsxCell &cell : cells)
                texts[cell.column] = cell.text;
            if (row != ++lastRow)
                broken("the workbook has a row for every group, one after another");
            if (row == 1) {
                columnOf = planning::matchHeader(texts).columnOf;
                return;
            }
            const auto name = [&](planning::Column c) {
                const int at = columnOf[std::size_t(c)];
                return at >= 0 && std::size_t(at) < texts.size()
                           ? workbookNameIn(std::string(texts[std::size_t(at)]))
                           : std::string();
            };
            names.push_back({name(planning::Column::Site), name(planning::Column::Group)});
        });
    return names;
}

// The group rows of the CSV output, read back as the batch reader reads names.
std::vector<Names> groupsInCsv(const std::string &csv, std::size_t carried)
{
    std::vector<Names> names;
    for (const Record &record : recordsOf(csv)) {
        if (record.size() != 11 + carried)
            broken("every CSV row has 11 cells and the carried ones");
        for (std::size_t i = 2; i < record.size(); ++i)
            if (i != 4 && record[i].find_first_of("=+-@\t\r") == 0)
                broken("no CSV text cell begins as a formula");
        if (record[1] == "group")
            names.push_back({nameIn(record[2]), nameIn(record[3])});
    }
    return names;
}

std::vector<Names> groupsInJsonLines(const std::string &lines)
{
    std::vector<Names> names;
    std::size_t start = 0;
    for (std::size_t end; (end = lines.find('\n', start)) != lines.npos; start = end + 1) {
        const auto object =
            nlohmann::json::parse(lines.begin() + std::ptrdiff_t(start),
                                  lines.begin() + std::ptrdiff_t(end), nullptr, false);
        if (!object.is_object() || (object["kind"] != "total" && !object["site"].is_string()))
            broken("every JSON line is an object, with a site unless it is the total");
        if (object["kind"] == "group")
            names.push_back({object["site"], object["group"]});
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool legacy = data[0] & 1;
    const std::size_t chunk = 1 + data[1];
    data += 2;
    size -= 2;

    std::size_t groups = 0;
    std::uint64_t lastLine = 0;
    bool sitesBegun = false, totalWritten = false;
    std::set<QByteArray> groupSites, siteRows;
    std::vector<std::string> carried;
    std::vector<GroupRow> given; // the group rows, as the planner gave them
    std::string csv, jsonLines;
    const QString encoding = legacy ? QStringLiteral("GB18030") : QString();
    // The workbook costs files: written only when the first byte asks, for
    // an input of a few lines.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    const bool chinese = data[-2] & 2;
    std::optional<planning::SafeOutput> output;
    std::optional<planning::PlanWorkbook> book;
    if ((data[-2] & 4) && size <= 1024 &&
        std::count(data, data + size, '\n') + std::count(data, data + size, '\r') <= 6)
        book.emplace(output.emplace(path), chinese);
    planning::BatchPlanner planner(
        encoding,
        [&](const planning::BatchRow &row) {
            if (book)
                book->add(row);
            planning::appendCsv(csv, row);
            planning::appendJsonLine(jsonLines, row, carried);
            const bool numbers = !row.capacityTB.empty() && row.capacityWhole;
            if (numbers == !row.error.empty())
                broken("a row has numbers or an error");
            if (totalWritten)
                broken("the total comes last");
            if (row.kind == planning::BatchRow::Total) {
                totalWritten = true;
                return;
            }
            if (row.kind == planning::BatchRow::Site) {
                sitesBegun = true;
                if (!siteRows.insert(QByteArray::fromStdString(planning::siteKey(row.siteName)))
                         .second)
                    broken("one row per site");
                return;
            }
            if (sitesBegun)
                broken("group rows come before site rows");
            if (row.line < lastLine)
                broken("group rows in input order");
            lastLine = row.line;
            // A group row keeps its spelling of the site; the site row has the first.
            groupSites.insert(QByteArray::fromStdString(planning::siteKey(row.siteName)));
            given.push_back({{std::string(row.siteName), std::string(row.group)},
                             row.line,
                             std::string(row.capacityTB),
                             row.capacityWhole});
            ++groups;
        },
        [&](const std::vector<std::string> &names) {
            carried = names;
            csv = planning::batchCsvHeader(names);
            if (book)
                book->start(names);
        });
    try {
        for (std::size_t at = 0; at < size; at += chunk)
            planner.feed(reinterpret_cast<const char *>(data) + at, std::min(chunk, size - at));
        planner.finish();
    } catch (const planning::BatchFailure &) {
        return 0; // the whole file refused
    } catch (const planning::XlsxFailure &) {
        broken("the workbook takes every row of a short file");
    }
    if (groupSites != siteRows)
        broken("every site of the groups has its site row");
    if (!totalWritten)
        broken("a total row");
    if (planner.counts().groups != groups)
        broken("the planner counts the groups it wrote");
    std::vector<Names> names;
    for (const GroupRow &row : given)
        names.push_back(row.names);
    if (groupsInCsv(csv, carried.size()) != names)
        broken("the CSV group rows name the site and group of their rows");
    if (groupsInJsonLines(jsonLines) != names)
        broken("the JSON group lines name the site and group of their rows");
    if (book) {
        try {
            book->finish();
            if (!output->commit())
                broken("the workbook is put in place");
        } catch (const planning::XlsxFailure &) {
            broken("the workbook is written");
        }
        if (groupsInWorkbook(path, chinese) != names)
            broken("the workbook's group rows name the site and group of their rows");
    }

    // The accepted input as the reader decodes it.
    planning::TextDecoder decoder(encoding);
    QByteArray text = decoder.feed(QByteArrayView(data, qsizetype(size)));
    text += decoder.finish();
    const std::vector<GroupRecord> records = groupRecords(text.toStdString(), delimiterOf(text));
    if (records.size() != given.size())
        broken("a group row for every group record");
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!(records[i].names == given[i].names))
            broken("every group row names the site and group of its record");
        if (records[i].line != given[i].line)
            broken("every group row gives the line where its record starts");
        if (given[i].capacityTB.empty())
            continue;
        const auto [capacityTB, whole] = capacityOf(records[i]);
        if (capacityTB != given[i].capacityTB || whole != given[i].whole)
            broken("a group's capacity is the core's for its record's own cells");
    }
    return 0;
}
