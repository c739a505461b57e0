// The rules of a planning file's rows, as every front end reads them: rows
// of cells in, group, site and total rows out with their refusals as codes,
// and a plan's contents made of them.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "planmodel.h"
#include "rowreader.h"

using namespace planning;

namespace {

struct Answer {
    // The rows, whose views last only while the sink runs: their capacities
    // are kept beside them.
    std::vector<BatchRow> groups, sites;
    std::vector<std::string> capacities;
    std::vector<RowReason> total;
    PlanModel::Contents contents;
    std::vector<std::string> texts; // keeps what the rows view
};

// Reads rows of comma-separated cells, line by line from 1; merges make the
// rows a workbook's.
Answer read(const std::vector<std::string> &lines, std::vector<XlsxMerge> merges = {},
            bool workbook = false)
{
    Answer answer;
    answer.texts.reserve(4096);
    RowReader reader(
        [&](BatchRow &row) {
            addReadRow(answer.contents, row);
            if (row.kind == BatchRow::Total)
                answer.total = row.reasons;
            else
                (row.kind == BatchRow::Group ? answer.groups : answer.sites).push_back(row);
            if (row.kind == BatchRow::Group)
                answer.capacities.emplace_back(row.capacityTB);
        },
        [&](const std::vector<std::string> &carried) { answer.contents.carriedNames = carried; });
    if (workbook)
        reader.setWorkbook(std::move(merges));
    std::uint64_t line = 0;
    for (const std::string &text : lines) {
        std::vector<std::string_view> cells;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find(',', start);
            answer.texts.push_back(text.substr(start, end - start));
            cells.push_back(answer.texts.back());
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        std::size_t used = cells.size();
        while (used > 0 && cells[used - 1].empty())
            --used;
        std::vector<std::uint32_t> set;
        for (std::uint32_t c = 0; c < used; ++c)
            set.push_back(c);
        std::vector<const XlsxCell *> sources(cells.size());
        if (workbook)
            reader.take(++line, cells, used, &set, &sources);
        else
            reader.take(++line, cells, used);
    }
    reader.finish();
    return answer;
}

ReadRefusal refusalOf(const std::vector<std::string> &lines)
{
    try {
        read(lines);
    } catch (const ReadRefusal &refusal) {
        return refusal;
    }
    FAIL("the rows were read");
    return ReadRefusal();
}

const std::string header = "site,group,rate,channels,days,disk,bays,raid";

} // namespace

TEST_CASE("a site's rows that give its hardware differently refuse the site, naming both")
{
    const Answer answer = read({header, "A,g1,4M,10,30,4T,16,raid5", "A,g2,4M,10,30,4000G,16,raid5",
                                "A,g3,4M,10,30,4T,24,raid5"});
    REQUIRE(answer.sites.size() == 1);
    REQUIRE(answer.sites[0].reasons.size() == 1);
    const RowReason &reason = answer.sites[0].reasons[0];
    CHECK(reason.kind == RowReason::Disagrees);
    CHECK(reason.column == Column::Bays);
    CHECK(reason.text == "24");
    CHECK(reason.first == 4);
    CHECK(reason.other == "16");
    CHECK(reason.second == 2);
    CHECK(!answer.sites[0].capacityWhole);
    REQUIRE(answer.total.size() == 1);
    CHECK(answer.total[0].kind == RowReason::SitesRefused);
    // The groups themselves are planned; 4T and 4000G are one size.
    CHECK(answer.capacities == std::vector<std::string>(3, "12.3596"));
}

TEST_CASE("a group's refusals are codes, every one of the row")
{
    const Answer answer = read({header, "A,g1,4M,ten,30,4T,16,raid5,extra", "A,g2,4M,10,30"});
    REQUIRE(answer.groups.size() == 2);
    const std::vector<RowReason> &reasons = answer.groups[0].reasons;
    REQUIRE(reasons.size() == 2);
    CHECK(reasons[0].kind == RowReason::ExtraFields);
    CHECK(reasons[0].first == 9);
    CHECK(reasons[0].second == 8);
    CHECK(reasons[1].kind == RowReason::Values);
    CHECK(answer.groups[1].reasons.empty());
    REQUIRE(answer.sites.size() == 1);
    REQUIRE(answer.sites[0].reasons.size() == 1);
    CHECK(answer.sites[0].reasons[0].kind == RowReason::GroupRefused);
    CHECK(answer.sites[0].reasons[0].first == 2);
}

TEST_CASE("channels merged over rows refuse those rows, and a plan counts them once")
{
    const Answer answer =
        read({header, "A,g1,4M,36,30", "A,g2,4M,,30", "B,g3,4M,8,30"}, {{2, 3, 3, 3}}, true);
    REQUIRE(answer.groups.size() == 3);
    for (int row : {0, 1}) {
        REQUIRE(answer.groups[std::size_t(row)].reasons.size() == 1);
        CHECK(answer.groups[std::size_t(row)].reasons[0].kind == RowReason::ChannelsMerged);
        CHECK(answer.groups[std::size_t(row)].reasons[0].first == 2);
        CHECK(answer.groups[std::size_t(row)].reasons[0].second == 3);
    }
    CHECK(answer.groups[2].reasons.empty());
    // The planner's and the page's plan: the count stays on the first row;
    // the row below waits for its own, and the site has no numbers till then.
    const auto &groups = answer.contents.groups;
    REQUIRE(groups.size() == 3);
    CHECK(groups[0].text[std::size_t(Column::Channels)] == "36");
    CHECK(groups[1].text[std::size_t(Column::Channels)].empty());
    PlanModel plan;
    plan.reset(answer.contents);
    CHECK(plan.groups()[1].plan.problem.kind == Problem::Misread);
    CHECK(!plan.total().complete());
}

TEST_CASE("the hardware a plan opens with is each site's as its rows give it")
{
    const Answer answer =
        read({header + ",own", "A,g1,4M,10,30,,,,x", "A,g2,4M,10,30,6T,12,raid6,y"});
    REQUIRE(answer.contents.hardware.size() == 1);
    CHECK(answer.contents.hardware[0].first == "A");
    CHECK(answer.contents.hardware[0].second[std::size_t(Column::Disk)] == "6T");
    CHECK(answer.contents.carriedNames == std::vector<std::string>{"own"});
    REQUIRE(answer.contents.groups.size() == 2);
    CHECK(answer.contents.groups[1].carried == std::vector<std::string>{"y"});
    // Hardware lives with the site, not the group.
    CHECK(answer.contents.groups[1].text[std::size_t(Column::Disk)].empty());
}

TEST_CASE("a file refused as a whole says why as a code")
{
    struct Case {
        std::vector<std::string> lines;
        ReadRefusal::Kind kind;
        std::uint64_t line;
        HeaderMatch::Problem problem;
    };
    const Case cases[] = {
        {{"site,group,rate", "A,g,4M"}, ReadRefusal::Header, 1, HeaderMatch::Problem::Missing},
        {{"title"}, ReadRefusal::Header, 1, HeaderMatch::Problem::Missing},
        {{"site,group,rate,chanels,days", "A,g,4M,1,1"},
         ReadRefusal::Header,
         1,
         HeaderMatch::Problem::NearMiss},
        {{"site,group,rate,channels,days,channels"},
         ReadRefusal::Header,
         1,
         HeaderMatch::Problem::Twice},
        {{"site,group,rate,channels,days", std::string("A,g\0h,4M,1,1", 12)},
         ReadRefusal::NulInName,
         2,
         HeaderMatch::Problem::None},
        {{"site,group,rate,channels,days", "A," + std::string(40000, 'x') + ",4M,1,1"},
         ReadRefusal::LongName,
         2,
         HeaderMatch::Problem::None},
    };
    for (const Case &c : cases) {
        CAPTURE(c.lines[0]);
        const ReadRefusal refusal = refusalOf(c.lines);
        CHECK(refusal.kind == c.kind);
        CHECK(refusal.line == c.line);
        CHECK(refusal.problem == c.problem);
    }
    CHECK(refusalOf({}).kind == ReadRefusal::NoHeader);
}

TEST_CASE("hardware a plan cannot use is opened as given, so that the plan refuses it too")
{
    const Answer answer = read(
        {header, "A,g1,4M,10,30,,16,raid5", "A,g2,4M,10,30,4T,,", "B,g3,4M,10,30,4T,1x,raid5"});
    REQUIRE(answer.contents.hardware.size() == 2);
    // Batch books no hardware from a refused row, and no site is planned
    // from it; the plan shows each site's cells as its rows first give them.
    CHECK(answer.contents.hardware[0].second[std::size_t(Column::Disk)] == "4T");
    CHECK(answer.contents.hardware[0].second[std::size_t(Column::Bays)] == "16");
    CHECK(answer.contents.hardware[1].second[std::size_t(Column::Bays)] == "1x");
    PlanModel plan;
    plan.reset(answer.contents);
    CHECK(plan.sites()[1].plan.problem.kind == Problem::Misread);
    CHECK(plan.total().refusedSites == 1);
}

TEST_CASE("a block merged over rows from left of the channels gives no row a count")
{
    // C2:E3 over rate, channels and days: every cell reads as the rate's 4.
    const Answer answer =
        read({header, "A,g1,4,,,4T,16,raid5", "A,g2,,,,4T,16,raid5"}, {{2, 3, 2, 4}}, true);
    REQUIRE(answer.groups.size() == 2);
    for (const BatchRow &group : answer.groups) {
        REQUIRE(!group.reasons.empty());
        CHECK(group.reasons[0].kind == RowReason::ChannelsMerged);
    }
    for (const GroupInput &group : answer.contents.groups)
        CHECK(group.text[std::size_t(Column::Channels)].empty());
}
