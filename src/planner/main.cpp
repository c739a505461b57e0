/*
 * Starts the planner: reads the command line, sets up font and language, shows the window, opens
 * at most one file in it and runs the event loop. The order matters, as the parser needs the
 * application object, and font and catalogues must be there before the window makes its texts. A
 * wrong --lang ends with status 2 before a window exists.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

#include "plannerwindow.h"
#include "runtimedirectory.h"

int main(int argc, char *argv[])
{
    // A root shell or a container has no session runtime directory, which
    // the toolkit would warn about on every start.
    const planning::RuntimeDirectory runtime;
    QApplication app(argc, argv);
    // Qt derives the places of settings and application data from these names, so they are set
    // before anything asks for such a path.
    QCoreApplication::setOrganizationName(QStringLiteral("Quenvar"));
    QCoreApplication::setApplicationName(QStringLiteral("storage-planner"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.quenvar.StoragePlanner"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plans the storage of camera groups and sites."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Language: zh or en."),
                                  QStringLiteral("zh|en"));
    const QCommandLineOption asNew(
        QStringLiteral("new-from"),
        QStringLiteral("Start a new, unsaved plan with the groups of FILE."),
        QStringLiteral("FILE"));
    // The calculator's own way in: its hand-over file, removed once read.
    QCommandLineOption handOver(QStringLiteral("hand-over"), QString(), QStringLiteral("FILE"));
    handOver.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({lang, asNew, handOver});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Planning file to open."));
    // Ends the program itself after --help, --version or an unknown option.
    parser.process(app);
    const QString language = parser.value(lang);
    if (!language.isEmpty() && language != QLatin1String("zh") && language != QLatin1String("en")) {
        std::fputs("storage-planner: --lang takes zh or en\n", stderr);
        return 2;
    }

    planner::installInterfaceFont();
    planner::installCatalogues(language);
    planner::PlannerWindow window;
    window.show();
    // One source is opened, in this order: a file named outright, --new-from, --hand-over. Further
    // file names are ignored.
    if (!parser.positionalArguments().isEmpty())
        window.openFile(parser.positionalArguments().first());
    else if (parser.isSet(asNew))
        window.openAsNew(parser.value(asNew));
    else if (parser.isSet(handOver))
        window.openHandOver(parser.value(handOver));
    // Runs once the event loop has started, so after the opening above.
    QTimer::singleShot(0, &window, &planner::PlannerWindow::offerRecovery);
    return app.exec();
}
