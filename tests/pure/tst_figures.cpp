// The figures a report shows for a site and for the project, decided from
// their plans: what a refused site and a refused project withhold, and which
// counts a kind of head gives.
#include <doctest/doctest.h>

#include "figures.h"

using namespace planning;

namespace {

SitePlan site(const char *disk, const char *bays, const char *raid, const char *head)
{
    SiteSum sum;
    sum.add(planGroup({"4M", "36", "30", ""}));
    return planSite(sum.capacity(), readHardware({disk, bays, raid, head, ""}));
}

} // namespace

TEST_CASE("a site's figures")
{
    const SiteFigures servers = siteFigures(site("2T", "16", "raid6", "server"));
    CHECK(servers.capacityTB == "44.4946");
    CHECK(servers.capacityWhole == "45");
    CHECK(servers.disks == "29");
    CHECK(servers.servers == "2");
    CHECK(servers.hardware->head == sizing::Head::StorageServer);
    const SiteFigures ipsan = siteFigures(site("2T", "16", "raid6", "ipsan"));
    CHECK(ipsan.heads == "1");
    CHECK(ipsan.shelves == "1");
    CHECK(ipsan.hardware->head == sizing::Head::IpSan);
    // No hardware asked for: the capacity only.
    const SiteFigures bare = siteFigures(site("", "", "", ""));
    CHECK(bare.capacityTB == "44.4946");
    CHECK(bare.disks.empty());
    CHECK_FALSE(bare.choice);
    // Refused: nothing that could pass for its numbers.
    const SiteFigures refused = siteFigures(site("2T", "2", "raid6", ""));
    CHECK(refused.capacityTB.empty());
    CHECK_FALSE(refused.hardware);
}

TEST_CASE("the project's figures, withheld while a site is refused")
{
    ProjectSum sum;
    SiteSum groups;
    groups.add(planGroup({"4M", "36", "30", ""}));
    sum.addSite(site("2T", "16", "raid6", "server"), groups);
    sum.addSite(site("4000G", "16", "raid6", "ipsan"), groups);
    const ProjectFigures whole = projectFigures(sum.total());
    CHECK(whole.groups == "2");
    CHECK(whole.cameras == "72");
    CHECK(whole.capacityTB == "88.9893");
    CHECK(whole.disksBySize ==
          std::vector<std::pair<std::string, std::string>>{{"2T", "29"}, {"4T", "15"}});
    CHECK(whole.disks == "44");
    sum.addSite(site("2T", "2", "raid6", ""), groups);
    const ProjectFigures refused = projectFigures(sum.total());
    CHECK(refused.refusedSites == 1u);
    CHECK(refused.cameras == "108");
    CHECK(refused.capacityTB.empty());
    CHECK(refused.disksBySize.empty());
}

TEST_CASE("the groups a report leaves out, summed exactly")
{
    struct Case {
        std::vector<GroupText> groups;
        LeftOutFigures expected;
    };
    // 1.3596 TB each as shown: 300 of them make 407.8674 TB, not 407.8800.
    const std::vector<GroupText> many(300, GroupText{"4M", "1", "30", "110"});
    const Case cases[] = {
        {many, {"300", "300", "407.8674"}},
        {{{"4M", "36", "30", ""}, {"4X", "10", "30", ""}, {"2M", "5", "7", "", "12"}},
         {"3", "41", "44.8551"}},
        {{}, {"0", "0", "0.0000"}},
    };
    for (const Case &c : cases) {
        SiteSum sum;
        for (const GroupText &group : c.groups)
            sum.add(planGroup(group));
        const LeftOutFigures figures = leftOutFigures(sum);
        CHECK(figures.groups == c.expected.groups);
        CHECK(figures.cameras == c.expected.cameras);
        CHECK(figures.capacityTB == c.expected.capacityTB);
    }
}
