// The calculator's context menu: the copied text and the planning file that
// starts the planner carry the window's inputs and results as they are.
#include <QClipboard>
#include <QTemporaryDir>

#include "contextmenu.h"
#include "planfile.h"
#include "windowdriver.h"

// Builds a calculator window in each test, attaches the menu with addContextMenu and checks what
// leaves the window through it. One path is the clipboard, filled by a shortcut after the buttons
// are clicked. The other is the text from calculatorPlan, written to a file, read back by
// planner::readPlanFile into a GroupTable and compared with what the window shows.
class ContextMenuTest : public QObject {
    Q_OBJECT

private slots:
    void menuHasItsEntriesWithShortcuts();
    void copiedResultsFollowTheWindow();
    void plannerGetsTheInputs_data();
    void plannerGetsTheInputs();
};

namespace {

// Matches the whole label, ellipsis character included, and gives null when no action has it.
QAction *entry(const WindowDriver &driver, const QString &text)
{
    for (QAction *action : driver.window->centralWidget()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

void ContextMenuTest::menuHasItsEntriesWithShortcuts()
{
    WindowDriver driver;
    addContextMenu(driver.window.get());
    // With this policy Qt builds the menu from the widget's own actions(), which is why entry()
    // searches the central widget.
    QCOMPARE(driver.window->centralWidget()->contextMenuPolicy(), Qt::ActionsContextMenu);
    for (const char *text : {"复制结果", "多站点规划…"}) {
        QAction *action = entry(driver, QString::fromUtf8(text));
        QVERIFY(action);
        QVERIFY(!action->shortcut().isEmpty());
    }
}

void ContextMenuTest::copiedResultsFollowTheWindow()
{
    WindowDriver driver;
    addContextMenu(driver.window.get());
    driver.click("C_Volume_B");
    driver.click("C_Disk_Button");
    // The keys come from the entry itself, so the test holds whichever shortcut it has.
    QTest::keySequence(driver.window.get(), entry(driver, QStringLiteral("复制结果"))->shortcut());
    // Splitting into lines makes contains() compare whole lines, so "36" cannot pass for "360".
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("码流：4M")));
    QVERIFY(lines.contains(QStringLiteral("路数：36")));
    // 36 channels at 4 Mbit/s are 18 MB/s; over 30 full days, 2,592,000 s, that is 46,656,000 MB,
    // and dividing by 1024 twice gives 44.4946.
    QVERIFY2(lines.contains(QStringLiteral("总净容量为：44.4946 TB")), qPrintable(lines.join('|')));
    QVERIFY(lines.contains(QStringLiteral("共需硬盘数：29")));
    QVERIFY(lines.contains(QStringLiteral("共需盘阵数：2")));
}

void ContextMenuTest::plannerGetsTheInputs_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("defaults") << ""
                              << "" << false;
    QTest::newRow("more days") << "Day_Number"
                               << "60" << false;
    QTest::newRow("kbit/s rate") << "Input_CodStream"
                                 << "300" << false;
    QTest::newRow("typed disk") << "Input_DiskCa"
                                << "4000" << false;
    QTest::newRow("empty channels") << "Path_Number"
                                    << "" << true;
}

void ContextMenuTest::plannerGetsTheInputs()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    WindowDriver driver;
    // The click has to come before the typing below; only the rate field gets it.
    if (field == QLatin1String("Input_CodStream"))
        driver.click("Handle");
    if (!field.isEmpty())
        driver.enter(qPrintable(field), typed);
    if (!refused) {
        driver.click("C_Volume_B");
        driver.click("C_Disk_Button");
    }
    // The planner's numbers are the window's own.
    const QString capacity =
        refused ? QStringLiteral("refused") : driver.text("Total_Capacity_zzz");
    const QString disks = refused ? QString() : driver.text("HardDisk_Number");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(calculatorPlan(driver.window.get()).toUtf8());
    // Closing flushes the buffered text before readPlanFile opens the same path.
    file.close();
    planner::GroupTable table;
    table.setContents(planner::readPlanFile(path));
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.index(0, table.capacityColumn()).data().toString(), capacity);
    QCOMPARE(table.sites()->index(0, planner::SiteTable::Disks).data().toString(), disks);
    // The hardware as the window names it.
    const auto given = [&](int column) {
        // The edit role asks for the cell's editable value, where the comparisons above take the
        // displayed one.
        return table.sites()->index(0, column).data(Qt::EditRole).toString();
    };
    QCOMPARE(given(planner::SiteTable::RaidColumn), QStringLiteral("RAID5+1热备盘/RAID6"));
    QCOMPARE(given(planner::SiteTable::HeadColumn), QStringLiteral("单机头"));
}

QTEST_MAIN(ContextMenuTest)
#include "tst_contextmenu.moc"
