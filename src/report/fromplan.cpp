#include "fromplan.h"

#include "values.h"

namespace report {
namespace {

QString decimals(double terabytes)
{
    return QString::fromStdString(sizing::fourDecimals(terabytes));
}

} // namespace

void fillResults(Site &site, const planning::SitePlan &plan)
{
    if (plan.problem)
        return;
    site.capacityTB = decimals(plan.total.terabytes);
    site.capacityWhole = QString::number(plan.total.wholeTerabytes);
    if (!plan.hardware || !plan.choice)
        return;
    const sizing::Hardware &h = *plan.hardware;
    site.disks = QString::number(h.disks);
    site.servers = QString::number(h.servers);
    site.heads = QString::number(h.heads);
    site.shelves = QString::number(h.shelves);
    site.usableTB = decimals(plan.usableTB);
    site.spareTB = decimals(plan.spareTB);
    site.choice = plan.choice;
    site.hardware = plan.hardware;
}

void fillTotal(Project &project, const planning::ProjectTotal &total)
{
    project.groups = QString::number(total.groups);
    project.cameras = QString::number(total.cameras);
    project.refusedSites = qsizetype(total.refusedSites);
    if (!total.complete())
        return;
    project.capacityTB = decimals(total.capacity.terabytes);
    project.servers = QString::number(total.servers);
    project.heads = QString::number(total.heads);
    project.shelves = QString::number(total.shelves);
    for (const auto &[gigabytes, count] : total.disksByGB)
        project.disksBySize.append(
            {QString::fromStdString(planning::diskName(gigabytes)), QString::number(count)});
}

} // namespace report
