#include "contextmenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryFile>

#include "presets.h"

namespace {

QString field(const QMainWindow *window, const char *name)
{
    return window->findChild<QLineEdit *>(QLatin1String(name))->text();
}

bool checked(const QMainWindow *window, const char *name)
{
    return window->findChild<QAbstractButton *>(QLatin1String(name))->isChecked();
}

// The value of the first of the buttons that is checked: the buttons are in
// the order of the values.
template <std::size_t n>
QString choice(const QMainWindow *window, const char *const (&buttons)[n],
               const char *const (&values)[n])
{
    for (std::size_t i = 0; i < n; ++i)
        if (checked(window, buttons[i]))
            return QString::fromUtf8(values[i]);
    return QString();
}

constexpr const char *rateButtons[] = {"CIF_512K", "D1_1M",    "D1_15M",   "D1_2M",   "P720_3M",
                                       "P720_4M",  "P1080_5M", "P1080_6M", "P1080_8M"};
constexpr const char *diskButtons[] = {"DiskCa_1T", "DiskCa_2T"};
constexpr const char *raidButtons[] = {"RAID0_NORAID", "RAID1_RAID10", "RAID3_RAID5",
                                       "RAID51_RAID6", "RAID61"};
constexpr const char *headButtons[] = {"Server", "IPSAN"};

QString rate(const QMainWindow *window)
{
    if (checked(window, "Handle")) {
        const QString kbps = field(window, "Input_CodStream");
        return kbps.isEmpty() ? kbps : kbps + QLatin1Char('K');
    }
    return choice(window, rateButtons, planning::preset::rates);
}

QString disk(const QMainWindow *window)
{
    const QString typed = field(window, "Input_DiskCa");
    if (!typed.isEmpty() && typed.count(QLatin1Char('0')) != typed.size())
        return typed + QLatin1Char('G');
    return choice(window, diskButtons, planning::preset::disks);
}

// The choice checked among the buttons, as the window names it.
template <std::size_t n>
QString checkedLabel(const QMainWindow *window, const char *const (&buttons)[n])
{
    for (const char *name : buttons)
        if (checked(window, name))
            return window->findChild<QAbstractButton *>(QLatin1String(name))->text();
    return QString();
}

QString raidLabel(const QMainWindow *window) { return checkedLabel(window, raidButtons); }

QString plannerProgram()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/storage-planner");
    return QFileInfo::exists(beside) ? beside : QStringLiteral("storage-planner");
}

} // namespace

QString calculatorSummary(const QMainWindow *window)
{
    const bool ipsan = checked(window, "IPSAN");
    const bool cbr = checked(window, "CBR_Check");
    const QStringList lines = {
        QStringLiteral("码流：%1").arg(rate(window)),
        QStringLiteral("路数：%1").arg(field(window, "Path_Number")),
        QStringLiteral("存储时间：%1 天").arg(field(window, "Day_Number")),
        QStringLiteral("CBR冗余：%1")
            .arg(cbr ? field(window, "CBR_Number") + QLatin1Char('%') : QStringLiteral("无")),
        QStringLiteral("总净容量为：%1 TB").arg(field(window, "Total_Capacity_zzz")),
        QStringLiteral("总净容量向上取整后为：%1 TB").arg(field(window, "Total_Capacity")),
        QStringLiteral("硬盘容量：%1").arg(disk(window)),
        QStringLiteral("盘阵盘位数：%1").arg(field(window, "PanWei")),
        QStringLiteral("RAID级别：%1").arg(raidLabel(window)),
        QStringLiteral("机头：%1")
            .arg(ipsan ? QStringLiteral("带扩展机头，每机头 %1 个扩展柜")
                             .arg(field(window, "Unit_Expand"))
                       : QStringLiteral("单机头")),
        QStringLiteral("共需硬盘数：%1").arg(field(window, "HardDisk_Number")),
        ipsan ? QStringLiteral("机头数：%1，扩展柜数：%2")
                    .arg(field(window, "Head_Number"), field(window, "Expand_Number"))
              : QStringLiteral("共需盘阵数：%1").arg(field(window, "Server_Number")),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString calculatorPlan(const QMainWindow *window)
{
    const bool ipsan = checked(window, "IPSAN");
    const QStringList cells = {
        QStringLiteral("站点1"),
        QString(),
        rate(window),
        field(window, "Path_Number"),
        field(window, "Day_Number"),
        checked(window, "CBR_Check") ? field(window, "CBR_Number") : QString(),
        disk(window),
        field(window, "PanWei"),
        // The window's own labels, which the planner shows as they are.
        raidLabel(window),
        checkedLabel(window, headButtons),
        ipsan ? field(window, "Unit_Expand") : QString(),
    };
    return QStringLiteral("site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves\n") +
           cells.join(QLatin1Char(',')) + QLatin1Char('\n');
}

void addContextMenu(QMainWindow *window)
{
    QWidget *background = window->centralWidget();
    background->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *copy = new QAction(QStringLiteral("复制结果"), background);
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QObject::connect(copy, &QAction::triggered, window,
                     [window] { QApplication::clipboard()->setText(calculatorSummary(window)); });

    auto *plan = new QAction(QStringLiteral("多站点规划…"), background);
    plan->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    QObject::connect(plan, &QAction::triggered, window, [window] {
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/storage-plan-XXXXXX.csv"));
        file.setAutoRemove(false);
        if (!file.open())
            return;
        file.write(calculatorPlan(window).toUtf8());
        file.close();
        QProcess::startDetached(plannerProgram(), {QStringLiteral("--hand-over"), file.fileName()});
    });
    background->addActions({copy, plan});
}
