// A batch answer as an Excel workbook: the camera-groups sheet first, itself
// a planning file (every input column, hardware cells as each row gave them,
// the carried columns, then the results), then a sites sheet with each
// site's hardware and results and the project total. Column and sheet names
// in English or Chinese. Group rows are written as they come, so that memory
// grows with the sites, not the groups.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "xlsxoutput.h"

namespace planning {

class PlanWorkbook {
public:
    // Writes into the output; throws XlsxFailure when it cannot be written.
    PlanWorkbook(SafeOutput &output, bool chinese);
    ~PlanWorkbook();

    // The groups sheet's header, once the carried columns are known.
    void start(const std::vector<std::string> &carried);
    // Throws XlsxFailure for more groups than a sheet holds, or a text the
    // writer refuses.
    void add(const BatchRow &row);
    // Writes the whole workbook into the output, which the caller then
    // commits; throws XlsxFailure.
    void finish();
    // The project's texts, kept with the workbook.
    void setProjectInfo(const ProjectInfo &info) { writer->setProjectInfo(info); }

private:
    void writeSites(const BatchRow &total);

    std::unique_ptr<XlsxWriter> writer;
    bool chinese;
    bool started = false;
    std::uint64_t groups = 0;
    std::vector<std::vector<SheetCell>> sites;
};

} // namespace planning
