// The report's content as the report shows it, gathered from a plan's rows:
// the rows storage-plan batch reads from a file, and the rows eachBatchRow
// makes of the plan the planner holds, which give the same report.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "planmodel.h"
#include "planwriting.h"
#include "reportcontent.h"
#include "rowreader.h"

using namespace planning;

namespace {

// Checks the report's content by building it from short comma-separated plans. readBatch splits
// the lines into cells and runs them through a RowReader, which hands each row both to a
// ReportBuilder and to plan contents; fromModel loads those contents into a PlanModel and builds a
// second report from its rows. Comparing the two shows that both routes agree. The remaining cases
// look at wording, refusals, shortened lists, bay maps, the order of carried columns and the
// length limit of a text.
const char *const header = "site,group,rate,channels,days,disk,bays,raid,head,shelves,备注";

// How this test words a refused row: what the front ends say in their own
// words is theirs, the report carries it as it is.
std::string words(const BatchRow &row)
{
    // The names are copied into strings of their own, so the wording does not depend on how long
    // the row's texts live.
    return row.kind == BatchRow::Site ? "site " + std::string(row.siteName) + " refused"
                                      : "group " + std::string(row.group) + " refused";
}

// Takes the left side by value, so the caller's list stays as it was and a temporary is reused.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keeps the plan beside its report, so that a case can send the same rows through fromModel.
struct Read {
    ReportContent content;
    PlanModel::Contents contents;
};

// The lines after the header, read as storage-plan batch reads them, each
// row handed to the report as it goes by.
Read readBatch(const std::vector<std::string> &lines, GroupPlaces places = GroupPlaces::Lines)
{
    Read read;
    ReportBuilder report;
    report.setPlaces(places);
    RowReader reader(
        [&](BatchRow &row) {
            // The row enters the contents before its error is worded; fromModel has the wording
            // done again by passing words to eachBatchRow.
            addReadRow(read.contents, row);
            if (row.refused())
                row.error = words(row);
            report.take(row);
        },
        [&](const std::vector<std::string> &carried) {
            // The names go to both sides: the model needs them to hand them on in fromModel, the
            // report to lay out its columns.
            read.contents.carriedNames = carried;
            report.carry(carried);
        });
    std::vector<std::string> texts;
    // The cells are views into these strings, and growing the vector would move them and leave the
    // views dangling. The room is for 64 cells a line, header included, where the plans here have
    // 11; plans with more cells than that in all need a larger reserve.
    texts.reserve(64 * (lines.size() + 1));
    std::uint64_t line = 0;
    for (const std::string &text : std::vector<std::string>{header} + lines) {
        std::vector<std::string_view> cells;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find(',', start);
            // For the last cell end is npos, and substr cuts the count at the end of the text. A
            // line ending in a comma therefore gives one more, empty cell.
            texts.push_back(text.substr(start, end - start));
            cells.push_back(texts.back());
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        reader.take(++line, cells, cells.size());
    }
    // Finished before the report, so that whatever the reader hands out at its end is still taken
    // in.
    reader.finish();
    // A fixed title and date, the same as in fromModel, so the two reports cannot differ by them.
    report.describe({}, "plan", "2026-01-02");
    read.content = report.finish();
    return read;
}

// The same plan held by a plan model, as the planner holds it, and reported
// from the rows eachBatchRow makes of it.
ReportContent fromModel(PlanModel::Contents contents, GroupPlaces places = GroupPlaces::Lines)
{
    PlanModel model;
    model.setDefaultHardware({});
    model.reset(std::move(contents));
    ReportBuilder report;
    report.setPlaces(places);
    report.carry(model.carriedNames());
    // The rows arrive const, so the wording of refusals is passed in instead of being set on the
    // row as in readBatch.
    eachBatchRow(model, words, [&](const BatchRow &row) { report.take(row); });
    report.describe({}, "plan", "2026-01-02");
    return report.finish();
}

std::vector<std::string> englishOf(const std::vector<Phrase> &phrases)
{
    std::vector<std::string> out;
    for (const Phrase &phrase : phrases)
        out.push_back(english(phrase));
    return out;
}

// A figure that does not apply is an empty text, on which stoull would throw; it counts as 0 in
// the sums.
std::uint64_t number(const std::string &text) { return text.empty() ? 0 : std::stoull(text); }

// B's second group comes after C, so rows of one site need not be adjacent. The second groups of A
// and B leave the hardware blank, and their sites keep what the first group gave. Days in weeks
// and years bring out the note on longer units.
const std::vector<std::string> threeSites = {
    "A,gate,4M,36,30,2T,16,raid6,server,,door",
    "A,yard,2M,20,1周,,,,,,",
    "B,lobby,4M,60,90,4T,24,raid6+1,ipsan,2,",
    "C,depot,8M,10,1年,,,,,,",
    "B,hall,1M,12,30,,,,,,",
};

} // namespace

// The expected sums are added up from the report's own sites, so this holds the total to its
// parts; the camera count of 138 is also checked against the typed channels.
TEST_CASE("sites in the order of their first group, with the plan's figures and sums")
{
    const Read read = readBatch(threeSites);
    const ReportContent &c = read.content;
    // Everything below indexes the sites, so a wrong count has to stop the case here.
    REQUIRE(c.sites.size() == 3);
    const std::vector<std::pair<std::string, std::string>> named = {
        {"A", "2"}, {"B", "2"}, {"C", "1"}};
    for (std::size_t s = 0; s < named.size(); ++s) {
        CAPTURE(s);
        CHECK(c.sites[s].name == named[s].first);
        CHECK(c.sites[s].groupCount == named[s].second);
        CHECK(c.sites[s].groups.size() == number(named[s].second));
        CHECK(c.sites[s].error.empty());
    }
    // The total is the sum of the sites.
    std::uint64_t groups = 0, cameras = 0, disks = 0;
    for (const ReportSite &site : c.sites) {
        groups += number(site.groupCount);
        cameras += number(site.cameras);
        disks += number(site.figures.disks);
    }
    CHECK(c.total.sites == "3");
    CHECK(number(c.total.figures.groups) == groups);
    CHECK(number(c.total.figures.cameras) == cameras);
    CHECK(cameras == 36 + 20 + 60 + 10 + 12);
    CHECK(number(c.total.figures.disks) == disks);
    CHECK_FALSE(c.total.withheld);
    // The group rows as typed, hours and redundancy as used.
    CHECK(c.sites[1].groups[1].cells ==
          std::vector<std::string>{"hall", "1M", "12", "30", "24", "100",
                                   c.sites[1].groups[1].cell(ReportGroup::CapacityTB), "", ""});
    CHECK(c.sites[0].groups[0].cell(ReportGroup::FirstCarried) == "door");
    // The planner's plan of the same rows gives the same report.
    const ReportContent model = fromModel(read.contents);
    REQUIRE(model.sites.size() == c.sites.size());
    for (std::size_t s = 0; s < c.sites.size(); ++s) {
        CAPTURE(s);
        CHECK(model.sites[s].name == c.sites[s].name);
        CHECK(model.sites[s].figures.capacityTB == c.sites[s].figures.capacityTB);
        CHECK(model.sites[s].cameras == c.sites[s].cameras);
        CHECK(englishOf(model.sites[s].results) == englishOf(c.sites[s].results));
        CHECK(english(model.sites[s].hardware) == english(c.sites[s].hardware));
        for (std::size_t g = 0; g < c.sites[s].groups.size(); ++g)
            CHECK(model.sites[s].groups[g].cells == c.sites[s].groups[g].cells);
    }
    CHECK(model.total.figures.capacityTB == c.total.figures.capacityTB);
}

TEST_CASE("each site's hardware and what came of it, as the report says them")
{
    // The sentences are compared with the figures of the same report, so these checks are about
    // wording and about which figure stands where, not about the arithmetic.
    const ReportContent c = readBatch(threeSites).content;
    const auto &f = c.sites[0].figures;
    CHECK(english(c.sites[0].hardware) == "Hardware: 2T disks, 16 bays an array, raid6, server");
    CHECK(englishOf(c.sites[0].results) ==
          std::vector<std::string>{"Net capacity " + f.capacityTB + " TB (" + f.capacityWhole +
                                       " TB whole), " + f.disks + " disks, " + f.servers +
                                       " storage servers",
                                   "Usable " + f.usableTB + " TB, spare " + f.spareTB + " TB"});
    const auto &b = c.sites[1].figures;
    CHECK(english(c.sites[1].hardware) ==
          "Hardware: 4T disks, 24 bays an array, raid6+1, ipsan, 2 shelves per head");
    CHECK(english(c.sites[1].results.front())
              .find(", " + b.heads + " IP SAN heads, " + b.shelves + " expansion shelves") !=
          std::string::npos);
    // No hardware: the capacity alone, and no bay map.
    CHECK(english(c.sites[2].hardware) == "Hardware: none chosen");
    CHECK(englishOf(c.sites[2].results) ==
          std::vector<std::string>{"Net capacity " + c.sites[2].figures.capacityTB + " TB (" +
                                   c.sites[2].figures.capacityWhole + " TB whole)"});
    // Without hardware there are no bays, so the map is absent, not empty.
    CHECK_FALSE(c.sites[2].bayMap);
    // Days kept in weeks and years.
    CHECK(english(c.assumptions.back()) ==
          "Days kept in longer units: 1 week = 7 days, 1 year = 365 days.");
    // The note on longer units is the last of the five, present here because the plan has days in
    // weeks and years.
    CHECK(c.assumptions.size() == 5);
}

TEST_CASE("a site past 50 groups lists 50 and sums the rest in one line")
{
    // 55 groups of 1 to 55 channels; the 3rd and the 53rd are refused.
    std::vector<std::string> lines;
    for (int g = 1; g <= 55; ++g)
        lines.push_back("Big,g" + std::to_string(g) + ",1M," +
                        (g == 3 || g == 53 ? "0" : std::to_string(g)) + ",30,,,,,,");
    lines.push_back("Small,s,1M,5,30,,,,,,");
    const ReportContent c = readBatch(lines).content;
    REQUIRE(c.sites.size() == 2);
    const ReportSite &big = c.sites[0];
    // The refused g3 keeps its place in the list, so the fiftieth entry is g50.
    CHECK(big.groups.size() == 50);
    CHECK(big.groups.back().cell(ReportGroup::Name) == "g50");
    CHECK(big.groupCount == "55");
    REQUIRE(big.refusedLeftOut.size() == 1);
    // A refused group past the fiftieth is kept apart, so that its error is not lost in the summed
    // line.
    CHECK(big.refusedLeftOut[0].cell(ReportGroup::Name) == "g53");
    // The five left out: 51 + 52 + 54 + 55 cameras, their capacities summed.
    SiteSum sum;
    // Group g53 adds nothing here, yet the line below still counts it: 5 more groups, but 212
    // cameras from four of them.
    for (const char *channels : {"51", "52", "54", "55"})
        sum.add(planGroup({"1M", channels, "30", ""}));
    const LeftOutFigures expected = leftOutFigures(sum);
    REQUIRE(big.leftOut);
    CHECK(english(*big.leftOut) ==
          "… 5 more groups, 212 cameras, " + expected.capacityTB + " TB (see the workbook)");
    // A site within the limit has no such line at all.
    CHECK_FALSE(c.sites[1].leftOut);
    // Both refused groups are named, the one left out of the list too, and
    // the site they refuse.
    CHECK(englishOf(c.refusals) ==
          std::vector<std::string>{"Big, camera group g3, line 4: group g3 refused",
                                   "Big, camera group g53, line 54: group g53 refused",
                                   "Big: site Big refused"});
    CHECK(big.error == "site Big refused");
    CHECK(englishOf(big.results) == std::vector<std::string>{"Refused: site Big refused"});
    // One refused group empties the figures of the whole site, though 53 others were accepted.
    CHECK(big.figures.capacityTB.empty());
    CHECK_FALSE(big.bayMap);
    // Counts sites, not groups: two groups are refused, but both are in Big.
    CHECK(english(*c.total.withheld) == "none: 1 site refused");
}

TEST_CASE("refused rows are kept out of the numbers")
{
    // Two ways to be refused, zero channels and a text that is no number. Each refuses its own
    // site, A and C, while B between them stays untouched.
    const ReportContent c = readBatch({"A,ok,4M,36,30,,,,,,", "A,zero,4M,0,30,,,,,,",
                                       "B,fine,4M,10,30,,,,,,", "C,bad,4M,x,30,,,,,,"})
                                .content;
    const ReportGroup &zero = c.sites[0].groups[1];
    CHECK(zero.refused());
    CHECK(zero.cell(ReportGroup::CapacityTB).empty());
    CHECK(zero.cell(ReportGroup::Error) == "group zero refused");
    CHECK(c.sites[0].groupCount == "2");
    // A refused group still counts as a group, so the site shows 2 groups but the 36 cameras of
    // the accepted one.
    CHECK(c.sites[0].cameras == "36"); // the refused group's cameras are none
    CHECK(c.sites[1].error.empty());
    CHECK(c.total.figures.refusedSites == 2);
    CHECK(english(*c.total.withheld) == "none: 2 sites refused");
    // Withheld figures are empty, not "0", which would read as a plan without disks.
    CHECK(c.total.figures.disks.empty());
}

TEST_CASE("where a refused group stands")
{
    const struct {
        GroupPlaces places;
        const char *said;
    } cases[] = {
        {GroupPlaces::Lines, "B, camera group zero, line 4: group zero refused"},
        {GroupPlaces::Rows, "B, camera group zero, row 4: group zero refused"},
        // The third group of the table, counted whatever the file's lines.
        {GroupPlaces::TableRows, "B, camera group zero, row 3: group zero refused"},
    };
    const std::vector<std::string> lines = {"A,one,4M,36,30,,,,,,", "A,two,4M,3,30,,,,,,",
                                            "B,zero,4M,0,30,,,,,,"};
    for (const auto &each : cases) {
        CAPTURE(each.said);
        const Read read = readBatch(lines, each.places);
        // The group's refusal comes before that of its site, so it is the first in the list.
        CHECK(english(read.content.refusals.front()) == each.said);
        CHECK(english(fromModel(read.contents, each.places).refusals.front()) == each.said);
    }
}

TEST_CASE("the bay map of a site with shelves, enclosure by enclosure")
{
    // Each plan needs 25 data disks. With 16 bays and raid6 that makes 29 disks in two enclosures,
    // so only one of the two allowed shelves is used. With 8 bays and raid5, 7 data disks to an
    // array make four arrays and four enclosures; a head with two shelves holds three, so a second
    // head is needed.
    const struct {
        const char *hardware;
        std::vector<std::string> enclosures;
    } cases[] = {
        {"2T,16,raid6,server,", {"Server 1", "Server 2"}},
        {"2T,16,raid6,ipsan,2", {"Head 1", "Head 1, shelf 1"}},
        {"2T,8,raid5,ipsan,2", {"Head 1", "Head 1, shelf 1", "Head 1, shelf 2", "Head 2"}},
    };
    for (const auto &each : cases) {
        CAPTURE(each.hardware);
        // The added comma closes the shelves cell and leaves the remarks empty, which makes up the
        // header's eleven columns.
        const ReportContent c =
            readBatch({std::string("S,g,4M,36,30,") + each.hardware + ","}).content;
        const ReportSite &site = c.sites.front();
        REQUIRE(site.bayMap);
        const ReportBayMap &map = *site.bayMap;
        REQUIRE(map.layout);
        CHECK(englishOf(map.enclosures) == each.enclosures);
        CHECK(map.layout->enclosureCount() == each.enclosures.size());
        // The legend counts every bay of every enclosure, by role.
        std::uint64_t bays = 0, data = 0;
        for (const auto &[role, phrase] : map.legend) {
            const std::string said = english(phrase);
            // The legend gives its count only inside the phrase, so it is read back from after the
            // colon; stoull stops at the first character that is no digit.
            const std::uint64_t count = std::stoull(said.substr(said.find(": ") + 2));
            bays += count;
            if (role == BayRole::Data)
                data = count;
        }
        CHECK(bays == map.layout->enclosureCount() * map.layout->baysPerEnclosure());
        // Counted again bay by bay from the layout, so the legend is held to what the map would
        // draw.
        std::uint64_t counted = 0;
        for (std::uint64_t e = 0; e < map.layout->enclosureCount(); ++e)
            for (std::uint64_t bay = 0; bay < map.layout->baysPerEnclosure(); ++bay)
                counted += map.layout->role(e, bay) == BayRole::Data;
        CHECK(data == counted);
        CHECK(english(map.legend.front().second) == "Data: " + std::to_string(data));
    }
}

TEST_CASE("a bay map too large to draw says so instead")
{
    // About 120300 TB on 2T disks takes over 66000 data disks; with three to a four-bay raid5
    // array, that is over 22000 servers to draw.
    const ReportContent c = readBatch({"S,g,8M,4000,365,2T,4,raid5,server,,"}).content;
    const ReportSite &site = c.sites.front();
    REQUIRE(site.bayMap);
    REQUIRE(site.bayMap->leftOut);
    // Searching backwards from position 0 can match only at the start, so the reason that follows
    // is left open.
    CHECK(english(*site.bayMap->leftOut).rfind("Bay map left out: ", 0) == 0);
    CHECK(site.bayMap->enclosures.empty());
    CHECK_FALSE(site.bayMap->layout);
}

TEST_CASE("carried columns: remarks are offered room first")
{
    // The order lists positions in the names given. Remarks come first in their own order, then
    // the rest. Case, spaces around the name and a closing colon, wide or narrow, do not matter,
    // but the whole name has to match: "notebook" is no remark.
    const struct {
        std::vector<std::string> names;
        std::vector<std::size_t> order;
    } cases[] = {
        {{"location", "备注：", "Notes"}, {1, 2, 0}},
        {{"Remark:", "floor"}, {0, 1}},
        {{"floor", " note "}, {1, 0}},
        {{"notebook", "说明"}, {1, 0}},
    };
    for (const auto &each : cases) {
        // Names alone are enough here; the order is worked out without any row.
        ReportBuilder report;
        report.carry(each.names);
        CHECK(report.finish().carriedOrder == each.order);
    }
}

TEST_CASE("a phrase in English puts its arguments in once")
{
    // The %2 inside the first argument has to survive. Replacing %1 and then %2 over the whole
    // text would turn "A%2" into "Ag".
    CHECK(english(sentence("%1, camera group %2: %3",
                           {plain("A%2"), plain("g"), sentence("row %1", {plain("7")})})) ==
          "A%2, camera group g: row 7");
    CHECK(english(Phrase{Phrase::List, {}, {plain("a"), plain("b")}}) == "a, b");
    CHECK(english(Phrase{Phrase::Joined, {}, {plain("a"), plain("b")}}) == "ab");
}

TEST_CASE("a text longer than a spreadsheet cell is found")
{
    ReportContent c = readBatch(threeSites).content;
    CHECK_FALSE(tooLongForReport(c));
    // Exactly at the limit, which still passes.
    c.sites[1].groups[0].cells.back() = std::string(32767, 'g');
    CHECK_FALSE(tooLongForReport(c));
    c.sites[1].groups[0].cells.back() += "\xF0\x9F\x93\xB7"; // two UTF-16 units
    // The limit counts UTF-16 units, but the text comes back as UTF-8, so its size is in bytes:
    // the added character is 4 bytes and 2 units.
    CHECK(tooLongForReport(c)->size() == 32767 + 4);
    ReportContent titled;
    titled.title = std::string(32768, 't');
    // Plain ASCII, one unit past the limit, in the title: the check covers more than the group
    // cells.
    CHECK(tooLongForReport(titled) == std::string_view(titled.title));
}
