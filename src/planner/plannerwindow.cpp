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
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "flowlayout.h"
#include "groupfilter.h"
#include "messages.h"
#include "planfile.h"
#include "preferences.h"
#include "presets.h"
#include "projectinfodialog.h"
#include "readingview.h"
#include "safeoutput.h"
#include "sheetview.h"
#include "textencoding.h"
#include "ui_plannerwindow.h"
#include "xlsxfile.h"

namespace planner {

namespace {

const int recentLimit = 8;
const int defaultRecoveryInterval = 20 * 1000; // the copy is never a minute old

template <std::size_t n> QStringList strings(const char *const (&texts)[n])
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

QString recoveryDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The recovery directory, open to its owner only: the copies are plans,
// which may be confidential. It must be a folder of this user's itself, not
// a link, which may lead into a folder others read or fill. Made when make
// is true; false when there is none and it is not to be made. Throws
// FileFailure.
bool privateDirectory(const QString &path, bool make)
{
    const QByteArray name = QFile::encodeName(path);
    if (make) {
        QDir().mkpath(QFileInfo(path).path());
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            throw FileFailure{
                PlannerWindow::tr("cannot make the folder %1: %2").arg(path, systemReason())};
    }
    struct stat info;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const QString reason = systemReason();
        if (error == ENOENT && !make)
            return false;
        if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode))
            throw FileFailure{PlannerWindow::tr("the folder %1 is a symbolic link").arg(path)};
        throw FileFailure{PlannerWindow::tr("cannot use the folder %1: %2").arg(path, reason)};
    }
    QString why;
    if (::fstat(fd, &info) != 0)
        why = PlannerWindow::tr("cannot use the folder %1: %2").arg(path, systemReason());
    else if (info.st_uid != ::geteuid())
        why = PlannerWindow::tr("the folder %1 belongs to another user").arg(path);
    else if ((info.st_mode & 077) && ::fchmod(fd, 0700) != 0)
        why = PlannerWindow::tr("cannot use the folder %1: %2").arg(path, systemReason());
    ::close(fd);
    if (!why.isEmpty())
        throw FileFailure{why};
    return true;
}

// A lock that the system lets go when its holder ends, however it ends and
// whatever process number comes after it; -1 when another session holds it.
int takeLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Lets go of a lock taken with takeLock, and of its file.
void dropLock(const QString &path, int &fd)
{
    if (fd < 0)
        return;
    QFile::remove(path);
    ::close(std::exchange(fd, -1));
}

} // namespace

PlannerWindow::PlannerWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui_PlannerWindow), groups(new GroupTable(this)),
      undo(new QUndoStack(this)),
      recoveryToken(QUuid::createUuid().toString(QUuid::WithoutBraces).left(13))
{
    ui->setupUi(this);
    groups->setUndoStack(undo);
    groups->setNewSiteHardware(preferredHardware());
    shown = new GroupFilter(groups);
    ui->groupView->setModel(shown);
    ui->siteView->setModel(groups->sites());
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
    for (SheetView *view : {ui->groupView, ui->siteView}) {
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        view->horizontalHeader()->setDefaultSectionSize(96);
        connect(view, &SheetView::clearRequested, this, [this, view] { clearCells(view); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { cellMenu(view, at); });
        connect(static_cast<CellEditors *>(view->itemDelegate()), &CellEditors::blockPasted, this,
                &PlannerWindow::paste);
    }
    ui->groupView->horizontalHeader()->resizeSection(GroupTable::columnOf(Column::Site), 140);
    ui->groupView->horizontalHeader()->resizeSection(GroupTable::columnOf(Column::Group), 160);
    arrangeTotals();
    addFilterBox();
    fitTextColumns();
    ui->siteView->horizontalHeader()->setStretchLastSection(true);
    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 2);

    recoveryTimer.setSingleShot(true);
    recoveryTimer.setInterval(defaultRecoveryInterval);
    connect(&recoveryTimer, &QTimer::timeout, this, &PlannerWindow::writeRecovery);
    connectActions();
    connect(groups, &GroupTable::totalChanged, this, &PlannerWindow::showTotals);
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
    if (recoveryLock >= 0)
        ::close(recoveryLock); // the copy stays, to be offered
    undo->disconnect(this);
    groups->setUndoStack(nullptr);
    delete undo;
    delete ui;
}

void PlannerWindow::connectActions()
{
    QAction *undoAction = undo->createUndoAction(this, tr("&Undo"));
    QAction *redoAction = undo->createRedoAction(this, tr("&Redo"));
    undoAction->setShortcuts(QKeySequence::Undo);
    redoAction->setShortcuts(QKeySequence::Redo);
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
        copy();
        clearCells(focusedView());
    });
    connect(ui->actionCopy, &QAction::triggered, this, &PlannerWindow::copy);
    connect(ui->actionPaste, &QAction::triggered, this, &PlannerWindow::paste);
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
    if (!isWindowModified())
        return true;
    const auto answer = QMessageBox::question(
        this, tr("Unsaved changes"), tr("The plan has changes that are not saved. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void PlannerWindow::newPlan()
{
    if (!mayDiscard())
        return;
    groups->setContents({});
    fileNotes.clear();
    if (readingView)
        readingView->hide();
    undo->clear();
    currentFile.clear();
    fileInfo = {};
    unsavedWithoutUndo = false;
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

bool PlannerWindow::openFile(const QString &path) { return mayDiscard() && load(path, false); }

bool PlannerWindow::openAsNew(const QString &path) { return mayDiscard() && load(path, true); }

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
        const int before = header->sectionSize(column);
        view->resizeColumnToContents(column);
        header->resizeSection(column, qBound(before, header->sectionSize(column), 360));
    };
    for (Column field : {Column::Site, Column::Group})
        fit(ui->groupView, GroupTable::columnOf(field));
    for (int column = int(groupColumns().size()); column < groups->capacityColumn(); ++column)
        fit(ui->groupView, column);
    // The sites' columns as narrow as their texts, so that the note, where
    // refusals show, stays in view.
    QHeaderView *sites = ui->siteView->horizontalHeader();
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
    if (!file.open(QIODevice::ReadOnly) || !planning::isWorkbook(path, file.peek(4)))
        return false;
    try {
        contents = readPlanFile(path, PlanSource::UserFile, false, &info, {}, &reading, true);
    } catch (const FileFailure &) {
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
    PlanContents contents;
    PlanFileInfo info;
    planning::ReadingPlan reading;
    try {
        contents = readPlanFile(path, PlanSource::UserFile, false, &info, {}, &reading);
    } catch (const FileFailure &failure) {
        if (!readEverySheet(path, contents, info, reading)) {
            QMessageBox::warning(this, tr("Cannot open"), failure.message);
            return false;
        }
    }
    const bool workbook = info.workbook;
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
    readingFile = path;
    fileNotes = readingNotes(reading);
    if (!readingView) {
        readingView = new ReadingView(this);
        ui->centralLayout->insertWidget(1, readingView);
        connect(readingView, &ReadingView::readAgain, this, &PlannerWindow::readAgain);
    }
    readingView->setReading(reading, QFileInfo(path).fileName(), skipHidden, maps, workbook,
                            headerRow);
    readingView->setVisible(worthShowing(reading));
}

// The file read again as the user chose in the reading view.
void PlannerWindow::readAgain()
{
    // The edits are set aside, not lost: the reading is one step, which
    // Undo takes back. Keeping them is what the question starts on.
    if (!undo->isClean()) {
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
        const auto maps = readingView->maps();
        const std::uint64_t headerRow = readingView->headerRow();
        PlanContents contents =
            readPlanFile(readingFile, PlanSource::UserFile, readingView->skipHidden(), &info, maps,
                         &reading, readingView->allSheets(), headerRow);
        const bool workbook = info.workbook;
        if (asNew) {
            take(std::move(contents), readingFile, asNew, info);
        } else {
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

void PlannerWindow::take(PlanContents contents, const QString &path, bool asNew, PlanFileInfo info)
{
    groups->setContents(std::move(contents));
    fitTextColumns();
    undo->clear();
    currentFile = asNew ? QString() : QFileInfo(path).absoluteFilePath();
    // Whether the file is the planner's own is settled once, as opened.
    if (!asNew && !info.workbook)
        info.notOwn = textNotOwn(path, groups->plan(), info);
    fileInfo = asNew ? PlanFileInfo() : std::move(info);
    unsavedWithoutUndo = asNew;
    if (!asNew) {
        rememberRecent(currentFile);
        dropRecovery();
    }
    updateTitle();
    changed();
}

report::Project PlannerWindow::planReport() const
{
    report::Project project = groups->report(reportTitle());
    project.notes += fileNotes;
    return project;
}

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
    noteFileState(path, fileInfo);
    currentFile = QFileInfo(path).absoluteFilePath();
    unsavedWithoutUndo = false;
    undo->setClean();
    rememberRecent(currentFile);
    dropRecovery();
    updateTitle();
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
    if (QFileInfo(path).suffix().isEmpty())
        path += chosen.contains(QLatin1String("*.csv")) ? QStringLiteral(".csv")
                                                        : QStringLiteral(".xlsx");
    return saveFile(path);
}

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
    if (dialog.exec() == QDialog::Accepted)
        report::render(planReport(), printer);
}

void PlannerWindow::updateTitle()
{
    const QString name = currentFile.isEmpty() ? tr("Untitled") : QFileInfo(currentFile).fileName();
    setWindowTitle(tr("%1[*] - Storage planner").arg(name));
    setWindowModified(unsavedWithoutUndo || !undo->isClean());
}

void PlannerWindow::rememberRecent(const QString &path)
{
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    recent.removeAll(path);
    recent.prepend(path);
    settings.setValue(QStringLiteral("recentFiles"), recent.mid(0, recentLimit));
    fillRecentMenu();
}

void PlannerWindow::fillRecentMenu()
{
    ui->menuRecent->clear();
    const QStringList recent = QSettings().value(QStringLiteral("recentFiles")).toStringList();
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
    dropRecovery();
    event->accept();
}

void PlannerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void PlannerWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    openFile(urls.first().toLocalFile());
}

// --- Recovery ----------------------------------------------------------------

namespace {

// Puts the bytes in the path's place, readable by its owner only.
void writePrivate(const QString &path, const QByteArray &bytes)
{
    planning::SafeOutput file(path);
    file.setPermissions(0600);
    if (!file.open() || file.device()->write(bytes) != bytes.size() || !file.commit())
        throw FileFailure{file.errorString()};
}

// The project's texts beside the copy, which a CSV file has no place for:
// a line each, as they hold no line break; none when the plan has none.
void writeProjectCopy(const QString &path, const planning::ProjectInfo &info)
{
    if (info.empty())
        QFile::remove(path);
    else
        writePrivate(path, QByteArray::fromStdString(info.name + '\n' + info.customer + '\n' +
                                                     info.designer + '\n' + info.date + '\n'));
}

// The carried cells that were numbers, dates or booleans in a workbook,
// beside the copy, which writes them as text: a line each, row, column,
// kind, format id, format code and the cell's text, tab-separated; none
// when there are none.
void writeTypesCopy(const QString &path, const planning::PlanModel &plan)
{
    QByteArray lines;
    for (std::size_t row = 0; row < plan.groups().size(); ++row) {
        const planning::GroupInput &group = plan.groups()[row].input;
        for (std::size_t c = 0; c < group.carriedTypes.size() && c < group.carried.size(); ++c) {
            const planning::CellType &type = group.carriedTypes[c];
            if (type.kind == planning::CellType::Text ||
                type.code().find_first_of("\t\n") != std::string_view::npos ||
                group.carried[c].find_first_of("\t\n") != std::string::npos)
                continue;
            lines += QByteArray::number(qulonglong(row)) + '\t' +
                     QByteArray::number(qulonglong(c)) + '\t' + QByteArray::number(int(type.kind)) +
                     '\t' + QByteArray::number(type.formatId) + '\t' +
                     QByteArray(type.code().data(), qsizetype(type.code().size())) + '\t' +
                     QByteArray::fromStdString(group.carried[c]) + '\n';
        }
    }
    if (lines.isEmpty())
        QFile::remove(path);
    else
        writePrivate(path, lines);
}

// A file beside a recovery copy, up to limit bytes; empty when there is
// none. Throws FileFailure when it is not the planner's own, or its text is
// not UTF-8, as the planner writes it.
QByteArray readSideFile(const QString &path, qint64 limit)
{
    QFile file;
    if (!openOwnFile(file, path))
        return {};
    const QByteArray bytes = file.read(limit);
    if (!planning::isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        throw FileFailure{
            PlannerWindow::tr("%1 is not valid UTF-8 text").arg(QFileInfo(path).fileName())};
    return bytes;
}

// Gives the restored groups their cells' types back, each to the cell of
// its row and column that still holds its text.
void readTypesCopy(const QByteArray &bytes, PlanContents &contents)
{
    planning::FormatCodes codes;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        bool ok[4] = {};
        const qulonglong row = fields.value(0).toULongLong(&ok[0]);
        const qulonglong column = fields.value(1).toULongLong(&ok[1]);
        const int kind = fields.value(2).toInt(&ok[2]);
        const uint formatId = fields.value(3).toUInt(&ok[3]);
        if (fields.size() != 6 || !(ok[0] && ok[1] && ok[2] && ok[3]) ||
            row >= contents.groups.size() ||
            (kind != planning::CellType::Number && kind != planning::CellType::Boolean))
            continue;
        planning::GroupInput &group = contents.groups[row];
        if (column >= group.carried.size() || group.carried[column] != fields[5].toStdString())
            continue;
        group.carriedTypes.resize(group.carried.size());
        group.carriedTypes[column] = {planning::CellType::Kind(kind), formatId,
                                      codes(fields[4].toStdString())};
    }
}

planning::ProjectInfo projectCopy(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    const auto line = [&](int i) { return lines.value(i).toStdString(); };
    // Cleaned and bounded as a workbook's would be.
    return planning::projectInfo(planning::projectProperties({line(0), line(1), line(2), line(3)}));
}

} // namespace

// Each session's copy has a name of its own, which no later session (nor a
// process that gets the same number after a restart) takes again.
QString PlannerWindow::recoveryFile() const
{
    return recoveryDirectory() + QStringLiteral("/plan-%1.csv").arg(recoveryToken);
}

void PlannerWindow::changed()
{
    updateTitle();
    if (isWindowModified() && !recoveryTimer.isActive())
        recoveryTimer.start();
}

void PlannerWindow::writeRecovery()
{
    if (!isWindowModified()) {
        dropRecovery();
        return;
    }
    try {
        privateDirectory(recoveryDirectory(), true);
        // Locked before the copy exists, so that no other session takes it
        // for one whose session has ended.
        const QString lock = recoveryFile() + QStringLiteral(".lock");
        if (recoveryLock < 0 && (recoveryLock = takeLock(lock)) < 0)
            throw FileFailure{tr("cannot write %1: %2").arg(lock, systemReason())};
        writePlanFile(recoveryFile(), groups->plan(), true);
        writePrivate(recoveryFile() + QStringLiteral(".name"), currentFile.toUtf8());
        writeProjectCopy(recoveryFile() + QStringLiteral(".project"), groups->plan().projectInfo());
        writeTypesCopy(recoveryFile() + QStringLiteral(".types"), groups->plan());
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
    recoveryTimer.stop();
    QFile::remove(recoveryFile());
    QFile::remove(recoveryFile() + QStringLiteral(".name"));
    QFile::remove(recoveryFile() + QStringLiteral(".project"));
    QFile::remove(recoveryFile() + QStringLiteral(".types"));
    dropLock(recoveryFile() + QStringLiteral(".lock"), recoveryLock);
}

void PlannerWindow::offerRecovery()
{
    QStringList notes; // said in the status bar once all are offered
    const auto sayNotes = qScopeGuard([&] {
        if (!notes.isEmpty())
            statusBar()->showMessage(notes.join(QLatin1Char(' ')));
    });
    try {
        if (!privateDirectory(recoveryDirectory(), false))
            return;
    } catch (const FileFailure &failure) {
        notes.append(tr("No unsaved plan is offered: %1.").arg(failure.message));
        return;
    }
    // Links, FIFOs and devices too, to be said and put aside, never read.
    const QFileInfoList copies =
        QDir(recoveryDirectory())
            .entryInfoList({QStringLiteral("plan-*.csv")}, QDir::Files | QDir::System, QDir::Time);
    for (const QFileInfo &copy : copies) {
        const QString path = copy.absoluteFilePath();
        if (path == recoveryFile())
            continue;
        int lock = takeLock(path + QStringLiteral(".lock"));
        if (lock < 0)
            continue; // its session still runs
        const QString when = QLocale().toString(copy.lastModified(), QLocale::ShortFormat);
        // Kept for whoever can make sense of it, out of the way of the
        // next start.
        const QString aside = path + QStringLiteral(".unreadable");
        const auto keepAside = [&] {
            QFile::remove(aside);
            return QFile::rename(path, aside);
        };
        QString refused; // why the copy is not the planner's own
        try {
            QFile probe;
            openOwnFile(probe, path);
        } catch (const FileFailure &failure) {
            refused = failure.message;
        }
        bool restored = false, keptAside = false;
        if (!refused.isEmpty()) {
            keptAside = keepAside();
            notes.append(
                tr("The unsaved plan from %1 is not offered: %2.").arg(when, refused) +
                (keptAside ? QLatin1Char(' ') + tr("It is kept as %1.").arg(aside) : QString()));
        } else if (QMessageBox::question(
                       this, tr("Restore unsaved plan"),
                       tr("A plan from %1 was not saved before the planner ended. Restore it?")
                           .arg(when),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes) {
            // What a file beside the copy held, unless it cannot be taken.
            QStringList lost;
            const auto sideFile = [&](const char *suffix, const QString &what, qint64 limit) {
                try {
                    return readSideFile(path + QLatin1String(suffix), limit);
                } catch (const FileFailure &failure) {
                    lost.append(tr("%1 (%2)").arg(what, failure.message));
                    return QByteArray();
                }
            };
            try {
                PlanContents contents = readPlanFile(path, PlanSource::RecoveryCopy);
                const QString original =
                    QString::fromUtf8(sideFile(".name", tr("the name of its file"), 1 << 16));
                contents.project =
                    projectCopy(sideFile(".project", tr("the project information"), 1 << 16));
                readTypesCopy(sideFile(".types", tr("the types of its own columns' cells"),
                                       recoveryCopyLimit),
                              contents);
                take(std::move(contents), path, true);
                restored = true;
                currentFile = original;
                fileInfo.notOwn = tr("the plan was restored, not read from %1")
                                      .arg(QFileInfo(original).fileName());
                updateTitle();
                if (!lost.isEmpty())
                    notes.append(tr("The plan was restored without %1.")
                                     .arg(QLocale().createSeparatedList(lost)));
            } catch (const FileFailure &failure) {
                keptAside = keepAside();
                QMessageBox::warning(
                    this, tr("Cannot restore"),
                    tr("The unsaved plan from %1 cannot be read: %2").arg(when, failure.message) +
                        QLatin1Char('\n') +
                        (keptAside ? tr("It is kept as %1.").arg(aside) : QString()));
            }
        }
        if (!keptAside)
            QFile::remove(path);
        QFile::remove(path + QStringLiteral(".name"));
        QFile::remove(path + QStringLiteral(".project"));
        QFile::remove(path + QStringLiteral(".types"));
        dropLock(path + QStringLiteral(".lock"), lock);
        if (restored) {
            writeRecovery();
            return;
        }
    }
}

// --- Editing -----------------------------------------------------------------

// The selected cells, or the current one when none is selected.
static QModelIndexList chosenCells(const QTableView *view)
{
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
    connect(filterBox, &QLineEdit::textChanged, &filterTimer, qOverload<>(&QTimer::start));
    connect(&filterTimer, &QTimer::timeout, this, [this] {
        shown->setText(filterBox->text());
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
    std::vector<int> rows;
    for (const QModelIndex &index : chosenGroupCells())
        rows.push_back(index.row());
    return rows;
}

// The groups' cells selected, or the current one, as the plan has them.
QModelIndexList PlannerWindow::chosenGroupCells() const
{
    QModelIndexList cells;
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
    return ui->siteView->hasFocus() ? ui->siteView : ui->groupView;
}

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
    for (const QModelIndex &index : chosenCells(view))
        if (index.column() != SiteTable::Name && (index.flags() & Qt::ItemIsEditable) &&
            !index.data(Qt::EditRole).toString().isEmpty())
            cleared.append(index);
    if (cleared.isEmpty())
        return;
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
    menu.exec(view->viewport()->mapToGlobal(at));
}

void PlannerWindow::copy()
{
    const QModelIndexList selected = chosenCells(focusedView());
    if (selected.isEmpty())
        return;
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    for (const QModelIndex &index : selected) {
        top = qMin(top, index.row());
        bottom = qMax(bottom, index.row());
        left = qMin(left, index.column());
        right = qMax(right, index.column());
    }
    QList<QStringList> rows(bottom - top + 1, QStringList(right - left + 1));
    for (const QModelIndex &index : selected)
        rows[index.row() - top][index.column() - left] = index.data(Qt::DisplayRole).toString();
    QApplication::clipboard()->setText(blockText(rows));
}

void PlannerWindow::paste()
{
    const QList<QStringList> block = readBlock(QApplication::clipboard()->text());
    if (block.isEmpty())
        return;
    const QModelIndexList cells = chosenGroupCells();
    if (block.size() == 1 && block.first().size() == 1 && cells.size() > 1) {
        // One value into every selected cell, as a spreadsheet fills them.
        QList<GroupTable::CellEdit> edits;
        for (const QModelIndex &index : cells)
            if (groups->editable(index.column()))
                edits.append({index.row(), index.column(), block.first().first()});
        groups->editCells(edits, tr("Paste"));
        return;
    }
    int top = cells.isEmpty() ? groups->rowCount() : INT_MAX;
    int left = cells.isEmpty() ? 0 : INT_MAX;
    for (const QModelIndex &index : cells) {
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
    const int row = current.isValid() ? current.row() + below : groups->rowCount();
    std::vector<planning::GroupInput> rows;
    rows.push_back(groups->newGroup(current.isValid() ? current.row() : row - 1, tr("Site 1")));
    groups->addGroups(row, std::move(rows), tr("Add group"));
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
    if (shown->active()) {
        statusBar()->showMessage(
            tr("Groups move in the plan's order: clear the filter and the sort first."), 5000);
        return;
    }
    const std::vector<int> rows = selectedRows();
    const auto runs = planning::rowRuns({rows.begin(), rows.end()});
    if (runs.size() != 1)
        return;
    const int first = int(runs.front().first), count = int(runs.front().second);
    const int to = first + by;
    if (to < 0 || to + count > groups->rowCount())
        return;
    groups->moveGroups(first, count, to);
    const int column = qMax(0, ui->groupView->currentIndex().column());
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
    if (!dialog.forWholePlan())
        return;
    undo->beginMacro(tr("Hardware for every site"));
    for (const QString &site : groups->siteNames())
        for (Column field : hardwareColumns())
            groups->editHardware(site, field, QString::fromStdString(hardware[std::size_t(field)]));
    undo->endMacro();
}

// The project's texts, as one undo step; saved with the plan's workbook.
void PlannerWindow::projectInformation()
{
    ProjectInfoDialog dialog(groups->plan().projectInfo(), this);
    if (dialog.exec() == QDialog::Accepted)
        groups->setProjectInfo(dialog.info());
}

// --- Totals ------------------------------------------------------------------

// Each total's caption and value, in the order they show.
std::vector<std::pair<QLabel *, QLabel *>> PlannerWindow::totalLabels() const
{
    return {{ui->sitesCaption, ui->sitesValue},       {ui->camerasCaption, ui->camerasValue},
            {ui->capacityCaption, ui->capacityValue}, {ui->disksCaption, ui->disksValue},
            {ui->serversCaption, ui->serversValue},   {ui->headsCaption, ui->headsValue},
            {ui->shelvesCaption, ui->shelvesValue}};
}

// The totals wrap onto further lines when the window is narrow, each caption
// with its value.
void PlannerWindow::arrangeTotals()
{
    delete ui->totalsBar->layout();
    auto *flow = new FlowLayout(ui->totalsBar);
    flow->addWidget(ui->totalsTitle);
    for (const auto &[caption, value] : totalLabels())
        flow->addPair(caption, value);
    flow->addWidget(ui->totalsNote);
}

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
    ui->disksValue->setText(
        numbers ? perSize.size() > 1
                      ? tr("%1 (%2)").arg(total.disks).arg(perSize.join(QStringLiteral(", ")))
                      : QString::number(total.disks)
                : none);
    ui->serversValue->setText(numbers ? QString::number(total.servers) : none);
    ui->headsValue->setText(numbers ? QString::number(total.heads) : none);
    ui->shelvesValue->setText(numbers ? QString::number(total.shelves) : none);
    QString note;
    if (total.refusedSites > 0)
        note = planning::sitesRefused(total.refusedSites);
    else if (total.tooLarge)
        note = planning::totalTooLarge();
    ui->totalsNote->setText(note);
    ui->totalsNote->setStyleSheet(note.isEmpty() ? QString() : QStringLiteral("color: #a00000;"));
    // The whole bar in one text, for when a value is wider than the window.
    QStringList all{ui->totalsTitle->text()};
    for (const auto &[caption, value] : totalLabels())
        all.append(caption->text() + QLatin1Char(' ') + value->text());
    if (!note.isEmpty())
        all.append(note);
    ui->totalsBar->setToolTip(all.join(QLatin1Char('\n')));
    // Placed now, with the new texts, not a few passes of the event loop later.
    ui->totalsBar->layout()->activate();
}

} // namespace planner
