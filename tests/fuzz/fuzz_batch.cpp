// Fuzz target over the batch reader, planner and writers. Any bytes in, split
// into reads at places the input chooses: either the whole file is refused,
// or every record gives one group row, in order, with numbers or an error,
// and every site of those rows one site row. Both outputs, CSV and JSON
// lines, are parsed back, and each group row must name the site and group
// of its own record. A broken rule aborts with its name.
#include <QStringDecoder>

#include <csv.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "batch.h"
#include "output.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

using Record = std::vector<std::string>;

// The records of a CSV text as libcsv reads them, leaving out those that
// hold only empty cells.
std::vector<Record> recordsOf(const std::string &text)
{
    struct Reading {
        std::vector<Record> records;
        Record record;
    } reading;
    csv_parser parser;
    csv_init(&parser, 0);
    const auto field = [](void *data, std::size_t size, void *r) {
        static_cast<Reading *>(r)->record.emplace_back(static_cast<const char *>(data), size);
    };
    const auto record = [](int, void *r) {
        auto *read = static_cast<Reading *>(r);
        const bool anyCell = std::any_of(read->record.begin(), read->record.end(),
                                         [](const std::string &cell) { return !cell.empty(); });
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

// The site and group of every record after the header, as the input gives
// them; the input has been accepted, so its header names a site column.
std::vector<Names> namesOfRecords(const std::string &utf8)
{
    std::vector<Record> records = recordsOf(utf8);
    int site = -1, group = -1;
    for (std::size_t i = 0; i < records.front().size(); ++i) {
        const QString name = QString::fromStdString(records.front()[i]).trimmed().toLower();
        if (name == QLatin1String("site"))
            site = int(i);
        if (name == QLatin1String("group"))
            group = int(i);
    }
    const auto cell = [](const Record &record, int i) {
        return i >= 0 && std::size_t(i) < record.size() ? nameIn(record[std::size_t(i)])
                                                        : std::string();
    };
    std::vector<Names> names;
    for (std::size_t r = 1; r < records.size(); ++r)
        names.push_back({cell(records[r], site), cell(records[r], group)});
    return names;
}

// The group rows of the CSV output, read back as the batch reader reads names.
std::vector<Names> groupsInCsv(const std::string &csv)
{
    std::vector<Names> names;
    for (const Record &record : recordsOf(csv)) {
        if (record.size() != 11)
            broken("every CSV row has 11 cells");
        if (record[2].find_first_of("=+-@\t\r") == 0 || record[3].find_first_of("=+-@\t\r") == 0)
            broken("no CSV name begins as a formula");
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
        if (!object.is_object() || !object["site"].is_string())
            broken("every JSON line is an object with a site");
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
    bool sitesBegun = false;
    std::set<QByteArray> groupSites, siteRows;
    std::string csv = planning::batchCsvHeader(), jsonLines;
    planning::BatchPlanner planner(
        QLatin1String(legacy ? "GB18030" : "UTF-8"), [&](const planning::BatchRow &row) {
            planning::appendCsv(csv, row);
            planning::appendJsonLine(jsonLines, row);
            const bool numbers = !row.capacityTB.isEmpty() && row.capacityWhole;
            if (numbers == !row.error.isEmpty())
                broken("a row has numbers or an error");
            if (row.site) {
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
            ++groups;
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

    // The accepted input as UTF-8 text, without its byte-order mark.
    QStringDecoder decoder(legacy ? "GB18030" : "UTF-8", QStringDecoder::Flag::ConvertInitialBom);
    std::string text =
        QString(decoder(QByteArrayView(data, qsizetype(size)))).toUtf8().toStdString();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    const std::vector<Names> records = namesOfRecords(text);
    if (groups != records.size())
        broken("every record after the header gives one group row");
    if (groupsInCsv(csv) != records)
        broken("the CSV group rows name the site and group of their records");
    if (groupsInJsonLines(jsonLines) != records)
        broken("the JSON group lines name the site and group of their records");
    return 0;
}
