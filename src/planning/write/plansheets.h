// A batch answer as an Excel workbook: the camera-groups sheet first, itself
// a planning file (every input column, hardware cells as each row gave them,
// the carried columns, then the results), then a sites sheet with each
// site's hardware and results and the project total. Column and sheet names
// in English or Chinese. Group rows are written as they come, so that memory
// grows with the sites, not the groups. Plain C++: refusals are the
// workbook writer's codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rowreader.h"
#include "workbookwriter.h"

namespace planning {

// The camera groups a workbook's sheet holds below its header.
constexpr std::uint64_t sheetGroups = 1048575;

// The sheets' names and headers, in English or Chinese: the groups sheet's
// with the carried columns between the inputs and the results.
const char *groupsSheetName(bool chinese);
const char *sitesSheetName(bool chinese);
std::vector<std::string> groupsHeader(bool chinese, const std::vector<std::string> &carried);
std::vector<std::string> sitesHeader(bool chinese);

class PlanSheets {
public:
    PlanSheets(WorkbookWriter &writer, bool chinese) : writer(writer), chinese(chinese) {}

    // The groups sheet's header, once the carried columns are known.
    void start(const std::vector<std::string> &carried);
    // Throws XlsxWriteRefusal: TooManyRows past sheetGroups groups, or a
    // text the writer refuses.
    void add(const BatchRow &row);
    // Writes the whole workbook; throws XlsxWriteRefusal.
    void finish() { writer.finish(); }

private:
    void writeSites(const BatchRow &total);

    WorkbookWriter &writer;
    bool chinese;
    bool started = false;
    std::uint64_t groups = 0;
    std::vector<std::vector<SheetCell>> sites;
};

} // namespace planning
