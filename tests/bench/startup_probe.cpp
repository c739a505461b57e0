// Start-up probe for the benchmark: opens the calculator window, an empty
// main window of the same size, or that empty window with one line of Chinese
// text, and exits as soon as its first frame has been painted, printing the
// process's peak resident memory.
// Usage: startup-probe calculator|empty|label
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

#include "mainwindow.h"

namespace {

// Peak resident set size so far, in KiB, from /proc/self/status.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // Report once the paint has been handled and flushed.
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", peakResidentKiB());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const char *kind = argc > 1 ? argv[1] : "calculator";
    QApplication app(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (std::strcmp(kind, "calculator") == 0) {
        window = std::make_unique<MainWindow>();
    } else {
        window = std::make_unique<QMainWindow>();
        window->setFixedSize(858, 493);
        // The least a Chinese window costs: the font database and a CJK font.
        if (std::strcmp(kind, "label") == 0)
            new QLabel(QStringLiteral("视频监控容量计算器"), window.get());
    }
    FirstPaint firstPaint;
    window->installEventFilter(&firstPaint);
    window->show();
    return app.exec();
}
