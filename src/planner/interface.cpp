#include "plannerwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace planner {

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
    // Qt's own dialogs and buttons: file choosers, Yes and No, Save and Discard.
    auto *toolkit = new QTranslator(qApp);
    if (toolkit->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
}

} // namespace planner
