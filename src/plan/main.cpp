#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "commands.h"
#include "report.h"
#include "runtimedirectory.h"

namespace {

// Whether an option is given, as --name VALUE or --name=VALUE (one dash
// too); value: the last one given.
bool option(const char *name, int argc, char *argv[], QString *value = nullptr)
{
    const std::size_t length = std::strlen(name);
    bool given = false;
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i][0] != '-'   ? nullptr
                           : argv[i][1] == '-' ? argv[i] + 2
                                               : argv[i] + 1;
        if (!word || std::strncmp(word, name, length) != 0)
            continue;
        if (word[length] != '=' && word[length] != '\0')
            continue; // another option that begins so
        if (value)
            *value = word[length] == '=' ? QString::fromLocal8Bit(word + length + 1)
                     : i + 1 < argc      ? QString::fromLocal8Bit(argv[i + 1])
                                         : QString();
        given = true;
    }
    return given;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing a report's text needs the graphical toolkit; it draws on no
    // screen, so it runs offscreen unless a platform is named. Every other
    // command stays without it.
    const bool drawsReport = option("report", argc, argv);
    if (drawsReport && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::optional<planning::RuntimeDirectory> runtime;
    if (drawsReport)
        runtime.emplace();
    const std::unique_ptr<QCoreApplication> app(drawsReport ? new QGuiApplication(argc, argv)
                                                            : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("storage-plan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // --lang zh|en overrides the locale's language for messages and names.
    QString lang;
    option("lang", argc, argv, &lang);
    if (lang == QLatin1String("zh"))
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    else if (lang == QLatin1String("en"))
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTranslator catalogue, reportCatalogue;
    if (catalogue.load(QLocale(), QStringLiteral("plan"), QStringLiteral("_"),
                       QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&catalogue);
    if (drawsReport && report::loadTranslation(reportCatalogue, QLocale()))
        QCoreApplication::installTranslator(&reportCatalogue);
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
