// The bay layout of a site: every bay of every enclosure visited, its roles
// counted and held against the plan's own counts.
#include <doctest/doctest.h>

#include <array>
#include <vector>

#include "baylayout.h"
#include "sizing.h"

using planning::BayLayout;
using planning::BayRole;
using planning::Enclosure;
using sizing::Head;
using sizing::Raid;

TEST_CASE("the bays' roles match the plan")
{
    // Bays of each role: data, parity, mirror, hot spare, parity or spare, empty.
    using Roles = std::array<std::uint64_t, planning::bayRoleCount>;
    struct Case {
        const char *name;
        Raid raid;
        std::uint64_t bays, diskTB, capacity;
        Head head;
        std::uint64_t shelvesPerHead, disks, enclosures;
        Roles roles;
    };
    const auto server = Head::StorageServer;
    const auto ipsan = Head::IpSan;
    // clang-format off
    const Case cases[] = {
        {"raid0 partial only", Raid::Raid0, 8, 2, 10, server, 3, 6, 1, {6, 0, 0, 0, 0, 2}},
        {"raid1/10 odd bays", Raid::Raid1_10, 15, 2, 100, server, 3, 118, 8, {55, 0, 55, 8, 0, 2}},
        {"raid1/10 one mirrored pair left", Raid::Raid1_10, 16, 2, 45, server, 3, 50, 4, {25, 0, 25, 0, 0, 14}},
        {"raid1/10 ipsan one shelf", Raid::Raid1_10, 15, 2, 100, ipsan, 1, 118, 8, {55, 0, 55, 8, 0, 2}},
        {"raid3/5 partial only", Raid::Raid3_5, 12, 4, 30, server, 3, 10, 1, {9, 1, 0, 0, 0, 2}},
        {"raid3/5 partial fills its enclosure", Raid::Raid3_5, 16, 2, 27, server, 3, 16, 1, {15, 1, 0, 0, 0, 0}},
        {"raid5+1/6 full and partial", Raid::Raid5_1_6, 16, 2, 46, server, 3, 30, 2, {26, 0, 0, 0, 4, 2}},
        {"raid6+1 head and two shelves", Raid::Raid6_1, 24, 4, 200, ipsan, 2, 64, 3, {55, 6, 0, 3, 0, 8}},
        {"raid0 ipsan exact fill", Raid::Raid0, 8, 2, 29, ipsan, 1, 16, 2, {16, 0, 0, 0, 0, 0}},
        {"raid0 second head without shelves", Raid::Raid0, 8, 2, 70, ipsan, 3, 39, 5, {39, 0, 0, 0, 0, 1}},
        {"nothing to hold", Raid::Raid6_1, 24, 4, 0, ipsan, 2, 0, 0, {0, 0, 0, 0, 0, 0}},
    };
    // clang-format on
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const sizing::HardwareChoice choice{
            {c.diskTB, 0}, c.bays, c.raid, c.head, c.shelvesPerHead};
        const auto hardware = sizing::hardware(c.capacity, choice);
        REQUIRE(hardware);
        CHECK(hardware->disks == c.disks);
        const BayLayout layout(choice, *hardware);
        CHECK(layout.enclosureCount() == c.enclosures);

        Roles counted{};
        std::uint64_t heads = 0, shelves = 0;
        for (std::uint64_t e = 0; e < layout.enclosureCount(); ++e) {
            const Enclosure enclosure = layout.enclosure(e);
            heads += enclosure.kind == Enclosure::Head;
            shelves += enclosure.kind == Enclosure::Shelf;
            CHECK(enclosure.shelf <= c.shelvesPerHead);
            for (std::uint64_t bay = 0; bay < layout.baysPerEnclosure(); ++bay)
                ++counted[std::size_t(layout.role(e, bay))];
        }
        CHECK(counted == c.roles);
        const auto counts = layout.counts();
        CHECK(std::equal(counts.begin(), counts.end(), c.roles.begin(), c.roles.end()));

        // The plan's own counts: every disk has a bay, and the data disks are
        // the full arrays' and the partial array's.
        const std::uint64_t empty = c.roles.back();
        CHECK(c.enclosures * c.bays - empty == hardware->disks);
        CHECK(c.roles[std::size_t(BayRole::Data)] ==
              hardware->fullArrays * hardware->dataDisksPerArray + hardware->partialDataDisks);
        CHECK(heads == hardware->heads);
        CHECK(shelves == hardware->shelves);
        CHECK(c.enclosures == hardware->servers + hardware->heads + hardware->shelves);
    }
}

TEST_CASE("a partial array fills the last enclosure from its first bay")
{
    // 100 TB on 2T disks in 15 bays under RAID1/RAID10: seven full arrays,
    // then six mirrored pairs and the hot spare, and two empty bays.
    const sizing::HardwareChoice choice{{2, 0}, 15, Raid::Raid1_10, Head::StorageServer, 3};
    const auto hardware = sizing::hardware(100, choice);
    REQUIRE(hardware);
    const BayLayout layout(choice, *hardware);
    std::vector<BayRole> last;
    for (std::uint64_t bay = 0; bay < 15; ++bay)
        last.push_back(layout.role(7, bay));
    const auto D = BayRole::Data, M = BayRole::Mirror, S = BayRole::HotSpare, E = BayRole::Empty;
    CHECK(last == std::vector<BayRole>{D, M, D, M, D, M, D, M, D, M, D, M, S, E, E});
    CHECK(layout.role(0, 14) == S);
}

TEST_CASE("absurd sites are not drawn")
{
    const sizing::HardwareChoice choice{{1, 0}, 8, Raid::Raid0, Head::StorageServer, 3};
    const auto huge = sizing::hardware(1'000'000'000'000ull, choice);
    REQUIRE(huge);
    const BayLayout layout(choice, *huge);
    CHECK(layout.tooLargeToDraw() == planning::TooLargeToDraw::Enclosures);
    // Asking for a bay far out costs nothing.
    CHECK(layout.role(layout.enclosureCount() - 1, 0) == BayRole::Data);
    const auto small = sizing::hardware(10, choice);
    REQUIRE(small);
    CHECK(BayLayout(choice, *small).tooLargeToDraw() == std::nullopt);
}
