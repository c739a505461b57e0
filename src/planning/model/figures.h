// The figures of a site and of the project as every output shows them:
// capacities with four decimals, counts as whole numbers, the disks of each
// size by their names as sold. Plain C++, so that the report's content is
// decided where its numbers are; the report only draws them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project.h"

namespace planning {

// Empty texts where the plan has no such figure: all of them when the site
// is refused, the hardware's when it asks for none.
struct SiteFigures {
    std::string capacityTB, capacityWhole;
    std::string disks, servers, heads, shelves, usableTB, spareTB;
    std::optional<sizing::HardwareChoice> choice; // what the bay map is drawn from
    std::optional<sizing::Hardware> hardware;
};
SiteFigures siteFigures(const SitePlan &plan);

// The counts always; the rest only when no site is refused and the sums fit.
struct ProjectFigures {
    std::string groups, cameras;
    std::uint64_t refusedSites = 0;
    std::string capacityTB, disks, servers, heads, shelves;
    std::vector<std::pair<std::string, std::string>> disksBySize; // 2T, count
};
ProjectFigures projectFigures(const ProjectTotal &total);

// The hours and redundancy a group's cells stand for: as given, or 24 and
// 100 where they are empty.
std::string_view hoursUsed(std::string_view hours);
std::string_view cbrUsed(std::string_view cbr);

// A report lists this many groups of a site, and sums the rest.
constexpr std::size_t maxReportedGroups = 50;

// The groups a report leaves out of a site's list: how many, their cameras
// and net capacity, exactly as the site's own sum adds them up (the refused
// ones count as groups only). Empty figures where a sum passes 2^64 - 1.
struct LeftOutFigures {
    std::string groups, cameras, capacityTB;
};
LeftOutFigures leftOutFigures(const SiteSum &sum);

} // namespace planning
