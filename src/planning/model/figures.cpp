/*
 * Plans and totals become texts ready to show, and a figure that does not exist stays an empty
 * text, not a zero. The functions fill what is known first and return early when the rest has no
 * meaning, so a caller can tell the cases apart by which texts are empty.
 */
#include "figures.h"

#include "values.h"

namespace planning {

SiteFigures siteFigures(const SitePlan &plan)
{
    SiteFigures figures;
    if (plan.problem)
        return figures;
    figures.capacityTB = sizing::fourDecimals(plan.total.terabytes);
    figures.capacityWhole = std::to_string(plan.total.wholeTerabytes);
    // Capacity is already filled in here, so a site that asks for no hardware still shows how much
    // it must store.
    if (!plan.hardware || !plan.choice)
        return figures;
    const sizing::Hardware &h = *plan.hardware;
    figures.disks = std::to_string(h.disks);
    figures.servers = std::to_string(h.servers);
    figures.heads = std::to_string(h.heads);
    figures.shelves = std::to_string(h.shelves);
    figures.usableTB = sizing::fourDecimals(plan.usableTB);
    figures.spareTB = sizing::fourDecimals(plan.spareTB);
    figures.choice = plan.choice;
    figures.hardware = plan.hardware;
    return figures;
}

ProjectFigures projectFigures(const ProjectTotal &total)
{
    ProjectFigures figures;
    figures.groups = std::to_string(total.groups);
    figures.cameras = std::to_string(total.cameras);
    figures.refusedSites = total.refusedSites;
    // The counts above stay even when a refused site leaves the sums incomplete.
    if (!total.complete())
        return figures;
    figures.capacityTB = sizing::fourDecimals(total.capacity.terabytes);
    figures.disks = std::to_string(total.disks);
    figures.servers = std::to_string(total.servers);
    figures.heads = std::to_string(total.heads);
    figures.shelves = std::to_string(total.shelves);
    for (const auto &[gigabytes, count] : total.disksByGB)
        figures.disksBySize.emplace_back(diskName(gigabytes), std::to_string(count));
    return figures;
}

std::string_view hoursUsed(std::string_view hours)
{
    // Static, because the view returned must outlive the call; a given text is returned as a view
    // of the caller's own.
    static const std::string fullDay = std::to_string(sizing::fullDayHours);
    return hours.empty() ? std::string_view(fullDay) : hours;
}

std::string_view cbrUsed(std::string_view cbr)
{
    static const std::string none = std::to_string(sizing::defaultCbrPercent);
    return cbr.empty() ? std::string_view(none) : cbr;
}

LeftOutFigures leftOutFigures(const SiteSum &sum)
{
    LeftOutFigures figures;
    figures.groups = std::to_string(sum.groups());
    // Cameras and capacity are tested separately, so one may be missing while the other is shown.
    if (const auto cameras = sum.cameraCount())
        figures.cameras = std::to_string(*cameras);
    if (const auto capacity = sum.capacity())
        figures.capacityTB = sizing::fourDecimals(capacity->terabytes);
    return figures;
}

} // namespace planning
