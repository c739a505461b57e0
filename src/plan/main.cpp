#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("storage-plan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // --lang zh|en overrides the locale's language for messages and names.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString lang = arguments[i].startsWith(QLatin1String("--lang=")) ? arguments[i].mid(7)
                       : arguments[i] == QLatin1String("--lang")         ? arguments.value(i + 1)
                                                                         : QString();
        if (lang == QLatin1String("zh"))
            QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        else if (lang == QLatin1String("en"))
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    QTranslator catalogue;
    if (catalogue.load(QLocale(), QStringLiteral("plan"), QStringLiteral("_"),
                       QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&catalogue);
    QTextStream out(stdout);
    QTextStream err(stderr);
    int status = plan::run(QCoreApplication::arguments(), out, err);
    // An answer that did not reach its reader is not a success. (A usage
    // status has said what went wrong already, a failed write among them.)
    out.flush();
    if (status != plan::Usage && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        err << "storage-plan: "
            << QCoreApplication::translate("storage-plan", "cannot write %1: %2")
                   .arg(QCoreApplication::translate("storage-plan", "standard output"),
                        QString::fromLocal8Bit(std::strerror(errno)))
            << '\n';
        status = plan::Usage;
    }
    return status;
}
