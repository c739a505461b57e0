// Planning files as the planner window opens and saves them: CSV or
// tab-separated text with a header row naming the planner's columns, the
// user's own columns carried along; and blocks of cells as spreadsheets put
// them on the clipboard.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "plantable.h"

namespace planner {

// A file that could not be read or written, and why.
struct FileFailure {
    QString message;
};

// Throws FileFailure.
PlanContents readPlanFile(const QString &path);
// Writes a temporary file beside the target and renames it, so that a
// failed save leaves the old file whole. Throws FileFailure.
void writePlanFile(const QString &path, const PlanContents &contents);

// Cells as tab-separated lines, quoted where a cell holds a tab, a quote or
// a line break, and back.
QString blockText(const QList<QStringList> &rows);
QList<QStringList> readBlock(const QString &text);

} // namespace planner
