// The editing session as tables: each kind of step undone and made again
// gives back exactly the plan it had, the filter folds case as site names
// are compared, and a paste onto the rows shown adds the lines left over.
#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

#include "session.h"

using namespace planning;

namespace {

// Builds a small plan of four groups on two sites, opens it in a Session, edits it through the
// session's calls, and reads the outcome back as text or as the names of the rows shown. Plan rows
// and shown rows are two numberings: a cell edit names a plan row, a paste starts at a shown row,
// and under a filter the two part. Setting a filter makes no step, so undo takes back edits alone.
// Where a table drives a session, each of its lines gets a new one, so no steps or kept rows carry
// over.
constexpr std::size_t siteColumn = 0, groupColumn = 1, channelsColumn = 3;

GroupInput group(const std::string &site, const std::string &name,
                 const std::string &channels = "36")
{
    // The cells not set below stay as newGroup fills them, so a test names only what it looks at.
    GroupInput input = newGroup(site);
    input.text[std::size_t(Column::Group)] = name;
    input.text[std::size_t(Column::Channels)] = channels;
    return input;
}

// 北区: rows 0 and 2; 南区: rows 1 and 3; a column of the user's own, which
// 走廊 fills.
PlanModel::Contents example()
{
    PlanModel::Contents contents;
    contents.carriedNames = {"备注"};
    const std::vector<GroupInput> groups = {group("北区", "大门"), group("南区", "库房", "10"),
                                            group("北区", "走廊", "8"), group("南区", "装卸", "4")};
    for (GroupInput input : groups) {
        // One text for the one name in carriedNames, empty but for 走廊; the filter test finds that
        // row by this text alone.
        input.carried = {input.text[std::size_t(Column::Group)] == "走廊" ? "本期不建" : ""};
        contents.groups.push_back(std::move(input));
    }
    return contents;
}

// Everything a user sees of the plan, as text: the cells, the sites with
// their hardware and cameras, the total and the project's name.
std::string seen(const PlanModel &plan)
{
    // Plans are compared through this text, so a difference it leaves out goes unnoticed by the
    // undo test. A site with no camera count reads as 0 here, the same as a count of 0.
    std::string out;
    for (std::size_t row = 0; row < plan.groups().size(); ++row) {
        for (std::size_t column = 0; column < plan.columns().size(); ++column)
            out += std::string(plan.cell(row, column)) + "|";
        out += "\n";
    }
    for (const PlanSite &site : plan.sites()) {
        out += site.name + ":";
        for (const std::string &text : site.hardware)
            out += text + ",";
        out += std::to_string(site.sum.cameraCount().value_or(0)) + "\n";
    }
    return out + std::to_string(plan.total().cameras) + " " + plan.projectInfo().name;
}

PlanModel opened(const PlanModel::Contents &contents)
{
    PlanModel plan;
    plan.reset(contents);
    return plan;
}

// Goes from shown row to plan row through planRow, since cell() takes plan rows. The names are
// copied into strings, so the list stays as it was when the session changes later.
std::vector<std::string> shownGroups(const Session &session)
{
    std::vector<std::string> names;
    for (std::size_t row = 0; row < session.shownCount(); ++row)
        names.emplace_back(session.plan().cell(session.planRow(row), groupColumn));
    return names;
}

} // namespace

TEST_CASE("each step undone gives the plan back, and made again gives the edit")
{
    struct Case {
        const char *name;
        std::function<bool(Session &)> step;
    };
    const Case cases[] = {
        {"a cell",
         [](Session &s) {
             return s.setCells({{1, channelsColumn, "99"}});
         }},
        {"a site cell",
         [](Session &s) {
             // Two cells in two rows, one of them a site, must still make a single step.
             return s.setCells({{2, siteColumn, "南区"}, {0, groupColumn, "x"}});
         }},
        {"rows inserted",
         [](Session &s) {
             // Both groups are made before the insert, so both take their site from row 1 of the
             // plan as it was.
             return s.insertGroups(1, {s.newGroup(1, ""), s.newGroup(1, "")});
         }},
        {"rows removed",
         [](Session &s) {
             // Out of order on purpose: the numbers mean rows of the plan before the removal, and
             // only row 2 is left.
             return s.removeRows({3, 0, 1});
         }},
        {"rows duplicated",
         [](Session &s) {
             return s.duplicateRows({0, 2, 3});
         }},
        {"rows moved down", [](Session &s) { return s.moveGroups(0, 2, 2); }},
        {"rows moved up", [](Session &s) { return s.moveGroups(3, 1, 0); }},
        {"a site renamed", [](Session &s) { return s.renameSite(0, "东区"); }},
        {"a site renamed to another", [](Session &s) { return s.renameSite(1, "北区"); }},
        {"hardware", [](Session &s) { return s.setHardware("南区", Column::Disk, "8T"); }},
        {"the project's name",
         [](Session &s) {
             ProjectInfo info;
             info.name = "园区";
             return s.setProjectInfo(info);
         }},
        {"the plan replaced",
         [](Session &s) {
             PlanModel other;
             PlanModel::Contents contents;
             contents.groups.push_back(group("西区", "仓库", "5"));
             other.reset(contents);
             return s.replace(std::move(other));
         }},
        {"a paste past the end",
         [](Session &s) {
             // Row 3 is the last, so the first line goes over it and the other two become rows 4
             // and 5, all in one step.
             return s.paste(3, channelsColumn, {{"1", "2"}, {"3"}, {"4"}});
         }},
        {"a paste onto filtered rows",
         [](Session &s) {
             // The rows shown are 1 and 3: "a" and "b" go there, and "c" with its rate becomes row
             // 4. The step count of 1 checked below also shows that the filter is no step.
             s.setFilter("南区");
             return s.paste(0, groupColumn, {{"a"}, {"b"}, {"c", "5M"}});
         }},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        Session session;
        session.open(opened(example()));
        const std::string before = seen(session.plan());
        REQUIRE(c.step(session));
        const std::string after = seen(session.plan());
        // Without this, a step that reported a change but made none would pass the undo and redo
        // checks below.
        CHECK(after != before);
        CHECK(session.steps() == 1);
        REQUIRE(session.undo());
        CHECK(seen(session.plan()) == before);
        REQUIRE(session.redo());
        CHECK(seen(session.plan()) == after);
        CHECK(!session.canRedo());
    }
}

TEST_CASE("an edit that changes nothing is no step")
{
    Session session;
    session.open(opened(example()));
    CHECK(!session.setCells({{0, channelsColumn, "36"}}));
    // White space around the name is dropped before comparing, so this is the name the site has
    // already; an empty name, next, is refused.
    CHECK(!session.renameSite(0, " 北区 "));
    CHECK(!session.renameSite(0, ""));
    CHECK(!session.setHardware("北区", Column::Disk,
                               session.plan().hardware("北区")[std::size_t(Column::Disk)]));
    CHECK(!session.moveGroups(1, 1, 1));
    CHECK(!session.removeRows({}));
    // One check at the end serves all the calls above, since a step made by one of them would
    // still be there to undo.
    CHECK(!session.canUndo());
}

TEST_CASE("a plan opened forgets the steps and the rows a paste kept shown")
{
    Session session;
    session.open(opened(example()));
    const std::uint64_t first = session.planNumber();
    session.setFilter("北区");
    // Shown row 1 is plan row 2 and takes "1"; "2" becomes row 4. That row continues 南区, which the
    // filter does not match, so the count of 3 below holds only because pasted rows are kept
    // shown.
    REQUIRE(session.paste(1, channelsColumn, {{"1"}, {"2"}}));
    CHECK(session.shownCount() == 3);
    session.open(opened(example()));
    // The contents are equal, yet the number differs: it tells one opening from another, not one
    // text from another.
    CHECK(session.planNumber() != first);
    CHECK(!session.canUndo());
    // The filter outlives the opening; only the row kept by the paste is gone.
    CHECK(session.filtered());
    CHECK(shownGroups(session) == std::vector<std::string>{"大门", "走廊"});
}

TEST_CASE("the plan replaced has a number of its own until undo puts the one before back")
{
    Session session;
    session.open(opened(example()));
    const std::uint64_t first = session.planNumber();
    REQUIRE(session.replace(PlanModel()));
    const std::uint64_t second = session.planNumber();
    CHECK(second != first);
    session.undo();
    // The number goes back with the plan, so it is no running count of changes.
    CHECK(session.planNumber() == first);
    session.redo();
    CHECK(session.planNumber() == second);
}

TEST_CASE("the filter folds case as site names are compared")
{
    struct Case {
        const char *site, *needle;
        bool shown;
    };
    const Case cases[] = {
        {"Nord", "nORD", true},    {"ÉCOLE", "école", true}, // an accented capital
        {"ＡＢＣ楼", "abc", true},                           // full-width letters
        {"abc楼", "ＡＢＣ", true}, {"ΣΟΦΙΑ", "σοφια", true},  {"МОСКВА", "москва", true},
        {"1 号楼", "1号楼", true}, // white space next to Han, as a site's key
        {"Nord", "Süd", false},    {"ÉCOLE", "ecole", false}, // an accent is no case
    };
    for (const Case &c : cases) {
        CAPTURE(c.site);
        CAPTURE(c.needle);
        PlanModel::Contents contents;
        contents.groups.push_back(group(c.site, "g"));
        // A row that none of the needles match, so that a filter letting everything through would
        // fail.
        contents.groups.push_back(group("其他", "h"));
        Session session;
        session.open(opened(contents));
        session.setFilter(c.needle);
        CHECK(session.filtered());
        CHECK(session.shownCount() == (c.shown ? 1u : 0u));
        CHECK(session.isShown(0) == c.shown);
        CHECK(!session.isShown(1));
    }
}

TEST_CASE("the filter reads the site, the group and the user's own columns")
{
    struct Case {
        const char *needle;
        std::vector<std::string> groups;
    };
    const Case cases[] = {
        {"南区", {"库房", "装卸"}},
        {"走", {"走廊"}},
        {"本期", {"走廊"}},
        {"  ", {"大门", "库房", "走廊", "装卸"}}, // white space only: no filter
        {"不存在", {}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.needle);
        Session session;
        session.open(opened(example()));
        session.setFilter(c.needle);
        CHECK(shownGroups(session) == c.groups);
    }
}

TEST_CASE("an edit shows or hides the rows it changes, as their cells now read")
{
    struct Case {
        const char *name;
        const char *needle;
        std::function<bool(Session &)> edit;
        std::vector<std::string> groups;
    };
    const Case cases[] = {
        {"a group renamed to hold the text",
         "走",
         [](Session &s) {
             return s.setCells({{0, groupColumn, "走道"}});
         },
         {"走道", "走廊"}},
        {"a group renamed not to",
         "走",
         [](Session &s) {
             return s.setCells({{2, groupColumn, "大厅"}});
         },
         {}},
        {"and undone",
         "走",
         [](Session &s) {
             // Undo must judge the row again too: 走廊 was hidden by the edit and comes back with
             // its old name.
             return s.setCells({{2, groupColumn, "大厅"}}) && s.undo();
         },
         {"走廊"}},
        {"a site cell changed",
         "南区",
         [](Session &s) {
             return s.setCells({{0, siteColumn, "南区"}});
         },
         {"大门", "库房", "装卸"}},
        {"a paste over the last row and past it",
         "装卸",
         [](Session &s) {
             // Only row 3 is shown. "门卫" goes over it and no longer matches, so it is hidden
             // although just pasted; "装卸二" becomes row 4 and is shown.
             return s.paste(0, groupColumn, {{"门卫"}, {"装卸二"}});
         },
         {"装卸二"}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        Session session;
        session.open(opened(example()));
        session.setFilter(c.needle);
        REQUIRE(c.edit(session));
        CHECK(shownGroups(session) == c.groups);
    }
}

TEST_CASE("a paste onto the rows shown goes row by row and adds what is left over")
{
    Session session;
    session.open(opened(example()));
    session.setFilter("北区"); // rows 0 and 2
    REQUIRE(session.paste(0, channelsColumn, {{"11"}, {"22"}, {"33"}, {"44"}}));
    // A reference, so the checks after the later edits and undos read the plan as it is by then.
    const PlanModel &plan = session.plan();
    REQUIRE(plan.groups().size() == 6);
    CHECK(plan.cell(0, channelsColumn) == "11");
    CHECK(plan.cell(1, channelsColumn) == "10"); // hidden, as it was
    CHECK(plan.cell(2, channelsColumn) == "22");
    CHECK(plan.cell(4, channelsColumn) == "33");
    CHECK(plan.cell(5, channelsColumn) == "44");
    // The added rows continue the last site (南区), yet stay shown.
    CHECK(shownGroups(session) == std::vector<std::string>{"大门", "走廊", "", ""});
    CHECK(session.isShown(4));
    // From a plan row to a shown one: rows 0, 2, 4 and 5 are shown, so the first at or after plan
    // row 3 is row 4, which is shown row 2.
    CHECK(session.shownFrom(3) == 2);
    // An edit elsewhere keeps them; a new filter lets them go.
    session.setCells({{0, groupColumn, "正门"}});
    CHECK(shownGroups(session) == std::vector<std::string>{"正门", "走廊", "", ""});
    // The same text as before, but setting it anew is enough to drop the kept rows.
    session.setFilter("北区");
    CHECK(shownGroups(session) == std::vector<std::string>{"正门", "走廊"});
    // One step takes it all back.
    session.undo();
    // The undo before this one took back the name 正门; this one takes back the whole paste, its two
    // cells and its two added rows.
    session.undo();
    CHECK(plan.groups().size() == 4);
    CHECK(plan.cell(0, channelsColumn) == "36");
}

TEST_CASE("a paste with no filter from a row on adds the rows past the end")
{
    Session session;
    session.open(opened(example()));
    // "a" goes over row 3 and "b" becomes row 4. Values fill the columns from the first on, so the
    // eighth, "x", is read back from column 7.
    REQUIRE(session.paste(3, siteColumn,
                          {{"东区", "a", "4M", "1", "2", "", "", "x", "cut off"}, {"东区", "b"}}));
    const PlanModel &plan = session.plan();
    REQUIRE(plan.groups().size() == 5);
    CHECK(plan.cell(3, groupColumn) == "a");
    CHECK(plan.cell(4, groupColumn) == "b");
    CHECK(plan.cell(3, 7) == "x");
    // 东区 is not in the example, so the paste makes the site, after those already there.
    CHECK(plan.sites().back().name == "东区");
}

TEST_CASE("row runs")
{
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        // Any order, repeats allowed; the runs come out ascending as first row and length. In 0,
        // 2, 2, 3, 7 the second 2 counts once, which gives {2, 2} for rows 2 and 3.
        std::vector<std::size_t> rows;
        Runs runs;
    };
    const Case cases[] = {
        {{}, {}},
        {{4}, {{4, 1}}},
        {{3, 1, 2}, {{1, 3}}},
        {{0, 2, 2, 3, 7}, {{0, 1}, {2, 2}, {7, 1}}},
        {{9, 8, 0}, {{0, 1}, {8, 2}}},
    };
    for (const Case &c : cases)
        CHECK(rowRuns(c.rows) == c.runs);
}

TEST_CASE("a new group takes the presets and the site of the row it goes next to")
{
    struct Case {
        bool empty;
        std::size_t next;
        const char *site;
    };
    const Case cases[] = {
        {true, 0, "站点 1"}, {false, 0, "北区"}, {false, 1, "南区"},
        {false, 3, "南区"},  {false, 9, "南区"}, // past the end: the last row's
    };
    for (const Case &c : cases) {
        CAPTURE(c.next);
        Session session;
        // A session with nothing opened has an empty plan and so no row to take a site from; the
        // name passed to newGroup is used then.
        if (!c.empty)
            session.open(opened(example()));
        const GroupInput made = session.newGroup(c.next, "站点 1");
        CHECK(made.text[std::size_t(Column::Site)] == c.site);
        CHECK(made.text[std::size_t(Column::Rate)] == "4M");
        CHECK(made.text[std::size_t(Column::Channels)] == "36");
        CHECK(made.text[std::size_t(Column::Days)] == "30");
        CHECK(made.text[std::size_t(Column::Hours)].empty());
        CHECK(made.text[std::size_t(Column::Cbr)].empty());
    }
}

TEST_CASE("a listener hears each change before and after it")
{
    // Logs the row count on both sides of a change, which shows that the plan is still the old one
    // in beforeChange and already the new one in afterChange. Declared before the session, it is
    // destroyed after it, so the listener pointer stays good.
    struct Heard : SessionListener {
        std::vector<std::string> log;
        const Session *session = nullptr;
        void beforeChange(const RowChange &change) override
        {
            log.push_back("before " + std::to_string(change.kind) + " " +
                          std::to_string(session->plan().groups().size()));
        }
        void afterChange(const RowChange &change, const PlanModel::Change &) override
        {
            log.push_back("after " + std::to_string(change.kind) + " " +
                          std::to_string(session->plan().groups().size()) + " " +
                          std::to_string(change.row) + "+" + std::to_string(change.count));
        }
    } heard;
    Session session;
    session.open(opened(example()));
    // Set before the listener is attached, as both callbacks read the plan through this pointer.
    heard.session = &session;
    session.setListener(&heard);
    session.setFilter("南区");
    // Rows shown: 1 and 3, then the line left over after the last row,
    // shown already when the views hear of it.
    session.paste(0, channelsColumn, {{"1"}, {"2"}, {"3"}});
    // The paste is heard as two changes: cells first, as one span of 3 rows from row 1 that takes
    // in hidden row 2, then 1 row inserted at 4. The filter set before it is not heard.
    CHECK(heard.log ==
          std::vector<std::string>{"before 0 4", "after 0 4 1+3", "before 1 4", "after 1 5 4+1"});
    CHECK(session.isShown(4));
    // From the last row shown on, one paste.
    heard.log.clear();
    // Shown row 2 is plan row 4, the last, so no hidden row lies between the lines. One pair is
    // heard, for the row inserted at 5, and none apart for the cell in row 4.
    session.paste(2, channelsColumn, {{"4"}, {"5"}});
    CHECK(heard.log == std::vector<std::string>{"before 1 5", "after 1 6 5+1"});
}
