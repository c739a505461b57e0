/*
 * Turns the planning library's figures and cells into the report's own texts. fillResults and
 * fillTotal copy figures into a site or project that the caller owns; groupRow builds a row, which
 * addGroup then files in its site. The order of the cells in groupRow is what later lookups by
 * index, such as Group::Days, rely on.
 */
#include "fromplan.h"

#include "figures.h"

namespace report {
namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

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

Group groupRow(const QString &name, const planning::GroupText &cells, const QString &capacityTB,
               const QString &error, const QStringList &carried, std::uint64_t line)
{
    // The error sits between the capacity and the carried cells, so a new cell put before it
    // shifts the index of those after it.
    return Group(QStringList{name, text(cells.rate), text(cells.channels), text(cells.days),
                             text(planning::hoursUsed(cells.hours)),
                             text(planning::cbrUsed(cells.cbr)), capacityTB, error} +
                     carried,
                 line);
}

void addGroup(Site &site, Group group, const planning::GroupPlan &plan)
{
    // Done before the limit is checked, so that groups left out of the list still count towards
    // the units. The bytes have a name because the view below only points into them.
    const QByteArray days = group.cell(Group::Days).toUtf8();
    if (const auto each =
            planning::daysUnitOf(std::string_view(days.data(), std::size_t(days.size())));
        each && *each > 1)
        site.daysUnits.insert(*each);
    // Once the list is full, the plan goes into the sum and the row itself is dropped unless it
    // was refused.
    if (site.groups.size() < planning::maxReportedGroups)
        return site.groups.push_back(std::move(group));
    site.leftOut.add(plan);
    if (group.refused())
        site.refusedLeftOut.push_back(std::move(group));
}

void fillTotal(Project &project, const planning::ProjectTotal &total)
{
    const planning::ProjectFigures figures = planning::projectFigures(total);
    project.groups = text(figures.groups);
    project.cameras = text(figures.cameras);
    project.refusedSites = qsizetype(figures.refusedSites);
    project.capacityTB = text(figures.capacityTB);
    project.disks = text(figures.disks);
    project.servers = text(figures.servers);
    project.heads = text(figures.heads);
    project.shelves = text(figures.shelves);
    // Appended, not assigned like the figures above: the project should come without sizes.
    for (const auto &[size, count] : figures.disksBySize)
        project.disksBySize.append({text(size), text(count)});
}

} // namespace report
