// Whether a workbook is one this program wrote and nobody has made their
// own since, so that saving over it loses nothing: the program's mark, a
// custom document property naming the sheets it wrote, and still those very
// sheets, holding nothing the program would not write again: no formula, no
// merged cell, comment, link, drawing, rule for what a cell takes,
// conditional format, table, filter or defined name, no column but the
// program's, and no custom property it could not write again. Excel keeps
// custom properties when a sheet is added, so the mark alone does not
// settle it; the properties other programs add (WPS on every save, Office
// its labels) are written again, and are no addition. Read bounded as the
// workbook reader reads.
#pragma once

#include <cstdio>
#include <functional>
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
    Program,            // the program's, as it wrote it
    Unmarked,           // no mark: the user's own workbook
    SheetsChanged,      // a sheet added, taken out or renamed
    Formulas,           // a cell holds a formula
    MergedCells,        // cells are merged
    Comments,           // a cell has a comment or a note
    Hyperlinks,         // a cell links somewhere
    Drawings,           // a picture, chart, shape or sparkline
    DataValidations,    // a rule or a list for what cells take
    ConditionalFormats, // cells formatted by their values
    Tables,             // a table or a filter
    DefinedNames,       // a name given to cells
    OtherColumns,       // a column the program does not write, or a header not its own
    Properties,         // a custom property the program does not write again
    Unreadable,         // the reader refuses it
};

WorkbookOwner workbookOwner(std::string_view bytes, const XlsxLimits &limits = {});
// The same from a file, which is read twice: open gives it open for each
// reading, or null when it cannot; the reader closes it.
WorkbookOwner workbookOwner(const std::function<std::FILE *()> &open,
                            const XlsxLimits &limits = {});

} // namespace planning
