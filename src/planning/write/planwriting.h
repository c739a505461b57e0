// A plan as the planning library writes it out: as a planning file (CSV text
// that storage-plan batch and the planner read back), and as the rows that
// storage-plan batch writes for that file, made of the plan's own numbers
// without reading or planning anything again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "planmodel.h"
#include "rowreader.h"

namespace planning {

// The plan's planning file: the input columns (named in Chinese when
// chinese), each site's hardware on its first row, the carried columns,
// separated by the delimiter; UTF-8, without a byte-order mark. Handed to
// the sink a record at a time, the header first, so that a plan of many
// groups is never held as text whole.
void eachPlanningFileRecord(const PlanModel &plan, bool chinese, char delimiter,
                            const std::function<void(std::string_view record)> &sink);

// A refused row's reasons as the front end words them, UTF-8.
using RowWords = std::function<std::string(const BatchRow &)>;

// The rows storage-plan batch writes for the plan's planning file, in its
// order: groups, sites, the total; a refused row's error in the words given.
void eachBatchRow(const PlanModel &plan, const RowWords &words,
                  const std::function<void(const BatchRow &)> &sink);

} // namespace planning
