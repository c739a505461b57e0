#include "fromplan.h"

#include "figures.h"

namespace report {
namespace {

QString text(const std::string &utf8) { return QString::fromStdString(utf8); }

} // namespace

void fillResults(Site &site, const planning::SitePlan &plan)
{
    const planning::SiteFigures figures = planning::siteFigures(plan);
    site.capacityTB = text(figures.capacityTB);
    site.capacityWhole = text(figures.capacityWhole);
    site.disks = text(figures.disks);
    site.servers = text(figures.servers);
    site.heads = text(figures.heads);
    site.shelves = text(figures.shelves);
    site.usableTB = text(figures.usableTB);
    site.spareTB = text(figures.spareTB);
    site.choice = figures.choice;
    site.hardware = figures.hardware;
}

void fillTotal(Project &project, const planning::ProjectTotal &total)
{
    const planning::ProjectFigures figures = planning::projectFigures(total);
    project.groups = text(figures.groups);
    project.cameras = text(figures.cameras);
    project.refusedSites = qsizetype(figures.refusedSites);
    project.capacityTB = text(figures.capacityTB);
    project.servers = text(figures.servers);
    project.heads = text(figures.heads);
    project.shelves = text(figures.shelves);
    for (const auto &[size, count] : figures.disksBySize)
        project.disksBySize.append({text(size), text(count)});
}

} // namespace report
