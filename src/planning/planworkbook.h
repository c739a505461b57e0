// A batch answer as an Excel workbook: the camera-groups sheet first, itself
// a planning file (every input column, the carried columns, then the
// results), then a sites sheet with each site's hardware and results and the
// project total. Column and sheet names in English or Chinese.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "batch.h"

namespace planning {

class XlsxWriter;

class PlanWorkbook {
public:
    // Throws XlsxFailure when the target cannot be written.
    PlanWorkbook(const QString &target, bool chinese);
    ~PlanWorkbook();

    // The groups sheet's header, once the carried columns are known.
    void start(const std::vector<std::string> &carried);
    void add(const BatchRow &row);
    // Writes the workbook in the target's place; throws XlsxFailure.
    void finish();

private:
    std::unique_ptr<XlsxWriter> writer;
    bool chinese;
    bool started = false, sitesStarted = false;
};

} // namespace planning
