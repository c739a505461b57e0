// Fuzz target over the batch reader and planner. Any bytes in, split into
// reads at places the input chooses: either the whole file is refused, or
// every record gives one group row, in order, with numbers or an error, and
// every site of those rows one site row. A broken rule aborts with its name.
#include <csv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "batch.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

// Records that are not all empty cells, counted by the CSV parser alone.
std::size_t recordsIn(const std::uint8_t *data, std::size_t size)
{
    struct Count {
        std::size_t records = 0;
        bool anyCell = false;
    } count;
    csv_parser parser;
    csv_init(&parser, 0);
    const auto field = [](void *, std::size_t size, void *c) {
        static_cast<Count *>(c)->anyCell |= size != 0;
    };
    const auto record = [](int, void *c) {
        auto *counted = static_cast<Count *>(c);
        counted->records += counted->anyCell;
        counted->anyCell = false;
    };
    csv_parse(&parser, data, size, field, record, &count);
    csv_fini(&parser, field, record, &count);
    csv_free(&parser);
    return count.records;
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
    planning::BatchPlanner planner(
        legacy ? QStringLiteral("GB18030") : QString(), [&](const planning::BatchRow &row) {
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
    if (!totalWritten)
        broken("a total row");
    // Rows above the header, sum rows and the program's own site rows are
    // skipped, so a comma-separated UTF-8 file gives at most a group per record.
    if (!legacy && planner.groupCount() != groups)
        broken("the planner counts the groups it wrote");
    const bool bom = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    if (!legacy && std::memchr(data, '\t', size) == nullptr &&
        std::memchr(data, ';', size) == nullptr && std::memchr(data, '\0', size) == nullptr &&
        groups + 1 > recordsIn(data + (bom ? 3 : 0), size - (bom ? 3 : 0)))
        broken("no more group rows than records after the header");
    return 0;
}
