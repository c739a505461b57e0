// The planner window driven as a user drives it: typing into cells, pasting
// a block, undo and redo, files in and out, dropping a file, refused cells,
// and the recovery copy that a killed session leaves behind.
#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStringEncoder>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "ownworkbook.h"
#include "plandriver.h"
#include "planfile.h"
#include "plannerwindow.h"
#include "pure/additions.h"
#include "sheetrows.h"

using namespace planner;

Q_DECLARE_METATYPE(planning::ProjectInfo)

namespace {

// The group table's column of an input.
int groupColumn(Column field) { return GroupTable::columnOf(field); }

// A message of storage-plan batch as the planner words it: the planner's
// rows are no cells of a file, so it names the column and not the cell
// ("rate (line 2, column 3) '4X'" is "rate '4X'" there).
QString withoutCells(QString message)
{
    static const QRegularExpression cell(
        QStringLiteral(" \\((?:[^()]*, )?line \\d+, column \\d+\\)"));
    return message.remove(cell);
}

// Presses the button on the next message box that opens.
void answerNextBox(QMessageBox::StandardButton button)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        box->button(button)->click();
        timer->stop();
        timer->deleteLater();
    });
    timer->start(10);
}

// Answers the next message boxes in turn with the buttons, keeping their texts.
void answerBoxes(QList<QMessageBox::StandardButton> buttons, QStringList *texts)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, buttons, texts]() mutable {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts->append(box->text());
        box->button(buttons.takeFirst())->click();
        if (buttons.isEmpty()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Accepts the next file dialog as it opens, keeping the file it suggests;
// deleted, the answerer stops waiting.
QTimer *acceptNextFileDialog(QString *suggested)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, suggested] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        *suggested = dialog->selectedFiles().value(0);
        timer->stop();
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog's own, which takes the name
    });
    timer->start(10);
    return timer;
}

// The system's Python 3, which has openpyxl from python3-openpyxl.
QString systemPython()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
}

// Runs the Python script with the arguments: what it prints, or nothing
// when it fails.
std::optional<QByteArray> pythonOutput(const QString &script, const QStringList &arguments)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(systemPython(), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        return std::nullopt;
    return python.readAllStandardOutput();
}

bool runPython(const QString &script, const QStringList &arguments)
{
    return pythonOutput(script, arguments).has_value();
}

// A session of this test program that opens the file, edits it, waits for
// its recovery copy and is killed; false when it never got so far.
bool killedWhileEditing(const QString &path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--edit-and-wait"), path});
    if (!child.waitForStarted())
        return false;
    QByteArray said;
    while (!said.contains("ready") && child.waitForReadyRead(20000))
        said += child.readAllStandardOutput();
    child.kill();
    child.waitForFinished();
    return said.contains("ready");
}

QString recoveryDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers every message box with the button (or its only one) while it
// lives, keeping their texts.
struct BoxAnswers {
    explicit BoxAnswers(QMessageBox::StandardButton button)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->text());
            QAbstractButton *pressed = box->button(button);
            (pressed ? pressed : box->buttons().first())->click();
        });
        timer.start(10);
    }
    QTimer timer;
    QStringList texts;
};

// Lets whatever waits to read the FIFOs go once the bound has passed, as a
// writer that comes and goes: the FIFO then reads as empty. fired tells
// that something waited that long.
class FifoWatchdog {
public:
    FifoWatchdog(const QStringList &fifos, std::chrono::seconds bound)
        : thread([this, fifos, bound] {
              std::unique_lock<std::mutex> lock(mutex);
              if (wake.wait_for(lock, bound, [this] { return done; }))
                  return;
              fired = true;
              do {
                  for (const QString &fifo : fifos) {
                      const int fd =
                          ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0)
                          ::close(fd);
                  }
              } while (
                  !wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return done; }));
          })
    {
    }
    ~FifoWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }
    std::atomic<bool> fired{false};

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

// Whether the part of a zip archive is well-formed XML.
bool wellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The entry itself, a link not followed.
bool entryExists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The records of storage-plan batch's answer after its header, each split
// into its fields (quoted ones may hold line breaks):
// line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error
QList<QStringList> batchRows(const QString &out)
{
    QList<QStringList> rows;
    QStringList cells;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (quoted && c == QLatin1Char('"') && i + 1 < out.size() && out[i + 1] == QLatin1Char('"'))
            current += c, ++i;
        else if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(','))
            cells.append(std::exchange(current, {}));
        else if (!quoted && c == QLatin1Char('\n'))
            cells.append(std::exchange(current, {})), rows.append(std::exchange(cells, {}));
        else
            current += c;
    }
    return rows.mid(1);
}

struct Planner {
    Planner() : window(std::make_unique<PlannerWindow>())
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        groups = window->findChild<QTableView *>(QStringLiteral("groupView"));
        sites = window->findChild<QTableView *>(QStringLiteral("siteView"));
        // Every edit tells the views what it changed, rows in and out, as
        // the item model rules want it. Only for the sites: a group row
        // taken out or put in changes the site the row below it shows when
        // that row continues a site, which the tester does not allow for
        // (the table says so right after, in dataChanged).
        new QAbstractItemModelTester(
            sites->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, window.get());
    }
    // Opens the cell's editor with F2, types and presses Return, as a user does.
    void type(QTableView *view, int row, int column, const QString &text) const
    {
        const QModelIndex index = view->model()->index(row, column);
        view->setCurrentIndex(index);
        QTest::keyClick(view, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != view);
        auto *box = qobject_cast<QComboBox *>(editor);
        auto *line = box ? box->lineEdit() : qobject_cast<QLineEdit *>(editor);
        QVERIFY(line);
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        // Keys for ASCII; other text as an input method commits it.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            QTest::keyClicks(line, text);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(line, &commit);
        }
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QString cell(QTableView *view, int row, int column, int role = Qt::DisplayRole) const
    {
        return view->model()->index(row, column).data(role).toString();
    }
    QString label(const char *name) const
    {
        return window->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    GroupTable *table() const { return window->table(); }
    int capacity() const { return table()->capacityColumn(); }
    // Every cell of both tables as shown, the site cells as typed, and the
    // totals: what undo must give back.
    QStringList everything() const
    {
        QStringList all;
        for (QTableView *view : {groups, sites})
            for (int r = 0; r < view->model()->rowCount(); ++r)
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    all.append(cell(view, r, c));
        for (int r = 0; r < groups->model()->rowCount(); ++r)
            all.append(cell(groups, r, groupColumn(Column::Site), Qt::EditRole));
        for (const char *total : {"sitesValue", "camerasValue", "capacityValue", "disksValue",
                                  "serversValue", "headsValue", "shelvesValue", "totalsNote"})
            all.append(label(total));
        return all;
    }
    // The site row of the group row.
    int siteRow(int group) const
    {
        return table()->siteNames().indexOf(cell(groups, group, groupColumn(Column::Site)));
    }
    QStringList hardware(int site) const
    {
        QStringList texts;
        for (Column field : hardwareColumns())
            texts.append(cell(sites, site, SiteTable::columnOf(field)));
        return texts;
    }
    // The window shows what storage-plan batch answers for the file: each
    // group's capacity or refusal, each site's numbers.
    void agreesWithBatch(const QString &file, const QStringList &options = {}) const
    {
        const PlanRun run = runPlan(QStringList{QStringLiteral("batch"), file} + options);
        const bool sheetColumn = options.contains(QStringLiteral("--all-sheets"));
        int group = 0, site = 0;
        for (QStringList cells : batchRows(run.out)) {
            if (sheetColumn)
                cells.removeFirst();
            if (cells[1] == QLatin1String("group")) {
                const QString shown = cell(groups, group, capacity());
                const QString why = cell(groups, group, capacity(), Qt::ToolTipRole);
                QCOMPARE(shown, cells[10].isEmpty() ? cells[4] : QStringLiteral("refused"));
                QCOMPARE(why, withoutCells(cells[10]));
                ++group;
            } else if (cells[1] == QLatin1String("site")) {
                QCOMPARE(cell(sites, site, SiteTable::Name), cells[2]);
                QCOMPARE(cell(sites, site, SiteTable::Capacity), cells[4]);
                QCOMPARE(cell(sites, site, SiteTable::WholeTB), cells[5]);
                QCOMPARE(cell(sites, site, SiteTable::Disks), cells[6]);
                QCOMPARE(cell(sites, site, SiteTable::Servers), cells[7]);
                QCOMPARE(cell(sites, site, SiteTable::Heads), cells[8]);
                QCOMPARE(cell(sites, site, SiteTable::ShelvesUsed), cells[9]);
                ++site;
            }
        }
        QCOMPARE(group, table()->rowCount());
        QCOMPARE(site, table()->sites()->rowCount());
        QCOMPARE(label("sitesValue"), QString::number(site));
    }

    std::unique_ptr<PlannerWindow> window;
    QTableView *groups = nullptr, *sites = nullptr;
};

const QString example = QStringLiteral(EXAMPLE_SITES);

} // namespace

class PlannerTest : public QObject {
    Q_OBJECT

private slots:
    void headersSayTheirColumnInChinese_data();
    void headersSayTheirColumnInChinese();
    void initTestCase();
    void columnsShowTheirFields();
    void typedCellsGiveResults_data();
    void typedCellsGiveResults();
    void newSiteTakesTheCalculatorsHardware();
    void pasteUndoRedo();
    void copiedCellsPasteBack_data();
    void copiedCellsPasteBack();
    void filteredPasteAppends_data();
    void filteredPasteAppends();
    void openSaveReopen_data();
    void openSaveReopen();
    void droppedFileOpens();
    void unsavedChangesAskFirst();
    void refusedGroupLeavesOnlyItsSiteWithoutNumbers();
    void exportedReportShowsTheTables();
    void agreesWithBatch_data();
    void agreesWithBatch();
    void dotThousandsRefusedAsBatchRefusesIt();
    void workbookOfSheetsIsReadSheetBySheet();
    void renameInSitesTable_data();
    void renameInSitesTable();
    void renameInGroupsTable_data();
    void renameInGroupsTable();
    void emptiedSiteCellContinuesTheSiteAbove_data();
    void emptiedSiteCellContinuesTheSiteAbove();
    void rowEditsUndoExactly_data();
    void rowEditsUndoExactly();
    void savedFilesAreWhatBatchWrites_data();
    void savedFilesAreWhatBatchWrites();
    void namesAgreeWithBatch_data();
    void namesAgreeWithBatch();
    void handOverFileIsRemovedOnceRead();
    void killedSessionIsRestored();
    void copyWithThisProcessNumberIsOffered();
    void recoveryCopiesArePrivate_data();
    void recoveryCopiesArePrivate();
    void unreadableCopyIsKeptAside_data();
    void unreadableCopyIsKeptAside();
    void unwritableCopyIsSaidOnce();
    void recoveryFilesAreReadOnlyAsWritten_data();
    void recoveryFilesAreReadOnlyAsWritten();
    void recoveryFolderMustBeTheUsersOwn_data();
    void recoveryFolderMustBeTheUsersOwn();
    void workbookRefusesTextThatIsNotUtf8_data();
    void workbookRefusesTextThatIsNotUtf8();
    void saveOverwritesOnlyThePlannersFiles_data();
    void saveOverwritesOnlyThePlannersFiles();
    void saveKeepsOtherProgramsProperties();
    void textFilesKeepTheirForm_data();
    void textFilesKeepTheirForm();
    void newTextFileIsForSpreadsheets();
    void carriedCellsKeepTheirType_data();
    void carriedCellsKeepTheirType();
    void restoredPlanKeepsCellTypes();
    void tooLongCellRefusesTheWorkbook_data();
    void tooLongCellRefusesTheWorkbook();
    void projectInformationTravelsWithThePlan_data();
    void projectInformationTravelsWithThePlan();
    void startsQuietWithoutRuntimeDirectory();
    void hostileWorkbooksAreReadOrRefused_data();
    void hostileWorkbooksAreReadOrRefused();
    void longFormatIsWrittenAsShownText_data();
    void longFormatIsWrittenAsShownText();

private:
    QTemporaryDir scratch;
};

void PlannerTest::initTestCase()
{
    QVERIFY(scratch.isValid());
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

void PlannerTest::columnsShowTheirFields()
{
    GroupTable groups;
    const auto header = [](const QAbstractItemModel &model, int column) {
        return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    QCOMPARE(groups.columnCount(), 8);
    const QStringList groupHeaders = {"Site", "Group", "Rate", "Channels",
                                      "Days", "Hours", "CBR %"};
    const Column groupFields[] = {Column::Site, Column::Group, Column::Rate, Column::Channels,
                                  Column::Days, Column::Hours, Column::Cbr};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(GroupTable::columnOf(groupFields[i]), i);
        QVERIFY(GroupTable::fieldAt(i) == groupFields[i]);
        QCOMPARE(header(groups, i), groupHeaders[i]);
    }
    QVERIFY(GroupTable::fieldAt(7) == std::nullopt);
    QCOMPARE(GroupTable::columnOf(Column::Disk), -1);

    const SiteTable &sites = *groups.sites();
    const Column hardware[] = {Column::Disk, Column::Bays, Column::Raid, Column::Head,
                               Column::Shelves};
    const QStringList siteHeaders = {"Disk", "Bays", "RAID", "Head", "Shelves per head"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(SiteTable::columnOf(hardware[i]), i + 1);
        QVERIFY(SiteTable::fieldAt(i + 1) == hardware[i]);
        QCOMPARE(header(sites, i + 1), siteHeaders[i]);
    }
    QVERIFY(SiteTable::fieldAt(SiteTable::Name) == std::nullopt);
    QVERIFY(SiteTable::fieldAt(SiteTable::Capacity) == std::nullopt);
    QCOMPARE(SiteTable::columnOf(Column::Rate), -1);
}

void PlannerTest::typedCellsGiveResults_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<QString>("tooltip"); // of the typed cell, empty when accepted
    QTest::newRow("rate preset") << groupColumn(Column::Rate) << "8M"
                                 << "88.9893"
                                 << "";
    QTest::newRow("rate in Kbit/s") << groupColumn(Column::Rate) << "300K"
                                    << "3.2589"
                                    << "";
    QTest::newRow("channels") << groupColumn(Column::Channels) << "72"
                              << "88.9893"
                              << "";
    QTest::newRow("cbr") << groupColumn(Column::Cbr) << "110"
                         << "48.9441"
                         << "";
    QTest::newRow("hours") << groupColumn(Column::Hours) << "12"
                           << "22.2473"
                           << "";
    QTest::newRow("hours beyond a day") << groupColumn(Column::Hours) << "25"
                                        << "refused"
                                        << "hours '25': not accepted";
    // The capacity is refused as too large; the channels cell asks for a second look.
    QTest::newRow("count above 2^32") << groupColumn(Column::Channels) << "18446744073709551615"
                                      << "refused"
                                      << "More than 100,000 channels in one group";
    QTest::newRow("rate not of a form") << groupColumn(Column::Rate) << "4X"
                                        << "refused"
                                        << "rate '4X': not accepted";
    QTest::newRow("no channels") << groupColumn(Column::Channels) << "0"
                                 << "refused"
                                 << "channels 0: the number of channels must be greater than 0";
    QTest::newRow("cbr below stream") << groupColumn(Column::Cbr) << "50"
                                      << "refused"
                                      << "cbr '50': below 100";
}

void PlannerTest::typedCellsGiveResults()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, capacity);
    QFETCH(QString, tooltip);
    Planner planner;
    planner.window->findChild<QAction *>(QStringLiteral("actionAddRow"))->trigger();
    QCOMPARE(planner.cell(planner.groups, 0, planner.capacity()), QStringLiteral("44.4946"));
    planner.type(planner.groups, 0, column, text);
    QCOMPARE(planner.cell(planner.groups, 0, column), text);
    QCOMPARE(planner.cell(planner.groups, 0, planner.capacity()), capacity);
    const QString tip = planner.cell(planner.groups, 0, column, Qt::ToolTipRole);
    if (tooltip.isEmpty())
        QVERIFY2(tip.isEmpty(), qPrintable(tip));
    else
        QVERIFY2(tip.startsWith(tooltip), qPrintable(tip));
    if (capacity == QLatin1String("refused"))
        QVERIFY(!planner.cell(planner.groups, 0, planner.capacity(), Qt::ToolTipRole).isEmpty());
}

// 4M, 36 channels, 30 days on 2T disks in 16 bays at RAID5+1热备盘/RAID6: 29
// disks, 25 of them data disks.
void PlannerTest::newSiteTakesTheCalculatorsHardware()
{
    Planner planner;
    planner.window->findChild<QAction *>(QStringLiteral("actionAddRow"))->trigger();
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::Disks), QStringLiteral("29"));
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::Servers), QStringLiteral("2"));
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::UsableTB), QStringLiteral("45.4747"));
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::SpareTB), QStringLiteral("0.9801"));
    QCOMPARE(planner.label("disksValue"), QStringLiteral("29"));
    planner.type(planner.sites, 0, SiteTable::columnOf(Column::Bays), QStringLiteral("8"));
    // 4 full arrays of 6 data disks, then 1 data disk and its 2 parity disks.
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::Disks), QStringLiteral("35"));
    planner.window->undoStack()->undo();
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::Disks), QStringLiteral("29"));
}

void PlannerTest::filteredPasteAppends_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    // ÉCOLE and École are one site, named by its first row.
    QTest::newRow("an accented capital") << "école" << QStringList{"东门", "北门"};
    QTest::newRow("full-width letters") << "nORD" << QStringList{"西门"};
    QTest::newRow("typed full-width") << "ｎｏｒｄ" << QStringList{"西门"};
    QTest::newRow("a group") << "南" << QStringList{"南门"};
}

// A paste onto a narrowed view goes row by row onto the groups shown; the
// lines left over go after the last group and stay shown until the filter
// changes, though they do not match it.
void PlannerTest::filteredPasteAppends()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    Planner planner;
    const QString path = scratch.filePath(QStringLiteral("cases.csv"));
    writeFile(path, "site,group,rate,channels,days\n"
                    "ÉCOLE,东门,4M,8,30\nＮｏｒｄ,西门,4M,8,30\n"
                    "École,北门,4M,8,30\nSüd,南门,4M,8,30\n");
    QVERIFY(planner.window->openFile(path));
    auto *box = planner.window->findChild<QLineEdit *>(QStringLiteral("filterBox"));
    QAbstractItemModel *view = planner.groups->model();
    const int group = groupColumn(Column::Group), channels = groupColumn(Column::Channels);
    const auto shownGroups = [&] {
        QStringList names;
        for (int row = 0; row < view->rowCount(); ++row)
            names.append(view->index(row, group).data().toString());
        return names;
    };
    box->setText(filter);
    QTRY_COMPARE(shownGroups(), shown);

    QStringList lines{"11", "22", "33", "44"};
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    planner.groups->setCurrentIndex(view->index(0, channels));
    planner.window->findChild<QAction *>(QStringLiteral("actionPaste"))->trigger();
    const int added = int(lines.size()) - int(shown.size());
    QCOMPARE(planner.table()->rowCount(), 4 + added);
    QStringList pasted;
    for (int row = 0; row < view->rowCount(); ++row)
        pasted.append(view->index(row, channels).data().toString());
    QCOMPARE(pasted, lines);
    QCOMPARE(shownGroups(), shown + QStringList(added, QString()));

    box->clear();
    box->setText(filter);
    QTRY_COMPARE(shownGroups(), shown);
    QCOMPARE(planner.table()->text(3 + added, channels), QStringLiteral("44"));
    planner.window->undoStack()->undo(); // one step
    QCOMPARE(planner.table()->rowCount(), 4);
    QCOMPARE(planner.table()->text(0, channels), QStringLiteral("8"));
}

void PlannerTest::pasteUndoRedo()
{
    Planner planner;
    QApplication::clipboard()->setText(QStringLiteral("北区\t大门\t4M\t36\t30\r\n"
                                                      "南区\t\"库, 区\"\t2M\t10\t7\r\n"));
    planner.window->findChild<QAction *>(QStringLiteral("actionPaste"))->trigger();
    QCOMPARE(planner.table()->rowCount(), 2);
    QCOMPARE(planner.cell(planner.groups, 1, groupColumn(Column::Group)), QStringLiteral("库, 区"));
    QCOMPARE(planner.cell(planner.groups, 0, planner.capacity()), QStringLiteral("44.4946"));
    QCOMPARE(planner.table()->sites()->rowCount(), 2);
    QCOMPARE(planner.label("camerasValue"), QStringLiteral("46"));
    QVERIFY(planner.window->isWindowModified());

    planner.type(planner.groups, 1, groupColumn(Column::Channels), QStringLiteral("20"));
    QCOMPARE(planner.label("camerasValue"), QStringLiteral("56"));
    planner.window->undoStack()->undo();
    QCOMPARE(planner.cell(planner.groups, 1, groupColumn(Column::Channels)), QStringLiteral("10"));
    QCOMPARE(planner.label("camerasValue"), QStringLiteral("46"));
    planner.window->undoStack()->undo();
    QCOMPARE(planner.table()->rowCount(), 0);
    QCOMPARE(planner.table()->sites()->rowCount(), 0);
    QVERIFY(!planner.window->isWindowModified());
    planner.window->undoStack()->redo();
    planner.window->undoStack()->redo();
    QCOMPARE(planner.cell(planner.groups, 1, groupColumn(Column::Channels)), QStringLiteral("20"));

    // Copy gives the block back as it came.
    planner.groups->selectionModel()->select(
        QItemSelection(planner.table()->index(1, groupColumn(Column::Site)),
                       planner.table()->index(1, groupColumn(Column::Group))),
        QItemSelectionModel::ClearAndSelect);
    planner.window->findChild<QAction *>(QStringLiteral("actionCopy"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("南区\t库, 区\n"));
}

// A plan opened, edited, saved and opened again: the CSV example, and the
// example workbook (a title row, Chinese headers, merged sites, remarks, a
// row of sums) saved as a workbook.
void PlannerTest::copiedCellsPasteBack_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("copied");
    QTest::newRow("plain") << QStringLiteral("大门") << QStringLiteral("大门\t4M\n");
    QTest::newRow("tab") << QStringLiteral("x\ty") << QStringLiteral("\"x\ty\"\t4M\n");
    QTest::newRow("line break") << QStringLiteral("p\nq") << QStringLiteral("\"p\nq\"\t4M\n");
    QTest::newRow("quote") << QStringLiteral("5\" 门") << QStringLiteral("\"5\"\" 门\"\t4M\n");
    QTest::newRow("all three") << QStringLiteral("\"a\"\tb\r\nc")
                               << QStringLiteral("\"\"\"a\"\"\tb\r\nc\"\t4M\n");
}

// Cells that hold a tab, a line break or a quote are copied quoted, and a
// paste gives each back as one cell.
void PlannerTest::copiedCellsPasteBack()
{
    QFETCH(QString, group);
    QFETCH(QString, copied);
    Planner planner;
    QApplication::clipboard()->setText(QStringLiteral("北区\t-\t4M\t36\t30\n北区\t-\t2M\t10\t7\n"));
    planner.window->findChild<QAction *>(QStringLiteral("actionPaste"))->trigger();
    QCOMPARE(planner.table()->rowCount(), 2);
    const int name = groupColumn(Column::Group);
    QVERIFY(planner.table()->setData(planner.table()->index(0, name), group, Qt::EditRole));
    QCOMPARE(planner.cell(planner.groups, 0, name), group);

    planner.groups->selectionModel()->select(
        QItemSelection(planner.table()->index(0, name),
                       planner.table()->index(0, groupColumn(Column::Rate))),
        QItemSelectionModel::ClearAndSelect);
    planner.window->findChild<QAction *>(QStringLiteral("actionCopy"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), copied);

    const QModelIndex below = planner.groups->model()->index(1, name);
    planner.groups->setCurrentIndex(below);
    planner.groups->selectionModel()->select(below, QItemSelectionModel::ClearAndSelect);
    planner.window->findChild<QAction *>(QStringLiteral("actionPaste"))->trigger();
    QCOMPARE(planner.table()->rowCount(), 2);
    QCOMPARE(planner.cell(planner.groups, 1, name), group);
    QCOMPARE(planner.cell(planner.groups, 1, groupColumn(Column::Rate)), QStringLiteral("4M"));
}

void PlannerTest::openSaveReopen_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<int>("groupCount");
    QTest::newRow("CSV") << example << "saved.csv" << 8;
    QTest::newRow("workbook") << QStringLiteral(EXAMPLE_WORKBOOK) << "saved.xlsx" << 8;
}

void PlannerTest::openSaveReopen()
{
    QFETCH(QString, source);
    QFETCH(QString, savedName);
    QFETCH(int, groupCount);
    Planner first;
    QVERIFY(first.window->openFile(source));
    QVERIFY(first.window->windowTitle().contains(QFileInfo(source).fileName()));
    QVERIFY(!first.window->isWindowModified());
    QCOMPARE(first.table()->rowCount(), groupCount);
    first.type(first.groups, 0, groupColumn(Column::Days), QStringLiteral("31"));
    QVERIFY(first.window->isWindowModified());
    const QString saved = scratch.filePath(savedName);
    QVERIFY(first.window->saveFile(saved));
    QVERIFY(!first.window->isWindowModified());
    QVERIFY(first.window->windowTitle().contains(savedName));

    Planner second;
    QVERIFY(second.window->openFile(saved));
    for (auto [view, columns] : {std::pair{first.groups, first.table()->columnCount()},
                                 std::pair{first.sites, int(SiteTable::columnCount_)}}) {
        QTableView *other = view == first.groups ? second.groups : second.sites;
        QCOMPARE(other->model()->rowCount(), view->model()->rowCount());
        for (int r = 0; r < view->model()->rowCount(); ++r)
            for (int c = 0; c < columns; ++c)
                QCOMPARE(second.cell(other, r, c), first.cell(view, r, c));
    }
}

void PlannerTest::droppedFileOpens()
{
    Planner planner;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(example)});
    const QPoint at = planner.window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(planner.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(planner.window.get(), &drop);
    QCOMPARE(planner.table()->rowCount(), 8);
    QCOMPARE(planner.label("sitesValue"), QStringLiteral("4"));
    QCOMPARE(planner.window->fileName(), QFileInfo(example).absoluteFilePath());
}

void PlannerTest::unsavedChangesAskFirst()
{
    Planner planner;
    planner.window->findChild<QAction *>(QStringLiteral("actionAddRow"))->trigger();
    answerNextBox(QMessageBox::Cancel);
    QVERIFY(!planner.window->openFile(example));
    QCOMPARE(planner.table()->rowCount(), 1);
    answerNextBox(QMessageBox::Discard);
    QVERIFY(planner.window->openFile(example));
    QCOMPARE(planner.table()->rowCount(), 8);
}

void PlannerTest::refusedGroupLeavesOnlyItsSiteWithoutNumbers()
{
    const QString path = scratch.filePath(QStringLiteral("refused.csv"));
    writeFile(path, "site,rate,channels,days,disk,bays,raid\n"
                    "A,4M,36,30,2T,16,raid6\n"
                    "B,4M,36,30,2T,16,raid6\n"
                    "B,4M,0,30,,,\n");
    Planner planner;
    QVERIFY(planner.window->openFile(path));
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::Disks), QStringLiteral("29"));
    QCOMPARE(planner.cell(planner.sites, 1, SiteTable::Capacity), QString());
    QCOMPARE(planner.cell(planner.sites, 1, SiteTable::Disks), QString());
    QVERIFY(!planner.cell(planner.sites, 1, SiteTable::Note).isEmpty());
    QVERIFY(planner.cell(planner.groups, 2, groupColumn(Column::Channels), Qt::ToolTipRole)
                .startsWith(QLatin1String("channels 0")));
    QCOMPARE(planner.label("disksValue"), QStringLiteral("–"));
    QVERIFY(planner.label("totalsNote").contains(QLatin1String("1 site")));
    planner.type(planner.groups, 2, groupColumn(Column::Channels), QStringLiteral("4"));
    QCOMPARE(planner.label("totalsNote"), QString());
    QCOMPARE(planner.cell(planner.sites, 1, SiteTable::Capacity), QStringLiteral("49.4385"));
}

// The exported report carries every site with the numbers the window shows,
// as text that a reader can search.
void PlannerTest::exportedReportShowsTheTables()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    Planner planner;
    QVERIFY(planner.window->openFile(example));
    planner.type(planner.groups, 7, groupColumn(Column::Channels),
                 QStringLiteral("0")); // one refused site
    const QString pdf = scratch.filePath(QStringLiteral("report.pdf"));
    QVERIFY(planner.window->exportReport(pdf));
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(pages.contains(QLatin1String("none: 1 site refused")));
    for (int row = 0; row < planner.sites->model()->rowCount(); ++row) {
        QVERIFY(pages.contains(planner.cell(planner.sites, row, SiteTable::Name)));
        for (int column : {int(SiteTable::Capacity), int(SiteTable::Disks),
                           int(SiteTable::UsableTB), int(SiteTable::SpareTB)}) {
            const QString shown = planner.cell(planner.sites, row, column);
            QVERIFY2(shown.isEmpty() || pages.contains(shown), qPrintable(shown));
        }
    }
    QVERIFY(pages.contains(
        planner.cell(planner.groups, 7, groupColumn(Column::Channels), Qt::ToolTipRole)
            .section(QLatin1Char(':'), 0, 0)));
}

// The numbers and messages of the window are those of storage-plan batch.
void PlannerTest::agreesWithBatch_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sites");
    QTest::newRow("example") << example << 4;
    // A site name with white space after it names the same site.
    for (const char *space : {" ", "\u3000"}) {
        const QString spaced = scratch.filePath(QStringLiteral("spaced-%1.csv").arg(qHash(space)));
        QByteArray text = fileBytes(example);
        text.replace("北京朝阳园区,办公楼走廊", QByteArray("北京朝阳园区") + space + ",办公楼走廊");
        QVERIFY(text.contains(space + QByteArray(",办公楼走廊")));
        writeFile(spaced, text);
        QTest::addRow("example, a name with '%s' after it", space) << spaced << 4;
    }
    const QString refused = scratch.filePath(QStringLiteral("mixed.csv"));
    writeFile(refused, "site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves\n"
                       "A,a,4X,36,30,,2T,16,raid6,,\n"
                       "B,b,1.5M,7,30,,4T,4,raid1,ipsan,1\n"
                       "C,c,4M,36,30,50,,,,,\n"
                       "D,d,300K,1200,365,120,2T,3,raid6,,\n"
                       "E,e,8M,99,90,100,1000G,24,raid6+1,server,\n");
    QTest::newRow("mixed") << refused << 5;
    // As a designer keeps it: a title, units in the headers and the cells,
    // a subtotal row, a column of remarks.
    const QString designer = scratch.filePath(QStringLiteral("designer.csv"));
    writeFile(designer, "某园区监控存储计算表\n站点,码流(Mbps),摄像机数量,保存天数,备注\n"
                        "A　,4,36路,30天,大门\nA,2,10,7,\n小计,,46,,\nB,8,4台,90,机房\n");
    QTest::newRow("a designer's file") << designer << 2;
}

void PlannerTest::agreesWithBatch()
{
    QFETCH(QString, file);
    QFETCH(int, sites);
    Planner planner;
    QVERIFY(planner.window->openFile(file));
    planner.agreesWithBatch(file);
    QCOMPARE(planner.table()->sites()->rowCount(), sites);

    // The report's content: the same sites, names and numbers.
    const planning::ReportContent project = planner.window->planReport();
    std::size_t site = 0;
    for (const QStringList &cells : batchRows(runPlan({QStringLiteral("batch"), file}).out)) {
        if (cells[1] == QLatin1String("site")) {
            QVERIFY(site < project.sites.size());
            const planning::ReportSite &shown = project.sites[site++];
            QCOMPARE(QString::fromStdString(shown.name), cells[2]);
            QCOMPARE(QString::fromStdString(shown.figures.capacityTB), cells[4]);
            QCOMPARE(QString::fromStdString(shown.figures.disks), cells[6]);
            // Refused alike; the window words it without the file's lines.
            QCOMPARE(shown.error.empty(), cells[10].isEmpty());
        } else if (cells[1] == QLatin1String("total")) {
            QCOMPARE(QString::fromStdString(project.total.figures.capacityTB), cells[4]);
            QCOMPARE(project.total.figures.refusedSites == 0, cells[10].isEmpty());
        }
    }
    QCOMPARE(project.sites.size(), site);

    // Saved and opened again, in either form, it is the same plan.
    for (const char *suffix : {"csv", "xlsx"}) {
        const QString saved = scratch.filePath(QStringLiteral("agreed.%1").arg(suffix));
        QVERIFY(planner.window->saveFile(saved));
        Planner reopened;
        QVERIFY(reopened.window->openFile(saved));
        reopened.agreesWithBatch(file);
    }
}

// A file saved where a comma is the decimal point, with semicolons: a count
// of a dot and three zeros may be a thousand, and its row is refused as
// storage-plan refuses it, also once saved and opened again.
void PlannerTest::dotThousandsRefusedAsBatchRefusesIt()
{
    const QString file = scratch.filePath(QStringLiteral("semicolons.csv"));
    writeFile(file, "site;rate;channels;days;disk;bays;raid\nA;4M;1.000;30\n"
                    "B;4M;36;30.0\nC;4M;36;30;2T;16.000;raid6\n");
    for (const QString &path : {file, scratch.filePath(QStringLiteral("semicolons-saved.csv"))}) {
        Planner planner;
        QVERIFY(planner.window->openFile(path));
        planner.agreesWithBatch(file);
        QCOMPARE(planner.cell(planner.groups, 0, planner.capacity()), QStringLiteral("refused"));
        QCOMPARE(planner.cell(planner.groups, 2, planner.capacity()), QStringLiteral("refused"));
        if (path == file)
            QVERIFY(
                planner.window->saveFile(scratch.filePath(QStringLiteral("semicolons-saved.csv"))));
    }
}

// A workbook whose first sheet is a summary with no header and whose other
// sheets are one site each, with no site column: opened sheet by sheet into
// one plan, as storage-plan batch --all-sheets reads it, and the reading
// says so with its choice checked.
void PlannerTest::workbookOfSheetsIsReadSheetBySheet()
{
    QTemporaryDir dir;
    const QString path = writeSheetsWorkbook(
        dir, {"=汇总", "1:项目汇总", "=一号楼", "1:序号|码流|路数|天数", "2:1|4M|10|30",
              "3:2|2M|6|30", "=二号楼", "1:序号|码流|路数|天数", "2:1|4M|8|90"});
    Planner planner;
    QVERIFY(planner.window->openFile(path));
    planner.agreesWithBatch(path, {QStringLiteral("--all-sheets")});
    QCOMPARE(planner.table()->rowCount(), 3);
    QCOMPARE(planner.cell(planner.sites, 1, SiteTable::Name), QStringLiteral("二号楼"));

    QCheckBox *every = nullptr;
    for (QCheckBox *box : planner.window->findChildren<QCheckBox *>())
        if (box->text() == QLatin1String("Read every sheet"))
            every = box;
    QVERIFY(every && every->isChecked() && every->isEnabled() && !every->isHidden());
    QVERIFY(!every->window()->findChild<QWidget *>(QStringLiteral("readingView"))->isHidden());
    QStringList notes;
    for (const QListWidget *list : planner.window->findChildren<QListWidget *>())
        for (int i = 0; i < list->count(); ++i)
            notes << list->item(i)->text();
    QVERIFY2(
        notes.filter(QStringLiteral("sheet '汇总' skipped: a cover or summary sheet")).size() == 1,
        qPrintable(notes.join(QLatin1Char('\n'))));
}

// A site renamed in the sites table: all its groups take the name, the site
// keeps its hardware (or, given the name of another site, joins that one),
// and one undo gives everything back.
void PlannerTest::renameInSitesTable_data()
{
    QTest::addColumn<int>("site");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sites");
    QTest::addColumn<int>("hardwareOf"); // the site, before, whose hardware it has
    QTest::newRow("a new name") << 1 << "上海临港仓库"
                                << "上海临港仓库" << 4 << 1;
    QTest::newRow("ideographic space after it") << 1 << "上海临港仓库\u3000"
                                                << "上海临港仓库" << 4 << 1;
    QTest::newRow("of a site of one group") << 3 << "Shenzhen"
                                            << "Shenzhen" << 4 << 3;
    QTest::newRow("the name of another site") << 3 << "广州天河门店"
                                              << "广州天河门店" << 3 << 2;
}

void PlannerTest::renameInSitesTable()
{
    QFETCH(int, site);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(int, sites);
    QFETCH(int, hardwareOf);
    Planner planner;
    QVERIFY(planner.window->openFile(example));
    const QStringList before = planner.everything();
    const QStringList hardware = planner.hardware(hardwareOf);
    const QString old = planner.cell(planner.sites, site, SiteTable::Name);
    QList<int> members;
    for (int r = 0; r < planner.table()->rowCount(); ++r)
        if (planner.cell(planner.groups, r, groupColumn(Column::Site)) == old)
            members.append(r);
    QVERIFY(!members.isEmpty());

    planner.type(planner.sites, site, SiteTable::Name, name);
    QCOMPARE(planner.table()->sites()->rowCount(), sites);
    for (int r : members)
        QCOMPARE(planner.cell(planner.groups, r, groupColumn(Column::Site)), shown);
    const int now = planner.siteRow(members.first());
    QCOMPARE(planner.cell(planner.sites, now, SiteTable::Name), shown);
    QCOMPARE(planner.hardware(now), hardware);
    QVERIFY(!planner.table()->siteNames().contains(old));
    planner.agreesWithBatch([&] {
        const QString saved = scratch.filePath(QStringLiteral("renamed.csv"));
        (void)planner.window->saveFile(saved);
        return saved;
    }());
    const QStringList after = planner.everything();

    planner.window->undoStack()->undo();
    QCOMPARE(planner.everything(), before);
    planner.window->undoStack()->redo();
    QCOMPARE(planner.everything(), after);
}

// A group's site cell given a new name: the group's only site keeps its
// hardware under the name; a group leaving a site of several starts a site
// with the calculator's hardware.
void PlannerTest::renameInGroupsTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sites");
    QTest::addColumn<bool>("keepsHardware");
    QTest::newRow("a site's only group") << 7 << "深圳前海机房" << 4 << true;
    QTest::newRow("with a space after it") << 7 << "深圳前海机房 " << 4 << true;
    QTest::newRow("one group of two") << 6 << "广州番禺门店" << 5 << false;
}

void PlannerTest::renameInGroupsTable()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, sites);
    QFETCH(bool, keepsHardware);
    Planner planner;
    QVERIFY(planner.window->openFile(example));
    const QStringList before = planner.everything();
    const int site = planner.siteRow(row);
    const QStringList hardware = planner.hardware(site);
    QStringList defaults;
    const planning::Texts preset = planning::defaultHardware();
    for (Column field : hardwareColumns())
        defaults.append(QString::fromStdString(preset[std::size_t(field)]));
    QVERIFY(hardware != defaults);

    planner.type(planner.groups, row, groupColumn(Column::Site), name);
    QCOMPARE(planner.table()->sites()->rowCount(), sites);
    const int now = planner.siteRow(row);
    QCOMPARE(planner.cell(planner.sites, now, SiteTable::Name), name.trimmed());
    QCOMPARE(planner.hardware(now), keepsHardware ? hardware : defaults);
    if (!keepsHardware)
        QCOMPARE(planner.hardware(site), hardware);

    planner.window->undoStack()->undo();
    QCOMPARE(planner.everything(), before);
}

// A site cell left empty goes on with the site above, as a merged cell
// does: it shows that site, dimmed, and follows it when it is renamed.
void PlannerTest::emptiedSiteCellContinuesTheSiteAbove_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("above");
    QTest::newRow("a group among others of its site") << 3 << "上海浦东仓库";
    QTest::newRow("a site's first group") << 2 << "北京朝阳园区";
    QTest::newRow("a site's only group") << 7 << "广州天河门店";
}

void PlannerTest::emptiedSiteCellContinuesTheSiteAbove()
{
    QFETCH(int, row);
    QFETCH(QString, above);
    Planner planner;
    QVERIFY(planner.window->openFile(example));
    const QStringList before = planner.everything();
    const int site = groupColumn(Column::Site);
    planner.type(planner.groups, row, site, QString());
    QCOMPARE(planner.cell(planner.groups, row, site), above);
    QCOMPARE(planner.cell(planner.groups, row, site, Qt::EditRole), QString());
    QVERIFY(planner.groups->model()->index(row, site).data(Qt::ForegroundRole).isValid());
    QVERIFY(!planner.groups->model()->index(row - 1, site).data(Qt::ForegroundRole).isValid());
    const QString saved = scratch.filePath(QStringLiteral("continued.csv"));
    QVERIFY(planner.window->saveFile(saved));
    planner.agreesWithBatch(saved);

    // The site above renamed: the continued cell goes with it.
    planner.type(planner.groups, row - 1, site, QStringLiteral("Depot"));
    QCOMPARE(planner.cell(planner.groups, row, site), QStringLiteral("Depot"));
    QCOMPARE(planner.cell(planner.groups, row, site, Qt::EditRole), QString());
    QVERIFY(planner.window->saveFile(saved));
    planner.agreesWithBatch(saved);

    planner.window->undoStack()->undo();
    planner.window->undoStack()->undo();
    QCOMPARE(planner.everything(), before);
}

// Rows deleted, moved and duplicated: the plan is what batch makes of it
// saved, and undo gives every cell, site, hardware and total back.
void PlannerTest::rowEditsUndoExactly_data()
{
    QTest::addColumn<int>("emptied"); // a site cell emptied first, or -1
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("sites");
    QTest::newRow("delete a site's only group") << -1 << 7 << 1 << "actionDeleteRows" << 3;
    QTest::newRow("delete rows of two sites") << -1 << 2 << 2 << "actionDeleteRows" << 4;
    QTest::newRow("delete a row another continues") << 4 << 3 << 1 << "actionDeleteRows" << 4;
    QTest::newRow("move a site's only group up") << -1 << 7 << 1 << "actionMoveUp" << 4;
    QTest::newRow("move two rows down") << -1 << 0 << 2 << "actionMoveDown" << 4;
    QTest::newRow("move a continued row up") << 3 << 3 << 1 << "actionMoveUp" << 4;
    QTest::newRow("move the row a row continues") << 4 << 3 << 1 << "actionMoveUp" << 4;
    QTest::newRow("duplicate rows of two sites") << -1 << 1 << 2 << "actionDuplicateRows" << 4;
    QTest::newRow("duplicate a continued row") << 3 << 3 << 1 << "actionDuplicateRows" << 4;
}

void PlannerTest::rowEditsUndoExactly()
{
    QFETCH(int, emptied);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QString, action);
    QFETCH(int, sites);
    Planner planner;
    QVERIFY(planner.window->openFile(example));
    planner.type(planner.sites, 3, SiteTable::columnOf(Column::Bays), QStringLiteral("6"));
    if (emptied >= 0)
        planner.type(planner.groups, emptied, groupColumn(Column::Site), QString());
    const QStringList before = planner.everything();
    planner.groups->setCurrentIndex(planner.table()->index(first, groupColumn(Column::Rate)));
    planner.groups->selectionModel()->select(
        QItemSelection(planner.table()->index(first, 0),
                       planner.table()->index(first + count - 1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    planner.window->findChild<QAction *>(action)->trigger();
    QCOMPARE(planner.table()->sites()->rowCount(), sites);
    const QString saved = scratch.filePath(QStringLiteral("rows.csv"));
    QVERIFY(planner.window->saveFile(saved));
    planner.agreesWithBatch(saved);
    const QStringList after = planner.everything();
    QVERIFY(after != before);

    planner.window->undoStack()->undo();
    QCOMPARE(planner.everything(), before);
    planner.window->undoStack()->redo();
    QCOMPARE(planner.everything(), after);
}

// The plan saved as a workbook is, part by part, the workbook storage-plan
// batch writes for the plan saved as a planning file; the example saved is
// the example as it came.
void PlannerTest::savedFilesAreWhatBatchWrites_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("disk"); // typed into the first site's disk, when given
    QTest::addColumn<bool>("sameText");
    // Whether the window shows what batch answers for the saved file: not
    // where a site's hardware is not of a form, which batch reads on the
    // row that gives it, refusing that row's group, and the window on the
    // site, refusing the site.
    QTest::addColumn<bool>("windowAgrees");
    QTest::newRow("example") << example << QString() << true << true;
    // Sites written another way on some rows: each row keeps its own way,
    // the site its first row's name and hardware.
    const QString spelt = scratch.filePath(QStringLiteral("spelt.csv"));
    QByteArray text = fileBytes(example);
    text.replace("北京朝阳园区,办公楼走廊", "北京 朝阳园区,办公楼走廊");
    text.replace("上海浦东仓库,装卸平台", "上海 浦东仓库,装卸平台");
    text.replace("广州天河门店,\"店内", "广州 天河门店,\"店内");
    QVERIFY(text.contains("北京 朝阳园区") && text.contains("上海 浦东仓库") &&
            text.contains("广州 天河门店"));
    writeFile(spelt, text);
    QTest::newRow("sites written another way") << spelt << QString() << true << true;
    QTest::newRow("example workbook")
        << QStringLiteral(EXAMPLE_WORKBOOK) << QString() << false << true;
    const QString awkward = scratch.filePath(QStringLiteral("awkward.csv"));
    writeFile(awkward, "site,group,rate,channels,days,hours,cbr,disk,bays,raid,head,shelves,"
                       "remark,owner\n"
                       "A,\"gate\nnorth\",4M,36,30,,,2T,16,raid6,,,\"one\r\ntwo\",=cmd\n"
                       ",yard,2M,10,7,12,,,,,,,,\n"
                       "B,dock,8M,0,30,,,4T,8,raid6,ipsan,2,,\n"
                       "B,hall,4X,4,30,,,,,,,,,\n"
                       ",lobby,1M,2,7,,,,,,,,x,\n"
                       "C,roof,4M,4,30,,,2T,16,raid6,ipsan,,,\n"
                       "D,gate,4M,4,30,,,,,,,,,\n"
                       "A,back,512K,3,7,25,,,,,,,,\n");
    QTest::newRow("refusals, line breaks, carried columns")
        << awkward << QString() << false << true;
    QTest::newRow("hardware not of a form") << awkward << "2X" << false << false;
    QTest::newRow("hardware refused") << example << "0T" << false << true;
    const QString problems = scratch.filePath(QStringLiteral("problems.csv"));
    writeFile(problems, "site,group,rate,channels,days,disk,bays,raid\n"
                        "A,both,4X,-5,30,3Q,16,raid6\nB,one,4M,36,0,,,\n");
    QTest::newRow("every problem of a row") << problems << QString() << false << false;
}

void PlannerTest::savedFilesAreWhatBatchWrites()
{
    QFETCH(QString, file);
    QFETCH(QString, disk);
    QFETCH(bool, sameText);
    QFETCH(bool, windowAgrees);
    Planner planner;
    QVERIFY(planner.window->openFile(file));
    if (!disk.isEmpty())
        planner.type(planner.sites, 0, SiteTable::columnOf(Column::Disk), disk);
    const QString csv = scratch.filePath(QStringLiteral("saved.csv"));
    const QString workbook = scratch.filePath(QStringLiteral("saved.xlsx"));
    const QString batch = scratch.filePath(QStringLiteral("batch.xlsx"));
    QVERIFY(planner.window->saveFile(csv));
    QVERIFY(planner.window->saveFile(workbook));
    if (sameText)
        QCOMPARE(fileBytes(csv), fileBytes(file));
    if (windowAgrees)
        planner.agreesWithBatch(csv);
    const PlanRun run = runPlan({QStringLiteral("batch"), csv, QStringLiteral("--output"), batch,
                                 QStringLiteral("--lang"), QStringLiteral("en")});
    // Refusals make its status 1; the workbook is written all the same.
    QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.err));
    QMap<QString, QByteArray> actual = zipParts(workbook), expected = zipParts(batch);
    QVERIFY(expected.contains(QStringLiteral("xl/worksheets/sheet2.xml")));
    QCOMPARE(actual.keys(), expected.keys());
    actual.remove(QStringLiteral("docProps/core.xml"));
    for (auto part = actual.cbegin(); part != actual.cend(); ++part)
        QCOMPARE(part.value(),
                 withoutCells(QString::fromUtf8(expected.value(part.key()))).toUtf8());
}

// A site named with white space around it, typed, pasted or opened, is the
// site without it, in the window as in storage-plan batch.
void PlannerTest::namesAgreeWithBatch_data()
{
    QTest::addColumn<QString>("how"); // typed, pasted or opened
    QTest::addColumn<QString>("space");
    QTest::addColumn<QString>("group"); // the second row's, as shown
    QTest::addColumn<int>("sites");
    QTest::addColumn<QString>("disks");
    QTest::addColumn<bool>("values"); // the space around the row's values too
    for (const char *how : {"typed", "pasted", "opened"}) {
        const auto row = [how](const char *name, const QString &space, int sites, const char *disks,
                               bool values = false) {
            QTest::addRow("%s, %s", how, name)
                << QString::fromLatin1(how) << space
                << QStringLiteral("大门") + (sites == 2 ? QString() : space) << sites
                << QString::fromLatin1(disks) << values;
        };
        row("ASCII space", QStringLiteral(" "), 2, "59");
        row("ideographic space", QStringLiteral("\u3000"), 2, "59");
        row("no-break space", QStringLiteral("\u00A0"), 2, "59");
        // A byte order mark is pasted or read, never typed.
        if (qstrcmp(how, "typed") != 0)
            row("byte order mark", QStringLiteral("\uFEFF"), 2, "59");
        row("inner space", QStringLiteral("\u3000区"), 3, "62");
        // Around values too: a byte order mark, which the readers of
        // values do not take for white space, is none there either.
        if (qstrcmp(how, "pasted") == 0)
            row("byte order mark around values", QStringLiteral("\uFEFF"), 2, "59", true);
    }
}

void PlannerTest::namesAgreeWithBatch()
{
    QFETCH(QString, how);
    QFETCH(QString, space);
    QFETCH(QString, group);
    QFETCH(int, sites);
    QFETCH(QString, disks);
    QFETCH(bool, values);
    const QString site = QStringLiteral("北京朝阳园区");
    const QString after = values ? space : QString();
    const QList<QStringList> rows = {
        {site, QStringLiteral("大厅"), QStringLiteral("4M"), QStringLiteral("36"),
         QStringLiteral("30")},
        {site + space, QStringLiteral("大门") + space, QStringLiteral("2M") + after,
         QStringLiteral("10") + after, after + QStringLiteral("7")},
        {QStringLiteral("上海"), QStringLiteral("库区"), QStringLiteral("4M"), QStringLiteral("36"),
         QStringLiteral("30")}};
    // The hardware the window gives a new site.
    QString csv = QStringLiteral("site,group,rate,channels,days,disk,bays,raid,head,shelves\n");
    for (const QStringList &cells : rows)
        csv += cells.join(QLatin1Char(',')) + QStringLiteral(",2T,16,raid6,server,3\n");
    const QString file = scratch.filePath(QStringLiteral("names.csv"));
    writeFile(file, csv.toUtf8());

    Planner planner;
    if (how == QLatin1String("opened")) {
        QVERIFY(planner.window->openFile(file));
    } else if (how == QLatin1String("pasted")) {
        QApplication::clipboard()->setText(blockText(rows));
        planner.window->findChild<QAction *>(QStringLiteral("actionPaste"))->trigger();
    } else {
        for (int r = 0; r < rows.size(); ++r) {
            planner.window->findChild<QAction *>(QStringLiteral("actionAddRow"))->trigger();
            for (int c = 0; c < rows[r].size(); ++c)
                planner.type(planner.groups, r, c, rows[r][c]);
        }
    }
    QCOMPARE(planner.table()->rowCount(), rows.size());
    QCOMPARE(planner.cell(planner.groups, 1, groupColumn(Column::Group)), group);

    const PlanRun run = runPlan({QStringLiteral("batch"), file});
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int batchSites = 0;
    for (const QString &line : lines)
        batchSites += line.section(QLatin1Char(','), 1, 1) == QLatin1String("site");
    // line,kind,site,group,capacity_tb,capacity_tb_whole,disks,...
    const QString batchDisks = lines.last().section(QLatin1Char(','), 6, 6);
    QCOMPARE(batchSites, sites);
    QCOMPARE(batchDisks, disks);
    QCOMPARE(planner.table()->sites()->rowCount(), sites);
    QCOMPARE(planner.label("sitesValue"), QString::number(sites));
    QCOMPARE(planner.label("disksValue"), disks);
    QCOMPARE(planner.cell(planner.sites, 0, SiteTable::Name), site);
}

// A session killed while a plan has unsaved changes leaves its recovery
// copy; the next start offers it, and the plan comes back as it was.
void PlannerTest::killedSessionIsRestored()
{
    QVERIFY(killedWhileEditing(example));

    Planner planner;
    answerNextBox(QMessageBox::Yes);
    planner.window->offerRecovery();
    QCOMPARE(planner.table()->rowCount(), 8);
    QCOMPARE(planner.cell(planner.groups, 0, groupColumn(Column::Channels)), QStringLiteral("72"));
    QCOMPARE(planner.cell(planner.groups, 0, planner.capacity()), QStringLiteral("88.9893"));
    QVERIFY(planner.window->isWindowModified());
    QCOMPARE(planner.window->fileName(), QFileInfo(example).absoluteFilePath());
    QCOMPARE(planner.table()->plan().projectInfo(),
             planning::ProjectInfo({"二期", "客户", "", "2027-01-05"}));

    // Offered once only.
    Planner next;
    next.window->offerRecovery();
    QCOMPARE(next.table()->rowCount(), 0);
}

// A copy left by a session whose process number this one now has (after a
// restart, or in a container) is offered, not taken for this session's.
void PlannerTest::copyWithThisProcessNumberIsOffered()
{
    QDir(recoveryDirectory()).removeRecursively();
    QVERIFY(QDir().mkpath(recoveryDirectory()));
    const QString copy = recoveryDirectory() +
                         QStringLiteral("/plan-%1.csv").arg(QCoreApplication::applicationPid());
    writeFile(copy, "site,group,rate,channels,days\nDepot,gate,4M,36,30\n");
    writeFile(copy + QStringLiteral(".lock"),
              QByteArray::number(QCoreApplication::applicationPid()) + "\ntst_planner\n" +
                  QSysInfo::machineHostName().toUtf8() + '\n');
    Planner planner;
    answerNextBox(QMessageBox::Yes);
    planner.window->offerRecovery();
    QCOMPARE(planner.table()->rowCount(), 1);
    QCOMPARE(planner.cell(planner.groups, 0, groupColumn(Column::Site)), QStringLiteral("Depot"));
    QVERIFY(planner.window->recoveryFile() != copy);
    QVERIFY(QFile::exists(planner.window->recoveryFile()));
}

void PlannerTest::recoveryCopiesArePrivate_data()
{
    QTest::addColumn<bool>("folderOpenToAll");
    QTest::newRow("no folder yet") << false;
    QTest::newRow("a folder open to all") << true;
}

// The calculator's hand-over file is its own and goes once the planner has
// read it; a file the user opens as a new plan stays.
void PlannerTest::handOverFileIsRemovedOnceRead()
{
    const QString handOver = scratch.filePath(QStringLiteral("storage-plan-handover.csv"));
    QVERIFY(QFile::copy(example, handOver));
    Planner planner;
    QVERIFY(planner.window->openHandOver(handOver));
    QCOMPARE(planner.table()->rowCount(), 8);
    QVERIFY(!QFile::exists(handOver));
    Planner other;
    QVERIFY(other.window->openAsNew(example));
    QVERIFY(QFile::exists(example));
}

// Plans may be confidential: the copy and what goes with it are the
// user's only, in a folder that is the user's only.
void PlannerTest::recoveryCopiesArePrivate()
{
    QFETCH(bool, folderOpenToAll);
    QDir(recoveryDirectory()).removeRecursively();
    if (folderOpenToAll) {
        QVERIFY(QDir().mkpath(recoveryDirectory()));
        QCOMPARE(::chmod(QFile::encodeName(recoveryDirectory()).constData(), 0755), 0);
    }
    Planner planner;
    planner.window->setRecoveryInterval(10);
    QVERIFY(planner.window->openAsNew(example));
    const QString copy = planner.window->recoveryFile();
    QTRY_VERIFY(QFile::exists(copy + QStringLiteral(".name")));
    QCOMPARE(modeOf(recoveryDirectory()), mode_t(0700));
    for (const QString &suffix : {QString(), QStringLiteral(".name"), QStringLiteral(".lock")})
        QCOMPARE(modeOf(copy + suffix) & 0077, mode_t(0));
    QCOMPARE(modeOf(copy), mode_t(0600));
}

void PlannerTest::unreadableCopyIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a sparse file past the limit
    QTest::addColumn<QString>("reason");
    QTest::newRow("not text") << QByteArray("site,rate,channels,days\nA\xff\xfe,4M,1,1\n")
                              << "is not a plan as the planner writes it";
    QTest::newRow("a zip archive") << QByteArray("PK\x03\x04\x14\x00\x00\x00 not a workbook")
                                   << "is not a plan as the planner writes it";
    QTest::newRow("too large") << QByteArray() << "is larger than 256 MiB";
}

// A copy that cannot be read is not deleted but kept aside, and the
// message is the planner's own: no advice about storage-plan's options.
void PlannerTest::unreadableCopyIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QDir(recoveryDirectory()).removeRecursively();
    QVERIFY(QDir().mkpath(recoveryDirectory()));
    const QString copy = recoveryDirectory() + QStringLiteral("/plan-unreadable.csv");
    writeFile(copy, bytes);
    if (bytes.isEmpty())
        QVERIFY(QFile::resize(copy, (qint64(256) << 20) + 1));
    const qint64 size = QFileInfo(copy).size();
    Planner planner;
    QStringList texts;
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &texts);
    planner.window->offerRecovery();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[1].contains(reason), qPrintable(texts[1]));
    QVERIFY2(!texts[1].contains(QLatin1String("--")), qPrintable(texts[1]));
    QVERIFY2(texts[1].contains(copy + QStringLiteral(".unreadable")), qPrintable(texts[1]));
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(QFileInfo(copy + QStringLiteral(".unreadable")).size(), size);
    QCOMPARE(planner.table()->rowCount(), 0);
    QDir(recoveryDirectory()).removeRecursively();
}

// A copy that cannot be written is said in the status bar at every try,
// and in a dialog once.
void PlannerTest::unwritableCopyIsSaidOnce()
{
    QDir(recoveryDirectory()).removeRecursively();
    writeFile(recoveryDirectory(), "a file where the folder would be");
    Planner planner;
    planner.window->setRecoveryInterval(10);
    QStringList texts;
    answerBoxes({QMessageBox::Ok}, &texts);
    QVERIFY(planner.window->openAsNew(example));
    QTRY_COMPARE(texts.size(), 1);
    QVERIFY2(texts[0].contains(QLatin1String("Not a directory")), qPrintable(texts[0]));
    QStatusBar *bar = planner.window->statusBar();
    bar->clearMessage();
    planner.table()->setData(planner.table()->index(0, groupColumn(Column::Channels)),
                             QStringLiteral("72"), Qt::EditRole);
    QTRY_VERIFY(bar->currentMessage().contains(QLatin1String("Not a directory")));
    QTest::qWait(50);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QFile::remove(recoveryDirectory());
}

void PlannerTest::recoveryFilesAreReadOnlyAsWritten_data()
{
    QTest::addColumn<QString>("file");     // beside the copy; empty: the copy itself
    QTest::addColumn<QString>("form");     // what it is instead of the planner's own
    QTest::addColumn<QByteArray>("bytes"); // for "text"
    QTest::addColumn<QString>("said");
    const auto row = [](const char *name, const char *file, const char *form,
                        const QByteArray &bytes, const char *said) {
        QTest::newRow(name) << QString::fromLatin1(file) << QString::fromLatin1(form) << bytes
                            << QString::fromUtf8(said);
    };
    row("copy: a FIFO", "", "fifo", {}, "plan-planted.csv is not a regular file");
    row("copy: a link to a FIFO", "", "link to fifo", {}, "plan-planted.csv is a symbolic link");
    row("copy: a link to a plan", "", "link to file", {}, "plan-planted.csv is a symbolic link");
    row("copy: another user's", "", "other user's", {}, "plan-planted.csv belongs to another user");
    row("project: a FIFO", ".project", "fifo", {},
        "without the project information (plan-planted.csv.project is not a regular file)");
    row("project: a link to a FIFO", ".project", "link to fifo", {},
        "without the project information (plan-planted.csv.project is a symbolic link)");
    row("project: another user's", ".project", "other user's", {},
        "without the project information (plan-planted.csv.project belongs to another user)");
    row("name: a link to a FIFO", ".name", "link to fifo", {},
        "without the name of its file (plan-planted.csv.name is a symbolic link)");
    row("types: a FIFO", ".types", "fifo", {},
        "without the types of its own columns' cells (plan-planted.csv.types is not a regular "
        "file)");
    const char *projectNotText =
        "without the project information (plan-planted.csv.project is not valid UTF-8 text)";
    row("project: no character", ".project", "text", "Depot\xff\xfe\nCustomer\n\n2027-01-05\n",
        projectNotText);
    row("project: overlong", ".project", "text", "Depot\nCustomer \xC0\xAF\n\n2027-01-05\n",
        projectNotText);
    row("project: a surrogate", ".project", "text", "Depot\nCustomer\n\xED\xA0\x80\n",
        projectNotText);
    row("project: cut short", ".project", "text", "Depot\nCustomer\n\n2027-01-05\n\xE5\x8C",
        projectNotText);
    row("name: no character", ".name", "text", "/plans/depot\xff.xlsx",
        "without the name of its file (plan-planted.csv.name is not valid UTF-8 text)");
    row("types: no character", ".types", "text", "0\t0\t2\t0\t\xff\tTRUE\n",
        "without the types of its own columns' cells (plan-planted.csv.types is not valid UTF-8 "
        "text)");
}

// The copy and the files beside it are read only as the planner writes
// them: regular files of the user's, in UTF-8. A FIFO or a link to one must
// not hang the start; a copy that is not the planner's own is not offered
// but kept aside, and a file beside it is left out, saying what the plan
// lost. The plan restored saves as a workbook whose parts are XML.
void PlannerTest::recoveryFilesAreReadOnlyAsWritten()
{
    QFETCH(QString, file);
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QDir(recoveryDirectory()).removeRecursively();
    QVERIFY(QDir().mkpath(recoveryDirectory()));
    const auto cleanUp = qScopeGuard([] { QDir(recoveryDirectory()).removeRecursively(); });
    QTemporaryDir elsewhere;
    const QString copy = recoveryDirectory() + QStringLiteral("/plan-planted.csv");
    const QString original = elsewhere.filePath(QStringLiteral("depot.xlsx"));
    writeFile(copy, "site,group,rate,channels,days,remark\nDepot,gate,4M,36,30,TRUE\n");
    writeFile(copy + QStringLiteral(".name"), original.toUtf8());
    writeFile(copy + QStringLiteral(".project"), "Depot\nCustomer\n\n2027-01-05\n");
    writeFile(copy + QStringLiteral(".types"), "0\t0\t2\t0\t\tTRUE\n");

    const QString target = copy + file;
    const QByteArray targetName = QFile::encodeName(target);
    const QString fifo =
        form == QLatin1String("fifo") ? target : elsewhere.filePath(QStringLiteral("fifo"));
    QStringList fifos;
    if (form.contains(QLatin1String("fifo"))) {
        QVERIFY(QFile::remove(target));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        fifos.append(fifo);
    }
    if (form.startsWith(QLatin1String("link"))) {
        const QString to = form == QLatin1String("link to file")
                               ? elsewhere.filePath(QStringLiteral("plan.csv"))
                               : fifo;
        if (form == QLatin1String("link to file"))
            QVERIFY(QFile::rename(target, to));
        QFile::remove(target);
        QCOMPARE(::symlink(QFile::encodeName(to).constData(), targetName.constData()), 0);
    }
    if (form == QLatin1String("other user's"))
        QCOMPARE(::chown(targetName.constData(), 65534, 65534), 0);
    if (form == QLatin1String("text"))
        writeFile(target, bytes);

    Planner planner;
    BoxAnswers answers(QMessageBox::Yes);
    {
        FifoWatchdog watchdog(fifos, std::chrono::seconds(5));
        planner.window->offerRecovery();
        QVERIFY2(!watchdog.fired, "the planner waited on a FIFO");
    }
    const QString shown = planner.window->statusBar()->currentMessage();
    QVERIFY2(shown.contains(said), qPrintable(shown));
    const planning::PlanModel &plan = planner.table()->plan();
    if (file.isEmpty()) {
        QCOMPARE(answers.texts, QStringList()); // not even offered
        QVERIFY2(shown.startsWith(QLatin1String("The unsaved plan from ")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("It is kept as %1.unreadable.").arg(copy)),
                 qPrintable(shown));
        QVERIFY(!entryExists(copy));
        QVERIFY(entryExists(copy + QStringLiteral(".unreadable")));
        QCOMPARE(planner.table()->rowCount(), 0);
    } else {
        QCOMPARE(answers.texts.size(), 1); // the question, and nothing more
        QVERIFY2(shown.startsWith(QLatin1String("The plan was restored without ")),
                 qPrintable(shown));
        QCOMPARE(planner.table()->rowCount(), 1);
        QCOMPARE(planner.cell(planner.groups, 0, groupColumn(Column::Site)),
                 QStringLiteral("Depot"));
        QCOMPARE(plan.projectInfo(),
                 file == QLatin1String(".project")
                     ? planning::ProjectInfo()
                     : planning::ProjectInfo({"Depot", "Customer", "", "2027-01-05"}));
        QCOMPARE(planner.window->fileName(), file == QLatin1String(".name") ? QString() : original);
        QCOMPARE(plan.groups()[0].input.carriedTypes.empty(), file == QLatin1String(".types"));
        for (const QString &beside : {QString(), QStringLiteral(".name"),
                                      QStringLiteral(".project"), QStringLiteral(".types")})
            QVERIFY2(!entryExists(copy + beside), qPrintable(beside));

        // Saved as a workbook, its properties' parts are XML, and all of it
        // reads back.
        const QString saved = elsewhere.filePath(QStringLiteral("restored.xlsx"));
        QVERIFY(planner.window->saveFile(saved));
        const QMap<QString, QByteArray> parts = zipParts(saved);
        for (const char *part : {"docProps/custom.xml", "docProps/core.xml"})
            QVERIFY2(wellFormed(parts.value(QLatin1String(part))), part);
        const PlanContents read = readPlanFile(saved);
        QCOMPARE(read.groups.size(), std::size_t(1));
        QCOMPARE(read.project, plan.projectInfo());
    }
}

void PlannerTest::recoveryFolderMustBeTheUsersOwn_data()
{
    QTest::addColumn<bool>("link");   // else the folder itself
    QTest::addColumn<uid_t>("owner"); // of the folder the copies would go into
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<QString>("said");
    QTest::newRow("a link into another user's folder open to all")
        << true << uid_t(65534) << mode_t(01777) << "is a symbolic link";
    QTest::newRow("a link to a folder of the user's own")
        << true << ::geteuid() << mode_t(0700) << "is a symbolic link";
    QTest::newRow("another user's folder")
        << false << uid_t(65534) << mode_t(0700) << "belongs to another user";
}

// Copies are kept only in a folder that is the user's own, itself and not
// through a link: otherwise the status bar says why, no copy goes there,
// none there is offered, and the folder is left as it is.
void PlannerTest::recoveryFolderMustBeTheUsersOwn()
{
    QFETCH(bool, link);
    QFETCH(uid_t, owner);
    QFETCH(mode_t, mode);
    QFETCH(QString, said);
    QDir(recoveryDirectory()).removeRecursively();
    QVERIFY(QDir().mkpath(QFileInfo(recoveryDirectory()).path()));
    QTemporaryDir elsewhere;
    const QString folder =
        link ? elsewhere.filePath(QStringLiteral("shared")) : recoveryDirectory();
    const QByteArray folderName = QFile::encodeName(folder);
    QVERIFY(QDir().mkpath(folder));
    const auto cleanUp = qScopeGuard([&] {
        if (link)
            QFile::remove(recoveryDirectory());
        else
            QDir(recoveryDirectory()).removeRecursively();
    });
    if (link)
        QCOMPARE(
            ::symlink(folderName.constData(), QFile::encodeName(recoveryDirectory()).constData()),
            0);
    const QString planted = folder + QStringLiteral("/plan-planted.csv");
    writeFile(planted, "site,group,rate,channels,days\nDepot,gate,4M,36,30\n");
    QCOMPARE(::chown(folderName.constData(), owner, owner), 0);
    QCOMPARE(::chmod(folderName.constData(), mode), 0);

    Planner planner;
    BoxAnswers answers(QMessageBox::Ok);
    planner.window->offerRecovery();
    QStatusBar *bar = planner.window->statusBar();
    QVERIFY2(bar->currentMessage().startsWith(QLatin1String("No unsaved plan is offered: ")),
             qPrintable(bar->currentMessage()));
    QVERIFY2(bar->currentMessage().contains(said), qPrintable(bar->currentMessage()));
    QCOMPARE(answers.texts, QStringList());
    QCOMPARE(planner.table()->rowCount(), 0);

    planner.window->setRecoveryInterval(10);
    QVERIFY(planner.window->openAsNew(example));
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts[0].contains(said), qPrintable(answers.texts[0]));
    QVERIFY2(bar->currentMessage().startsWith(
                 QLatin1String("Unsaved changes cannot be kept for recovery: ")),
             qPrintable(bar->currentMessage()));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("plan-planted.csv")});
    QCOMPARE(QFileInfo(recoveryDirectory()).isSymLink(), link);
    struct stat info;
    QCOMPARE(::stat(folderName.constData(), &info), 0);
    QCOMPARE(mode_t(info.st_mode & 07777), mode);
    QCOMPARE(info.st_uid, owner);
}

void PlannerTest::workbookRefusesTextThatIsNotUtf8_data()
{
    QTest::addColumn<planning::ProjectInfo>("info");
    QTest::addColumn<QString>("said");
    QTest::newRow("name") << planning::ProjectInfo{"Depot \xff", "", "", ""}
                          << "the project's name is not valid UTF-8 text";
    QTest::newRow("customer") << planning::ProjectInfo{"Depot", "\xC0\xAF", "", ""}
                              << "the project's customer is not valid UTF-8 text";
    QTest::newRow("designer") << planning::ProjectInfo{"", "", "王\xE5", "2027-01-05"}
                              << "the project's designer is not valid UTF-8 text";
}

// However a text that is not UTF-8 got into the project, saving refuses
// the workbook, naming the text, rather than write parts that are no XML;
// nothing is written.
void PlannerTest::workbookRefusesTextThatIsNotUtf8()
{
    QFETCH(planning::ProjectInfo, info);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("plan.xlsx"));
    Planner planner;
    QVERIFY(planner.window->openFile(example));
    planner.table()->setProjectInfo(info);
    BoxAnswers answers(QMessageBox::Ok);
    QVERIFY(!planner.window->saveFile(output));
    QCOMPARE(answers.texts, QStringList{said});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(planner.window->isWindowModified());
}

// A designer's workbook as openpyxl writes it: a title row above the header,
// a row of sums by a formula, and a sheet of notes.
const char *const designersWorkbook = R"py(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "规划"
sheet.append(["二期项目 存储规划"])
sheet.append(["站点", "分组", "码流", "路数", "天数", "备注"])
sheet.append(["北京园区", "大门", "4M", 36, 30, "周界"])
sheet.append(["北京园区", "走廊", "2M", 48, 30, None])
sheet.append(["上海仓库", "库区", "8M", 24, 90, None])
sheet.append(["合计", None, None, "=SUM(D3:D5)", None, None])
book.create_sheet("说明").append(["只读"])
book.save(sys.argv[1])
)py";

namespace {

// Types the days of the group of the row and saves with Ctrl+S, taking
// what a file dialog suggests, if one comes, and accepting it; the days
// typed.
QString typeDaysAndSave(Planner &planner, int row, QString &suggested)
{
    const QString days = QString::number(31 + row);
    planner.type(planner.groups, row, groupColumn(Column::Days), days);
    const std::unique_ptr<QTimer> answer(acceptNextFileDialog(&suggested));
    QTest::keyClick(planner.window.get(), Qt::Key_S, Qt::ControlModifier);
    return days;
}

} // namespace

// Save (Ctrl+S) writes over a file only when the planner wrote it as it
// stands; a file of the user's is never touched, and the plan goes to a new
// workbook beside it, with a line saying why.
void PlannerTest::saveOverwritesOnlyThePlannersFiles_data()
{
    QTest::addColumn<QString>("made"); // how the file is made
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("chinese");   // the window in Chinese
    QTest::addColumn<QString>("said");   // when not overwritten; empty: overwritten
    QTest::addColumn<QString>("beside"); // the new file offered
    const QString kept = QStringLiteral(", so it is kept as it is: save the plan as a new file.");
    QTest::newRow("planner's workbook") << "planner"
                                        << "plan.xlsx" << false << QString() << QString();
    QTest::newRow("planner's CSV") << "planner"
                                   << "plan.csv" << false << QString() << QString();
    QTest::newRow("planner's workbook, a sheet added")
        << "sheet added"
        << "plan.xlsx" << false << "plan.xlsx has sheets the planner did not write" + kept
        << "plan-storage-plan.xlsx";
    QTest::newRow("planner's workbook, a formula put in")
        << "formula"
        << "plan.xlsx" << false << "plan.xlsx holds formulas" + kept << "plan-storage-plan.xlsx";
    // What a user adds in Excel or WPS, each kept as they keep it.
    using planning::WorkbookOwner;
    const std::map<WorkbookOwner, QString> reasons = {
        {WorkbookOwner::OtherColumns, QStringLiteral("has columns the planner did not write")},
        {WorkbookOwner::Comments, QStringLiteral("has comments or notes on cells")},
        {WorkbookOwner::Hyperlinks, QStringLiteral("has links in cells")},
        {WorkbookOwner::Drawings, QStringLiteral("has pictures, charts or shapes")},
        {WorkbookOwner::DataValidations, QStringLiteral("has rules or lists for what cells take")},
        {WorkbookOwner::ConditionalFormats, QStringLiteral("has conditional formats")},
        {WorkbookOwner::Tables, QStringLiteral("has tables or filters")},
        {WorkbookOwner::DefinedNames, QStringLiteral("has names given to cells")},
        {WorkbookOwner::Properties,
         QStringLiteral("has document properties the planner cannot write again")},
    };
    for (std::size_t i = 0; i < additions::all().size(); ++i) {
        const additions::Addition &addition = additions::all()[i];
        QTest::newRow(
            qPrintable(QStringLiteral("planner's workbook, ") + QString::fromUtf8(addition.name)))
            << QStringLiteral("added %1").arg(i) << "plan.xlsx" << false
            << "plan.xlsx " + reasons.at(addition.owner) + kept << "plan-storage-plan.xlsx";
    }
    QTest::newRow("planner's workbook, a note in a new column, the window in Chinese")
        << "added 0"
        << "plan.xlsx" << true
        << QStringLiteral("plan.xlsx 含有规划工具未写出的列，因此原文件保持不动：请将规划另存为新"
                          "文件。")
        << QStringLiteral("plan-存储规划.xlsx");
    QTest::newRow("user's workbook: a title row, a formula, another sheet")
        << "openpyxl"
        << "设计.xlsx" << false << "设计.xlsx was not written by the planner" + kept
        << "设计-storage-plan.xlsx";
    QTest::newRow("user's workbook, the window in Chinese")
        << "openpyxl"
        << "设计.xlsx" << true
        << QStringLiteral(
               "设计.xlsx 不是规划工具写出的文件，因此原文件保持不动：请将规划另存为新文件。")
        << QStringLiteral("设计-存储规划.xlsx");
    QTest::newRow("user's CSV: a title line, own headers")
        << "designer"
        << "设计.csv" << false
        << "设计.csv has columns or forms that the planner would not write back the same" + kept
        << "设计-storage-plan.xlsx";
    QTest::newRow("planner's CSV, changed in the window's absence")
        << "changed"
        << "plan.csv" << false << "plan.csv was changed since the planner opened it" + kept
        << "plan-storage-plan.xlsx";
}

void PlannerTest::saveOverwritesOnlyThePlannersFiles()
{
    QFETCH(QString, made);
    QFETCH(QString, name);
    QFETCH(bool, chinese);
    QFETCH(QString, said);
    QFETCH(QString, beside);
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    if (made == QLatin1String("openpyxl")) {
        QVERIFY2(!systemPython().isEmpty(), "python3-openpyxl is needed");
        QVERIFY(runPython(QString::fromUtf8(designersWorkbook), {file}));
    } else if (made == QLatin1String("designer")) {
        writeFile(file, "二期项目\n站点名称,摄像机数量,单路码流,保存天数\n北京园区,36,4M,30\n");
    } else {
        Planner writer;
        QVERIFY(writer.window->openFile(example));
        QVERIFY(writer.window->saveFile(file));
        if (made != QLatin1String("planner") && made != QLatin1String("changed")) {
            QMap<QString, QByteArray> parts = zipParts(file);
            if (made.startsWith(QLatin1String("added "))) {
                std::vector<ZipPart> added;
                for (auto part = parts.cbegin(); part != parts.cend(); ++part)
                    added.push_back({part.key().toStdString(), part.value().toStdString()});
                additions::all()[made.mid(6).toULongLong()].add(added);
                parts.clear();
                for (const ZipPart &part : added)
                    parts.insert(QString::fromStdString(part.name),
                                 QByteArray::fromStdString(part.text));
            }
            QByteArray &edited = made == QLatin1String("sheet added")
                                     ? parts[QStringLiteral("xl/workbook.xml")]
                                     : parts[QStringLiteral("xl/worksheets/sheet2.xml")];
            if (made == QLatin1String("sheet added"))
                edited.replace("</sheets>", "<sheet name=\"notes\" sheetId=\"3\" r:id=\"rId9\"/>"
                                            "</sheets>");
            else if (made == QLatin1String("formula"))
                edited.replace("<v>", "<f>B2*2</f><v>");
            Parts list;
            for (auto part = parts.cbegin(); part != parts.cend(); ++part)
                list.append({part.key(), part.value()});
            writeFile(file, zipped(list));
        }
    }
    const QByteArray original = fileBytes(file);

    QTranslator catalogue;
    if (chinese) {
        QVERIFY(catalogue.load(QStringLiteral(":/i18n/planner_zh_CN.qm")));
        QCoreApplication::installTranslator(&catalogue);
    }
    const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&catalogue); });
    Planner planner;
    QVERIFY(planner.window->openFile(file));
    if (made == QLatin1String("changed")) {
        QTest::qWait(20); // a time of change of its own
        writeFile(file, fileBytes(file) + "北京园区,新增,4M,8,30,,,,,,\n");
    }
    const QByteArray before = fileBytes(file);
    for (int row = 0; row < 2; ++row) {
        QString suggested;
        const QString days = typeDaysAndSave(planner, row, suggested);
        QVERIFY(!planner.window->isWindowModified());
        if (said.isEmpty()) {
            // Saved over, twice, without asking.
            QCOMPARE(suggested, QString());
            QCOMPARE(planner.window->fileName(), QFileInfo(file).absoluteFilePath());
            QCOMPARE(readPlanFile(file).groups[std::size_t(row)].text[std::size_t(Column::Days)],
                     days.toStdString());
            continue;
        }
        // The user's file as it was, the plan in a new workbook beside it.
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(suggested, dir.filePath(beside));
        QCOMPARE(planner.window->statusBar()->currentMessage(), said);
        QCOMPARE(planner.window->fileName(), dir.filePath(beside));
        QCOMPARE(readPlanFile(dir.filePath(beside))
                     .groups[std::size_t(row)]
                     .text[std::size_t(Column::Days)],
                 days.toStdString());
        break; // the new workbook is the planner's: saved over from now on
    }
    if (!said.isEmpty() && made != QLatin1String("changed"))
        QCOMPARE(fileBytes(file), original);
}

// Each input column's title and tip, in both tables, come from the column
// table and reach the user in the catalogue's words: a title or tip without
// a translation shows as its English source.
void PlannerTest::headersSayTheirColumnInChinese_data()
{
    QTest::addColumn<bool>("site");     // in the sites' table, else the groups'
    QTest::addColumn<int>("column");    // the input column
    QTest::addColumn<QString>("title"); // as the Chinese window shows it
    const std::pair<Column, const char *> titles[] = {
        {Column::Site, "站点"},     {Column::Group, "分组"}, {Column::Rate, "码流"},
        {Column::Channels, "路数"}, {Column::Days, "天数"},  {Column::Hours, "小时"},
        {Column::Cbr, "CBR冗余%"},  {Column::Disk, "硬盘"},  {Column::Bays, "盘位"},
        {Column::Raid, "RAID"},     {Column::Head, "机头"},  {Column::Shelves, "每机头扩展柜"}};
    for (const auto &[field, title] : titles) {
        const bool hardware = planning::columnInfo(field).part == planning::ColumnInfo::Hardware;
        QTest::newRow(planning::columnInfo(field).key)
            << hardware << int(field) << QString::fromUtf8(title);
    }
    QTest::newRow("site, in the sites' table")
        << true << int(Column::Site) << QStringLiteral("站点");
}

void PlannerTest::headersSayTheirColumnInChinese()
{
    QFETCH(bool, site);
    QFETCH(int, column);
    QFETCH(QString, title);
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/planner_zh_CN.qm")));
    QCoreApplication::installTranslator(&catalogue);
    const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&catalogue); });
    Planner planner;
    const QAbstractItemModel *model = site ? planner.sites->model() : planner.groups->model();
    const int section = site
                            ? (Column(column) == Column::Site ? int(SiteTable::Name)
                                                              : SiteTable::columnOf(Column(column)))
                            : groupColumn(Column(column));
    const planning::ColumnInfo &info = planning::columnInfo(Column(column));
    const QString shown = model->headerData(section, Qt::Horizontal).toString();
    const QString tip = model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString();
    QCOMPARE(shown, title);
    QVERIFY(!tip.isEmpty());
    if (Column(column) != Column::Site || !site) // the sites' own tip for its names
        QVERIFY2(tip != QString::fromUtf8(info.help.source), qPrintable(tip));
}

// WPS notes its own custom properties on every save, an Office that labels
// documents its label, and a user may give properties of every kind: the
// planner's workbook stays its own, and Save writes them again with their
// values, over it and as a new file.
void PlannerTest::saveKeepsOtherProgramsProperties()
{
    using Kind = planning::XlsxProperty::Kind;
    const std::vector<planning::XlsxProperty> &others = additions::othersProperties();
    static const std::map<Kind, const char *> elements = {{Kind::Text, "lpwstr"},
                                                          {Kind::Integer, "i4"},
                                                          {Kind::Number, "r8"},
                                                          {Kind::Boolean, "bool"},
                                                          {Kind::Date, "filetime"}};
    QByteArray markup;
    int pid = 10;
    for (const planning::XlsxProperty &p : others) {
        const QByteArray value = QByteArray::fromStdString(p.value)
                                     .replace("&", "&amp;")
                                     .replace("<", "&lt;")
                                     .replace(">", "&gt;");
        markup += "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"" +
                  QByteArray::number(pid++) + "\" name=\"" + QByteArray::fromStdString(p.name) +
                  "\"><vt:" + elements.at(p.kind) + ">" + value + "</vt:" + elements.at(p.kind) +
                  "></property>";
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.xlsx"));
    {
        Planner writer;
        QVERIFY(writer.window->openFile(example));
        QVERIFY(writer.window->saveFile(file));
    }
    QMap<QString, QByteArray> parts = zipParts(file);
    parts[QStringLiteral("docProps/custom.xml")].replace("</Properties>", markup + "</Properties>");
    Parts list;
    for (auto part = parts.cbegin(); part != parts.cend(); ++part)
        list.append({part.key(), part.value()});
    writeFile(file, zipped(list));

    const auto kept = [&](const QString &path) {
        const QByteArray bytes = fileBytes(path);
        const std::string_view read(bytes.constData(), std::size_t(bytes.size()));
        planning::XlsxSheets sheets;
        planning::readXlsx(
            read, {}, [](std::uint64_t, const std::vector<planning::XlsxCell> &) {}, {}, &sheets);
        QCOMPARE(sheets.otherProperties.size(), others.size());
        for (std::size_t i = 0; i < others.size(); ++i) {
            QCOMPARE(sheets.otherProperties[i].name, others[i].name);
            QCOMPARE(int(sheets.otherProperties[i].kind), int(others[i].kind));
            QCOMPARE(sheets.otherProperties[i].value, others[i].value);
        }
        QCOMPARE(int(planning::workbookOwner(read)), int(planning::WorkbookOwner::Program));
    };
    Planner planner;
    QVERIFY(planner.window->openFile(file));
    for (int row = 0; row < 2; ++row) {
        QString suggested;
        const QString days = typeDaysAndSave(planner, row, suggested);
        QCOMPARE(suggested, QString()); // saved over, without asking
        QVERIFY(!planner.window->isWindowModified());
        QCOMPARE(readPlanFile(file).groups[std::size_t(row)].text[std::size_t(Column::Days)],
                 days.toStdString());
        kept(file);
        if (QTest::currentTestFailed())
            return;
    }
    const QString copy = dir.filePath(QStringLiteral("copy.xlsx"));
    QVERIFY(planner.window->saveFile(copy));
    kept(copy);
}

// A text file is written back in its own encoding, byte-order mark and
// delimiter: byte for byte the file, with the edit, saved over or anew.
void PlannerTest::textFilesKeepTheirForm_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("delimiter");
    QTest::newRow("UTF-8 with a mark, commas") << "UTF-8" << true << ",";
    QTest::newRow("UTF-8 without a mark, semicolons") << "UTF-8" << false << ";";
    QTest::newRow("GB18030, commas") << "GB18030" << false << ",";
    QTest::newRow("GB18030, tabs") << "GB18030" << false << "\t";
    QTest::newRow("Excel's Unicode text: UTF-16LE, tabs") << "UTF-16LE" << true << "\t";
}

void PlannerTest::textFilesKeepTheirForm()
{
    QFETCH(QString, encoding);
    QFETCH(bool, mark);
    QFETCH(QString, delimiter);
    const auto text = [&](const QString &days) {
        QString lines = QStringLiteral("site,group,rate,channels,days,cbr,disk,bays,raid,head,"
                                       "shelves,备注\n"
                                       "北京园区,大门,4M,36,%1,,2T,16,raid6,,,周界 热成像\n"
                                       "北京园区,走廊,2M,48,30,,,,,,,\n"
                                       "上海仓库,库区,8M,24,90,110,4T,24,raid6,ipsan,3,货架\n")
                            .arg(days);
        lines.replace(QLatin1Char(','), delimiter);
        QStringEncoder encoder(encoding.toLatin1().constData(),
                               mark ? QStringEncoder::Flag::WriteBom
                                    : QStringEncoder::Flag::Default);
        return QByteArray(encoder.encode(lines));
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.csv"));
    writeFile(file, text(QStringLiteral("30")));
    Planner planner;
    QVERIFY(planner.window->openFile(file));
    QCOMPARE(planner.cell(planner.groups, 2, groupColumn(Column::Site)),
             QStringLiteral("上海仓库"));
    planner.type(planner.groups, 0, groupColumn(Column::Days), QStringLiteral("31"));
    QString suggested;
    const std::unique_ptr<QTimer> answer(acceptNextFileDialog(&suggested));
    QTest::keyClick(planner.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(suggested, QString());
    QCOMPARE(fileBytes(file), text(QStringLiteral("31")));
    const QString other = dir.filePath(QStringLiteral("other.csv"));
    QVERIFY(planner.window->saveFile(other));
    QCOMPARE(fileBytes(other), text(QStringLiteral("31")));
}

// A new CSV file is UTF-8 with a byte-order mark, which spreadsheet programs
// need to show Chinese text, its header in the window's language; and it
// reads back as it was written, in the window and in storage-plan.
void PlannerTest::newTextFileIsForSpreadsheets()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    Planner first;
    QVERIFY(first.window->openFile(QStringLiteral(EXAMPLE_WORKBOOK)));
    const QString saved = scratch.filePath(QStringLiteral("新规划.csv"));
    QVERIFY(first.window->saveFile(saved));
    QLocale::setDefault(QLocale::c());
    const QByteArray bytes = fileBytes(saved);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(
        QString::fromUtf8(bytes.mid(3, bytes.indexOf('\n') - 3)),
        QStringLiteral("站点,分组,码流,路数,天数,小时,冗余,硬盘,盘位,RAID级别,机头,扩展柜,备注"));
    Planner second;
    QVERIFY(second.window->openFile(saved));
    QCOMPARE(second.table()->rowCount(), first.table()->rowCount());
    for (int r = 0; r < first.table()->rowCount(); ++r)
        for (int c = 0; c < first.table()->columnCount(); ++c)
            QCOMPARE(second.cell(second.groups, r, c), first.cell(first.groups, r, c));
    second.agreesWithBatch(saved);
}

// A workbook with carried columns of every type, as openpyxl writes them.
const char *const typedWorkbook = R"py(
import sys, datetime, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append(["site", "group", "rate", "channels", "days",
              "开通日期", "造价", "身份证", "电话", "在用", "占比"])
sheet.append(["北京园区", "大门", "4M", 36, 30, datetime.datetime(2025, 5, 1), 1234.5,
              "110101199003071234", "013812345678", True, 0.25])
sheet["F2"].number_format = "yyyy-mm-dd"
sheet["G2"].number_format = "#,##0.00"
sheet["K2"].number_format = "0%"
book.save(sys.argv[1])
)py";

// Its carried cells as cellTypes prints them.
const char *const typedWorkbookCells =
    "datetime 2025-05-01 00:00:00 yyyy-mm-dd\nfloat 1234.5 #,##0.00\n"
    "str 110101199003071234 General\nstr 013812345678 General\n"
    "bool True General\nfloat 0.25 0%\n";
const QStringList typedWorkbookNames = {"开通日期", "造价", "身份证", "电话", "在用", "占比"};

// The type, value and number format of each named cell of the first
// sheet's second row, as openpyxl reads them.
const char *const cellTypes = R"py(
import sys, json, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
names = [cell.value for cell in sheet[1]]
out = []
for name in sys.argv[2:]:
    cell = sheet.cell(row=2, column=names.index(name) + 1)
    out.append("%s %s %s" % (type(cell.value).__name__, cell.value, cell.number_format))
print("\n".join(out))
)py";

// A workbook's carried cells keep what they are, as the planner saves it and
// as storage-plan batch writes it: a date stays a date in its format, a
// number a number in its format, a boolean a boolean; a text file's cells
// stay text, so that an identity number and a phone number with its leading
// zero are kept as typed. Opened again, each cell reads as before.
void PlannerTest::carriedCellsKeepTheirType_data()
{
    QTest::addColumn<QString>("source"); // xlsx or csv
    QTest::addColumn<bool>("batch");     // written by storage-plan batch -o, or saved
    QTest::addColumn<QString>("types");
    const QString fromWorkbook = QString::fromUtf8(typedWorkbookCells);
    const QString fromText =
        QStringLiteral("str 2025-05-01 General\nstr 1234.5 General\n"
                       "str 110101199003071234 General\nstr 013812345678 General\n"
                       "str TRUE General\nstr 25% General\n");
    QTest::newRow("workbook, saved by the planner") << "xlsx" << false << fromWorkbook;
    QTest::newRow("workbook, storage-plan batch -o") << "xlsx" << true << fromWorkbook;
    QTest::newRow("CSV, saved by the planner") << "csv" << false << fromText;
    QTest::newRow("CSV, storage-plan batch -o") << "csv" << true << fromText;
}

void PlannerTest::carriedCellsKeepTheirType()
{
    QFETCH(QString, source);
    QFETCH(bool, batch);
    QFETCH(QString, types);
    QVERIFY2(!systemPython().isEmpty(), "python3-openpyxl is needed");
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.") + source);
    if (source == QLatin1String("xlsx"))
        QVERIFY(runPython(QString::fromUtf8(typedWorkbook), {input}));
    else
        writeFile(input, "site,group,rate,channels,days,开通日期,造价,身份证,电话,在用,占比\n"
                         "北京园区,大门,4M,36,30,2025-05-01,1234.5,110101199003071234,"
                         "013812345678,TRUE,25%\n");
    const QString output = dir.filePath(QStringLiteral("out.xlsx"));
    if (batch) {
        const PlanRun run =
            runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), output});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    } else {
        Planner planner;
        QVERIFY(planner.window->openFile(input));
        QVERIFY(planner.window->saveFile(output));
    }
    const auto read =
        pythonOutput(QString::fromUtf8(cellTypes), QStringList{output} + typedWorkbookNames);
    QVERIFY(read);
    QCOMPARE(QString::fromUtf8(*read), types);
    QCOMPARE(readPlanFile(output).groups[0].carried, readPlanFile(input).groups[0].carried);
    // A date shows as one, from a workbook as from text.
    QCOMPARE(readPlanFile(input).groups[0].carried[0], "2025-05-01");
}

// A plan restored after its session was killed still has its workbook's
// dates, numbers and booleans, which its copy, a CSV file, writes as text.
void PlannerTest::restoredPlanKeepsCellTypes()
{
    QVERIFY2(!systemPython().isEmpty(), "python3-openpyxl is needed");
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("typed.xlsx"));
    QVERIFY(runPython(QString::fromUtf8(typedWorkbook), {input}));
    QVERIFY(killedWhileEditing(input));

    Planner planner;
    answerNextBox(QMessageBox::Yes);
    planner.window->offerRecovery();
    QCOMPARE(planner.cell(planner.groups, 0, groupColumn(Column::Channels)), QStringLiteral("72"));
    const QString output = dir.filePath(QStringLiteral("restored.xlsx"));
    QVERIFY(planner.window->saveFile(output));
    const auto read =
        pythonOutput(QString::fromUtf8(cellTypes), QStringList{output} + typedWorkbookNames);
    QVERIFY(read);
    QCOMPARE(QString::fromUtf8(*read), QString::fromUtf8(typedWorkbookCells));
}

// A cell longer than a workbook cell holds refuses the workbook, saying
// where it is; nothing is written.
void PlannerTest::tooLongCellRefusesTheWorkbook_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("said");
    QTest::newRow("planner's save")
        << false
        << "row 3, column 'remark': a text holds more than 32767 characters, the most a "
           "spreadsheet cell holds";
    QTest::newRow("storage-plan batch -o")
        << true
        << "storage-plan: line 3, column 'remark': a text holds more than 32767 characters, the "
           "most a spreadsheet cell holds\n";
}

void PlannerTest::tooLongCellRefusesTheWorkbook()
{
    QFETCH(bool, batch);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    const QString output = dir.filePath(QStringLiteral("out.xlsx"));
    const QByteArray longText(32768, 'x');
    writeFile(input,
              "site,group,rate,channels,days,remark\nA,gate,4M,36,30,short\nA,yard,4M,36,30," +
                  (batch ? longText : QByteArray("short")) + "\n");
    if (batch) {
        const PlanRun run =
            runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), output});
        QCOMPARE(run.err, said);
        QCOMPARE(run.status, 2);
    } else {
        // Typed into the window: the reader would have refused it in a file.
        Planner planner;
        QVERIFY(planner.window->openFile(input));
        planner.table()->setData(planner.table()->index(1, planner.table()->capacityColumn() - 1),
                                 QString::fromLatin1(longText), Qt::EditRole);
        QStringList texts;
        answerBoxes({QMessageBox::Ok}, &texts);
        QVERIFY(!planner.window->saveFile(output));
        QCOMPARE(texts, QStringList{said});
    }
    QVERIFY(!QFile::exists(output));
}

// The killed session: opens the file, types one cell, and waits for its
// recovery copy to be written.
static int editAndWait(const QString &path)
{
    PlannerWindow window;
    window.setRecoveryInterval(50);
    window.show();
    if (!window.openFile(path))
        return 1;
    window.table()->setData(window.table()->index(0, groupColumn(Column::Channels)),
                            QStringLiteral("72"), Qt::EditRole);
    window.table()->setProjectInfo({"二期", "客户", "", "2027-01-05"});
    while (!QFile::exists(window.recoveryFile()))
        QTest::qWait(20);
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}

void PlannerTest::projectInformationTravelsWithThePlan_data()
{
    QTest::addColumn<QString>("name");    // the plan's file, as the planner saved it
    QTest::addColumn<QString>("offered"); // what Ctrl+S then offers; empty: it saves over
    QTest::newRow("workbook") << "plan.xlsx" << QString();
    QTest::newRow("CSV, which cannot keep it") << "plan.csv"
                                               << "plan-storage-plan.xlsx";
}

// Filled in as a user does, it is one undo step, goes into the report's
// first page and into the workbook saved, and comes back with it; a text
// file, which has no place for it, is kept as it is and a workbook offered.
void PlannerTest::projectInformationTravelsWithThePlan()
{
    QFETCH(QString, name);
    QFETCH(QString, offered);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    {
        Planner writer;
        QVERIFY(writer.window->openFile(example));
        QVERIFY(writer.window->saveFile(file));
    }
    const QByteArray original = fileBytes(file);
    Planner planner;
    QVERIFY(planner.window->openFile(file));
    QCOMPARE(readPlanFile(file).project, planning::ProjectInfo());

    // OK on what it offers (today's date) changes nothing.
    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    planner.window->findChild<QAction *>(QStringLiteral("actionProjectInfo"))->trigger();
    QCOMPARE(planner.window->undoStack()->count(), 0);
    QVERIFY(!planner.window->isWindowModified());

    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        const std::pair<const char *, QString> texts[] = {
            {"nameEdit", QStringLiteral("Metro line 6")},
            {"customerEdit", QStringLiteral("City transit")},
            {"designerEdit", QStringLiteral("Li Wei")}};
        for (const auto &[edit, text] : texts)
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QLatin1String(edit)), text);
        dialog->findChild<QDateEdit *>(QStringLiteral("dateEdit"))->setDate(QDate(2027, 3, 9));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    planner.window->findChild<QAction *>(QStringLiteral("actionProjectInfo"))->trigger();
    const planning::ProjectInfo given{"Metro line 6", "City transit", "Li Wei", "2027-03-09"};
    QCOMPARE(planner.window->undoStack()->count(), 1);
    QVERIFY(planner.window->isWindowModified());

    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QVERIFY(planner.window->exportReport(pdf));
    QProcess text;
    text.start(pdftotext, {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000));
    const QString first = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *shown :
         {"Metro line 6", "Customer: City transit", "Designed by: Li Wei", "2027-03-09"})
        QVERIFY2(first.contains(QLatin1String(shown)), shown);

    QString suggested;
    const std::unique_ptr<QTimer> answer(acceptNextFileDialog(&suggested));
    QApplication::setActiveWindow(planner.window.get()); // as the dialog closed
    QTest::keyClick(planner.window.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!planner.window->isWindowModified());
    const QString saved = offered.isEmpty() ? file : dir.filePath(offered);
    QCOMPARE(QFileInfo(suggested).fileName(), offered);
    QCOMPARE(planner.window->fileName(), QFileInfo(saved).absoluteFilePath());
    QCOMPARE(readPlanFile(saved).project, given);
    if (!offered.isEmpty())
        QCOMPARE(fileBytes(file), original);

    // Undone, the plan has none again, and says it is changed.
    planner.window->undoStack()->undo();
    QVERIFY(planner.window->isWindowModified());
    QCOMPARE(readPlanFile(saved).project, given);
    Planner reopened;
    QVERIFY(reopened.window->openFile(saved));
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("customerEdit"))->text(),
                 QStringLiteral("City transit"));
        QCOMPARE(dialog->findChild<QDateEdit *>(QStringLiteral("dateEdit"))->date(),
                 QDate(2027, 3, 9));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    reopened.window->findChild<QAction *>(QStringLiteral("actionProjectInfo"))->trigger();
    QCOMPARE(reopened.window->undoStack()->count(), 0);
}

// Started from a root shell or a container, with no session runtime
// directory, the program says nothing about it.
void PlannerTest::startsQuietWithoutRuntimeDirectory()
{
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess planner;
    planner.setProcessEnvironment(environment);
    planner.start(QStringLiteral(STORAGE_PLANNER),
                  {QStringLiteral("--lang"), QStringLiteral("en")});
    QVERIFY(planner.waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(planner.state(), QProcess::Running);
    planner.kill();
    planner.waitForFinished();
    const QString said = QString::fromLocal8Bit(planner.readAllStandardError());
    QVERIFY2(!said.contains(QLatin1String("XDG_RUNTIME_DIR")), qPrintable(said));
}

// Workbooks of a few KiB built to cost much: a number format code too long
// to keep, shared by many styles; more styles than Excel keeps; a long text
// merged down the whole sheet. The window reads them as storage-plan does,
// or refuses them, saying why, with nothing of them kept.
void PlannerTest::hostileWorkbooksAreReadOrRefused_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("channels");
    const QByteArray header = sheetRows({QStringLiteral("1:site|rate|channels|days")});
    const QByteArray styled = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>S</t></is></c>"
                              "<c r=\"B2\" t=\"inlineStr\"><is><t>4M</t></is></c>"
                              "<c r=\"C2\" s=\"4999\"><v>36</v></c><c r=\"D2\"><v>30</v></c></row>";
    QTest::newRow("a code of 900 KB shared by 5,000 styles")
        << sheetWorkbook(header + styled, {}, {},
                         stylesPart(5000, "0\"" + QByteArray("年").repeated(300000) + "\""))
        << QString() << "36";
    QTest::newRow("more cell styles than Excel keeps")
        << sheetWorkbook(header + styled, {}, {}, stylesPart(64001, "0"))
        << "the workbook is damaged: it has more than 64000 cell styles or number formats, the "
           "most Excel keeps"
        << QString();
    QTest::newRow("a long site name merged down the sheet")
        << sheetWorkbook(
               header + sheetRows(
                            {QStringLiteral("2:%1|4M|1|30").arg(QString(32000, QLatin1Char('n')))}),
               {}, mergeCells({QStringLiteral("A2:A1048576")}))
        << "line 2: the rows read so far, with the text merged cells repeat down the rows they "
           "cover, hold more than 512 MiB, the most a workbook may hand out"
        << QString();
}

void PlannerTest::hostileWorkbooksAreReadOrRefused()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, refusal);
    QFETCH(QString, channels);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.xlsx"));
    writeFile(path, workbook);
    Planner planner;
    QStringList texts;
    if (!refusal.isEmpty())
        answerBoxes({QMessageBox::Ok}, &texts);
    QCOMPARE(planner.window->openFile(path), refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(refusal), qPrintable(texts[0]));
        QCOMPARE(planner.table()->rowCount(), 0);
        return;
    }
    QCOMPARE(planner.table()->index(0, groupColumn(Column::Channels)).data().toString(), channels);
}

// A carried number whose format's code is longer than the workbook writer
// keeps (153 bytes, a character of three bytes across the cut) is written as
// the text it shows, with a note, and the workbook written reads back.
void PlannerTest::longFormatIsWrittenAsShownText_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("storage-plan batch -o") << true;
    QTest::newRow("the planner's save") << false;
}

void PlannerTest::longFormatIsWrittenAsShownText()
{
    QFETCH(bool, batch);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.xlsx"));
    const QString output = dir.filePath(QStringLiteral("out.xlsx"));
    const QByteArray code = "0\"" + QByteArray("年").repeated(50) + "\"";
    writeFile(input, sheetWorkbook(sheetRows({QStringLiteral("1:site|rate|channels|days|单位")}) +
                                       "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>S</t>"
                                       "</is></c><c r=\"B2\" t=\"inlineStr\"><is><t>4M</t></is>"
                                       "</c><c r=\"C2\"><v>36</v></c><c r=\"D2\"><v>30</v></c>"
                                       "<c r=\"E2\" s=\"0\"><v>36</v></c></row>",
                                   {}, {}, stylesPart(1, code)));
    const QString note = QStringLiteral("row 2, column '单位': a carried number written as the "
                                        "text it shows, as its number format is longer than the "
                                        "127 bytes a workbook written keeps");
    if (batch) {
        const PlanRun run =
            runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), output});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.err.contains(note), qPrintable(run.err));
    } else {
        Planner planner;
        QVERIFY(planner.window->openFile(input));
        QVERIFY(planner.window->saveFile(output));
        const QString said = planner.window->statusBar()->currentMessage();
        QVERIFY2(said.contains(note), qPrintable(said));
    }
    const PlanRun reread = runPlan({QStringLiteral("batch"), output});
    QVERIFY2(reread.status == 0, qPrintable(reread.err));
    QVERIFY2(reread.out.contains(QStringLiteral("36") +
                                 QString::fromUtf8(QByteArray("年").repeated(50))),
             qPrintable(reread.out));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (argc == 3 && QByteArray(argv[1]) == "--edit-and-wait")
        return editAndWait(QString::fromLocal8Bit(argv[2]));
    PlannerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_planner.moc"
