// The report of a batch run: the rows that go by gathered into a report's
// project, each site with its groups as the file gives them, its hardware
// and its plan, the project total and the notes about the input.
#pragma once

#include <vector>

#include "batch.h"
#include "project.h"
#include "report.h"

namespace plan {

class BatchReport {
public:
    BatchReport();

    // The project as named: its name the title, or else the fallback; its
    // date, or else today's.
    void describe(const planning::ProjectInfo &info, const QString &fallbackTitle);

    void take(const planning::BatchRow &row);
    void note(const QString &note) { gathered.notes << note; }
    // The names of the carried columns, once the header is read.
    void carry(const std::vector<std::string> &names);
    // Whether the groups stand in a workbook's rows rather than text lines.
    void setRows(bool rows) { gathered.rows = rows; }
    const report::Project &project() const { return gathered; }

private:
    report::Site &siteOf(const planning::BatchRow &row);

    report::Project gathered;
};

} // namespace plan
