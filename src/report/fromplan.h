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

// The project total, or the count of refused sites that withholds it.
void fillTotal(Project &project, const planning::ProjectTotal &total);

} // namespace report
