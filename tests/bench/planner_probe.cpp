// Times the planner window over a large plan: opening a file of N camera
// groups (CSV, or a workbook that the planner's own writer made of it) until
// every result is shown, one edit until its row, its site and the project
// total are updated, and the rename of the largest site (a tenth of the
// groups) in the sites table; then reports the peak memory.
// Usage: planner-probe [groups] [csv|xlsx]
//        planner-probe open FILE: opens the file in the window and ends,
//        with status 0 when it was read, 1 when the window refused it.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "planfile.h"
#include "plannerwindow.h"

namespace {

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    // planner-probe workbook PLAN.csv PLAN.xlsx: the planner's own writer
    // makes the workbook, in a process of its own, so that what writing it
    // takes is no part of the window's memory.
    if (argc == 4 && QByteArray(argv[1]) == "workbook") {
        QCoreApplication app(argc, argv);
        planning::PlanModel plan;
        plan.reset(planner::readPlanFile(QString::fromLocal8Bit(argv[2])));
        planner::writePlanFile(QString::fromLocal8Bit(argv[3]), plan);
        return 0;
    }
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "open") {
        planner::PlannerWindow window;
        window.show();
        // A refusal's message box, answered as soon as it shows.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        answer.start(20);
        const bool opened = window.openFile(QString::fromLocal8Bit(argv[2]));
        QCoreApplication::processEvents();
        std::fprintf(stderr, "peak memory: %ld KiB\n", peakKiB());
        return opened ? 0 : 1;
    }
    const int groups = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    // A tenth of the groups in the first site, the rest in 999 more: a
    // thousand sites in all, as at a hundred groups each.
    const int large = groups / 10;
    const auto siteOf = [&](int i) {
        return i < large ? 0 : 1 + int((qint64(i) - large) * 999 / qMax(1, groups - large));
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray text = "site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves,remark\n";
        const char *rates[] = {"512K", "1.5M", "2M", "4M", "8M", "300K"};
        for (int i = 0; i < groups; ++i)
            text += QStringLiteral("站点%1,分组%2,%3,%4,%5,%6,2T,16,raid6,,,备注%2\n")
                        .arg(siteOf(i))
                        .arg(i)
                        .arg(QLatin1String(rates[i % 6]))
                        .arg(1 + i % 64)
                        .arg(7 + i % 90)
                        .arg(i % 3 ? QStringLiteral("110") : QString())
                        .toUtf8();
        file.write(text);
    }
    QString opened = path;
    if (argc > 2 && QByteArray(argv[2]) == "xlsx") {
        opened = dir.filePath(QStringLiteral("plan.xlsx"));
        if (QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("workbook"), path, opened}) != 0)
            return 1;
    }
    planner::PlannerWindow window;
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    if (!window.openFile(opened))
        return 1;
    QCoreApplication::processEvents(); // the views paint their first rows
    const double openMs = double(clock.nsecsElapsed()) / 1e6;

    // The edit a user makes in the middle of the table, then its undo; then
    // fifty more edits in other sites, of which the median is shown (the
    // first edit also pays for one-time work: the first undo command, the
    // allocator tidying up after the file's buffers).
    const int row = groups / 2;
    const auto edit = [&](int at, const QString &text) {
        clock.restart();
        window.table()->setData(
            window.table()->index(at, planner::GroupTable::columnOf(planning::Column::Channels)),
            text, Qt::EditRole);
        QCoreApplication::processEvents();
        return double(clock.nsecsElapsed()) / 1e6;
    };
    const double editMs = edit(row, QStringLiteral("99"));
    clock.restart();
    window.undoStack()->undo();
    QCoreApplication::processEvents();
    const double undoMs = double(clock.nsecsElapsed()) / 1e6;
    std::vector<double> edits;
    for (int k = 0; k < 50; ++k)
        edits.push_back(edit((row + k * 997) % groups, QString::number(1 + k)));
    std::nth_element(edits.begin(), edits.begin() + 25, edits.end());
    const double medianMs = edits[25];

    // The site of a tenth of the groups renamed in the sites table, as a
    // user types it, and the rename undone.
    planner::SiteTable *sites = window.table()->sites();
    clock.restart();
    sites->setData(sites->index(0, planner::SiteTable::Name), QStringLiteral("总部园区"),
                   Qt::EditRole);
    QCoreApplication::processEvents();
    const double renameMs = double(clock.nsecsElapsed()) / 1e6;
    const bool renamed = sites->siteName(0) == QStringLiteral("总部园区");
    clock.restart();
    window.undoStack()->undo();
    QCoreApplication::processEvents();
    const double renameUndoMs = double(clock.nsecsElapsed()) / 1e6;
    if (!renamed || sites->siteName(0) != QStringLiteral("站点0"))
        return 1;

    std::printf(
        "%s, groups %d, sites %d\nopen and show: %.0f ms\nfirst edit: %.2f ms\nundo: %.2f ms\n"
        "edit, median of 50: %.2f ms\n"
        "rename of a site of %d groups: %.2f ms\nits undo: %.2f ms\n"
        "peak memory: %.1f MiB\n",
        qPrintable(QFileInfo(opened).suffix()), groups, sites->rowCount(), openMs, editMs, undoMs,
        medianMs, large, renameMs, renameUndoMs, double(peakKiB()) / 1024.0);
    return 0;
}
