// A site's bay map on the report's pages: a legend of the roles, then one
// line per enclosure with its bays in rows, numbered and coloured by role.
#pragma once

#include "pagelayout.h"
#include "reportcontent.h"

namespace report {

void drawBayMap(PageLayout &page, const planning::ReportBayMap &map);

} // namespace report
