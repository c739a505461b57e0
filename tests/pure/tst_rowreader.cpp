// The rules of a planning file's rows, as every front end reads them: rows
// of cells in, group, site and total rows out with their refusals as codes,
// and a plan's contents made of them.
#include <doctest/doctest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "planmodel.h"
#include "rowreader.h"
#include "xlsxreader.h"
#include "zipped.h"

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
    ReadingPlan reading;
    // The row notes that come with the answer (for standard error).
    std::vector<ReadingPlan::RowNote> noted;
};

// Reads rows of cells separated by the delimiter (commas), line by line
// from 1; merges make the rows a workbook's.
Answer read(const std::vector<std::string> &lines, std::vector<XlsxMerge> merges = {},
            bool workbook = false, char delimiter = ',')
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
        [&](const std::vector<std::string> &carried) { answer.contents.carriedNames = carried; },
        [&](const ReadNote &note) {
            if (note.rows)
                answer.noted.push_back(*note.rows);
        });
    if (workbook)
        reader.setWorkbook(std::move(merges));
    else
        reader.setTextDelimiter(delimiter);
    std::uint64_t line = 0;
    for (const std::string &text : lines) {
        std::vector<std::string_view> cells;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find(delimiter, start);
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
    answer.reading = reader.readingPlan();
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

TEST_CASE("a whole number with a dot and three zeros is refused where a dot may separate "
          "thousands")
{
    struct Case {
        char delimiter;
        std::string row;     // under site, group, rate, channels, days, disk, bays, raid
        const char *refused; // the column named, or empty: read as the dot's fraction
        const char *capacity;
    };
    const Case cases[] = {
        {';', "A;g;4M;1.000;30", "channels", ""},
        {'\t', "A\tg\t4M\t36\t30.000", "days", ""},
        {';', "A;g;4M;１.０００路;30", "channels", ""}, // full-width, with a unit
        {';', "A;g;4M;36;30;4T;16.000;raid5", "bays", ""},
        {';', "A;g;4M;36;30.0", "", "44.4946"},      // one zero is a decimal
        {';', "A;g;4M;36;30.0000", "", "44.4946"},   // so are four
        {';', "A;g;4M;12,000;30", "", "14831.5430"}, // as today: a comma between thousands
        {',', "A,g,4M,1.000,30", "", "1.2360"},      // a dot is the decimal point
    };
    for (const Case &c : cases) {
        CAPTURE(c.row);
        std::string head = header;
        std::replace(head.begin(), head.end(), ',', c.delimiter);
        const Answer answer = read({head, c.row}, {}, false, c.delimiter);
        REQUIRE(answer.groups.size() == 1);
        const BatchRow &group = answer.groups[0];
        CHECK(answer.capacities[0] == c.capacity);
        if (!*c.refused) {
            CHECK(group.reasons.empty());
            continue;
        }
        REQUIRE(group.reasons.size() == 1);
        const RowReason &reason = group.reasons[0];
        CHECK(reason.kind == RowReason::DotThousands);
        CHECK(std::string(columnName(reason.column)) == c.refused);
        CHECK(reason.text == std::string(group.inputs[std::size_t(reason.column)]));
        // A plan opened from the file keeps the row refused until it is edited.
        REQUIRE(answer.contents.groups.size() == 1);
        REQUIRE(answer.contents.groups[0].held.size() == 1);
        CHECK(answer.contents.groups[0].held[0].kind == RowReason::DotThousands);
    }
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

TEST_CASE("a site written several ways is one site, named and equipped by its first row")
{
    struct Spelling {
        std::string text;
        std::uint64_t line, lastLine;
    };
    struct Case {
        const char *name;
        std::vector<std::string> sites; // of lines 2 to 5; the hardware on line 2 only
        std::vector<Spelling> notes;    // each other way, with its first and last line
    };
    const Case cases[] = {
        {"width and spacing",
         {"1号楼", "１号楼", "1 号楼", "１号楼"},
         {{"１号楼", 3, 5}, {"1 号楼", 4, 4}}},
        {"case and runs of spaces",
         {"Block A", "BLOCK A", "Block A", "block \t a"},
         {{"BLOCK A", 3, 3}, {"block \t a", 5, 5}}},
        {"marks that do not show",
         {"北京", "北京\u200E", "北\u2060京", "北京"},
         {{"北京\u200E", 3, 3}, {"北\u2060京", 4, 4}}},
        {"written one way", {"A", "A", "A", "A"}, {}},
    };
    // The same rows under one name: what the site must come to.
    const auto rows = [](const std::vector<std::string> &sites) {
        std::vector<std::string> lines{header};
        for (std::size_t i = 0; i < sites.size(); ++i)
            lines.push_back(sites[i] + ",g,4M,36,30" + (i == 0 ? ",2T,16,raid6" : ""));
        lines.emplace_back("1号楼 东,g,4M,8,30"); // another site
        return lines;
    };
    const Answer reference = read(rows({"A", "A", "A", "A"}));
    REQUIRE(reference.sites.size() == 2);
    REQUIRE(reference.sites[0].disks);
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const Answer answer = read(rows(c.sites));
        REQUIRE(answer.sites.size() == 2);
        CHECK(answer.sites[0].reasons.empty());
        CHECK(answer.sites[0].capacityWhole == reference.sites[0].capacityWhole);
        CHECK(answer.sites[0].disks == reference.sites[0].disks);
        CHECK(answer.sites[0].arrays == reference.sites[0].arrays);
        CHECK(answer.total.empty());
        // The site is named as its first row writes it; each group row keeps
        // its own spelling.
        REQUIRE(answer.contents.hardware.size() == 2);
        CHECK(answer.contents.hardware[0].first == c.sites[0]);
        for (std::size_t i = 0; i < c.sites.size(); ++i)
            CHECK(answer.groups[i].siteName == c.sites[i]);
        std::vector<ReadingPlan::RowNote> notes;
        for (const ReadingPlan::RowNote &note : answer.reading.rows)
            if (note.why == ReadingPlan::RowNote::SiteSpelling)
                notes.push_back(note);
        REQUIRE(notes.size() == c.notes.size());
        REQUIRE(answer.noted.size() == c.notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            CHECK(notes[i].text == c.notes[i].text);
            CHECK(notes[i].line == c.notes[i].line);
            CHECK(notes[i].lastLine == c.notes[i].lastLine);
            CHECK(notes[i].other == c.sites[0]);
            CHECK(notes[i].otherLine == 2);
            CHECK(answer.noted[i].text == notes[i].text);
            CHECK(answer.noted[i].lastLine == notes[i].lastLine);
        }
        // A plan opened from the rows: the one site with its hardware.
        PlanModel plan;
        plan.reset(answer.contents);
        REQUIRE(plan.sites().size() == 2);
        CHECK(plan.sites()[0].name == c.sites[0]);
        CHECK(plan.sites()[0].sum.groups() == 4u);
        REQUIRE(plan.sites()[0].plan.hardware);
        CHECK(plan.sites()[0].plan.hardware->disks == *reference.sites[0].disks);
    }
}

TEST_CASE("a sum row adds up a site's rows however the site is written")
{
    // Its channels are those of the site's rows, not those of all rows.
    const Answer answer = read({header, "B,g0,4M,5,30", "1号楼,g1,4M,10,30", "１号楼,g2,4M,20,30",
                                "1 号楼,小计,4M,30,30"});
    CHECK(answer.groups.size() == 3);
    REQUIRE(!answer.reading.rows.empty());
    CHECK(answer.reading.rows.back().why == ReadingPlan::RowNote::SumRow);
    CHECK(answer.reading.rows.back().line == 5);
}

namespace {

// The styles of the workbooks below, by index: General, 0"M", 0"路", 0"天",
// 0 (built in), 0% (built in), 0\M, a date, G/通用格式"路".
const std::string styles =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0&quot;M&quot;\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"0&quot;路&quot;\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"0&quot;天&quot;\"/>"
    "<numFmt numFmtId=\"167\" formatCode=\"0\\M\"/>"
    "<numFmt numFmtId=\"168\" formatCode=\"G/通用格式&quot;路&quot;\"/></numFmts>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
    "<xf numFmtId=\"166\"/><xf numFmtId=\"1\"/><xf numFmtId=\"9\"/><xf numFmtId=\"167\"/>"
    "<xf numFmtId=\"14\"/><xf numFmtId=\"168\"/></cellXfs></styleSheet>";

std::string inlineCell(const std::string &reference, const std::string &text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A workbook whose header is site, rate, channels, days, hours, cbr and the
// user's own, opened and code (A to I), with the rows below it.
std::string workbook(const std::vector<std::string> &rows)
{
    std::string sheet = "<row r=\"1\">";
    const char *const names[] = {"site", "rate", "channels", "days", "hours",
                                 "cbr",  "own",  "opened",   "code"};
    for (std::size_t c = 0; c < std::size(names); ++c)
        sheet += inlineCell(std::string(1, char('A' + c)) + "1", names[c]);
    sheet += "</row>";
    for (std::size_t r = 0; r < rows.size(); ++r)
        sheet += "<row r=\"" + std::to_string(r + 2) + "\">" + rows[r] + "</row>";
    return zipped({{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" "
                                       "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels",
                    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                    "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                    "Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>"},
                   {"xl/styles.xml", styles},
                   {"xl/worksheets/sheet1.xml",
                    "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>"}});
}

// A group row as the reader answers it: its capacity or its reasons (a
// formula without its result by its cell, a number shown rounded by its
// column with both texts), the cells read of rate, channels, days, hours
// and cbr, and the carried cells.
std::string groupText(const BatchRow &row)
{
    std::string out = std::string(row.capacityTB);
    for (const RowReason &reason : row.reasons) {
        if (reason.kind == RowReason::NoResult)
            out += " no result " + reason.text;
        else if (reason.kind == RowReason::ShownRounded)
            out += " " + std::string(columnName(reason.column)) + " " + reason.text + " shown " +
                   reason.other;
        else if (reason.kind != RowReason::Values)
            out += " reason " + std::to_string(int(reason.kind));
    }
    const auto joined = [](const auto &cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i)
            text.append(i == 0 ? "" : ",").append(cells[i]);
        return text;
    };
    std::vector<std::string_view> read;
    for (Column c : {Column::Rate, Column::Channels, Column::Days, Column::Hours, Column::Cbr})
        read.push_back(row.inputs[std::size_t(c)]);
    return out + " | " + joined(read) + " | " + joined(row.carried);
}

struct WorkbookAnswer {
    std::vector<std::string> groups;
    std::vector<ReadingPlan::RowNote> notes;
    std::vector<std::string> said; // the reader's notes as they come: kind, text, cells
};

WorkbookAnswer readWorkbook(const std::vector<std::string> &rows)
{
    WorkbookAnswer answer;
    RowReader reader(
        [&](BatchRow &row) {
            if (row.kind == BatchRow::Group)
                answer.groups.push_back(groupText(row));
        },
        {},
        [&](const ReadNote &note) {
            answer.said.push_back(std::to_string(int(note.kind)) + " " + std::string(note.text) +
                                  (note.rows ? " " + std::to_string(note.rows->fields) : ""));
        });
    bool begun = false;
    readXlsx(workbook(rows), {}, [&](std::uint64_t line, const std::vector<XlsxCell> &cells) {
        if (!std::exchange(begun, true))
            reader.setWorkbook({});
        reader.takeWorkbookRow(line, cells, false, false);
    });
    reader.finish();
    answer.notes = reader.readingPlan().rows;
    return answer;
}

const std::string site = inlineCell("A2", "S");
const std::string rate = inlineCell("B2", "4M");
const std::string channels = "<c r=\"C2\"><v>36</v></c>";
const std::string days = "<c r=\"D2\"><v>30</v></c>";

} // namespace

TEST_CASE("a workbook's cells read as the sheet shows them, or the row refused naming the cell")
{
    struct Case {
        const char *name;
        std::string cells; // of row 2, after A2
        std::string group;
    };
    const Case cases[] = {
        {"plain numbers", rate + channels + days, "44.4946 | 4M,36,30,, | ,,"},
        {"formulas through their results, as Excel saves them",
         rate + "<c r=\"C2\"><f>6*6</f><v>36</v></c>" + days +
             "<c r=\"F2\"><f>1.1*100</f><v>110.00000000000001</v></c>",
         "48.9441 | 4M,36,30,,110 | ,,"},
        {"a CBR formula without its result is no default of 100",
         rate + channels + days + "<c r=\"F2\"><f>B9*1.1</f></c>",
         " no result F2 | 4M,36,30,, | ,,"},
        {"hours and CBR without results, as openpyxl writes them",
         rate + channels + days +
             "<c r=\"E2\"><f>24/2</f><v/></c><c r=\"F2\"><f>110</f><v></v></c>",
         " no result E2 no result F2 | 4M,36,30,, | ,,"},
        {"a shared formula without its result",
         rate + "<c r=\"C2\"><f t=\"shared\" si=\"0\"/></c>" + days,
         " no result C2 | 4M,,30,, | ,,"},
        {"a boolean formula without its result where the site is",
         "<c r=\"A2\" t=\"b\"><f>TRUE()</f></c>" + rate + channels + days,
         " no result A2 | 4M,36,30,, | ,,"},
        {"a text formula's empty result is a result",
         "<c r=\"B2\" t=\"str\"><f>\"4M\"</f><v>4M</v></c>" + channels + days +
             "<c r=\"G2\" t=\"str\"><f>\"\"</f><v></v></c>",
         "44.4946 | 4M,36,30,, | ,,"},
        {"a formula of the user's own column is carried as empty",
         rate + channels + days + "<c r=\"G2\"><f>C2*2</f></c><c r=\"I2\"><v>7</v></c>",
         "44.4946 | 4M,36,30,, | ,,7"},
        {"units quoted in the format",
         "<c r=\"B2\" s=\"1\"><v>4</v></c><c r=\"C2\" s=\"2\"><v>36</v></c>"
         "<c r=\"D2\" s=\"3\"><v>30</v></c>",
         "44.4946 | 4M,36路,30天,, | ,,"},
        {"a unit escaped, and the General of a Chinese Excel",
         "<c r=\"B2\" s=\"6\"><v>4</v></c><c r=\"C2\" s=\"8\"><v>36</v></c>" + days,
         "44.4946 | 4M,36路,30,, | ,,"},
        {"binary digits past the fifteen Excel shows",
         rate + "<c r=\"C2\"><v>36.00000000000001</v></c>" + days, "44.4946 | 4M,36,30,, | ,,"},
        {"channels the sheet shows rounded", rate + "<c r=\"C2\" s=\"4\"><v>35.6</v></c>" + days,
         " channels 35.6 shown 36 | 4M,35.6,30,, | ,,"},
        {"channels with a unit, rounded half up",
         rate + "<c r=\"C2\" s=\"2\"><v>35.5</v></c>" + days,
         " channels 35.5 shown 36路 | 4M,35.5路,30,, | ,,"},
        {"a CBR the sheet shows rounded",
         rate + channels + days + "<c r=\"F2\" s=\"5\"><v>1.096</v></c>",
         " cbr 109.6% shown 110% | 4M,36,30,,109.6 | ,,"},
        {"whole numbers shown whole",
         rate + "<c r=\"C2\" s=\"4\"><v>36</v></c>" + days + "<c r=\"F2\" s=\"5\"><v>1.1</v></c>",
         "48.9441 | 4M,36,30,,110 | ,,"},
        {"a rate is no whole number: read as it is",
         "<c r=\"B2\" s=\"1\"><v>2.5</v></c>" + channels + days, "27.8091 | 2.5M,36,30,, | ,,"},
        {"a percentage, a date and a long code carried as the sheet shows them",
         rate + channels + days +
             "<c r=\"G2\" s=\"5\"><v>0.25</v></c><c r=\"H2\" s=\"7\"><v>45778</v></c>"
             "<c r=\"I2\"><v>202612345678</v></c>",
         "44.4946 | 4M,36,30,, | 25%,2025-05-01,202612345678"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const bool ownSite = c.cells.rfind("<c r=\"A2\"", 0) == 0;
        const WorkbookAnswer answer = readWorkbook({(ownSite ? "" : site) + c.cells});
        REQUIRE(answer.groups.size() == 1);
        CHECK(answer.groups[0] == c.group);
    }
}

TEST_CASE("formulas without results are noted: rows of the columns read, carried cells once")
{
    const auto row = [](int r, bool cbrFormula, bool ownFormula) {
        const std::string n = std::to_string(r);
        return inlineCell("A" + n, "S") + inlineCell("B" + n, "4M") + "<c r=\"C" + n +
               "\"><v>36</v></c><c r=\"D" + n + "\"><v>30</v></c>" +
               (cbrFormula ? "<c r=\"F" + n + "\"><f>110</f></c>" : "") +
               (ownFormula ? "<c r=\"G" + n + "\"><f>1</f></c>" : "");
    };
    // Row 6 holds nothing but formulas: it is no empty row to pass over.
    const WorkbookAnswer answer = readWorkbook(
        {row(2, true, true), row(3, true, false), row(4, false, true), row(5, true, false),
         "<c r=\"B6\"><f>B5</f></c><c r=\"C6\"><f>C5</f></c><c r=\"D6\"><f>D5</f></c>"});
    REQUIRE(answer.groups.size() == 5);
    CHECK(answer.groups[4] == " no result B6 no result C6 no result D6 | ,,,, | ,,");
    using Note = ReadingPlan::RowNote;
    std::vector<std::string> notes;
    for (const Note &note : answer.notes)
        notes.push_back(std::to_string(note.line) + "-" + std::to_string(note.lastLine) + " " +
                        std::to_string(int(note.why)) + " " + note.text + " " +
                        std::to_string(note.fields));
    const auto why = [](Note::Why w) { return " " + std::to_string(int(w)) + " "; };
    CHECK(notes == std::vector<std::string>{"2-3" + why(Note::NoResult) + "F 0",
                                            "2-2" + why(Note::NoResultCarried) + "G2 2",
                                            "5-5" + why(Note::NoResult) + "F 0",
                                            "6-6" + why(Note::NoResult) + "B, C, D 0"});
    CHECK(answer.said ==
          std::vector<std::string>{std::to_string(int(ReadNote::NoResultCarried)) + " G2 2"});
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
    CHECK(reading.sheets[0].skipped->kind == ReadRefusal::SummarySheet); // by its name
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

TEST_CASE(
    "text merged down rows counts against a row's budget and the workbook's, all of it at once")
{
    const std::string note(32000, 'n');
    // Columns of notes after the plan's, each a long text merged down.
    const auto sheet = [&](std::size_t notes, std::uint32_t lastRow) {
        std::vector<std::string> lines = {header};
        for (std::size_t i = 0; i < notes; ++i)
            lines[0] += ",note" + std::to_string(i);
        std::string first = "A,g,4M,1,30,2T,16,raid6";
        for (std::size_t i = 0; i < notes; ++i)
            first += "," + note;
        lines.push_back(first);
        // Laid out as far as the header, as a workbook's rows are.
        lines.push_back("A,h,4M,1,30,2T,16,raid6" + std::string(notes, ','));
        std::vector<XlsxMerge> merges;
        for (std::uint32_t i = 0; i < notes; ++i)
            merges.push_back({2, lastRow, 8 + i, 8 + i});
        return std::make_pair(lines, merges);
    };
    struct Case {
        const char *name;
        std::size_t notes;
        std::uint32_t lastRow;
        std::optional<ReadRefusal::Kind> refused;
    };
    const Case cases[] = {
        // 120 texts of 32,000 down 300 rows would repeat 1.1 GB, of a few KiB
        // of workbook: refused at the first row, before any is repeated.
        {"down 300 rows", 120, 301, ReadRefusal::TextTooLarge},
        // 160 texts are more than a row's 4 MiB.
        {"a row over 4 MiB", 160, 3, ReadRefusal::RowTextTooLarge},
        {"down the rows there are", 120, 3, std::nullopt},
        {"one text down a whole sheet", 1, 1048576, ReadRefusal::TextTooLarge},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        auto [lines, merges] = sheet(c.notes, c.lastRow);
        try {
            const Answer answer = read(lines, merges, true);
            CHECK_FALSE(c.refused);
            REQUIRE(answer.groups.size() == 2);
            CHECK((answer.contents.groups.at(1).carried.at(c.notes - 1) == note));
        } catch (const ReadRefusal &refusal) {
            CHECK(c.refused == refusal.kind);
            CHECK(refusal.line == 2);
            CHECK(refusal.limit > 0);
        }
    }
}
