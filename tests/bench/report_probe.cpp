// Writes the sample project of N sites as a PDF, for
// scripts/benchmark-report.py to time and for looking at the pages:
// report-probe SITES FILE [zh]
#include <QGuiApplication>
#include <QTranslator>

#include <cstdio>

#include "../reportsample.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    QTranslator catalogue;
    if (arguments.value(3) == QLatin1String("zh") &&
        report::loadTranslation(catalogue, QLocale(QStringLiteral("zh_CN"))))
        QCoreApplication::installTranslator(&catalogue);
    QString error;
    if (!report::writePdf(sample::project(arguments[1].toULongLong()), arguments[2], &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
