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

// Where a file comes from: the user, in any form a planning file takes; or
// the planner's recovery copy, always its own CSV, read up to a size.
enum class PlanSource { UserFile, RecoveryCopy };

// The largest recovery copy read: a plan of a million groups is about 56 MiB.
constexpr qint64 recoveryCopyLimit = qint64(256) << 20;

// Throws FileFailure; for a recovery copy, with the planner's own reason only.
// skipHidden leaves out the rows a workbook hides, as storage-plan's
// --skip-hidden does.
PlanContents readPlanFile(const QString &path, PlanSource source = PlanSource::UserFile,
                          bool skipHidden = false);
// Puts the file in the target's place whole or not at all, keeping the
// permissions of a file it replaces (planning::SafeOutput); a private file
// is readable by its owner only. Throws FileFailure.
void writePlanFile(const QString &path, const planning::PlanModel &plan, bool privateFile = false);

// Cells as tab-separated lines, quoted where a cell holds a tab, a quote or
// a line break, and back.
QString blockText(const QList<QStringList> &rows);
QList<QStringList> readBlock(const QString &text);

} // namespace planner
