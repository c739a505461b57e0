// Whether a workbook is one this program wrote and nobody has made their
// own since, so that saving over it loses nothing: the program's mark, a
// custom document property naming the sheets it wrote, and still those very
// sheets, with no formula and no merged cell. Excel keeps custom properties
// when a sheet is added, so the mark alone does not settle it. Read bounded
// as the workbook reader reads.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "xlsxreader.h"

namespace planning {

// The custom document property the program's workbooks carry.
constexpr const char *workbookMarkName = "storage-planner";

// The mark's value for the sheets written: their names joined with '/',
// which no sheet name may hold.
std::string workbookMark(const std::vector<std::string> &sheets);

enum class WorkbookOwner {
    Program,       // the program's, as it wrote it
    Unmarked,      // no mark: the user's own workbook
    SheetsChanged, // a sheet added, taken out or renamed
    Formulas,      // a cell holds a formula
    MergedCells,   // cells are merged
    Unreadable,    // the reader refuses it
};

WorkbookOwner workbookOwner(std::string_view bytes, const XlsxLimits &limits = {});
// The same from an open file, which it closes.
WorkbookOwner workbookOwner(std::FILE *file, const XlsxLimits &limits = {});

} // namespace planning
