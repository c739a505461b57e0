/*
 * Ties the group and site tables, the plan's file, the undo stack, the recovery copy and the
 * totals into one main window. A file that is opened passes through load and take, which replace
 * the table contents, empty the undo stack and settle whether the plan may be saved over its file.
 * Edits go to the table model, whose undo stack signals back into the title and the recovery
 * timer. The window counts as modified when the stack is not clean or unsavedWithoutUndo is set,
 * and the save question and the recovery copy both go by that. The group view shows a filtered and
 * sorted model, so its indexes must be mapped to the plan's rows before an edit.
 */
#include "plannerwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <cerrno>
#include <cstring>

#include "flowlayout.h"
#include "groupfilter.h"
#include "messages.h"
#include "planfile.h"
#include "planwriting.h"
#include "preferences.h"
#include "presets.h"
#include "projectinfodialog.h"
#include "readingview.h"
#include "recovery.h"
#include "report.h"
#include "safeoutput.h"
#include "sheetview.h"
#include "textencoding.h"
#include "ui_plannerwindow.h"
#include "xlsxfile.h"

namespace planner {

namespace {

// Applied when a path is remembered: with eight in the list, a ninth new one pushes out the
// oldest.
const int recentLimit = 8;
// In milliseconds, so 20 seconds, counted from the first change after the last write and not from
// the latest edit.
const int defaultRecoveryInterval = 20 * 1000; // the copy is never a minute old

// Takes the array by reference so that its length is deduced; an array already decayed to a
// pointer would not match.
template <std::size_t n> QStringList strings(const char *const (&texts)[n])
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

} // namespace

// The order matters: the widgets must exist before the models are set, the delegates before the
// loop that connects them, and the first column widths before fitTextColumns, which uses them as a
// lower bound. The menu, the totals and the title are filled by hand at the end, so that the
// window is right before any signal arrives.
PlannerWindow::PlannerWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui_PlannerWindow), groups(new GroupTable(this)),
      undo(new QUndoStack(this))
{
    ui->setupUi(this);
    groups->setUndoStack(undo);
    groups->setNewSiteHardware(preferredHardware());
    shown = new GroupFilter(groups);
    ui->groupView->setModel(shown);
    ui->siteView->setModel(groups->sites());
    // Gives the choices for a cell by its column. The site names are asked for at each call, so a
    // site added later is among them; an empty list means the column has no choices.
    ui->groupView->setItemDelegate(new CellEditors(this, [this](int column) {
        const auto field = GroupTable::fieldAt(column);
        if (field == Column::Rate)
            return strings(planning::preset::rates);
        if (field == Column::Site)
            return groups->siteNames();
        return QStringList();
    }));
    ui->siteView->setItemDelegate(new CellEditors(this, [](int column) {
        const auto field = SiteTable::fieldAt(column);
        if (field == Column::Disk)
            return strings(planning::preset::disks);
        if (field == Column::Raid)
            return SiteTable::raidLabels();
        if (field == Column::Head)
            return SiteTable::headLabels();
        return QStringList();
    }));
    // Both views get the same wiring. Each lambda keeps its own view, because the signals do not
    // say which table they came from.
    for (SheetView *view : {ui->groupView, ui->siteView}) {
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        view->horizontalHeader()->setDefaultSectionSize(96);
        connect(view, &SheetView::clearRequested, this, [this, view] { clearCells(view); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { cellMenu(view, at); });
        // The cast holds because both views were given a CellEditors delegate above. A delegate of
        // another class would have to be connected differently.
        connect(static_cast<CellEditors *>(view->itemDelegate()), &CellEditors::blockPasted, this,
                &PlannerWindow::paste);
    }
    // These widths are also the least that fitTextColumns leaves: a site column whose texts need
    // 90 pixels stays at 140.
    ui->groupView->horizontalHeader()->resizeSection(GroupTable::columnOf(Column::Site), 140);
    ui->groupView->horizontalHeader()->resizeSection(GroupTable::columnOf(Column::Group), 160);
    arrangeTotals();
    addFilterBox();
    fitTextColumns();
    ui->siteView->horizontalHeader()->setStretchLastSection(true);
    // Spare height or width is shared three parts to the groups and two to the sites.
    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 2);

    // Fires once for each start; changed() starts it again at the next change.
    recoveryTimer.setSingleShot(true);
    recoveryTimer.setInterval(defaultRecoveryInterval);
    connect(&recoveryTimer, &QTimer::timeout, this, &PlannerWindow::writeRecovery);
    connectActions();
    connect(groups, &GroupTable::totalChanged, this, &PlannerWindow::showTotals);
    // Both signals are needed: saving alters the clean state without moving the index, while an
    // edit moves the index and must also start the recovery timer.
    connect(undo, &QUndoStack::cleanChanged, this, &PlannerWindow::updateTitle);
    connect(undo, &QUndoStack::indexChanged, this, &PlannerWindow::changed);
    fillRecentMenu();
    showTotals();
    updateTitle();
}

// The undo stack goes first: clearing it emits its signals, which must not
// reach a window that is already half destroyed.
PlannerWindow::~PlannerWindow()
{
    undo->disconnect(this);
    // The table outlives this body, since it is destroyed later as a child of the window, so it
    // has to let go of the stack before the stack is deleted.
    groups->setUndoStack(nullptr);
    // Deleting a child by hand takes it off its parent's list, so the window does not delete it a
    // second time.
    delete undo;
    delete ui;
}

// Joins the menu actions to the methods. Lambdas stand where a slot is overloaded, as saveAs is,
// or where one method serves two actions with a different argument.
void PlannerWindow::connectActions()
{
    // Actions made by the stack follow it by themselves: they are disabled when there is nothing
    // to undo or redo, and they add the step's text to their own.
    QAction *undoAction = undo->createUndoAction(this, tr("&Undo"));
    QAction *redoAction = undo->createRedoAction(this, tr("&Redo"));
    undoAction->setShortcuts(QKeySequence::Undo);
    redoAction->setShortcuts(QKeySequence::Redo);
    // Both inserts are anchored on Copy, so the separator lands between Redo and Copy.
    ui->menuEdit->insertActions(ui->actionCopy, {undoAction, redoAction});
    ui->menuEdit->insertSeparator(ui->actionCopy);
    connect(ui->actionNew, &QAction::triggered, this, &PlannerWindow::newPlan);
    connect(ui->actionOpen, &QAction::triggered, this, &PlannerWindow::open);
    connect(ui->actionSave, &QAction::triggered, this, &PlannerWindow::save);
    connect(ui->actionSaveAs, &QAction::triggered, this, [this] { saveAs(); });
    connect(ui->actionExportReport, &QAction::triggered, this, &PlannerWindow::chooseReport);
    connect(ui->actionPrint, &QAction::triggered, this, &PlannerWindow::print);
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui->actionCut, &QAction::triggered, this, [this] {
        // The copy has to come first, as clearing empties the very cells it reads.
        copy();
        clearCells(focusedView());
    });
    connect(ui->actionCopy, &QAction::triggered, this, &PlannerWindow::copy);
    connect(ui->actionPaste, &QAction::triggered, this, &PlannerWindow::paste);
    // The argument is the offset from the current row: 1 inserts after it, 0 at its place, which
    // pushes it down.
    connect(ui->actionAddRow, &QAction::triggered, this, [this] { addRow(1); });
    connect(ui->actionInsertAbove, &QAction::triggered, this, [this] { addRow(0); });
    connect(ui->actionPreferences, &QAction::triggered, this, &PlannerWindow::preferences);
    connect(ui->actionProjectInfo, &QAction::triggered, this, &PlannerWindow::projectInformation);
    connect(ui->actionAbout, &QAction::triggered, this, [this] {
        QMessageBox::about(this, tr("About the storage planner"),
                           tr("Storage planner %1\nPlans the storage of camera groups and sites.")
                               .arg(QCoreApplication::applicationVersion()));
    });
    connect(ui->actionDuplicateRows, &QAction::triggered, this, &PlannerWindow::duplicateRows);
    connect(ui->actionDeleteRows, &QAction::triggered, this, &PlannerWindow::deleteRows);
    connect(ui->actionMoveUp, &QAction::triggered, this, [this] { moveRows(-1); });
    connect(ui->actionMoveDown, &QAction::triggered, this, [this] { moveRows(1); });
}

// --- Files -----------------------------------------------------------------

bool PlannerWindow::mayDiscard()
{
    // True means the caller may replace or close the plan. Choosing Save passes on the result of
    // save(), so a failed write or a cancelled file dialog counts as a refusal and the plan stays.
    if (!isWindowModified())
        return true;
    const auto answer = QMessageBox::question(
        this, tr("Unsaved changes"), tr("The plan has changes that are not saved. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

// Brings the window back to an untitled plan without changes. Any per-file state added to the
// window has to be reset here too.
void PlannerWindow::newPlan()
{
    if (!mayDiscard())
        return;
    groups->setContents({});
    fileNotes.clear();
    // The view is made when the first file is read, so it may still be null.
    if (readingView)
        readingView->hide();
    // The old steps belong to the plan just replaced. Clearing also leaves the stack clean, which
    // the title needs in order to show no changes.
    undo->clear();
    currentFile.clear();
    fileInfo = {};
    unsavedWithoutUndo = false;
    // Comes after the clear, whose signals may have started the recovery timer while
    // unsavedWithoutUndo still had its old value.
    dropRecovery();
    updateTitle();
}

void PlannerWindow::open()
{
    if (!mayDiscard())
        return;
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open plan"), QFileInfo(currentFile).path(),
        tr("Planning files (*.xlsx *.csv *.txt *.tsv);;All files (*)"));
    if (!path.isEmpty())
        load(path, false);
}

// The question comes first, and load runs only when it is answered in favour; load itself asks
// nothing.
bool PlannerWindow::openFile(const QString &path) { return mayDiscard() && load(path, false); }

// The plan is taken without its path: it starts untitled and counts as unsaved, so the first save
// asks for a name.
bool PlannerWindow::openAsNew(const QString &path) { return mayDiscard() && load(path, true); }

// The file is removed whether or not it was opened, also when the user cancels at the save
// question. Pass only a file made for the hand-over.
bool PlannerWindow::openHandOver(const QString &path)
{
    const bool opened = openAsNew(path);
    QFile::remove(path);
    return opened;
}

// Widens the columns of names and labels (sites, groups, RAID levels, head
// kinds, the user's own columns) to what the first rows need, up to a limit.
void PlannerWindow::fitTextColumns()
{
    const auto fit = [](QTableView *view, int column) {
        QHeaderView *header = view->horizontalHeader();
        // Read before the resize below, which overwrites it.
        const int before = header->sectionSize(column);
        view->resizeColumnToContents(column);
        // With a width of 140 before, texts that need 200 give 200 and texts that need 500 stop at
        // 360.
        header->resizeSection(column, qBound(before, header->sectionSize(column), 360));
    };
    for (Column field : {Column::Site, Column::Group})
        fit(ui->groupView, GroupTable::columnOf(field));
    // The user's own columns lie between the fixed ones and the capacity column, so their number
    // differs from plan to plan.
    for (int column = int(groupColumns().size()); column < groups->capacityColumn(); ++column)
        fit(ui->groupView, column);
    // The sites' columns as narrow as their texts, so that the note, where
    // refusals show, stays in view.
    QHeaderView *sites = ui->siteView->horizontalHeader();
    // Stops before the note, which as the last section stretches over the remaining width. Here
    // 240 is a ceiling and there is no floor: a short column may shrink below the default of 96.
    for (int column = 0; column < SiteTable::Note; ++column) {
        ui->siteView->resizeColumnToContents(column);
        sites->resizeSection(column, qMin(sites->sectionSize(column), 240));
    }
}

namespace {

// A workbook whose first sheet could not be read, read sheet by sheet; false
// when it is no workbook or no sheet of it is read.
bool readEverySheet(const QString &path, PlanContents &contents, PlanFileInfo &info,
                    planning::ReadingPlan &reading)
{
    QFile file(path);
    // Peeking leaves the bytes in place, and the four of them let isWorkbook judge by content as
    // well as by path.
    if (!file.open(QIODevice::ReadOnly) || !planning::isWorkbook(path, file.peek(4)))
        return false;
    try {
        // The arguments ask for hidden rows to be kept, for no column choices of the user, and,
        // with the last one, for every sheet.
        contents = readPlanFile(path, PlanSource::UserFile, false, &info, {}, &reading, true);
    } catch (const FileFailure &) {
        // Says nothing of its own failure, because load then reports the one from the first
        // attempt.
        return false;
    }
    return true;
}

} // namespace

// Opens the file; when it was read by more than its header's names, or with
// rows set aside, hidden or merged, shows how first, for the user to read
// columns otherwise or leave the hidden rows out. A workbook whose first
// sheet has no header is read sheet by sheet, when some sheet has one.
bool PlannerWindow::load(const QString &path, bool asNew)
{
    // Everything is read into locals first, so when both attempts fail the plan in the window is
    // left as it was.
    PlanContents contents;
    PlanFileInfo info;
    planning::ReadingPlan reading;
    try {
        contents = readPlanFile(path, PlanSource::UserFile, false, &info, {}, &reading);
    } catch (const FileFailure &failure) {
        // A second attempt replaces what the failed one left in contents, info and reading. When
        // it fails too, the message shown is that of the first read.
        if (!readEverySheet(path, contents, info, reading)) {
            QMessageBox::warning(this, tr("Cannot open"), failure.message);
            return false;
        }
    }
    const bool workbook = info.workbook;
    // The plan changes hands here, and after this the load counts as done; the reading view only
    // explains it.
    take(std::move(contents), path, asNew, info);
    showReading(path, reading, false, {}, workbook);
    return true;
}

// How the file was read, below the tables, when there is more to it than
// its header's names: the user may read columns otherwise or leave the
// hidden rows out, and read the file again. The notes go into the report.
void PlannerWindow::showReading(const QString &path, const planning::ReadingPlan &reading,
                                bool skipHidden, const std::vector<planning::ColumnMap> &maps,
                                bool workbook, std::uint64_t headerRow)
{
    // Kept apart from currentFile, which is empty for a plan opened as new, so that readAgain can
    // still find the file.
    readingFile = path;
    // Replaces the notes of the file read before; planReport adds them to the report.
    fileNotes = readingNotes(reading);
    // Made once and then reused, so that readAgain is connected a single time. The window owns it.
    if (!readingView) {
        readingView = new ReadingView(this);
        ui->centralLayout->insertWidget(1, readingView);
        connect(readingView, &ReadingView::readAgain, this, &PlannerWindow::readAgain);
    }
    readingView->setReading(reading, QFileInfo(path).fileName(), skipHidden, maps, workbook,
                            headerRow);
    // The view is filled even when it stays hidden, so its choices belong to the current file.
    readingView->setVisible(worthShowing(reading));
}

// The file read again as the user chose in the reading view.
void PlannerWindow::readAgain()
{
    // The edits are set aside, not lost: the reading is one step, which
    // Undo takes back. Keeping them is what the question starts on.
    if (!undo->isClean()) {
        // Reached only when the undo stack holds unsaved edits. The modified mark would not do as
        // the test, since a plan opened as new carries it before any edit.
        QMessageBox ask(QMessageBox::Question, tr("Read again"),
                        tr("Reading the file again replaces the plan with the file's rows: the "
                           "edits made since it was opened are set aside, and Undo brings them "
                           "back."),
                        QMessageBox::Yes | QMessageBox::No, this);
        ask.button(QMessageBox::Yes)->setText(tr("Read again"));
        ask.button(QMessageBox::No)->setText(tr("Keep editing"));
        ask.setDefaultButton(QMessageBox::No);
        if (ask.exec() != QMessageBox::Yes)
            return;
    }
    const bool asNew = currentFile.isEmpty();
    PlanFileInfo info;
    planning::ReadingPlan reading;
    try {
        // The choices are copied out before the read, because showReading sets the view anew and
        // is given them back to show.
        const auto maps = readingView->maps();
        const std::uint64_t headerRow = readingView->headerRow();
        PlanContents contents =
            readPlanFile(readingFile, PlanSource::UserFile, readingView->skipHidden(), &info, maps,
                         &reading, readingView->allSheets(), headerRow);
        // Taken now because info may be moved away below, while showReading still needs the
        // answer.
        const bool workbook = info.workbook;
        if (asNew) {
            take(std::move(contents), readingFile, asNew, info);
        } else {
            // Goes through the table as a named step and leaves the stack in place, unlike take,
            // which clears it.
            groups->replaceContents(std::move(contents), tr("Read again"));
            fitTextColumns();
            if (!info.workbook)
                info.notOwn = textNotOwn(readingFile, groups->plan(), info);
            fileInfo = std::move(info);
        }
        showReading(readingFile, reading, readingView->skipHidden(), maps, workbook, headerRow);
    } catch (const FileFailure &failure) {
        QMessageBox::warning(this, tr("Cannot open"), failure.message);
    }
}

// Makes the contents the window's plan, for a file opened and for a recovered copy alike. With
// asNew the path is not remembered and the plan counts as unsaved; otherwise the file becomes the
// one that save() writes to.
void PlannerWindow::take(PlanContents contents, const QString &path, bool asNew, PlanFileInfo info)
{
    groups->setContents(std::move(contents));
    fitTextColumns();
    // The steps recorded so far refer to rows that are gone. The stack is clean afterwards, so
    // only unsavedWithoutUndo can mark the plan as modified.
    undo->clear();
    // An absolute path stays valid when the working directory changes, and lets rememberRecent
    // recognise the same file.
    currentFile = asNew ? QString() : QFileInfo(path).absoluteFilePath();
    // Whether the file is the planner's own is settled once, as opened.
    if (!asNew && !info.workbook)
        info.notOwn = textNotOwn(path, groups->plan(), info);
    // A plan opened as new carries nothing over from its source file, neither its text form nor
    // its state on disk.
    fileInfo = asNew ? PlanFileInfo() : std::move(info);
    // Marks a plan that has no step to undo and yet is in no file of its own, so that closing asks
    // and a recovery copy is written.
    unsavedWithoutUndo = asNew;
    if (!asNew) {
        rememberRecent(currentFile);
        dropRecovery();
    }
    updateTitle();
    // Starts the recovery timer for a plan taken as new; for a file just opened the window is
    // unmodified and nothing is started.
    changed();
}

// Built afresh from the plan at each call, so printing and the PDF show the same content, unsaved
// edits included.
planning::ReportContent PlannerWindow::planReport() const
{
    const planning::PlanModel &plan = groups->plan();
    planning::ReportBuilder report;
    report.setPlaces(planning::GroupPlaces::TableRows);
    report.describe(plan.projectInfo(), reportTitle().toStdString(),
                    QDate::currentDate().toString(Qt::ISODate).toStdString());
    report.carry(plan.carriedNames());
    // Walks the plan's rows with two callbacks: the first looks up the table's refusal for a row,
    // the second hands the finished row to the report.
    planning::eachBatchRow(
        plan, [this](const planning::BatchRow &row) { return groups->refusal(row); },
        [&report](const planning::BatchRow &row) { report.take(row); });
    for (const QString &note : fileNotes)
        report.note(note.toStdString());
    return report.finish();
}

// Writes to the path without asking and then makes it the plan's file. When the write fails, the
// user is told and the current file, the undo stack and the recovery copy stay as they were.
bool PlannerWindow::saveFile(const QString &path)
{
    QString note;
    try {
        note = writePlanFile(path, groups->plan(), false, fileInfo.text, fileInfo.properties);
    } catch (const FileFailure &failure) {
        QMessageBox::warning(this, tr("Cannot save"), failure.message);
        return false;
    }
    // What the planner has just written is its own, as written.
    fileInfo.workbook = path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
    fileInfo.notOwn.clear();
    // Must follow the write: save() later compares the file with this state, and an older one
    // would make the planner's own write look like a change from outside.
    noteFileState(path, fileInfo);
    currentFile = QFileInfo(path).absoluteFilePath();
    // Cleared before the stack is set clean, because that signal already refreshes the title.
    unsavedWithoutUndo = false;
    // Marks the present step as the saved one, so undoing past it makes the plan modified again
    // and redoing up to it clears the mark.
    undo->setClean();
    rememberRecent(currentFile);
    dropRecovery();
    updateTitle();
    // The status bar holds one message, so what was left out of the file takes precedence over the
    // writer's note.
    if (!fileInfo.workbook && !groups->plan().projectInfo().empty())
        statusBar()->showMessage(tr("Saved without the project information, which only a "
                                    "workbook (.xlsx) keeps."));
    else if (!note.isEmpty())
        statusBar()->showMessage(tr("Saved. %1").arg(note));
    return true;
}

// Saves over the file only when it is the planner's own and still as the
// planner opened or saved it; otherwise offers a new file beside it, saying
// why, and leaves the file as it is.
bool PlannerWindow::save()
{
    // The reasons are tried in turn and the first one found is the one told: not the planner's own
    // file, then project information a text file cannot hold, then a change on disk.
    if (currentFile.isEmpty())
        return saveAs();
    QString why = fileInfo.notOwn;
    if (why.isEmpty() && !fileInfo.workbook && !groups->plan().projectInfo().empty())
        why = tr("%1 is a text file, which cannot keep the project information")
                  .arg(QFileInfo(currentFile).fileName());
    if (why.isEmpty() && !unchangedSince(currentFile, fileInfo))
        why =
            tr("%1 was changed since the planner opened it").arg(QFileInfo(currentFile).fileName());
    if (why.isEmpty())
        return saveFile(currentFile);
    const QFileInfo file(currentFile);
    statusBar()->showMessage(
        tr("%1, so it is kept as it is: save the plan as a new file.").arg(why));
    // For north.v2.csv the suggestion is north.v2-storage-plan.xlsx in the same folder, as only
    // the last suffix is taken off.
    return saveAs(file.dir().filePath(tr("%1-storage-plan.xlsx").arg(file.completeBaseName())));
}

bool PlannerWindow::saveAs() { return saveAs(currentFile); }

bool PlannerWindow::saveAs(const QString &suggested)
{
    const QString workbooks = tr("Excel workbooks (*.xlsx);;CSV files (*.csv)");
    QString chosen;
    QString path =
        QFileDialog::getSaveFileName(this, tr("Save plan"), suggested, workbooks, &chosen);
    if (path.isEmpty())
        return false;
    // A name without a suffix gets that of the chosen filter: plan becomes plan.csv under the CSV
    // filter and plan.xlsx otherwise. A suffix that was typed is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += chosen.contains(QLatin1String("*.csv")) ? QStringLiteral(".csv")
                                                        : QStringLiteral(".xlsx");
    return saveFile(path);
}

// Serves as the heading of the report and as the name suggested for its PDF.
QString PlannerWindow::reportTitle() const
{
    return currentFile.isEmpty() ? tr("Storage plan") : QFileInfo(currentFile).completeBaseName();
}

bool PlannerWindow::exportReport(const QString &path)
{
    QString error;
    if (report::writePdf(planReport(), path, &error))
        return true;
    QMessageBox::warning(this, tr("Cannot export the report"), error);
    return false;
}

void PlannerWindow::chooseReport()
{
    const QString base =
        currentFile.isEmpty() ? QString() : QFileInfo(currentFile).path() + u'/' + reportTitle();
    QString path = QFileDialog::getSaveFileName(
        this, tr("Export report"), base + QStringLiteral(".pdf"), tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    exportReport(path);
}

void PlannerWindow::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The report is built only once the dialog is accepted, so cancelling costs nothing.
    if (dialog.exec() == QDialog::Accepted)
        report::render(planReport(), printer);
}

// The one place that sets the modified mark. Code that changes the undo state, unsavedWithoutUndo
// or the current file has to reach it before isWindowModified is asked again.
void PlannerWindow::updateTitle()
{
    const QString name = currentFile.isEmpty() ? tr("Untitled") : QFileInfo(currentFile).fileName();
    // Qt shows an asterisk in place of [*] while the window is modified, so the title text itself
    // need not change.
    setWindowTitle(tr("%1[*] - Storage planner").arg(name));
    setWindowModified(unsavedWithoutUndo || !undo->isClean());
}

void PlannerWindow::rememberRecent(const QString &path)
{
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    // Removing the path before putting it in front moves a known file to the top instead of
    // listing it twice.
    recent.removeAll(path);
    recent.prepend(path);
    settings.setValue(QStringLiteral("recentFiles"), recent.mid(0, recentLimit));
    fillRecentMenu();
}

void PlannerWindow::fillRecentMenu()
{
    ui->menuRecent->clear();
    const QStringList recent = QSettings().value(QStringLiteral("recentFiles")).toStringList();
    // The path is captured by value, since the loop's list is gone when the action is triggered. A
    // file that no longer exists is still listed, and load reports the failure.
    for (const QString &path : recent)
        connect(ui->menuRecent->addAction(path), &QAction::triggered, this,
                [this, path] { openFile(path); });
    ui->menuRecent->setEnabled(!recent.isEmpty());
}

void PlannerWindow::closeEvent(QCloseEvent *event)
{
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    // By now the plan is saved or given up. A copy left behind would be offered at the next start
    // although the user had decided.
    dropRecovery();
    event->accept();
}

void PlannerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the first of several dragged items counts, both here and in the drop.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void PlannerWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    // Accepted before the load, which may stop at a question or a warning.
    event->acceptProposedAction();
    openFile(urls.first().toLocalFile());
}

// --- Recovery ----------------------------------------------------------------

QString PlannerWindow::recoveryFile() const { return recovery.file(); }

// Leaves a running timer alone, so steady typing cannot put the copy off: edits at 0, 5 and 19
// seconds give one write at 20, and an edit at 21 leads to the next at 41.
void PlannerWindow::changed()
{
    updateTitle();
    if (isWindowModified() && !recoveryTimer.isActive())
        recoveryTimer.start();
}

// Runs on the timer and, after a restore, at once. A failed write is not repeated by itself; the
// next change starts the timer again.
void PlannerWindow::writeRecovery()
{
    // The edits may have been undone while the timer ran, and then an earlier copy would hold
    // changes that no longer exist.
    if (!isWindowModified()) {
        dropRecovery();
        return;
    }
    try {
        // The current path goes along with the plan, so that a restored copy can name the file it
        // came from.
        recovery.write(groups->plan(), currentFile);
    } catch (const FileFailure &failure) {
        const QString message = tr("Unsaved changes cannot be kept for recovery: %1");
        statusBar()->showMessage(message.arg(failure.message));
        if (!recoveryWarned) { // said once; the status bar says it at every try
            recoveryWarned = true;
            QMessageBox::warning(this, tr("No recovery copy"),
                                 message.arg(failure.message) + QLatin1Char('\n') +
                                     tr("Save the plan to keep your work."));
        }
    }
}

void PlannerWindow::dropRecovery()
{
    // The timer must stop as well: after a Discard the window is still modified, and a late
    // timeout would write the copy again.
    recoveryTimer.stop();
    recovery.drop();
}

// Goes through the copies left by other sessions and restores at most one, as the window holds a
// single plan. A copy that is refused or unreadable is put aside and the next one is tried.
void PlannerWindow::offerRecovery()
{
    QStringList notes; // said in the status bar once all are offered
    // Runs at every way out, the early return included. It is declared after the notes, so they
    // still exist when it reads them.
    const auto sayNotes = qScopeGuard([&] {
        if (!notes.isEmpty())
            statusBar()->showMessage(notes.join(QLatin1Char(' ')));
    });
    QStringList paths;
    bool restoredOne = false;
    try {
        paths = LeftCopy::paths(recovery.file());
    } catch (const FileFailure &failure) {
        notes.append(tr("No unsaved plan is offered: %1.").arg(failure.message));
        return;
    }
    for (const QString &path : paths) {
        // Lives for one turn of the loop, so each copy is let go before the next is looked at.
        LeftCopy copy(path);
        if (!copy.taken())
            continue; // its session still runs
        const QString when = QLocale().toString(copy.written(), QLocale::ShortFormat);
        const QString refused = copy.refusal();
        if (!refused.isEmpty()) {
            const bool keptAside = copy.putAside();
            notes.append(tr("The unsaved plan from %1 is not offered: %2.").arg(when, refused) +
                         (keptAside ? QLatin1Char(' ') + tr("It is kept as %1.").arg(copy.aside())
                                    : QString()));
            continue;
        }
        if (QMessageBox::question(
                this, tr("Restore unsaved plan"),
                tr("A plan from %1 was not saved before the planner ended. Restore it?").arg(when),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
            continue;
        LeftCopy::Restored restored;
        try {
            restored = copy.restore();
        } catch (const FileFailure &failure) {
            // Putting aside can fail, and the message names a kept file only when there is one.
            const bool keptAside = copy.putAside();
            QMessageBox::warning(
                this, tr("Cannot restore"),
                tr("The unsaved plan from %1 cannot be read: %2").arg(when, failure.message) +
                    QLatin1Char('\n') +
                    (keptAside ? tr("It is kept as %1.").arg(copy.aside()) : QString()));
            continue;
        }
        // Taken as new, because the contents are in no saved file; this also marks the window as
        // modified.
        take(std::move(restored.contents), path, true);
        // Set after take, which has just cleared it. The path is empty when the plan had no file,
        // and saving then asks for a name.
        currentFile = restored.original;
        // Keeps save() from writing over the original: the reason is told and a new file beside it
        // is suggested.
        fileInfo.notOwn = tr("the plan was restored, not read from %1")
                              .arg(QFileInfo(restored.original).fileName());
        updateTitle();
        if (!restored.lost.isEmpty())
            notes.append(tr("The plan was restored without %1.")
                             .arg(QLocale().createSeparatedList(restored.lost)));
        restoredOne = true;
        break; // the copy's files go with it
    }
    // Written at once instead of after the interval, so that the restored plan is not without a
    // copy in the meantime.
    if (restoredOne)
        writeRecovery(); // this session's copy takes its place
}

// --- Editing -----------------------------------------------------------------

// The selected cells, or the current one when none is selected.
static QModelIndexList chosenCells(const QTableView *view)
{
    // The indexes are those of the view's own model. For the groups that is the filtered one, so
    // edits go through chosenGroupCells instead.
    QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty() && view->currentIndex().isValid())
        selected.append(view->currentIndex());
    return selected;
}

// A box above the groups that narrows them to those whose site, group or own
// columns hold its text, as the user stops typing.
void PlannerWindow::addFilterBox()
{
    filterBox = new QLineEdit(this);
    filterBox->setObjectName(QStringLiteral("filterBox"));
    filterBox->setPlaceholderText(tr("Filter: site, group or your own columns"));
    filterBox->setClearButtonEnabled(true);
    filterBox->setMaximumWidth(320);
    auto *bar = new QHBoxLayout;
    bar->addWidget(ui->groupsTitle);
    bar->addStretch();
    bar->addWidget(filterBox);
    ui->groupLayout->insertLayout(0, bar);
    filterTimer.setSingleShot(true);
    filterTimer.setInterval(150);
    // Each keystroke starts the 150 milliseconds over, so the filter runs after a pause. The
    // overload is chosen explicitly because QTimer::start also exists with an interval.
    connect(filterBox, &QLineEdit::textChanged, &filterTimer, qOverload<>(&QTimer::start));
    connect(&filterTimer, &QTimer::timeout, this, [this] {
        shown->setText(filterBox->text());
        // Asked after the new text is set. An emptied box with no sort on clears the message
        // instead of counting.
        if (shown->active())
            statusBar()->showMessage(
                tr("%1 of %2 groups shown").arg(shown->rowCount()).arg(groups->rowCount()));
        else
            statusBar()->clearMessage();
    });
}

// The plan's rows of the groups selected (or the current one).
std::vector<int> PlannerWindow::selectedRows() const
{
    // One entry for each cell, in the order of the selection: three cells chosen in row 4 give 4
    // three times. Do not take the list as sorted or free of repeats.
    std::vector<int> rows;
    for (const QModelIndex &index : chosenGroupCells())
        rows.push_back(index.row());
    return rows;
}

// The groups' cells selected, or the current one, as the plan has them.
QModelIndexList PlannerWindow::chosenGroupCells() const
{
    QModelIndexList cells;
    // Turns the view's positions into the plan's, which differ as soon as a filter or sort is on.
    for (const QModelIndex &index : chosenCells(ui->groupView))
        cells.append(shown->mapToSource(index));
    return cells;
}

// Says in the status bar that an edit went to the groups shown, when the
// view is narrowed or sorted.
void PlannerWindow::noteShownRows(const QString &what)
{
    if (shown->active())
        statusBar()->showMessage(
            tr("%1: the groups shown, in the plan's order (filter or sort on)").arg(what), 5000);
}

SheetView *PlannerWindow::focusedView() const
{
    // The groups are the fallback when neither table has the focus.
    return ui->siteView->hasFocus() ? ui->siteView : ui->groupView;
}

// Empty cells are passed over in both tables, so clearing what is already empty leaves no undo
// step. The groups take all edits in one call, while the sites are set cell by cell.
void PlannerWindow::clearCells(SheetView *view)
{
    if (view == ui->groupView) {
        QList<GroupTable::CellEdit> edits;
        for (const QModelIndex &index : chosenGroupCells())
            if (groups->editable(index.column()) && !index.data(Qt::EditRole).toString().isEmpty())
                edits.append({index.row(), index.column(), QString()});
        if (!edits.isEmpty())
            groups->editCells(edits, tr("Clear cells"));
        return;
    }
    QModelIndexList cleared;
    // A site's name is left standing even when it is selected.
    for (const QModelIndex &index : chosenCells(view))
        if (index.column() != SiteTable::Name && (index.flags() & Qt::ItemIsEditable) &&
            !index.data(Qt::EditRole).toString().isEmpty())
            cleared.append(index);
    // Returns before the macro is opened, since an empty macro would still put a step on the
    // stack.
    if (cleared.isEmpty())
        return;
    // Joins the single cell edits, so that one Undo brings all of them back.
    undo->beginMacro(tr("Clear cells"));
    for (const QModelIndex &index : cleared)
        groups->sites()->setData(index, QString(), Qt::EditRole);
    undo->endMacro();
}

void PlannerWindow::cellMenu(SheetView *view, const QPoint &at)
{
    QMenu menu(this);
    menu.addActions({ui->actionCut, ui->actionCopy, ui->actionPaste});
    if (view == ui->groupView) {
        menu.addSeparator();
        QAction *below = menu.addAction(tr("Insert group &below"));
        connect(below, &QAction::triggered, this, [this] { addRow(1); });
        menu.addActions({ui->actionInsertAbove, ui->actionDuplicateRows, ui->actionDeleteRows});
    }
    // The position arrives in the viewport's coordinates, which start below the header, so it is
    // the viewport that maps it to the screen.
    menu.exec(view->viewport()->mapToGlobal(at));
}

void PlannerWindow::copy()
{
    const QModelIndexList selected = chosenCells(focusedView());
    if (selected.isEmpty())
        return;
    // Finds the smallest rectangle around the selection, with the row and column limits starting
    // at the opposite extremes.
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    for (const QModelIndex &index : selected) {
        top = qMin(top, index.row());
        bottom = qMax(bottom, index.row());
        left = qMin(left, index.column());
        right = qMax(right, index.column());
    }
    // Cells inside the rectangle that are not selected stay empty: choosing row 2, column 1 and
    // row 4, column 3 gives a block of three by three with seven blanks. Rows follow the order on
    // screen.
    QList<QStringList> rows(bottom - top + 1, QStringList(right - left + 1));
    for (const QModelIndex &index : selected)
        rows[index.row() - top][index.column() - left] = index.data(Qt::DisplayRole).toString();
    QApplication::clipboard()->setText(blockText(rows));
}

// Works on the plan's group cells in one of two ways: a single value fills every selected cell,
// and anything else is laid down as a block from the top left of the selection.
void PlannerWindow::paste()
{
    const QList<QStringList> block = readBlock(QApplication::clipboard()->text());
    if (block.isEmpty())
        return;
    const QModelIndexList cells = chosenGroupCells();
    if (block.size() == 1 && block.first().size() == 1 && cells.size() > 1) {
        // One value into every selected cell, as a spreadsheet fills them.
        QList<GroupTable::CellEdit> edits;
        // Columns that cannot be edited are skipped, so a selection across whole rows can still be
        // filled.
        for (const QModelIndex &index : cells)
            if (groups->editable(index.column()))
                edits.append({index.row(), index.column(), block.first().first()});
        groups->editCells(edits, tr("Paste"));
        return;
    }
    // With no cell chosen the block starts after the last group, in the first column.
    int top = cells.isEmpty() ? groups->rowCount() : INT_MAX;
    int left = cells.isEmpty() ? 0 : INT_MAX;
    for (const QModelIndex &index : cells) {
        // The least row in the plan's order, which under a sort need not be the topmost on screen:
        // with plan rows 7 and 3 chosen the block starts at 3.
        top = qMin(top, index.row());
        left = qMin(left, index.column());
    }
    groups->paste(top, left, block);
    noteShownRows(tr("Pasted"));
}

// A new group below the current one (below 1) or above it (below 0).
void PlannerWindow::addRow(int below)
{
    const QModelIndex current = shown->mapToSource(ui->groupView->currentIndex());
    // With plan row 4 current, the new group goes to 5 when added below and to 4 when added above;
    // with no current cell it goes to the end.
    const int row = current.isValid() ? current.row() + below : groups->rowCount();
    std::vector<planning::GroupInput> rows;
    // Without a current cell the last group's row is handed over, which is -1 for an empty plan.
    rows.push_back(groups->newGroup(current.isValid() ? current.row() : row - 1, tr("Site 1")));
    groups->addGroups(row, std::move(rows), tr("Add group"));
    // The new position is a plan row and has to be mapped back before the view can use it.
    ui->groupView->setCurrentIndex(
        shown->mapFromSource(groups->index(row, GroupTable::columnOf(Column::Group))));
    noteShownRows(tr("Added"));
}

// Each run of selected groups copied, or the groups taken out; one undo step.
void PlannerWindow::duplicateRows()
{
    groups->duplicateRows(selectedRows(), tr("Duplicate groups"));
}

void PlannerWindow::deleteRows() { groups->removeRows(selectedRows(), tr("Delete groups")); }

void PlannerWindow::moveRows(int by)
{
    // Under a filter or sort, the neighbour on screen may not be the neighbour in the plan, so one
    // step up or down would be ambiguous.
    if (shown->active()) {
        statusBar()->showMessage(
            tr("Groups move in the plan's order: clear the filter and the sort first."), 5000);
        return;
    }
    const std::vector<int> rows = selectedRows();
    // Rows 3, 4 and 5 make one run, starting at 3 with a count of 3; rows 3 and 5 make two, and
    // then nothing is moved.
    const auto runs = planning::rowRuns({rows.begin(), rows.end()});
    if (runs.size() != 1)
        return;
    const int first = int(runs.front().first), count = int(runs.front().second);
    const int to = first + by;
    // The whole run must fit: with ten groups, rows 7 to 9 moved down would start at 8 and end
    // past the last row, so the move is dropped.
    if (to < 0 || to + count > groups->rowCount())
        return;
    groups->moveGroups(first, count, to);
    const int column = qMax(0, ui->groupView->currentIndex().column());
    // No filter or sort is on at this point, so the plan's row numbers can be used in the shown
    // model directly.
    ui->groupView->selectionModel()->select(
        QItemSelection(shown->index(to, 0), shown->index(to + count - 1, column)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui->groupView->setCurrentIndex(shown->index(to, column));
}

// The hardware of the sites started here, kept for the next session; and,
// when asked, for every site of the plan as one undo step.
void PlannerWindow::preferences()
{
    PreferencesDialog dialog(preferredHardware(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const planning::Texts hardware = dialog.hardware();
    setPreferredHardware(hardware);
    groups->setNewSiteHardware(hardware);
    // Up to here only the start values of new sites have changed; the plan itself is untouched.
    if (!dialog.forWholePlan())
        return;
    // Every site and hardware field is edited singly, so the macro is what makes it a single Undo.
    // The texts are indexed by the column's enum value.
    undo->beginMacro(tr("Hardware for every site"));
    for (const QString &site : groups->siteNames())
        for (Column field : hardwareColumns())
            groups->editHardware(site, field, QString::fromStdString(hardware[std::size_t(field)]));
    undo->endMacro();
}

// The project's texts, as one undo step; saved with the plan's workbook.
void PlannerWindow::projectInformation()
{
    // The dialog starts from the plan's present texts, and cancelling leaves them as they are.
    ProjectInfoDialog dialog(groups->plan().projectInfo(), this);
    if (dialog.exec() == QDialog::Accepted)
        groups->setProjectInfo(dialog.info());
}

// --- Totals ------------------------------------------------------------------

// Each total's caption and value, in the order they show.
std::vector<std::pair<QLabel *, QLabel *>> PlannerWindow::totalLabels() const
{
    // Used for the layout and for the tooltip, so a total added here appears in both; its value
    // still has to be set in showTotals.
    return {{ui->sitesCaption, ui->sitesValue},       {ui->camerasCaption, ui->camerasValue},
            {ui->capacityCaption, ui->capacityValue}, {ui->disksCaption, ui->disksValue},
            {ui->serversCaption, ui->serversValue},   {ui->headsCaption, ui->headsValue},
            {ui->shelvesCaption, ui->shelvesValue}};
}

// The totals wrap onto further lines when the window is narrow, each caption
// with its value.
void PlannerWindow::arrangeTotals()
{
    // A widget takes a new layout only when it has none. Deleting the old one leaves its labels
    // alive, and they are added again below.
    delete ui->totalsBar->layout();
    auto *flow = new FlowLayout(ui->totalsBar);
    flow->addWidget(ui->totalsTitle);
    for (const auto &[caption, value] : totalLabels())
        flow->addPair(caption, value);
    flow->addWidget(ui->totalsNote);
}

// Rewrites every label from the table's current total. Sites and cameras are shown in any case;
// the other figures give way to a dash while the total is not complete, so that a partial sum is
// not read as the whole.
void PlannerWindow::showTotals()
{
    const planning::ProjectTotal &total = groups->total();
    ui->sitesValue->setText(QString::number(total.sites));
    ui->camerasValue->setText(QString::number(total.cameras));
    const bool numbers = total.complete();
    const QString none = QStringLiteral("–");
    QStringList perSize;
    for (const auto &[gb, disks] : total.disksByGB)
        perSize.append(
            tr("%1 × %2").arg(disks).arg(QString::fromStdString(planning::diskName(gb))));
    ui->capacityValue->setText(
        numbers ? tr("%1 (%2 whole)")
                      .arg(QString::fromStdString(sizing::fourDecimals(total.capacity.terabytes)))
                      .arg(total.capacity.wholeTerabytes)
                : none);
    // The split by size appears only with more than one size: 12 disks of one and 4 of another
    // read as 16 followed by both parts in brackets, while a single size shows the number alone.
    ui->disksValue->setText(
        numbers ? perSize.size() > 1
                      ? tr("%1 (%2)").arg(total.disks).arg(perSize.join(QStringLiteral(", ")))
                      : QString::number(total.disks)
                : none);
    ui->serversValue->setText(numbers ? QString::number(total.servers) : none);
    ui->headsValue->setText(numbers ? QString::number(total.heads) : none);
    ui->shelvesValue->setText(numbers ? QString::number(total.shelves) : none);
    QString note;
    // One note at a time: refused sites are told before a total that is too large.
    if (total.refusedSites > 0)
        note = planning::sitesRefused(total.refusedSites);
    else if (total.tooLarge)
        note = planning::totalTooLarge();
    ui->totalsNote->setText(note);
    // The style is taken off again when the note is empty, so that the colour does not linger.
    ui->totalsNote->setStyleSheet(note.isEmpty() ? QString() : QStringLiteral("color: #a00000;"));
    // The whole bar in one text, for when a value is wider than the window.
    QStringList all{ui->totalsTitle->text()};
    // Reads the texts back from the labels, so it has to come after all of them are set.
    for (const auto &[caption, value] : totalLabels())
        all.append(caption->text() + QLatin1Char(' ') + value->text());
    if (!note.isEmpty())
        all.append(note);
    ui->totalsBar->setToolTip(all.join(QLatin1Char('\n')));
    // Placed now, with the new texts, not a few passes of the event loop later.
    ui->totalsBar->layout()->activate();
}

} // namespace planner
