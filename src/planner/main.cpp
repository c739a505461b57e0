#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

#include "plannerwindow.h"

namespace {

// The calculator's interface font: CJK faces whose Latin letters and digits
// are half the width of a Han glyph, so that the same texts show whole here.
void installInterfaceFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("AR PL UMing CN")});
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    QApplication::setFont(font);
}

// Chinese under a Chinese locale or --lang zh, English otherwise; the
// planning library's messages follow the same choice.
void installCatalogues(const QString &lang)
{
    const bool chinese =
        lang.isEmpty() ? QLocale().language() == QLocale::Chinese : lang == QLatin1String("zh");
    if (!chinese)
        return;
    for (const char *path :
         {":/i18n/planner_zh_CN.qm", ":/i18n/plan_zh_CN.qm", ":/i18n/report_zh_CN.qm"}) {
        auto *catalogue = new QTranslator(qApp);
        if (catalogue->load(QString::fromLatin1(path)))
            QCoreApplication::installTranslator(catalogue);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
    parser.addOptions({lang, asNew});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Planning file to open."));
    parser.process(app);
    const QString language = parser.value(lang);
    if (!language.isEmpty() && language != QLatin1String("zh") && language != QLatin1String("en")) {
        std::fputs("storage-planner: --lang takes zh or en\n", stderr);
        return 2;
    }

    installInterfaceFont();
    installCatalogues(language);
    planner::PlannerWindow window;
    window.show();
    if (!parser.positionalArguments().isEmpty())
        window.openFile(parser.positionalArguments().first());
    else if (parser.isSet(asNew))
        window.openAsNew(parser.value(asNew));
    QTimer::singleShot(0, &window, &planner::PlannerWindow::offerRecovery);
    return app.exec();
}
