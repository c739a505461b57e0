#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

#include "commands.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("storage-plan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QTranslator catalogue;
    if (catalogue.load(QLocale(), QStringLiteral("plan"), QStringLiteral("_"),
                       QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&catalogue);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return plan::run(QCoreApplication::arguments(), out, err);
}
