// Camera groups, sites and the project total, from the texts of their cells.
#include <doctest/doctest.h>

#include <map>
#include <string>

#include "project.h"

using planning::Field;
using planning::Problem;

namespace {
// Checks the planning functions that turn cell texts into camera groups, site hardware, sites and
// a project total. Most cases are tables of texts and expected outcomes, looped over with the
// row's name or text captured, so a failure says which row broke. Texts go through planGroup and
// readHardware; the accepted capacities are summed in a SiteSum, planSite joins that sum to the
// hardware, and ProjectSum adds up the sites. Later cases cover refusals, sums past 64 bits and
// taking groups out again.
std::string trimmed(std::string text)
{
    // On a text of spaces alone the search gives npos, so everything is erased.
    text.erase(0, text.find_first_not_of(' '));
    // On an empty text npos + 1 wraps to 0, and erasing from 0 is still valid.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
} // namespace

TEST_CASE("a camera group from its texts")
{
    // The defaults let an accepted row stop after its terabytes. An empty hours text means the
    // whole day, as the rows for "" and "24" both give 48.9441 at 110.
    struct Case {
        const char *name, *rate, *channels, *days, *cbr, *tb;
        Problem::Kind kind = Problem::None;
        Field field = Field::Rate;
        const char *hours = "";
    };
    // The first row by hand: 4 Mbit/s x 36 channels x 86400 s x 30 days is 373248000 Mbit; divided
    // by 8 and twice by 1024 that is 44.4946 TB. An empty redundancy adds nothing, 110 multiplies
    // by 1.1, and 12 hours halve the result.
    const Case cases[] = {
        {"the window's example", "4M", "36", "30", "", "44.4946"},
        {"redundancy 110", "4M", "36", "30", "110", "48.9441"},
        {"1.5 Mbit/s", "1.5M", "36", "30", " 110 ", "18.3540"},
        {"rate not understood", "4X", "36", "30", "", "", Problem::Misread, Field::Rate},
        {"days not a count", "4M", "36", "thirty", "", "", Problem::Misread, Field::Days},
        {"redundancy below the stream", "4M", "36", "30", "10", "", Problem::Misread, Field::Cbr},
        {"no channels", "4M", "0", "30", "", "", Problem::Refused},
        {"capacity too large", "4M", "18446744073709551615", "30", "", "", Problem::Refused},
        {"12 hours a day", "4M", "36", "30", "110%", "24.4720", Problem::None, Field::Rate, "12"},
        {"24 hours a day", "4M", "36", "30", "110", "48.9441", Problem::None, Field::Rate, "24"},
        {"no hour", "4M", "36", "30", "", "", Problem::Misread, Field::Hours, "0"},
        {"25 hours", "4M", "36", "30", "", "", Problem::Misread, Field::Hours, "25"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const auto plan = planning::planGroup({c.rate, c.channels, c.days, c.cbr, c.hours});
        CHECK(plan.problem.kind == c.kind);
        // The field says which text was misread, so it is compared for that kind alone; a Refused
        // row leaves it at its default.
        if (c.kind == Problem::Misread)
            CHECK(plan.problem.field == c.field);
        if (c.kind == Problem::None) {
            CHECK(sizing::fourDecimals(plan.capacity.terabytes) == c.tb);
            // stoull throws on a text without digits, so this stays within the branch for accepted
            // rows.
            CHECK(plan.channels == std::stoull(trimmed(c.channels)));
        }
    }
}

TEST_CASE("a site's hardware from its texts")
{
    // Choice and problem are separate: with nothing filled in, or shelves alone, there is neither
    // a choice nor a problem.
    struct Case {
        const char *name;
        const char *cells[5]; // disk, bays, raid, head, shelves
        bool choice;
        Problem::Kind kind;
    };
    const Case cases[] = {
        {"none", {"", "", "", "", ""}, false, Problem::None},
        {"servers", {"2T", "16", "raid6", "", ""}, true, Problem::None},
        {"IP SAN", {"4000G", "24", "raid5", "ipsan", "2"}, true, Problem::None},
        {"disk without bays and raid", {"2T", "", "", "", ""}, false, Problem::HardwarePartial},
        {"head without an array", {"", "", "", "ipsan", ""}, false, Problem::HeadWithoutArray},
        {"disk not understood", {"2X", "16", "raid6", "", ""}, false, Problem::Misread},
        // Shelves mean nothing to a storage server, and are not read for one.
        {"server, shelves ignored", {"2T", "16", "raid6", "单机头", "-1"}, true, Problem::None},
        {"no head, shelves ignored", {"2T", "16", "raid6", "", "x"}, true, Problem::None},
        {"IP SAN, shelves misread",
         {"2T", "16", "raid6", "带扩展机头", "-1"},
         false,
         Problem::Misread},
        {"shelves alone", {"", "", "", "", "3"}, false, Problem::None},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const auto reading =
            planning::readHardware({c.cells[0], c.cells[1], c.cells[2], c.cells[3], c.cells[4]});
        CHECK(reading.choice.has_value() == c.choice);
        CHECK(reading.problem.kind == c.kind);
    }
}

TEST_CASE("a site's usable and spare capacity")
{
    struct Case {
        const char *name;
        const char *cells[6]; // rate, channels, days, disk, bays, raid
        std::uint64_t disks;
        const char *usable, *spare;
    };
    // A 2T disk holds 2 x 10^12 bytes, 1.81899 TB in units of 1024. The group needs 44.4946 TB, or
    // 24.46 disks, rounded up to 25 data disks: 45.4747 usable, 0.9801 of it spare. Both RAID
    // levels share these figures and differ in the disks they add.
    const Case cases[] = {
        // 29 disks, of which 25 hold data: 2 full arrays of 14 and a partial of 1.
        {"the window's example", {"4M", "36", "30", "2T", "16", "raid6"}, 29, "45.4747", "0.9801"},
        // A partial mirrored array: 3 full arrays of 8 data disks and 1 more.
        {"RAID10, odd data disks",
         {"4M", "36", "30", "2T", "16", "raid10"},
         50,
         "45.4747",
         "0.9801"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const auto group = planning::planGroup({c.cells[0], c.cells[1], c.cells[2], {}});
        // Stops the case here, since a refused group has no capacity worth summing below.
        REQUIRE(!group.problem);
        planning::SiteSum sum;
        sum.add(group.capacity);
        const auto site = planning::planSite(
            sum.capacity(), planning::readHardware({c.cells[3], c.cells[4], c.cells[5], {}, {}}));
        REQUIRE(!site.problem);
        // Must come before the dereferences below, as a site without hardware has none to read.
        REQUIRE(site.hardware);
        CHECK(site.hardware->disks == c.disks);
        CHECK(sizing::fourDecimals(site.usableTB) == c.usable);
        CHECK(sizing::fourDecimals(site.spareTB) == c.spare);
    }
}

TEST_CASE("the project total")
{
    planning::ProjectSum project;
    const auto group = planning::planGroup({"4M", "36", "30", "110"}); // 48.9441 TB each
    const auto servers = planning::readHardware({"2T", "16", "raid6", "", ""});
    const auto ipSan = planning::readHardware({"2000G", "16", "raid6", "ipsan", "1"});
    // The same group under three kinds of hardware. The last reading is empty, so its site adds
    // cameras and capacity but no disks.
    for (const auto &hardware : {servers, ipSan, planning::HardwareReading{}}) {
        planning::SiteSum sum;
        sum.add(group.capacity);
        // With this form of addSite the cameras are counted through addGroup, so each group has to
        // be given to both sums.
        project.addGroup(group);
        project.addSite(planning::planSite(sum.capacity(), hardware));
    }
    const auto total = project.total();
    CHECK(total.complete());
    CHECK(total.sites == 3u);
    CHECK(total.cameras == 108u);
    // The exact sum, rounded once: 3 x 48.9441 TB would show 146.8323.
    CHECK(sizing::fourDecimals(total.capacity.terabytes) == "146.8323");
    CHECK(total.capacity.wholeTerabytes == 147u);
    // For one site, 48.9441 / 1.81899 is 26.9, so 27 data disks; at 14 to a raid6 array they need
    // two arrays, and 4 parity disks make 31.
    CHECK(total.disks == 62u); // 31 disks a site, 2T and 2000G alike
    CHECK(total.servers == 2u);
    CHECK(total.heads == 1u);
    CHECK(total.shelves == 1u);
    // Keyed by disk size in GB, so 2T and 2000G fall under one entry.
    CHECK(total.disksByGB == std::map<std::uint64_t, std::uint64_t>{{2000, 62}});
}

TEST_CASE("a refused site withholds the total")
{
    planning::ProjectSum project;
    const auto good = planning::planGroup({"4M", "36", "30", ""});
    const auto bad = planning::planGroup({"4M", "0", "30", ""});
    project.addGroup(good);
    project.addGroup(bad);
    planning::SiteSum sum;
    sum.add(good.capacity);
    project.addSite(planning::planSite(sum.capacity(), {}));
    // A site with no capacity to give, marked as refused. It still counts among the sites.
    project.addSite(planning::planSite(std::nullopt, {}, true));
    const auto total = project.total();
    CHECK(!total.complete());
    CHECK(total.refusedSites == 1u);
    CHECK(total.sites == 2u);
    // Zero although the good site has a capacity: one refusal withholds the whole sum, never a
    // partial one.
    CHECK(total.capacity.megabits == 0u);
    CHECK(total.disks == 0u);
}

TEST_CASE("a site's sum takes groups out again")
{
    // 0.6 x 2^64 Mbit: one fits, two do not.
    const auto big = planning::planGroup({"1M", "128102389400760", "1", ""});
    // 128102389400760 x 86400 s is about 1.107 x 10^19 Mbit, below the 1.845 x 10^19 that 64 bits
    // hold.
    REQUIRE(!big.problem);
    planning::SiteSum sum;
    sum.add(big.capacity);
    sum.add(big.capacity);
    CHECK(!sum.capacity()); // past 2^64 - 1 Mbit
    // The sum has to keep its exact value while it is too large to hand out; had it wrapped or
    // stuck at the limit, this could not bring back the first group's figure.
    sum.remove(big.capacity);
    REQUIRE(sum.capacity());
    CHECK(sum.capacity()->megabits == big.capacity.megabits);
}

// Summing site by site, as the planner window does after an edit, gives what
// summing every group gives.
TEST_CASE("a site by its sum counts its groups")
{
    const auto good = planning::planGroup({"4M", "36", "30", "110"});
    const auto other = planning::planGroup({"2M", "12", "7", ""});
    // A redundancy of 90 is below the stream itself, so this group is refused.
    const auto bad = planning::planGroup({"4M", "36", "30", "90"});
    planning::SiteSum site;
    site.add(good);
    site.add(bad);
    site.add(other);
    CHECK(site.refusedGroups() == 1u);
    // Removing takes the same plan that was added, so that the refused count goes down along with
    // the group count.
    site.remove(bad);
    CHECK(site.groups() == 2u);
    CHECK(site.refusedGroups() == 0u);

    planning::ProjectSum bySite, byGroup;
    // Here the site's own sum brings the group and camera counts, so addGroup is not called; doing
    // both would count the groups twice.
    bySite.addSite(planning::planSite(site.capacity(), {}), site);
    planning::SiteSum capacity;
    for (const auto &group : {good, other}) {
        byGroup.addGroup(group);
        // Only the capacity goes in, because byGroup has already counted the group itself.
        capacity.add(group.capacity);
    }
    byGroup.addSite(planning::planSite(capacity.capacity(), {}));
    const auto a = bySite.total(), b = byGroup.total();
    CHECK(a.groups == 2u);
    CHECK(a.cameras == 48u);
    CHECK(a.cameras == b.cameras);
    CHECK(a.capacity.megabits == b.capacity.megabits);
    CHECK(a.complete());
}

TEST_CASE("values beyond any real installation")
{
    using planning::Column;
    struct Case {
        Column column;
        const char *text;
        bool unusual;
    };
    // The limits are inclusive: 100000 channels and 3650 days pass, one more does not. Separators
    // and units are read through, and a text that is no number is not called unusual.
    const Case cases[] = {
        {Column::Channels, "100000", false},  {Column::Channels, "100,001", true},
        {Column::Channels, "100001路", true}, {Column::Days, "3650", false},
        {Column::Days, "3651天", true},       {Column::Days, "x", false},
        {Column::Rate, "200000M", false},
    };
    for (const Case &c : cases) {
        CAPTURE(c.text);
        CHECK(planning::unusual(c.column, c.text) == c.unusual);
    }
}
