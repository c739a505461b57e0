// Filling a report from the planning library's plans: the figures of a site
// and of the project (planning::siteFigures, projectFigures) as text. The
// front end adds the texts it read (names, cells, hardware choice) and its
// refusal messages.
#pragma once

#include "project.h"
#include "report.h"

namespace report {

// The site's capacity, and its hardware results and bay map when it has
// hardware; nothing when the plan has a problem.
void fillResults(Site &site, const planning::SitePlan &plan);

// A group's row: its texts, with the hours and redundancy used where they
// are empty; its capacity, or why it was refused; its carried cells.
Group groupRow(const QString &name, const planning::GroupText &cells, const QString &capacityTB,
               const QString &error, const QStringList &carried, std::uint64_t line);

// Lists the group in its site, or, past the first
// planning::maxReportedGroups, adds it to the sum of those left out (and
// keeps it for the list of refusals when it is refused).
void addGroup(Site &site, Group group, const planning::GroupPlan &plan);

// The project total, or the count of refused sites that withholds it.
void fillTotal(Project &project, const planning::ProjectTotal &total);

} // namespace report
