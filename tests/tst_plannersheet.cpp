// The planner's tables handled as a spreadsheet user handles them: a click
// selects, typing replaces, Enter and Tab move, Delete clears, a block pasted
// with an editor open lands in the table, menu shortcuts reach the menus,
// and a right-click opens a menu of what can be done to the cells.
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "plannerwindow.h"
#include "plantable.h"
#include "preferences.h"
#include "readingview.h"

using namespace planner;

namespace {

// Gives the number of a field's column. The same number serves the view's model and the table
// beneath it: filtering and sorting here change which rows are shown and in what order, while
// columns keep their places.
int groupColumn(Column field) { return GroupTable::columnOf(field); }

} // namespace

// Each test drives a real window that init() has just opened on the example plan, and cleanup()
// destroys it afterwards. Qt Test runs the private slots that take no arguments and return void,
// in the order they are declared, once for each row of a matching _data slot. Helpers such as
// filter(), shownGroups() and siteHardware() stand among the slots without being run as tests,
// because they take parameters or return a value. A new helper there needs one or the other too.
class PlannerSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlannerWindow> window;
    // Belongs to the window. init() looks it up again for each new window, and between cleanup()
    // and the next init() it points at a destroyed widget.
    QTableView *view = nullptr;

    // The whole plan, in plan order. A row number here means the same as in cell() only while the
    // view is neither filtered nor sorted.
    GroupTable *table() const { return window->table(); }
    QString cell(int row, int column) const
    {
        // Read through the view's own model, so the row counts the rows shown. The edit role gives
        // the text an editor would start from, which need not be the text displayed.
        return view->model()->index(row, column).data(Qt::EditRole).toString();
    }
    // Asked afresh at each use, because an editor takes the focus when it opens. In these tests
    // focus() != view is how an open editor is recognised.
    QWidget *focus() const { return QApplication::focusWidget(); }
    void select(int top, int left, int bottom, int right)
    {
        // The current cell is set first because setCurrentIndex() makes a selection of its own.
        // Called after the block was selected, it would shrink the selection to one cell. The
        // corners are inclusive, and the current cell stays at the top left.
        view->setCurrentIndex(view->model()->index(top, left));
        view->selectionModel()->select(
            QItemSelection(view->model()->index(top, left), view->model()->index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    }
    void click(int row, int column)
    {
        // visualRect() is in the viewport's coordinates, so the click is sent to the viewport and
        // not to the view itself. The cell has to be in sight for this to hit it.
        const QRect rect = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Opens a new plan from the text, as a file.
    void openCsv(const QString &text)
    {
        // The directory and the file in it are deleted when this function returns, so the window
        // has to be done with the file by then. A QVERIFY that fails here leaves only this helper;
        // the calling test carries on, already marked as failed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        window->setWindowModified(false); // the example opened as new
        QVERIFY(window->openAsNew(path));
    }

private slots:
    void initTestCase()
    {
        // Test mode sends the standard locations to separate test directories. The settings are
        // cleared before the first test and after the last but not in between, so whatever one
        // test stores is still in force for those that follow.
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
    }
    void cleanupTestCase() { QSettings().clear(); }
    // Runs before each test and before each data row of a test, so no edit carries over from one
    // to the next. A test may also call cleanup() and init() itself to stand for closing the
    // planner and starting it again.
    void init()
    {
        window = std::make_unique<PlannerWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        // focusWidget() reports nothing until one of the application's windows is active, and the
        // tests send keys to whatever it returns. Without this wait the first keys could go to a
        // null widget.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(window->openAsNew(QStringLiteral(EXAMPLE_SITES)));
        view = window->findChild<QTableView *>(QStringLiteral("groupView"));
        // Tests address the first rows by number without checking that they exist.
        QVERIFY(table()->rowCount() >= 4);
        view->setFocus();
    }
    void cleanup()
    {
        // An edited plan asks before it closes; nothing is to be kept.
        window->setWindowModified(false);
        window.reset();
    }

    // Each row types into a different kind of cell. The expected text is exactly what was typed,
    // so "4Mbps" has to stay "4Mbps" and not be rewritten in another form. Chinese text goes
    // through input method events, because key clicks are sent as Latin-1 characters.
    void typingReplacesTheCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("rate, a drop-down") << groupColumn(Column::Rate) << "4Mbps" << false;
        QTest::newRow("channels") << groupColumn(Column::Channels) << "12" << false;
        QTest::newRow("group, in Chinese") << groupColumn(Column::Group) << "东门" << true;
        QTest::newRow("site, a drop-down") << groupColumn(Column::Site) << "新站" << true;
    }
    void typingReplacesTheCell()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        // The cell must hold something beforehand, or the test could not tell replacing from
        // appending.
        QVERIFY(!cell(1, column).isEmpty());
        click(1, column);
        QCOMPARE(focus(), view); // a click selects and opens nothing
        QCOMPARE(view->currentIndex(), view->model()->index(1, column));
        if (inputMethod) { // as an input method composes, then commits
            // The composing text goes to the table, which opens an editor for it. The committed
            // text then goes to focus(), by now that editor, and takes the place of the composing
            // text, so "dong" must not appear in the cell.
            QInputMethodEvent compose(QStringLiteral("dong"), {});
            QCoreApplication::sendEvent(view, &compose);
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            QCoreApplication::sendEvent(focus(), &commit);
        } else {
            // The focus changes during this loop. For "4Mbps" the table receives the "4" and opens
            // the editor, and the editor receives "Mbps". Sending every key to the view would not
            // test what a user's keyboard does.
            for (QChar c : typed) // each key to the widget with the focus
                QTest::keyClick(focus(), c.toLatin1());
        }
        QVERIFY(focus() != view);
        QTest::keyClick(focus(), Qt::Key_Return);
        // Runs whatever the Return key queued, so that a commit or a change of focus that was
        // posted and not done at once has happened before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(cell(1, column), typed);
        QCOMPARE(focus(), view);
        QCOMPARE(view->currentIndex(), view->model()->index(2, column)); // Enter moves down
    }

    void keysMoveWithoutEditing()
    {
        const int channels = groupColumn(Column::Channels);
        view->setCurrentIndex(view->model()->index(0, channels));
        // With no editor open, Return only moves the current cell from row 0 to row 1.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->model()->index(1, channels));
        QCOMPARE(focus(), view);
        QTest::keyClick(view, Qt::Key_F2);
        auto *line = qobject_cast<QLineEdit *>(focus());
        QVERIFY(line);
        QCOMPARE(line->text(), cell(1, channels)); // F2 edits in place
        // Puts the caret at the end and drops any selection, so the "0" is added to the old text
        // and does not replace it: a cell holding 24 would become 240.
        line->end(false);
        QTest::keyClicks(line, "0");
        QTest::keyClick(line, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(focus(), view); // Tab commits and moves, opening nothing
        QCOMPARE(view->currentIndex(), view->model()->index(1, channels + 1));
        QVERIFY(cell(1, channels).endsWith(QLatin1Char('0')));
    }

    void deleteClearsAsOneStep()
    {
        const int rate = groupColumn(Column::Rate), days = groupColumn(Column::Days);
        // Two opposite corners of the block stand for the whole of it. They are joined before the
        // clearing, to compare with after the undo.
        const QString before = cell(0, rate) + cell(1, days);
        select(0, rate, 1, days);
        QTest::keyClick(view, Qt::Key_Delete);
        for (int row : {0, 1})
            for (int column = rate; column <= days; ++column)
                QCOMPARE(cell(row, column), QString());
        // A single undo has to bring back both corners. If each cell were cleared as its own step,
        // only one of them would return.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(0, rate) + cell(1, days), before);
    }

    void cutAndPasteTheSelection()
    {
        const int rate = groupColumn(Column::Rate), channels = groupColumn(Column::Channels);
        // The expected clipboard text has tabs between cells and a newline after each row, the
        // last one included. It has to be built before the cut empties the cells, and it relies on
        // the rate and channels columns being neighbours.
        const QString block = cell(0, rate) + QLatin1Char('\t') + cell(0, channels) +
                              QLatin1Char('\n') + cell(1, rate) + QLatin1Char('\t') +
                              cell(1, channels) + QLatin1Char('\n');
        select(0, rate, 1, channels);
        QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), block);
        QCOMPARE(cell(0, rate), QString());
        // Only one cell is selected, so the block spreads right and down from it. The next check
        // takes the block's first line, which is what row 0 held before the cut.
        select(2, rate, 2, rate);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(cell(2, rate) + QLatin1Char('\t') + cell(2, channels), block.section('\n', 0, 0));
        // One value into several selected cells fills each of them.
        QApplication::clipboard()->setText(QStringLiteral("7"));
        select(0, channels, 3, channels);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        for (int row = 0; row <= 3; ++row)
            QCOMPARE(cell(row, channels), QStringLiteral("7"));
    }

    // An empty nextCell means that the neighbour keeps its old value, not that it becomes empty.
    // editorOpen says whether the editor is still there after the paste.
    void pasteWithAnEditorOpen_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("cellAfter");
        QTest::addColumn<QString>("nextCell");
        QTest::addColumn<bool>("editorOpen");
        QTest::newRow("one value goes into the editor") << "16"
                                                        << "16"
                                                        << "" << true;
        QTest::newRow("a block goes into the table") << "16\t30\n"
                                                     << "16"
                                                     << "30" << false;
    }
    void pasteWithAnEditorOpen()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, cellAfter);
        QFETCH(QString, nextCell);
        QFETCH(bool, editorOpen);
        const int channels = groupColumn(Column::Channels);
        // Taken before the paste, as the value to expect where the clipboard holds a single value.
        const QString nextBefore = cell(0, channels + 1);
        QApplication::clipboard()->setText(clipboard);
        view->setCurrentIndex(view->model()->index(0, channels));
        QTest::keyClick(view, Qt::Key_F2);
        auto *line = qobject_cast<QLineEdit *>(focus());
        QVERIFY(line);
        // With all the text selected, a pasted value replaces it. Otherwise "16" would be inserted
        // beside the old number.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(focus() != view, editorOpen);
        // A single value is so far only in the editor, and needs Return to reach the table. A
        // block has already gone into the table and closed the editor, so line may no longer exist
        // and is not touched in that case.
        if (editorOpen) {
            QCOMPARE(line->text(), cellAfter);
            QTest::keyClick(line, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        QCOMPARE(cell(0, channels), cellAfter);
        QCOMPARE(cell(0, channels + 1), nextCell.isEmpty() ? nextBefore : nextCell);
    }

    void menuShortcutsWorkInAnEditor()
    {
        const int rows = table()->rowCount();
        view->setCurrentIndex(view->model()->index(0, groupColumn(Column::Group)));
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(focus() != view);
        // Sent to the editor and not to the view: the key has to get past the editor's own
        // handling to the menu. One group is current, so one row is added.
        QTest::keyClick(focus(), Qt::Key_D, Qt::ControlModifier); // duplicate groups
        QCOMPARE(table()->rowCount(), rows + 1);
    }

    void rightClickOpensAMenu()
    {
        const int rows = table()->rowCount();
        const QString second = cell(1, groupColumn(Column::Group));
        view->setCurrentIndex(view->model()->index(1, groupColumn(Column::Group)));
        QStringList offered;
        // The menu runs its own event loop, so the emit below does not return until the menu
        // closes. The timer is therefore set beforehand and does its work from inside that loop.
        // If no menu is open when it fires, offered stays empty and the comparison fails.
        QTimer::singleShot(50, this, [&offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *above = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                // The ampersands that mark keyboard mnemonics are taken out, so the expected list
                // can hold the plain words.
                offered.append(action->text().remove(QLatin1Char('&')));
                if (action->text().remove(QLatin1Char('&')) == QLatin1String("Insert group above"))
                    above = action;
            }
            // Closing the menu lets the emit return. The action is triggered afterwards but still
            // within this callback.
            menu->close();
            if (above)
                above->trigger();
        });
        // The signal is emitted directly in place of a real right-click. Its position is in
        // viewport coordinates, as visualRect() gives it.
        emit view->customContextMenuRequested(view->visualRect(view->currentIndex()).center());
        QCOMPARE(offered, QStringList({"Cut", "Copy", "Paste", "Insert group below",
                                       "Insert group above", "Duplicate groups", "Delete groups"}));
        // Inserting above row 1 adds one row and pushes the old row 1 down to row 2.
        QCOMPARE(table()->rowCount(), rows + 1);
        QCOMPARE(cell(2, groupColumn(Column::Group)), second); // the new group is above it
    }

    // Each pair stands on either side of a limit: 100,000 channels and 3,650 days are still usual,
    // and one more of either is marked. The last row also writes the unit after the number, so
    // 3651天 has to be read as 3651 to be marked.
    void unusualValuesAreMarked_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("marked");
        QTest::newRow("100,000 channels") << groupColumn(Column::Channels) << "100000" << false;
        QTest::newRow("100,001 channels") << groupColumn(Column::Channels) << "100001" << true;
        QTest::newRow("3,650 days") << groupColumn(Column::Days) << "3650" << false;
        QTest::newRow("3,651 days") << groupColumn(Column::Days) << "3651天" << true;
    }
    void unusualValuesAreMarked()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, marked);
        QVERIFY(view->model()->setData(view->model()->index(0, column), text));
        const QModelIndex index = view->model()->index(0, column);
        // The background and the tooltip have to agree. A usual value has no background at all, so
        // the test is whether the role gives a valid value, not which colour it is.
        QCOMPARE(index.data(Qt::BackgroundRole).isValid(), marked);
        QCOMPARE(index.data(Qt::ToolTipRole).toString().contains(QLatin1String("is that right")),
                 marked);
        // Computed all the same.
        QVERIFY(!cell(0, table()->capacityColumn()).contains(QLatin1String("refused")));
    }

    // At the window's first size the sites' note and every total show whole,
    // the totals wrapping onto a second line when a plan needs it.
    void fitsItsFirstSize()
    {
        // Nine sites, each with a different disk size from 1T to 9T, give the site table and the
        // totals plenty to show.
        QString csv = QStringLiteral("site,group,rate,channels,days,disk,bays,raid\n");
        for (int size = 1; size <= 9; ++size)
            csv += QStringLiteral("站点%1,g,4M,36,30,%2T,16,raid6\n").arg(size).arg(size);
        openCsv(csv);
        window->resize(1200, 700);
        QTest::qWait(50);
        // A window cannot be made smaller than its contents allow, so one wide label or table
        // would leave it wider than 1200.
        QCOMPARE(window->size(), QSize(1200, 700)); // nothing holds it wider
        auto *sites = window->findChild<QTableView *>(QStringLiteral("siteView"));
        // The left edge of the note column within the viewport. At least 200 pixels must remain to
        // its right: in a viewport 1100 wide, the column may start no further along than 900.
        const int noteLeft = sites->columnViewportPosition(SiteTable::Note);
        QVERIFY2(noteLeft + 200 <= sites->viewport()->width(),
                 qPrintable(QString::number(noteLeft)));
        auto *bar = window->findChild<QFrame *>(QStringLiteral("totalsBar"));
        for (QLabel *label : bar->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            // Each label's rectangle is moved into the bar's coordinates to be compared with the
            // bar's inside. Lying inside is not enough, since a squeezed label also fits, so its
            // width must reach its size hint too.
            const QRect inBar(label->mapTo(bar, QPoint()), label->size());
            QVERIFY2(bar->contentsRect().contains(inBar) &&
                         label->width() >= label->sizeHint().width(),
                     qPrintable(label->text()));
            QVERIFY(bar->toolTip().contains(label->text()));
        }
        for (int column = 0; column < table()->capacityColumn(); ++column)
            QVERIFY(!table()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).isNull());
    }

    // The example's groups: 北京 rows 0, 1, 3; 上海 rows 2, 4 (as the file has them).
    void filter(const QString &text)
    {
        auto *box = window->findChild<QLineEdit *>(QStringLiteral("filterBox"));
        box->setText(text);
        // Waits, for a few seconds at most, until the view has narrowed or is whole again, so a
        // filter applied with a delay also passes. A text that is not empty has to hide at least
        // one group, or the wait runs out and fails.
        QTRY_COMPARE(view->model()->rowCount() < table()->rowCount(), !text.isEmpty());
    }
    // The group names as the view shows them, filtered and sorted. planGroups() reads the same
    // column from the plan itself, and comparing the two shows that a change to the view leaves
    // the plan alone.
    QStringList shownGroups() const
    {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names.append(cell(row, groupColumn(Column::Group)));
        return names;
    }
    QStringList planGroups() const
    {
        QStringList names;
        for (int row = 0; row < table()->rowCount(); ++row)
            names.append(table()->text(row, groupColumn(Column::Group)));
        return names;
    }

    // A group is found by its site's name as well as its own: 上海 is in neither of the two group
    // names expected for it. A text found nowhere leaves an empty view.
    void filterNarrowsTheView_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("a site") << "上海" << QStringList{"库区", "装卸平台"};
        QTest::newRow("a group") << "走廊" << QStringList{"办公楼走廊"};
        QTest::newRow("nothing") << "不存在" << QStringList{};
    }
    void filterNarrowsTheView()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, groups);
        const QStringList plan = planGroups();
        filter(text);
        QCOMPARE(shownGroups(), groups);
        // The filter hides rows in the view and removes none from the plan.
        QCOMPARE(planGroups(), plan);
    }
    void filterReadsTheUsersColumns()
    {
        openCsv(QStringLiteral("站点,分组,码流,路数,天数,备注\n"
                               "甲,东门,4M,8,30,本期不建\n甲,西门,4M,8,30,\n"));
        // 本期 stands only in the 备注 cell of the first group, so that column has to be searched for
        // the group to be found.
        filter(QStringLiteral("本期"));
        QCOMPARE(shownGroups(), QStringList{"东门"});
    }

    // Edits on a narrowed view touch the groups shown, and only them.
    void editsActOnTheGroupsShown()
    {
        filter(QStringLiteral("上海"));
        const int channels = groupColumn(Column::Channels);
        const QStringList before = planGroups();
        // Three values for two rows shown. The first two go to plan rows 2 and 4, skipping the
        // hidden row 3 between them, and the third becomes a new group at the end of the plan.
        QApplication::clipboard()->setText(QStringLiteral("11\n22\n33\n"));
        view->setCurrentIndex(view->model()->index(0, channels));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(table()->text(2, channels), QStringLiteral("11")); // 库区
        QCOMPARE(table()->text(4, channels), QStringLiteral("22")); // 装卸平台
        QCOMPARE(table()->text(3, channels), QStringLiteral("20")); // hidden, as it was
        QCOMPARE(table()->text(table()->rowCount() - 1, channels), QStringLiteral("33"));
        QCOMPARE(table()->rowCount(), before.size() + 1);
        QVERIFY(window->statusBar()->currentMessage().contains(QLatin1String("shown")));
        // One undo takes back both the overwritten cells and the added group: row 2 is 24 again
        // and the row count is as before.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier); // one step
        QCOMPARE(planGroups(), before);
        QCOMPARE(table()->text(2, channels), QStringLiteral("24"));

        // Deleting the two groups shown leaves the 北京 group between them.
        view->selectAll();
        // With Ctrl held, Delete removes whole groups; without it, the key only empties cells.
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QStringList left = before;
        // The higher index goes first. Removing index 2 first would move the old index 4 down to
        // 3, and the wrong name would be taken out.
        left.removeAt(4);
        left.removeAt(2);
        QCOMPARE(planGroups(), left);
    }

    void sortingIsAView()
    {
        const QStringList plan = planGroups();
        auto *header = view->horizontalHeader();
        const int channels = groupColumn(Column::Channels);
        // Picks an entry from the header's menu. The timer fires inside the menu's own event loop,
        // as in rightClickOpensAMenu(), and the emit at the end returns once the menu is closed.
        // Checks that fail within the timer's callback leave only the callback.
        const auto choose = [&](const QString &entry) {
            QTimer::singleShot(50, this, [entry] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction *action : menu->actions())
                    if (action->text() == entry) {
                        menu->close();
                        action->trigger();
                        return;
                    }
                QFAIL(qPrintable(entry));
            });
            // Five pixels inside the channels column, so that the menu opened is the one for that
            // column.
            emit header->customContextMenuRequested(
                QPoint(header->sectionViewportPosition(channels) + 5, 5));
        };
        choose(QStringLiteral("Sort descending"));
        QCOMPARE(cell(0, channels), QStringLiteral("48"));
        QStringList counts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            counts.append(cell(row, channels));
        // Sorted as text in descending order, "4" would come straight after "48" and "16" would be
        // last.
        QCOMPARE(counts.last(), QStringLiteral("4")); // as a number: 4 after 16, 20 and 36
        QCOMPARE(planGroups(), plan);
        choose(QStringLiteral("Plan order"));
        QCOMPARE(shownGroups(), plan);
    }

    // Sets the preferences as a user does, with or without the whole plan.
    void setPreferences(const QString &disk, bool wholePlan)
    {
        // Filled in by the timer's callback while the dialog is open, and safe to capture by
        // reference because trigger() returns only when the dialog has closed. If no dialog
        // appears both stay false and the checks at the end fail.
        bool refusedEmpty = false, accepted = false;
        QTimer::singleShot(50, this, [&] {
            auto *dialog = qobject_cast<PreferencesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Finds a field by its object name. The static casts below check nothing, so each name
            // has to belong to a widget of the type it is cast to.
            const auto field = [dialog](const char *name) {
                return dialog->findChild<QWidget *>(QString::fromLatin1(name));
            };
            auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            auto *diskBox = static_cast<QComboBox *>(field("disk"));
            // The empty disk is tried first and its effect on OK noted, before the real value is
            // set.
            diskBox->setCurrentText(QString()); // no disk: nothing to keep
            refusedEmpty = !ok->isEnabled();
            diskBox->setCurrentText(disk);
            static_cast<QComboBox *>(field("raid"))->setCurrentIndex(2); // raid5
            static_cast<QComboBox *>(field("head"))->setCurrentIndex(1); // ipsan
            static_cast<QLineEdit *>(field("bays"))->setText(QStringLiteral("24"));
            static_cast<QLineEdit *>(field("shelves"))->setText(QStringLiteral("2"));
            dialog->findChild<QCheckBox *>()->setChecked(wholePlan);
            accepted = ok->isEnabled();
            // The dialog is closed either way. If OK stayed disabled and nothing rejected the
            // dialog, its event loop would go on and the test would hang instead of failing.
            accepted ? ok->click() : dialog->reject();
        });
        window->findChild<QAction *>(QStringLiteral("actionPreferences"))->trigger();
        QVERIFY(refusedEmpty);
        QVERIFY(accepted);
    }
    // The hardware cells of the named site from disk to shelves, in the order disk, bays, RAID
    // level, head, shelves. This relies on those columns standing side by side. An unknown site
    // gives an empty list, so a caller that takes first() must know that the site is there.
    QStringList siteHardware(const QString &site) const
    {
        auto *sites = window->findChild<QTableView *>(QStringLiteral("siteView"))->model();
        for (int row = 0; row < sites->rowCount(); ++row)
            if (sites->index(row, SiteTable::Name).data().toString() == site) {
                QStringList cells;
                for (int c = SiteTable::DiskColumn; c <= SiteTable::ShelvesColumn; ++c)
                    cells.append(sites->index(row, c).data(Qt::EditRole).toString());
                return cells;
            }
        return {};
    }

    void preferencesGiveNewSitesTheirHardware()
    {
        // Kept to show that a site already in the plan is not changed by new preferences. Other
        // groups still belong to it after row 0 is given to a new site, so it can still be looked
        // up.
        const QStringList beijing = siteHardware(QStringLiteral("北京朝阳园区"));
        setPreferences(QStringLiteral("4T"), false);
        const QStringList preferred{"4T", "24", "raid5", "ipsan", "2"};
        // A site name not yet in the plan creates the site, and it should start with the preferred
        // hardware.
        QVERIFY(table()->setData(table()->index(0, groupColumn(Column::Site)),
                                 QStringLiteral("新站点"), Qt::EditRole));
        QCOMPARE(siteHardware(QStringLiteral("新站点")), preferred);
        QCOMPARE(siteHardware(QStringLiteral("北京朝阳园区")), beijing);
        // Kept for the next session.
        cleanup();
        // Opens the example afresh in a new window, so the site added above is gone and only
        // stored preferences can supply the hardware checked next. It also renews the view
        // pointer.
        init();
        QVERIFY(table()->setData(table()->index(1, groupColumn(Column::Site)),
                                 QStringLiteral("又一站"), Qt::EditRole));
        QCOMPARE(siteHardware(QStringLiteral("又一站")), preferred);

        // And offered for the whole plan, as one step.
        setPreferences(QStringLiteral("8T"), true);
        const QStringList sites = table()->siteNames();
        for (const QString &site : sites)
            QCOMPARE(siteHardware(site).first(), QStringLiteral("8T"));
        QApplication::setActiveWindow(window.get()); // back from the dialog
        view->setFocus();
        // The last edit was the change to all sites, so one undo has to restore the hardware the
        // site had at the start.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(siteHardware(QStringLiteral("北京朝阳园区")), beijing);
    }

    // A file read by a unit in its header, with a row of sums: how it was
    // read shows below the tables, and a column can be read as another field.
    void readingShowsOnOpen_data()
    {
        QTest::addColumn<QString>("hoursColumn"); // what the 时数 column is read as
        QTest::addColumn<QString>("capacity");
        QTest::newRow("as read") << QString() << "44.4946";
        QTest::newRow("时数 read as hours") << "Hours"
                                            << "22.2473";
    }
    void readingShowsOnOpen()
    {
        QFETCH(QString, hoursColumn);
        QFETCH(QString, capacity);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The rate cell holds a bare 4, and its unit stands only in the header. The literals are
        // written as the bytes of this source file, which have to be UTF-8 for the encoding note
        // checked below.
        file.write("站点,分组,码流(Mbps),路数,天数,时数\n甲,东门,4,36,30,12\n合计,,,36,,\n");
        file.close();
        window->setWindowModified(false);
        QVERIFY(window->openFile(path));
        auto *reading = window->findChild<ReadingView *>();
        QVERIFY(reading && reading->isVisibleTo(window.get()));
        // init() has already opened one plan in this window. Choosers given to deleteLater()
        // remain children of the panel until their deletion is processed, and findChildren() would
        // return them along with the current ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // earlier choosers
        QStringList shown;
        const auto choosers = reading->findChildren<QComboBox *>();
        for (QComboBox *chooser : choosers)
            shown.append(chooser->currentText());
        QCOMPARE(shown,
                 QStringList({"Site", "Group", "Rate", "Channels", "Days", "(your own column)"}));
        auto *again = reading->findChild<QPushButton *>();
        // There is nothing to read again until a chooser differs from the reading in force.
        QVERIFY(!again->isEnabled());
        if (!hoursColumn.isEmpty()) {
            choosers.last()->setCurrentText(hoursColumn);
            QVERIFY(again->isEnabled());
            again->click();
        }
        // The file has two rows under its header, but the 合计 row is a sum and does not become a
        // group. It is named in the second note instead.
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(cell(0, table()->capacityColumn()), capacity);
        auto *notes = reading->findChild<QListWidget *>();
        QCOMPARE(notes->count(), 2);
        QCOMPARE(notes->item(0)->text(),
                 QStringLiteral("encoding: UTF-8 (its first 64 KiB are valid UTF-8)"));
        QVERIFY(notes->item(1)->text().contains(QStringLiteral("合计")));
        // The same note has to be in the plan's report too, word for word, and not only in the
        // panel.
        const std::vector<std::string> reported = window->planReport().notes;
        QVERIFY(std::find(reported.begin(), reported.end(), notes->item(1)->text().toStdString()) !=
                reported.end());
        // A plan from a file read by its names alone shows no reading.
        window->setWindowModified(false);
        QVERIFY(window->openFile(QStringLiteral(EXAMPLE_SITES)));
        QVERIFY(!reading->isVisibleTo(window.get()));
    }

    // The header's row chosen in the reading panel: a header copied above
    // the table's own is taken first, and the rows between are refused;
    // named, the file is read from its own header, as --header-row reads it.
    void headerRowChosen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("站点,码流(Mbps),路数,天数\n二期,说明,见下,\n站点,码流(Mbps),路数,天数\n"
                   "甲,4,36,30\n");
        file.close();
        window->setWindowModified(false);
        QVERIFY(window->openFile(path));
        QCOMPARE(table()->rowCount(), 3);
        auto *reading = window->findChild<ReadingView *>();
        QVERIFY(reading);
        auto *row = reading->findChild<QSpinBox *>();
        QVERIFY(row && row->isEnabled());
        // Header rows are counted from 1, so this is the first line of the file.
        QCOMPARE(row->value(), 1);
        auto *again = reading->findChild<QPushButton *>();
        QVERIFY(!again->isEnabled());
        row->setValue(3);
        QVERIFY(again->isEnabled());
        again->click();
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(cell(0, table()->capacityColumn()), QStringLiteral("44.4946"));
        // The spin box is looked up again, because the one found before may have been replaced by
        // the new reading.
        QCOMPARE(reading->findChild<QSpinBox *>()->value(), 3);
        QCOMPARE(reading->headerRow(), std::uint64_t(3)); // kept for the next reading
    }

    // Reading the file again over edits asks first, starting on keeping
    // them; read again, the plan is the file's, and one Undo brings back the
    // edited plan, as Redo the reading.
    void readAgainSetsTheEditsAsideForUndo_data()
    {
        QTest::addColumn<bool>("readAgain"); // the answer to the question
        QTest::newRow("keep editing, the default") << false;
        QTest::newRow("read again") << true;
    }
    void readAgainSetsTheEditsAsideForUndo()
    {
        QFETCH(bool, readAgain);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("站点,分组,码流(Mbps),路数,天数,时数\n甲,东门,4,36,30,12\n");
        file.close();
        window->setWindowModified(false);
        QVERIFY(window->openFile(path));
        const int channels = groupColumn(Column::Channels);
        // An edit that reading the file again would lose. The file says 36, so the number of
        // channels tells which plan is in the table.
        QVERIFY(table()->setData(table()->index(0, channels), QStringLiteral("72"), Qt::EditRole));
        auto *reading = window->findChild<ReadingView *>();
        QVERIFY(reading);
        // Clears away choosers still waiting to be deleted, so that last() is the chooser for the
        // 时数 column of this file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reading->findChildren<QComboBox *>().last()->setCurrentText(QStringLiteral("Hours"));
        QString question;
        bool startsOnKeeping = false;
        // The question is modal and holds up the click on the button until it is answered, so the
        // answer has to be scheduled first. The captured variables are still alive then, because
        // the click has not returned.
        QTimer::singleShot(50, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->text();
            startsOnKeeping = box->defaultButton() == box->button(QMessageBox::No);
            box->button(readAgain ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        reading->findChild<QPushButton *>()->click();
        QVERIFY2(question.contains(QStringLiteral("Undo brings them back")), qPrintable(question));
        QVERIFY(startsOnKeeping);
        const QString hours12 = QStringLiteral("22.2473"), edited = QStringLiteral("72");
        if (!readAgain) {
            QCOMPARE(cell(0, channels), edited);
            return;
        }
        // The reading has replaced the edit and also taken 时数 as hours: the channels are back to
        // 36 and the capacity is half of 44.4946.
        QCOMPARE(cell(0, channels), QStringLiteral("36"));
        QCOMPARE(cell(0, table()->capacityColumn()), hours12);
        window->undoStack()->undo();
        QCOMPARE(cell(0, channels), edited);
        // The first undo took back the reading and this one takes back the edit made before it, so
        // the history reaches across a reading. Two redos then replay the edit and the reading,
        // ending on the capacity with hours.
        window->undoStack()->undo();
        QCOMPARE(cell(0, channels), QStringLiteral("36"));
        window->undoStack()->redo();
        window->undoStack()->redo();
        QCOMPARE(cell(0, table()->capacityColumn()), hours12);
    }

    // Rows that storage-plan refuses as it reads them open in the planner
    // with what the plan took, and the reading says so: a site's hardware
    // given twice differently keeps the first, cells past the header are
    // left out.
    void readingNamesWhatThePlanTookOtherwise()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("site,group,rate,channels,days,disk,bays,raid\n"
                   "A,g1,4M,36,30,4T,16,raid5\nA,g2,4M,10,30,,,,note\nA,g3,4M,5,30,4T,24,raid5\n");
        file.close();
        window->setWindowModified(false);
        QVERIFY(window->openFile(path));
        auto *reading = window->findChild<ReadingView *>();
        QVERIFY(reading && reading->isVisibleTo(window.get()));
        auto *notes = reading->findChild<QListWidget *>();
        QStringList shown;
        for (int i = 0; i < notes->count(); ++i)
            shown.append(notes->item(i)->text());
        QCOMPARE(shown, QStringList({"encoding: UTF-8 (its first 64 KiB are valid UTF-8)",
                                     "line 3: 9 fields where the header has 8; the row is "
                                     "refused until you edit it",
                                     "line 4: Bays '24' disagrees with '16' on line 2; the site "
                                     "shows '16', refused until you set it"}));
        QCOMPARE(siteHardware(QStringLiteral("A")).value(1), QStringLiteral("16")); // bays
        QCOMPARE(table()->rowCount(), 3);
        // Refused as storage-plan refuses them, until the user answers.
        QAbstractItemModel *groups = table();
        // The capacity is the last column, and it shows "refused" in place of a number, with the
        // reason in its tooltip.
        const int capacity = groups->columnCount() - 1;
        QCOMPARE(groups->index(1, capacity).data().toString(), QStringLiteral("refused"));
        QVERIFY(groups->index(1, capacity)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("9 fields where the header has 8")));
        // Editing any cell of the row counts as the user's answer; here it is the group's name.
        // The row is then computed from its first eight fields: 10 channels where 36 would need
        // 44.4946 gives 12.3596.
        QVERIFY(groups->setData(groups->index(1, 1), QStringLiteral("g2 (note)")));
        QCOMPARE(groups->index(1, capacity).data().toString(), QStringLiteral("12.3596"));
        auto *sites = window->findChild<QTableView *>(QStringLiteral("siteView"));
        const QModelIndex note = sites->model()->index(0, SiteTable::Note);
        QVERIFY2(note.data().toString().contains(QStringLiteral("disagrees")),
                 qPrintable(note.data().toString()));
        // Setting the bays settles the disagreement, even though the value chosen is not the one
        // the site was showing. The note is then empty.
        QVERIFY(sites->model()->setData(sites->model()->index(0, SiteTable::BaysColumn),
                                        QStringLiteral("24")));
        QCOMPARE(sites->model()->index(0, SiteTable::Note).data().toString(), QString());
    }

    // A GB18030 file whose bytes are valid UTF-8 too opens as GB18030, and
    // the reading shows to say so, though the header names every column.
    void readingNamesAnEncodingOfTwo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name is written as escapes because this source file is itself UTF-8. A hex escape
        // runs on for as long as hex digits follow, so each one here has to end at a backslash or
        // at the comma.
        file.write("site,rate,channels,days\n\xD2\xBD\xD4\xBA,4M,36,30\n"); // 医院
        file.close();
        window->setWindowModified(false);
        QVERIFY(window->openFile(path));
        QCOMPARE(table()->siteNames(), QStringList({QStringLiteral("医院")}));
        auto *reading = window->findChild<ReadingView *>();
        QVERIFY(reading && reading->isVisibleTo(window.get()));
        auto *notes = reading->findChild<QListWidget *>();
        // The encoding is the only thing to report, and it is enough by itself to show the panel.
        QCOMPARE(notes->count(), 1);
        QCOMPARE(notes->item(0)->text(),
                 QStringLiteral("encoding: GB18030 (its first 64 KiB are valid UTF-8 too, but as "
                                "UTF-8 they hold letters a plan does not use (Cyrillic, Greek, "
                                "Arabic, ...) where GB18030 reads Chinese)"));
    }

    void shelvesOnlyForHeadsWithShelves()
    {
        auto *sites = window->findChild<QTableView *>(QStringLiteral("siteView"));
        QAbstractItemModel *model = sites->model();
        const QModelIndex shelves = model->index(0, SiteTable::ShelvesColumn);
        // Without a head that takes shelves, the cell cannot be edited and is drawn in gray.
        // Changing the head to ipsan has to lift both at once, leaving no foreground colour of its
        // own.
        QVERIFY(!(model->flags(shelves) & Qt::ItemIsEditable)); // a storage server's site
        QCOMPARE(shelves.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
        QVERIFY(model->setData(model->index(0, SiteTable::HeadColumn), QStringLiteral("ipsan")));
        QVERIFY(model->flags(shelves) & Qt::ItemIsEditable);
        QVERIFY(!shelves.data(Qt::ForegroundRole).isValid());
    }

    // Last: it leaves the catalogues installed.
    void chineseInterface()
    {
        installCatalogues(QStringLiteral("zh"));
        // Built after the catalogues are installed, so its standard buttons take their texts from
        // them. The window was made earlier by init(), so the labels checked below have to be
        // translated when they are asked for.
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Save)->text().remove(QLatin1Char('&')),
                 QStringLiteral("保存"));
        QVERIFY(!box.button(QMessageBox::Cancel)->text().contains(QLatin1String("Cancel")));

        // The RAID levels and head kinds under the calculator's own labels,
        // which read back as the same choices.
        auto *sites = window->findChild<QTableView *>(QStringLiteral("siteView"));
        QAbstractItemModel *model = sites->model();
        int shanghai = 0;
        // Relies on the example having a site whose name starts with 上海; the search has no other
        // end.
        while (!model->index(shanghai, 0).data().toString().startsWith(QStringLiteral("上海")))
            ++shanghai;
        QCOMPARE(model->index(0, SiteTable::RaidColumn).data().toString(),
                 QStringLiteral("RAID5+1热备盘/RAID6"));
        QCOMPARE(model->index(shanghai, SiteTable::RaidColumn).data().toString(),
                 QStringLiteral("RAID6+1热备盘"));
        QCOMPARE(model->index(shanghai, SiteTable::HeadColumn).data().toString(),
                 QStringLiteral("带扩展机头"));
        // The number of servers is empty while the head is one with shelves. It appears at the end
        // of the test, once a head without them is chosen.
        QVERIFY(model->index(shanghai, SiteTable::Servers).data().toString().isEmpty());
        sites->setCurrentIndex(model->index(shanghai, SiteTable::HeadColumn));
        QTest::keyClick(sites, Qt::Key_F2);
        auto *choices = qobject_cast<QComboBox *>(focus());
        QVERIFY(choices);
        QCOMPARE(choices->itemText(0), QStringLiteral("单机头"));
        choices->setCurrentIndex(0);
        QTest::keyClick(choices, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The cell now holds the Chinese label itself. That a number of servers then appears shows
        // that the label was understood as a kind of head and not kept as mere text.
        QCOMPARE(model->index(shanghai, SiteTable::HeadColumn).data(Qt::EditRole).toString(),
                 QStringLiteral("单机头"));
        QVERIFY(!model->index(shanghai, SiteTable::Servers).data().toString().isEmpty());
    }
};

// Supplies main() with a QApplication and runs the tests on one object of the class. The moc
// output is included after it because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(PlannerSheetTest)
#include "tst_plannersheet.moc"
