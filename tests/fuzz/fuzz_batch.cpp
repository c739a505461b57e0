// Fuzz target over the batch reader, planner and writers. Any bytes in, split
// into reads at places the input chooses: either the whole file is refused,
// or every group row comes in order with numbers or an error, every site of
// those rows has one site row, and a total row ends the answer. Both
// outputs, CSV and JSON lines, are parsed back, and each group row must name
// the site and group the planner gave it, and those of its own record
// after the header. A broken rule aborts with its name.
#include <QStringDecoder>

#include <csv.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "batch.h"
#include "headers.h"
#include "output.h"
#include "textinput.h"
#include "values.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

using Record = std::vector<std::string>;

// The records of a CSV text as libcsv reads them, leaving out those that
// hold only blank cells.
std::vector<Record> recordsOf(const std::string &text, char delimiter = ',')
{
    struct Reading {
        std::vector<Record> records;
        Record record;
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
                        [](const std::string &cell) { return !planning::trimmed(cell).empty(); });
        if (anyCell)
            read->records.push_back(std::move(read->record));
        read->record.clear();
    };
    csv_parse(&parser, text.data(), text.size(), field, record, &reading);
    csv_fini(&parser, field, record, &reading);
    csv_free(&parser);
    return reading.records;
}

// A cell as the manual describes the reading of names: blanks around it
// off, then one apostrophe that guards = + - @, a tab, a carriage return or
// an apostrophe.
std::string nameIn(const std::string &cell)
{
    const char *blanks = " \t\n\v\f\r";
    const std::size_t first = cell.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    std::string name = cell.substr(first, cell.find_last_not_of(blanks) + 1 - first);
    if (name.size() >= 2 && name[0] == '\'' && std::string("=+-@\t\r'").find(name[1]) != name.npos)
        name.erase(0, 1);
    return name;
}

struct Names {
    std::string site, group;
    bool operator==(const Names &o) const { return site == o.site && group == o.group; }
};

// The delimiter, from the first line among the first ten that holds a
// comma, a tab or a semicolon.
char delimiterOf(const QByteArray &text)
{
    qsizetype start = 0;
    for (int n = 0; n < 10 && start < text.size(); ++n) {
        const qsizetype end = text.indexOf('\n', start);
        const QByteArrayView line = QByteArrayView(text).sliced(start).first(
            end < 0 ? text.size() - start : end + 1 - start);
        if (n == 9 || line.contains(',') || line.contains('\t') || line.contains(';'))
            return planning::findDelimiter(line);
        start = end < 0 ? text.size() : end + 1;
    }
    return ',';
}

// Whether the planner skips a row of this site as a spreadsheet's sum.
bool sumRow(const std::string &site)
{
    std::string buffer;
    const std::string_view name = planning::plainText(site, buffer);
    return name == "合计" || name == "总计" || name == "小计" ||
           QByteArrayView(name.data(), qsizetype(name.size()))
                   .compare("total", Qt::CaseInsensitive) == 0;
}

// The site and group of every group record after the header, as the input
// gives them: an empty site is the one above, and sum rows and the
// program's own site and total rows are left out. The input has been
// accepted, so one of its first ten records is the header.
std::vector<Names> namesOfRecords(const std::string &utf8, char delimiter)
{
    const std::vector<Record> records = recordsOf(utf8, delimiter);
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
                   ? std::string(planning::trimmed(record[std::size_t(i)]))
                   : std::string();
    };
    std::vector<Names> names;
    std::string site;
    for (std::size_t r = first + 1; r < records.size(); ++r) {
        const std::string kind = cell(records[r], planning::Column::Kind);
        if (kind == "site" || kind == "total")
            continue;
        const std::string name = nameIn(cell(records[r], planning::Column::Site));
        if (!name.empty())
            site = name;
        if (!sumRow(site))
            names.push_back({site, nameIn(cell(records[r], planning::Column::Group))});
    }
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
    std::vector<Names> given; // the names of the group rows, as the planner gave them
    std::string csv, jsonLines;
    const QString encoding = legacy ? QStringLiteral("GB18030") : QString();
    planning::BatchPlanner planner(
        encoding,
        [&](const planning::BatchRow &row) {
            planning::appendCsv(csv, row);
            planning::appendJsonLine(jsonLines, row, carried);
            const bool numbers = !row.capacityTB.isEmpty() && row.capacityWhole;
            if (numbers == !row.error.isEmpty())
                broken("a row has numbers or an error");
            if (totalWritten)
                broken("the total comes last");
            if (row.kind == planning::BatchRow::Total) {
                totalWritten = true;
                return;
            }
            if (row.kind == planning::BatchRow::Site) {
                sitesBegun = true;
                if (!siteRows.insert(row.siteName.toByteArray()).second)
                    broken("one row per site");
                return;
            }
            if (sitesBegun)
                broken("group rows come before site rows");
            if (row.line < lastLine)
                broken("group rows in input order");
            lastLine = row.line;
            groupSites.insert(row.siteName.toByteArray());
            given.push_back(
                {row.siteName.toByteArray().toStdString(), row.group.toByteArray().toStdString()});
            ++groups;
        },
        [&](const std::vector<std::string> &names) {
            carried = names;
            csv = planning::batchCsvHeader(names);
        });
    try {
        for (std::size_t at = 0; at < size; at += chunk)
            planner.feed(reinterpret_cast<const char *>(data) + at, std::min(chunk, size - at));
        planner.finish();
    } catch (const planning::BatchFailure &) {
        return 0; // the whole file refused
    }
    if (groupSites != siteRows)
        broken("every site of the groups has its site row");
    if (!totalWritten)
        broken("a total row");
    if (planner.counts().groups != groups)
        broken("the planner counts the groups it wrote");
    if (groupsInCsv(csv, carried.size()) != given)
        broken("the CSV group rows name the site and group of their rows");
    if (groupsInJsonLines(jsonLines) != given)
        broken("the JSON group lines name the site and group of their rows");

    // The accepted input as the reader decodes it.
    planning::TextDecoder decoder(encoding);
    QByteArray text = decoder.feed(QByteArrayView(data, qsizetype(size)));
    text += decoder.finish();
    if (namesOfRecords(text.toStdString(), delimiterOf(text)) != given)
        broken("every group row names the site and group of its record");
    return 0;
}
