/*
 * Turns the calculator window's fields into text for two context menu actions. Both read the
 * window through its const accessors when triggered, so they see the fields as they stand then.
 * One puts a captioned summary on the clipboard; the other writes a one-row CSV to a temporary
 * file and starts the planner on it as a separate process.
 */
#include "contextmenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include "mainwindow.h"

namespace {

QString plannerProgram()
{
    // A planner beside this executable wins; otherwise the bare name leaves the search to PATH.
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/storage-planner");
    return QFileInfo::exists(beside) ? beside : QStringLiteral("storage-planner");
}

} // namespace

QString calculatorSummary(const MainWindow *window)
{
    const bool ipsan = window->ipSan();
    const QString cbr = window->cbrText();
    // The head kind picks the last line because CalculateDisk fills only the chosen kind's result
    // fields, so the others may be empty or hold an earlier result.
    const QStringList lines = {
        QStringLiteral("码流：%1").arg(window->rateText()),
        QStringLiteral("路数：%1").arg(window->channelsText()),
        QStringLiteral("存储时间：%1 天").arg(window->daysText()),
        QStringLiteral("CBR冗余：%1")
            .arg(window->cbrChecked() ? cbr + QLatin1Char('%') : QStringLiteral("无")),
        QStringLiteral("总净容量为：%1 TB").arg(window->capacityText()),
        QStringLiteral("总净容量向上取整后为：%1 TB").arg(window->wholeCapacityText()),
        QStringLiteral("硬盘容量：%1").arg(window->diskText()),
        QStringLiteral("盘阵盘位数：%1").arg(window->baysText()),
        QStringLiteral("RAID级别：%1").arg(window->raidLabel()),
        QStringLiteral("机头：%1")
            .arg(ipsan ? QStringLiteral("带扩展机头，每机头 %1 个扩展柜")
                             .arg(window->shelvesPerHeadText())
                       : QStringLiteral("单机头")),
        QStringLiteral("共需硬盘数：%1").arg(window->disksText()),
        ipsan ? QStringLiteral("机头数：%1，扩展柜数：%2")
                    .arg(window->headsText(), window->shelvesText())
              : QStringLiteral("共需盘阵数：%1").arg(window->serversText()),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString calculatorPlan(const MainWindow *window)
{
    const bool ipsan = window->ipSan();
    // Cells follow the header's order, eleven in both. An unticked CBR or a single head leaves its
    // cell empty, though the disabled field still holds a number.
    const QStringList cells = {
        QStringLiteral("站点1"),
        QString(),
        window->rateText(),
        window->channelsText(),
        window->daysText(),
        window->cbrChecked() ? window->cbrText() : QString(),
        window->diskText(),
        window->baysText(),
        // The window's own labels, which the planner shows as they are.
        window->raidLabel(),
        window->headLabel(),
        ipsan ? window->shelvesPerHeadText() : QString(),
    };
    return QStringLiteral("site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves\n") +
           cells.join(QLatin1Char(',')) + QLatin1Char('\n');
}

void addContextMenu(MainWindow *window)
{
    QWidget *background = window->centralWidget();
    // This policy builds the menu from the widget's own actions, so addActions below is what fills
    // it.
    background->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *copy = new QAction(QStringLiteral("复制结果"), background);
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QObject::connect(copy, &QAction::triggered, window,
                     [window] { QApplication::clipboard()->setText(calculatorSummary(window)); });

    auto *plan = new QAction(QStringLiteral("多站点规划…"), background);
    plan->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    QObject::connect(plan, &QAction::triggered, window, [window] {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/storage-plan-XXXXXX.csv"));
        // The QTemporaryFile object dies when this lambda returns, perhaps before the planner has
        // read the file, so the file must outlive it.
        file.setAutoRemove(false);
        if (!file.open())
            return;
        file.write(calculatorPlan(window).toUtf8());
        // Closing flushes the buffered text to disk before the planner starts.
        file.close();
        QProcess::startDetached(plannerProgram(), {QStringLiteral("--hand-over"), file.fileName()});
    });
    background->addActions({copy, plan});
}
