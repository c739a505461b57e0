// Planning files as the planner window opens and saves them: CSV or
// tab-separated text with a header row naming the planner's columns, the
// user's own columns carried along; and blocks of cells as spreadsheets put
// them on the clipboard.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "headers.h"
#include "plantable.h"
#include "xlsxreader.h"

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

// How a plan is written as text: a new file in UTF-8 with a byte-order
// mark, which spreadsheet programs need to show Chinese text, and commas;
// a text file opened keeps its own encoding, mark and delimiter.
struct TextForm {
    QString encoding = QStringLiteral("UTF-8"); // as QStringEncoder names it
    bool byteOrderMark = true;
    char delimiter = ',';
};

// What the planner knows of the file a plan came from or was saved to.
struct PlanFileInfo {
    bool workbook = false;
    TextForm text;
    // Why saving over the file could lose something of the user's; empty
    // when it is the planner's own, as the planner writes it.
    QString notOwn;
    // A workbook's custom properties of other programs (WPS's, Office's
    // labels) and the user's, written again with the plan as a workbook.
    std::vector<planning::XlsxProperty> properties;
    // The file as opened or saved, to tell whether it changed since.
    qint64 size = -1;
    QDateTime modified;
};

// Opens a file that only the planner writes, as the recovery copy and the
// files beside it are, to read: it must be a regular file of this user's.
// A link is not followed, and a FIFO or a device is not waited on. False
// when there is none; throws FileFailure saying why it is not read.
bool openOwnFile(QFile &file, const QString &path);

// Throws FileFailure; for a recovery copy, with the planner's own reason only.
// skipHidden leaves out the rows a workbook hides, as storage-plan's
// --skip-hidden does, and the maps read columns otherwise, as its --map
// does. Fills info, when given, with the file's form and, for a workbook,
// whether it is the planner's own; the reading, when asked for, with how
// the file was read. allSheets reads a workbook sheet by sheet into one
// plan, as storage-plan's --all-sheets does.
PlanContents readPlanFile(const QString &path, PlanSource source = PlanSource::UserFile,
                          bool skipHidden = false, PlanFileInfo *info = nullptr,
                          const std::vector<planning::ColumnMap> &maps = {},
                          planning::ReadingPlan *reading = nullptr, bool allSheets = false,
                          std::uint64_t headerRow = 0);
// Puts the file in the target's place whole or not at all, keeping the
// permissions of a file it replaces (planning::SafeOutput); a private file
// is readable by its owner only. Text is written in the form given, its
// header in the language of the locale; a workbook keeps the properties
// given. Throws FileFailure. Returns a note on what was written otherwise
// than the plan holds it (carried numbers written as the text they show),
// or none.
QString writePlanFile(const QString &path, const planning::PlanModel &plan,
                      bool privateFile = false, const TextForm &form = {},
                      const std::vector<planning::XlsxProperty> &properties = {});

// For a text file, why saving the plan read from it would not give back the
// same bytes; empty when it would. Workbooks are settled when read.
QString textNotOwn(const QString &path, const planning::PlanModel &plan, const PlanFileInfo &info);
// Notes the file's size and time of change in info.
void noteFileState(const QString &path, PlanFileInfo &info);
// Whether the file is still as noted.
bool unchangedSince(const QString &path, const PlanFileInfo &info);

// Cells as tab-separated lines, quoted where a cell holds a tab, a quote or
// a line break, and back.
QString blockText(const QList<QStringList> &rows);
QList<QStringList> readBlock(const QString &text);

} // namespace planner
