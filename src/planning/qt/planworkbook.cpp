/*
 * Passes each call on to PlanSheets from within the writer's wording(); the writer must stay
 * declared before the sheets, which are built on its workbook.
 */
#include "planworkbook.h"

namespace planning {

PlanWorkbook::PlanWorkbook(SafeOutput &output, bool chinese)
    : writer(std::make_unique<XlsxWriter>(output)), sheets(writer->workbook(), chinese)
{
}

PlanWorkbook::~PlanWorkbook() = default;

void PlanWorkbook::start(const std::vector<std::string> &carried)
{
    writer->wording([&] { sheets.start(carried); });
}

void PlanWorkbook::add(const BatchRow &row)
{
    writer->wording([&] { sheets.add(row); });
}

void PlanWorkbook::finish()
{
    writer->wording([&] { sheets.finish(); });
}

} // namespace planning
