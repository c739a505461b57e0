// A plan as the planning library writes it out: as a planning file (CSV text
// that storage-plan batch and the planner read back), and as the rows that
// storage-plan batch writes for that file, made of the plan's own numbers
// without reading or planning anything again.
#pragma once

#include <functional>
#include <string>

#include "batch.h"
#include "planmodel.h"

namespace planning {

// The plan's planning file: the input columns, each site's hardware on its
// first row, the carried columns; UTF-8, without a byte-order mark.
std::string planningFileText(const PlanModel &plan);

// The rows storage-plan batch writes for the plan's planning file, in its
// order: groups, sites, the total.
void eachBatchRow(const PlanModel &plan, const std::function<void(const BatchRow &)> &sink);

} // namespace planning
