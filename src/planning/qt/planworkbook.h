// The batch answer's workbook (PlanSheets) written into a SafeOutput, its
// refusals worded for the user.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plansheets.h"
#include "xlsxoutput.h"

namespace planning {

class PlanWorkbook {
public:
    // Writes into the output; throws XlsxFailure when it cannot be written.
    PlanWorkbook(SafeOutput &output, bool chinese);
    ~PlanWorkbook();

    // As PlanSheets's, throwing XlsxFailure.
    void start(const std::vector<std::string> &carried);
    void add(const BatchRow &row);
    // Writes the whole workbook into the output, which the caller then
    // commits.
    void finish();
    // The carried numbers written as the text they showed.
    const ShownForFormat &shownForFormat() const { return writer->workbook().shownForFormat(); }
    // The project's texts, kept with the workbook.
    void setProjectInfo(const ProjectInfo &info) { writer->setProjectInfo(info); }
    // Other programs' custom properties, kept with the workbook.
    void keepProperties(std::vector<XlsxProperty> properties)
    {
        writer->workbook().keepProperties(std::move(properties));
    }

private:
    std::unique_ptr<XlsxWriter> writer;
    PlanSheets sheets;
};

} // namespace planning
