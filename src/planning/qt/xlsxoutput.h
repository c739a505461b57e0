// An Excel workbook (.xlsx) written into a SafeOutput, which the caller puts
// in the target's place: the workbook writer is given the output's
// temporary by name, and its refusals are worded here.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "safeoutput.h"
#include "workbookwriter.h"

namespace planning {

// A workbook not written, worded for the user.
struct XlsxFailure {
    QString message;
};

class XlsxWriter {
public:
    // Opens the output; throws XlsxFailure when it cannot be written.
    explicit XlsxWriter(SafeOutput &output);
    ~XlsxWriter();

    // Starts a sheet with its header row; sheets come in the order added.
    void addSheet(const QString &name, const std::vector<std::string> &header);
    // Adds a row to the last sheet; throws XlsxFailure for a text longer
    // than a cell holds, or a row past the sheet's last.
    void addRow(const std::vector<SheetCell> &cells);
    // Writes the whole workbook into the output; throws XlsxFailure. The
    // caller then commits the output.
    void finish();
    void setProjectInfo(const ProjectInfo &info) { writer->setProjectInfo(info); }
    // The workbook being written, for writers of their own sheets, whose
    // steps then run through wording.
    WorkbookWriter &workbook() { return *writer; }
    // Runs a step of the workbook's writer, its refusal worded as a failure.
    template <typename Step> void wording(Step &&step)
    {
        try {
            step();
        } catch (const XlsxWriteRefusal &refusal) {
            throw XlsxFailure{wordedRefusal(refusal)};
        }
    }

private:
    QString wordedRefusal(const XlsxWriteRefusal &refusal) const;

    SafeOutput &output;
    std::unique_ptr<WorkbookWriter> writer;
};

} // namespace planning
