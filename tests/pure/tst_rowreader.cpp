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

TEST_CASE("a workbook read sheet by sheet: a header each, the sites and total together")
{
    // Each sheet's rows of comma-separated cells from row 1; "h" before a
    // row hides it.
    struct Sheet {
        std::string name;
        std::vector<std::string> rows;
    };
    const auto readSheets = [](const std::vector<Sheet> &sheets, Answer &answer,
                               std::vector<std::string> &notes) {
        RowReader reader(
            [&](BatchRow &row) {
                if (row.kind == BatchRow::Total)
                    answer.total = row.reasons;
                else
                    (row.kind == BatchRow::Group ? answer.groups : answer.sites).push_back(row);
                answer.texts.push_back(std::string(row.sheet) + "!" + std::to_string(row.line) +
                                       " " + std::string(row.siteName));
            },
            {},
            [&](const ReadNote &note) {
                notes.push_back(std::string(note.sheet) + "!" + std::to_string(note.line));
            });
        for (const Sheet &sheet : sheets) {
            reader.beginSheet(sheet.name);
            reader.setWorkbook({});
            std::uint64_t row = 0;
            for (std::string text : sheet.rows) {
                const bool hidden = !text.empty() && text.front() == 'h';
                text.erase(0, hidden);
                std::vector<XlsxCell> cells;
                std::vector<std::string> kept; // what the cells view
                kept.reserve(16);
                for (std::size_t start = 0, column = 0;; ++column) {
                    const std::size_t end = text.find(',', start);
                    kept.push_back(text.substr(start, end - start));
                    if (!kept.back().empty())
                        cells.push_back({std::uint32_t(column), kept.back()});
                    if (end == std::string::npos)
                        break;
                    start = end + 1;
                }
                reader.takeWorkbookRow(++row, cells, false, hidden);
            }
        }
        reader.finish();
        return reader.readingPlan();
    };

    Answer answer;
    std::vector<std::string> notes;
    const ReadingPlan reading =
        readSheets({{"汇总", {"项目汇总"}},
                    {"A", {"site,rate,channels,days", "甲,4M,10,30", "h甲,4M,1,30"}},
                    {"B", {"B栋", "no,rate,channels,days", "h1,4M,2,30", "2,4M,6,30", "合计,,8,"}},
                    {"C", {"site,rate,channels,days", "甲,2M,5,30"}},
                    {"D", {"site,rate,chanels,days", "乙,2M,5,30"}}},
                   answer, notes);

    // B's header is found on its second row; its site is the sheet, and its
    // row of sums its own.
    CHECK(answer.texts == std::vector<std::string>{"A!2 甲", "A!3 甲", "B!3 B", "B!4 B", "C!2 甲",
                                                   "A!2 甲", "B!3 B", "!0 "});
    REQUIRE(answer.sites.size() == 2);
    CHECK(answer.total.empty());
    REQUIRE(reading.sheets.size() == 5);
    REQUIRE(bool(reading.sheets[0].skipped));
    CHECK(reading.sheets[0].skipped->kind == ReadRefusal::Header);
    CHECK(reading.sheets[0].skipped->sheet == "汇总");
    CHECK(reading.sheets[1].headerLine == 1);
    CHECK(reading.sheets[2].headerLine == 2);
    CHECK(reading.sheets[2].linesAbove == std::vector<std::uint64_t>{1});
    CHECK_FALSE(bool(reading.sheets[3].skipped));
    REQUIRE(bool(reading.sheets[4].skipped));
    CHECK(reading.sheets[4].skipped->problem == HeaderMatch::Problem::NearMiss);
    CHECK(reading.sheets[4].skipped->sheet == "D");
    CHECK(reading.headerLine == 0);
    CHECK(reading.columns.empty());

    // Notes name their sheet; the hidden rows of two sheets are two notes.
    std::vector<std::string> rows;
    for (const ReadingPlan::RowNote &note : reading.rows)
        rows.push_back(note.sheet + "!" + std::to_string(note.line) + "-" +
                       std::to_string(note.lastLine) + " " + std::to_string(int(note.why)) +
                       (note.otherSheet.empty() ? "" : " " + note.otherSheet + "!") +
                       (note.otherSheet.empty() ? "" : std::to_string(note.otherLine)));
    using Note = ReadingPlan::RowNote;
    const auto kind = [](Note::Why why) { return " " + std::to_string(int(why)); };
    // B's own column "no" is left out, as A, read first, carries none.
    CHECK(rows == std::vector<std::string>{
                      "A!3-3" + kind(Note::Hidden), "B!2-2" + kind(Note::CarriedLeftOut),
                      "B!3-3" + kind(Note::Hidden), "B!5-5" + kind(Note::SumRow),
                      "C!2-2" + kind(Note::SiteOnSheets) + " A!2"});
    CHECK(notes == std::vector<std::string>{"A!3", "B!2", "B!3", "B!5", "C!2"});

    // No sheet with a header to read: the reading says why for each.
    answer = {};
    CHECK_THROWS_AS(readSheets({{"汇总", {"项目汇总"}}, {"A", {}}}, answer, notes), ReadRefusal);
}
