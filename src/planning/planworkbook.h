// A batch answer as an Excel workbook: the camera-groups sheet first, itself
// a planning file (every input column, each site's hardware on its first
// row, the carried columns, then the results), then a sites sheet with each
// site's hardware and results and the project total. Column and sheet names
// in English or Chinese. Keeps the rows until the total: a workbook holds at
// most 1,048,576 rows anyway.
#pragma once

#include <QString>

#include <map>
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
    void add(const BatchRow &row);
    // Writes the whole workbook into the output, which the caller then
    // commits; throws XlsxFailure.
    void finish();

private:
    void writeAll(const BatchRow &total);

    std::unique_ptr<XlsxWriter> writer;
    bool chinese;
    bool started = false;
    std::vector<std::pair<std::string, std::vector<SheetCell>>> groups; // by site name
    std::map<std::string, std::vector<SheetCell>> siteHardware;
    std::vector<std::vector<SheetCell>> sites;
};

} // namespace planning
