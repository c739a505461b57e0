// The plan model's edits as tables: after each, every site and the total must
// be what a plan read afresh from the same texts gives, and hardware must
// follow its site through renames and moves.
#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

#include "planmodel.h"
#include "presets.h"

using namespace planning;
using Edit = PlanModel::CellEdit;

namespace {

// Places in a row's texts as CellEdit and paste count them. Place 1 lies between the site and the
// rate, which is why the pasted rows below have an empty second cell.
constexpr std::size_t siteColumn = 0, rateColumn = 2, channelsColumn = 3;

// Texts not set here stay empty. The defaults give 36 cameras for a group, the number behind the
// camera sums in the tests.
GroupInput group(const std::string &site, const std::string &rate = "4M",
                 const std::string &channels = "36", const std::string &days = "30")
{
    GroupInput input;
    input.text[std::size_t(Column::Site)] = site;
    input.text[std::size_t(Column::Rate)] = rate;
    input.text[std::size_t(Column::Channels)] = channels;
    input.text[std::size_t(Column::Days)] = days;
    return input;
}

// Sets four of the hardware's texts and leaves the others empty, as a file that gives no more
// would.
Texts hardware(const std::string &disk, const std::string &bays, const std::string &raid,
               const std::string &head)
{
    Texts texts;
    texts[std::size_t(Column::Disk)] = disk;
    texts[std::size_t(Column::Bays)] = bays;
    texts[std::size_t(Column::Raid)] = raid;
    texts[std::size_t(Column::Head)] = head;
    return texts;
}

const Texts ipsan = hardware("4T", "24", "raid5", "ipsan");

// Kept in the model's order, so comparing two lists checks the order of the sites as well as their
// names.
std::vector<std::string> siteNames(const PlanModel &model)
{
    std::vector<std::string> names;
    for (const PlanSite &site : model.sites())
        names.push_back(site.name);
    return names;
}

// The model must agree with a plan built afresh from its texts and hardware:
// the same sites in the same order, each with the same sums and hardware.
void checkFresh(const PlanModel &model)
{
    // Only texts are carried over: the names of the carried columns, each group's input, and each
    // site's hardware under its present name. Sums and plans are worked out anew by reset, so a
    // value that an edit left stale shows up as a difference.
    PlanModel::Contents contents;
    contents.carriedNames = model.carriedNames();
    for (const PlanGroup &g : model.groups())
        contents.groups.push_back(g.input);
    for (const PlanSite &site : model.sites())
        contents.hardware.emplace_back(site.name, site.hardware);
    PlanModel fresh;
    fresh.reset(contents);
    // Must hold before going on: the loops below use one index for both models and rely on equally
    // long lists of sites.
    REQUIRE(siteNames(fresh) == siteNames(model));
    for (std::size_t s = 0; s < model.sites().size(); ++s) {
        const PlanSite &a = model.sites()[s], &b = fresh.sites()[s];
        CHECK(a.sum.groups() == b.sum.groups());
        CHECK(a.sum.cameraCount() == b.sum.cameraCount());
        CHECK(a.plan.total.megabits == b.plan.total.megabits);
        // First that both or neither have planned hardware, then the disks where both do, so an
        // empty plan is never dereferenced.
        CHECK(bool(a.plan.hardware) == bool(b.plan.hardware));
        if (a.plan.hardware && b.plan.hardware)
            CHECK(a.plan.hardware->disks == b.plan.hardware->disks);
    }
    // A group's site is an index into the sites. As the two lists of names are already known to be
    // equal, equal indexes mean the same site.
    for (std::size_t r = 0; r < model.groups().size(); ++r)
        CHECK(model.groups()[r].site == fresh.groups()[r].site);
    // The project's total is compared apart from the sites, since an edit could bring the sites up
    // to date and leave the total behind.
    const ProjectTotal &t = model.total(), &u = fresh.total();
    CHECK(t.sites == u.sites);
    CHECK(t.groups == u.groups);
    CHECK(t.cameras == u.cameras);
    CHECK(t.capacity.megabits == u.capacity.megabits);
    CHECK(t.disks == u.disks);
    CHECK(t.servers == u.servers);
    CHECK(t.heads == u.heads);
}

// Two sites: 北京 with IP SAN hardware and three groups, 上海 with none.
PlanModel twoSites()
{
    PlanModel model;
    // Rows 0 to 2 belong to 北京 with 36 + 36 + 100 = 172 cameras, and row 3 is the only row of 上海,
    // with 36. The tests below address rows by these numbers, so a change here shifts them all.
    model.reset({{},
                 {group("北京"), group("北京", "2M"), group("北京", "8M", "100"), group("上海")},
                 {{"北京", ipsan}},
                 {}});
    return model;
}

} // namespace

TEST_CASE("a plan read from texts: sites in order of their first group, named hardware")
{
    const PlanModel model = twoSites();
    CHECK(siteNames(model) == std::vector<std::string>{"北京", "上海"});
    CHECK(model.sites()[0].hardware == ipsan);
    CHECK(model.sites()[0].plan.hardware);
    CHECK(model.sites()[0].sum.cameraCount() == 172u);
    // A site the file gives no hardware for asks for none.
    CHECK(model.sites()[1].hardware == Texts());
    CHECK_FALSE(model.sites()[1].plan.hardware);
    CHECK(model.total().groups == 4u);
    // The total is complete although 上海 has no hardware: a site that asks for none is not a
    // refused one.
    CHECK(model.total().complete());
    checkFresh(model);
}

TEST_CASE("names are taken without white space around them, inside kept")
{
    PlanModel model;
    // Rows 0 to 3 differ in what stands around the name: nothing, a space, ideographic spaces, and
    // a zero width space with a byte order mark. Row 4 is another name, and the space inside it
    // must stay.
    model.reset({{},
                 {group("北京朝阳园区"), group("北京朝阳园区 "), group("\u3000北京朝阳园区\u3000"),
                  group("\u200b北京朝阳园区\xef\xbb\xbf"), group("北京 朝阳")},
                 {},
                 {}});
    CHECK(siteNames(model) == std::vector<std::string>{"北京朝阳园区", "北京 朝阳"});
    // The trimming reaches the stored cell too, not just the name of the site.
    CHECK(model.groups()[2].input.text[0] == "北京朝阳园区");
    // An edit is trimmed just as a read text is, so row 4 joins the first site and one site
    // remains.
    model.setCells({{4, siteColumn, "  北京朝阳园区\u3000"}});
    CHECK(siteNames(model) == std::vector<std::string>{"北京朝阳园区"});
    checkFresh(model);
}

TEST_CASE("renaming a site: every group follows and the hardware stays")
{
    PlanModel model = twoSites();
    // Noted before the renaming, to show that the planned hardware, and not only its texts, comes
    // through unchanged.
    const auto disks = model.sites()[0].plan.hardware->disks;
    std::vector<Edit> undo;
    const auto change = model.renameSite(0, "北京西站", &undo);
    CHECK(change.siteList);
    CHECK(siteNames(model) == std::vector<std::string>{"北京西站", "上海"});
    CHECK(model.sites()[0].hardware == ipsan);
    CHECK(model.sites()[0].plan.hardware->disks == disks);
    CHECK(model.sites()[0].sum.groups() == 3u);
    checkFresh(model);

    // The undo is a list of cell edits put back through setCells. It holds no hardware, so the
    // model itself must take the hardware along when the name changes back.
    model.setCells(undo);
    CHECK(siteNames(model) == std::vector<std::string>{"北京", "上海"});
    CHECK(model.sites()[0].hardware == ipsan);
    checkFresh(model);
}

TEST_CASE("renaming a site onto another joins it; undo gives the first its hardware back")
{
    PlanModel model = twoSites();
    std::vector<Edit> undo;
    // 上海 goes into 北京, which keeps its own hardware and now has 3 + 1 groups.
    model.renameSite(1, "北京", &undo);
    CHECK(siteNames(model) == std::vector<std::string>{"北京"});
    CHECK(model.sites()[0].sum.groups() == 4u);
    CHECK(model.sites()[0].hardware == ipsan);
    checkFresh(model);
    model.setCells(undo);
    CHECK(siteNames(model) == std::vector<std::string>{"北京", "上海"});
    // The site that comes back has the empty hardware it had before the join, neither that of 北京
    // nor the defaults for a new site.
    CHECK(model.sites()[1].hardware == Texts());
    checkFresh(model);
}

TEST_CASE("giving a group another site")
{
    struct Case {
        const char *name;
        std::size_t row;
        const char *site;
        std::vector<std::string> sites;
        Texts hardwareOfIt; // the hardware of the group's site afterwards
    };
    // Sites stand in the order of their first rows. Row 1 moved to 杭州 therefore puts it between
    // 北京, still at row 0, and 上海 at row 3. Row 3 was the last of 上海, so that name disappears in
    // the other two cases.
    const Case cases[] = {
        // The only group of 上海 keeps its (empty) hardware under the new name.
        {"only group to a new name", 3, "杭州", {"北京", "杭州"}, Texts()},
        // One of three groups of 北京: a new site takes the defaults.
        {"one of several to a new name", 1, "杭州", {"北京", "杭州", "上海"}, defaultHardware()},
        // To a site that exists: that site's hardware.
        {"to a site that exists", 3, "北京", {"北京"}, ipsan},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        PlanModel model = twoSites();
        model.setCells({{c.row, siteColumn, c.site}});
        CHECK(siteNames(model) == c.sites);
        // Found through the group's own index, as the site's place in the list differs from case
        // to case.
        CHECK(model.sites()[model.groups()[c.row].site].hardware == c.hardwareOfIt);
        checkFresh(model);
    }
}

TEST_CASE("an emptied site cell continues the site above, as a merged cell does")
{
    PlanModel model = twoSites();
    model.setCells({{3, siteColumn, ""}});
    CHECK(siteNames(model) == std::vector<std::string>{"北京"});
    // The cell itself stays empty; the site is taken from the row above and is not written into
    // it.
    CHECK(model.groups()[3].input.text[0].empty());
    CHECK(model.sites()[0].sum.groups() == 4u);
    checkFresh(model);
    // Renaming the site above carries the row that continues it.
    model.renameSite(0, "天津");
    CHECK(siteNames(model) == std::vector<std::string>{"天津"});
    CHECK(model.sites()[0].hardware == ipsan);
    checkFresh(model);
    // A row inserted above the continuing one, with a site of its own, takes it over.
    model.insertGroups(3, {group("重庆")});
    CHECK(siteNames(model) == std::vector<std::string>{"天津", "重庆"});
    CHECK(model.sites()[1].sum.groups() == 2u);
    checkFresh(model);
}

TEST_CASE("deleting rows: sums follow, and undo brings a site back with its hardware")
{
    PlanModel model = twoSites();
    std::vector<GroupInput> removed;
    // Takes out all three rows of 北京, so the site goes with them, and hands their inputs to
    // removed.
    auto change = model.removeGroups(0, 3, &removed);
    CHECK(change.siteList);
    CHECK(siteNames(model) == std::vector<std::string>{"上海"});
    CHECK(model.total().groups == 1u);
    checkFresh(model);
    // The rows bring back texts only. That 北京 has its IP SAN again means the model kept the
    // hardware of a site that had no rows left.
    model.insertGroups(0, std::move(removed));
    CHECK(siteNames(model) == std::vector<std::string>{"北京", "上海"});
    CHECK(model.sites()[0].hardware == ipsan);
    CHECK(model.sites()[0].sum.cameraCount() == 172u);
    checkFresh(model);
}

TEST_CASE("one group's edit changes its own site only")
{
    PlanModel model = twoSites();
    const auto change = model.setCells({{1, channelsColumn, "72"}});
    CHECK_FALSE(change.siteList);
    // The change names sites by their place in the list, and 上海 at place 1 must not be among them.
    // The site's cameras are now 36 + 72 + 100 = 208.
    CHECK(change.sites == std::vector<std::size_t>{0});
    CHECK(model.sites()[0].sum.cameraCount() == 208u);
    checkFresh(model);
    // A refused group refuses its site, and the project has no numbers.
    model.setCells({{1, rateColumn, "fast"}});
    CHECK(model.sites()[0].plan.problem.kind == Problem::GroupRefused);
    CHECK(model.total().refusedSites == 1u);
    CHECK_FALSE(model.total().complete());
    checkFresh(model);
}

TEST_CASE("paste: a block from a cell on, rows added past the end, undone")
{
    PlanModel model = twoSites();
    std::vector<Edit> undo;
    std::size_t appended = 0;
    // Row 3 is overwritten, and the other two rows become rows 4 and 5, hence two appended. The
    // last pasted row has no site of its own and continues 广州, which thus has two groups.
    model.paste(3, siteColumn,
                {{"上海", "", "2M", "10"},
                 {"广州", "", "4M", "20"},
                 {"", "", "1M", "5", "7", "8", "0", "extra"}},
                &undo, &appended);
    CHECK(appended == 2u);
    CHECK(model.groups().size() == 6u);
    CHECK(siteNames(model) == std::vector<std::string>{"北京", "上海", "广州"});
    CHECK(model.sites()[2].sum.groups() == 2u);
    // A name the model has not met before starts from the default hardware, unlike a site read
    // from a file without any.
    CHECK(model.sites()[2].hardware == defaultHardware());
    checkFresh(model);
    // Undoing takes two steps: the overwritten cells are put back, then the rows added from row 4
    // on are removed. 上海 has 36 cameras again instead of the pasted 10.
    model.setCells(undo);
    model.removeGroups(4, appended);
    CHECK(siteNames(model) == std::vector<std::string>{"北京", "上海"});
    CHECK(model.sites()[1].sum.cameraCount() == 36u);
    checkFresh(model);
}

TEST_CASE("moving and duplicating rows")
{
    PlanModel model = twoSites();
    // One row, taken from place 3 to the front. 上海 now has the earliest row and so comes first,
    // while the hardware stays with 北京.
    model.moveGroups(3, 1, 0);
    CHECK(siteNames(model) == std::vector<std::string>{"上海", "北京"});
    CHECK(model.sites()[1].hardware == ipsan);
    checkFresh(model);
    // Rows 1 and 2 both belong to 北京, so its groups go from 3 to 5 and the rows from 4 to 6.
    model.duplicateGroups(1, 2);
    CHECK(model.groups().size() == 6u);
    CHECK(model.sites()[1].sum.groups() == 5u);
    checkFresh(model);
}

TEST_CASE("one site however its name is written, named as its first row writes it")
{
    // The hardware is given under "1号楼" whatever the rows say, so a site found under another
    // spelling gets it only if the two names are matched.
    const auto spelt = [](std::vector<std::string> sites) {
        PlanModel model;
        PlanModel::Contents contents{{}, {}, {{"1号楼", ipsan}}, {}};
        for (const std::string &site : sites)
            contents.groups.push_back(group(site));
        model.reset(contents);
        return model;
    };
    // The same plan with one spelling throughout. The other model mixes in a full-width digit and
    // a space inside the name, and must come to the same disks.
    const PlanModel reference = spelt({"1号楼", "1号楼", "1号楼", "上海"});
    const PlanModel opened = spelt({"1号楼", "１号楼", "1 号楼", "上海"});
    CHECK(siteNames(opened) == std::vector<std::string>{"1号楼", "上海"});
    CHECK(opened.sites()[0].sum.groups() == 3u);
    REQUIRE(opened.sites()[0].plan.hardware);
    CHECK(opened.sites()[0].plan.hardware->disks == reference.sites()[0].plan.hardware->disks);
    CHECK(opened.total().disks == reference.total().disks);
    // Each group keeps its cell as written.
    CHECK(opened.groups()[1].input.text[0] == "１号楼");
    // Looking up a site or its hardware accepts any of the spellings, not just the one the site is
    // named by.
    CHECK(opened.siteIndex("1 号楼") == 0u);
    CHECK(opened.hardware("１号楼") == ipsan);
    checkFresh(opened);

    struct Case {
        const char *name;
        std::function<void(PlanModel &)> edit;
        std::vector<std::string> sites;
        std::uint64_t groups; // of the first site, which keeps its hardware
        // The disk expected of the first site afterwards; the last case, which edits it, is the
        // one that gives another value.
        const char *disk = "4T";
    };
    // Rows 0 to 2 are one site in three spellings, and row 3 is 上海. When the first row is taken
    // out or moved down, the full-width spelling of the next row becomes the name; a row put in
    // above gives its own. When row 3 is written as this site, 上海 vanishes and four groups remain
    // under the first row's name.
    const Case cases[] = {
        {"the first row written another way",
         [](PlanModel &m) {
             m.setCells({{0, siteColumn, "1  号楼"}});
         },
         {"1  号楼", "上海"},
         3},
        {"the first row taken out",
         [](PlanModel &m) { m.removeGroups(0, 1); },
         {"１号楼", "上海"},
         2},
        {"the first row moved below the others",
         [](PlanModel &m) { m.moveGroups(0, 1, 3); },
         {"１号楼", "上海"},
         3},
        {"a row put in above, written another way",
         [](PlanModel &m) { m.insertGroups(0, {group("1 号楼")}); },
         {"1 号楼", "上海"},
         4},
        {"renamed to another spelling",
         [](PlanModel &m) { m.renameSite(0, "１号楼"); },
         {"１号楼", "上海"},
         3},
        {"another site's row written as this one",
         [](PlanModel &m) {
             m.setCells({{3, siteColumn, "１ 号楼"}});
         },
         {"1号楼"},
         4},
        {"hardware given through another spelling",
         [](PlanModel &m) { m.setHardware("1 号楼", Column::Disk, "2T"); },
         {"1号楼", "上海"},
         3,
         "2T"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        // A copy for each case, so that no edit carries over into the next.
        PlanModel model = opened;
        c.edit(model);
        CHECK(siteNames(model) == c.sites);
        CHECK(model.sites()[0].sum.groups() == c.groups);
        CHECK(model.sites()[0].hardware[std::size_t(Column::Disk)] == c.disk);
        // The head is never edited here, so it shows that the hardware was kept and not replaced
        // by an empty set.
        CHECK(model.sites()[0].hardware[std::size_t(Column::Head)] == "ipsan");
        checkFresh(model);
    }
}

TEST_CASE("hardware edits plan the site; a site's shelves and heads as values")
{
    PlanModel model = twoSites();
    // 上海 starts with no hardware at all. A disk alone is a beginning that cannot be planned, so
    // the site reports it as partial until bays and RAID level are there too.
    const auto change = model.setHardware("上海", Column::Disk, "2T");
    CHECK(change.sites == std::vector<std::size_t>{1});
    CHECK(model.sites()[1].plan.problem.kind == Problem::HardwarePartial);
    model.setHardware("上海", Column::Bays, "16");
    model.setHardware("上海", Column::Raid, "raid6");
    REQUIRE(model.sites()[1].plan.hardware);
    // The head was left empty, and the plan takes a storage server for it.
    CHECK(model.sites()[1].plan.hardware->head == sizing::Head::StorageServer);
    checkFresh(model);
}

TEST_CASE("every problem of a row at once, each pointing at its column")
{
    // The rate is no rate and the channels are negative, while the days are good. Both faults come
    // back from one call, in the order of the columns.
    const auto problems = groupProblems(group("x", "fast", "-5", "30").text);
    REQUIRE(problems.size() == 2u);
    CHECK(columnOf(problems[0]) == Column::Rate);
    CHECK(columnOf(problems[1]) == Column::Channels);

    GroupInput hours = group("x", "4M", "36", "abc");
    // 25 is more hours than a day has. With the unreadable days and the Cbr text this makes three
    // problems, and the rate and channels before them bring none.
    hours.text[std::size_t(Column::Hours)] = "25";
    hours.text[std::size_t(Column::Cbr)] = "50";
    const auto three = groupProblems(hours.text);
    REQUIRE(three.size() == 3u);
    CHECK(columnOf(three[0]) == Column::Days);
    CHECK(columnOf(three[1]) == Column::Hours);
    CHECK(columnOf(three[2]) == Column::Cbr);

    // Values all, refused by the arithmetic: the refusal names its column.
    const auto refused = groupProblems(group("x", "4M", "0", "30").text);
    REQUIRE(refused.size() == 1u);
    CHECK(refused[0].kind == Problem::Refused);
    CHECK(columnOf(refused[0]) == Column::Channels);
    CHECK(groupProblems(group("x").text).empty());
}

TEST_CASE("a new group and a new site start from the presets")
{
    PlanModel model;
    model.reset({{}, {newGroup("北京")}, {{"北京", defaultHardware()}}, {}});
    const PlanGroup &group = model.groups()[0];
    REQUIRE_FALSE(group.plan.problem);
    // Worked out straight from the preset numbers, past the texts and their reading. Equal
    // megabits show that the texts of a new group stand for those same presets.
    const auto expected =
        sizing::capacity(sizing::StreamRate{preset::rateMbps, double(preset::rateMbps), 0},
                         preset::channels, preset::days, preset::cbrPercent, preset::hours);
    REQUIRE(expected);
    CHECK(group.plan.capacity.megabits == expected->megabits);
    // Takes the default texts through the same reading as a user's, so that each can be checked
    // against its preset value.
    const auto choice = readHardware(hardwareText(defaultHardware())).choice;
    REQUIRE(choice);
    CHECK(choice->size.presetTB == preset::diskTB);
    CHECK(choice->bays == preset::bays);
    CHECK(choice->raid == preset::raidLevel);
    CHECK(choice->head == preset::headKind);
    CHECK(choice->shelvesPerHead == preset::shelvesPerHead);
}

TEST_CASE("values are read without white space around them, as a planning file's are")
{
    // Each cell as storage-plan batch reads it from a file: the white space
    // names lose (U+3000, a byte order mark, ...) is no part of a value.
    PlanModel model;
    // The first group is the second one with marks around its texts: 4M, 36 channels and 30 days
    // are also the defaults of group. Both must therefore come to the same capacity.
    model.reset(
        {{},
         {group("北京", "4M\xef\xbb\xbf", "\u200b36", "30\xef\xbb\xbf"), group("北京", "4M")},
         {{"北京", hardware("2T\xef\xbb\xbf", " 16", "raid6\u3000", "")}},
         {}});
    CHECK_FALSE(model.groups()[0].plan.problem);
    CHECK(model.groups()[0].plan.capacity.megabits == model.groups()[1].plan.capacity.megabits);
    CHECK(groupProblems(model.groups()[0].input.text).empty());
    REQUIRE(model.sites()[0].plan.hardware);
    // A hardware edit goes through the same reading, so the byte order mark after the 8 is dropped
    // as well.
    model.setHardware("北京", Column::Bays, "8\xef\xbb\xbf");
    REQUIRE(model.sites()[0].plan.hardware);
    REQUIRE(model.sites()[0].plan.choice);
    CHECK(model.sites()[0].plan.choice->bays == 8u);
    // The literal is in two pieces because a \x escape takes in all the hex digits that follow:
    // written as one, the 2 of "2M" would become part of the last byte.
    model.setCells({{1, rateColumn,
                     "\xef\xbb\xbf"
                     "2M"}});
    CHECK_FALSE(model.groups()[1].plan.problem);
    checkFresh(model);
}
