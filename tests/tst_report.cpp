// The report as a reader gets it: a PDF whose text poppler extracts, with
// every font embedded, in English and in Chinese.
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "poppler.h"
#include "report.h"
#include "reportsample.h"

// Writes sample projects to PDF files with report::writePdf and reads them back through the
// poppler helpers, so the checks see what ends up in the file and not what was meant to be drawn.
// The tests share one temporary directory, which is why each of them, and each table row that
// writes, uses a file name of its own. Most tests change a copy of the sample before writing it,
// and those that look for fixed English words rely on no translator being installed at that point.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each row of its table. If it fails, the
    // test itself is not run, so the tests can use the directory without checking it.
    void init() { QVERIFY(dir.isValid()); }
    void textIsTextAndFontsAreEmbedded_data();
    void textIsTextAndFontsAreEmbedded();
    void enclosuresWrapOverPages();
    void unwritablePathIsReported();
    void longTitleLeavesTheDateInTheHeader();
    void projectNamedOnTheFirstPage();
    void textLongerThanACellIsRefused_data();
    void textLongerThanACellIsRefused();

private:
    QTemporaryDir dir;
};

void TestReport::textIsTextAndFontsAreEmbedded_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("headings");
    // The row's name only labels it; the language column is also the locale of the catalogue and
    // the stem of the PDF's file name.
    QTest::newRow("en") << "en"
                        << QStringList{"Project summary", "Assumptions", "Bay map",
                                       "Parity or spare", "Refused rows and sites"};
    QTest::newRow("zh") << "zh_CN"
                        << QStringList{"项目概要", "计算依据", "盘位图", "校验或热备盘",
                                       "被拒绝的行和站点"};
}

void TestReport::textIsTextAndFontsAreEmbedded()
{
    QFETCH(QString, language);
    QFETCH(QStringList, headings);
    QTranslator catalogue;
    // English is the language of the source strings, so it needs no catalogue.
    if (language != QLatin1String("en")) {
        QVERIFY(report::loadTranslation(catalogue, QLocale(language)));
        QCoreApplication::installTranslator(&catalogue);
    }
    const planning::ReportContent project = sample::project(5);
    const QString path = dir.filePath(language + QStringLiteral(".pdf"));
    QString error;
    QVERIFY2(report::writePdf(project, path, &error), qPrintable(error));
    // Removed as soon as the PDF is written, because the tests after this one look for English
    // text such as "Site: " and "Customer:". For English, where nothing was installed, the call
    // has no effect.
    QCoreApplication::removeTranslator(&catalogue);

    const QString text = pdfText(path);
    for (const QString &heading : headings)
        QVERIFY2(text.contains(heading), qPrintable(heading));
    QVERIFY(text.contains(QString::fromStdString(project.title)));
    for (const planning::ReportSite &site : project.sites) {
        const QString name = QString::fromStdString(site.name);
        QVERIFY2(text.contains(name), qPrintable(name));
        const planning::SiteFigures &f = site.figures;
        // The figures are strings already, and must appear in the PDF exactly as the content holds
        // them. A figure left empty asks for nothing, since any text contains the empty string.
        for (const std::string &number : {f.capacityTB, f.disks, f.usableTB, f.spareTB})
            QVERIFY2(text.contains(QString::fromStdString(number)),
                     qPrintable(name + ": " + QString::fromStdString(number)));
        for (const planning::ReportGroup &group : site.groups) {
            const QString groupName =
                QString::fromStdString(group.cell(planning::ReportGroup::Name));
            QVERIFY2(text.contains(groupName), qPrintable(groupName));
            // A refused group has to show its error where another shows its capacity.
            QVERIFY2(text.contains(QString::fromStdString(
                         group.cell(group.refused() ? planning::ReportGroup::Error
                                                    : planning::ReportGroup::CapacityTB))),
                     qPrintable(groupName));
        }
        if (!site.error.empty())
            QVERIFY2(text.contains(QString::fromStdString(site.error)), site.error.c_str());
    }
    // The refused site withholds the project total.
    QVERIFY(project.total.figures.refusedSites == 1);
    QVERIFY(text.contains(language == QLatin1String("en") ? "none: 1 site refused"
                                                          : "无：1 个站点被拒绝"));

    // Every font is embedded: the emb column of pdffonts says yes.
    QCOMPARE(fontsNotEmbedded(path), QStringList());
}

void TestReport::enclosuresWrapOverPages()
{
    // The sample's last site takes 40 storage servers: they run on over the
    // page, in order, each drawn once.
    const planning::ReportContent project = sample::project(5);
    const QString path = dir.filePath(QStringLiteral("wrap.pdf"));
    QVERIFY(report::writePdf(project, path, nullptr));
    const int pages = pageCount(path);
    QVERIFY(pages >= 3);
    const QString last = QString::fromStdString(project.sites.back().name);
    // In English, as no catalogue is installed in this test.
    const QString heading = QStringLiteral("Site: ") + last;
    int headingPage = 0, lastPage = 0;
    // Pages are counted from 1. Each variable keeps the last page on which its text was found, and
    // stays 0 when there was none.
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(path, page, page);
        if (text.contains(heading))
            headingPage = page;
        // The space after the number keeps it from matching a longer number that starts with 40.
        if (text.contains(QLatin1String("Server 40 ")))
            lastPage = page;
    }
    QVERIFY(headingPage > 0);
    QVERIFY2(lastPage > headingPage,
             qPrintable(QStringLiteral("%1 %2").arg(headingPage).arg(lastPage)));
    QCOMPARE(pdfText(path).count(QLatin1String("Server 40 ")), 1);
    // The page the servers run on to names their site at its top.
    QVERIFY(pdfText(path, lastPage, lastPage)
                .startsWith(QString::fromStdString(project.title) + QStringLiteral(" 2024-05-17 ") +
                            last + QStringLiteral(" (continued)")));
}

// A title longer than the page header is cut short with an ellipsis, never
// drawn over the date nor wrapped out of the header's line.
void TestReport::longTitleLeavesTheDateInTheHeader()
{
    planning::ReportContent project = sample::project(1);
    // 23 characters four times over, 92 in all.
    const QString title =
        QStringLiteral("北京地铁六号线二期工程视频监控系统存储规划方案").repeated(4);
    project.title = title.toStdString();
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    QVERIFY(report::writePdf(project, path, nullptr));
    // The second page is read because the line looked for is the page header, with which the
    // page's text is expected to begin.
    const QString page = pdfText(path, 2, 2);
    const qsizetype cut = page.indexOf(QChar(0x2026));
    // Without an ellipsis the index is −1 and fails the first condition too. The second wants
    // everything before the ellipsis to be the start of the title, so a line break or a piece of
    // the date in between would fail.
    QVERIFY2(cut > 20 && title.startsWith(page.left(cut)), qPrintable(page));
    QVERIFY(page.contains(QLatin1String("2024-05-17")));
}

void TestReport::projectNamedOnTheFirstPage()
{
    planning::ReportContent project = sample::project(1);
    project.customer = "City transit";
    project.designer = "Li Wei";
    const QString path = dir.filePath(QStringLiteral("named.pdf"));
    QVERIFY(report::writePdf(project, path, nullptr));
    const QString first = pdfText(path, 1, 1);
    QVERIFY(first.contains(QLatin1String("Customer: City transit Designed by: Li Wei")));
    // The names belong to the first page alone and must not be repeated on the next.
    QVERIFY(!pdfText(path, 2, 2).contains(QLatin1String("Customer:")));
}

void TestReport::unwritablePathIsReported()
{
    QString error;
    // The folder "missing" is never created, so the file cannot be opened. The message has to
    // carry the path, so that the reader knows which file failed.
    QVERIFY(!report::writePdf(sample::project(1), dir.filePath("missing/plan.pdf"), &error));
    QVERIFY(error.contains("missing/plan.pdf"));
}

void TestReport::textLongerThanACellIsRefused_data()
{
    QTest::addColumn<int>("length");
    // The two rows stand on either side of the limit: 32767 characters are written, 32768 are
    // refused.
    QTest::newRow("a full cell") << 32767;
    QTest::newRow("one more") << 32768;
}

// A name no spreadsheet cell holds would take the layout minutes: refused,
// and no file is written.
void TestReport::textLongerThanACellIsRefused()
{
    QFETCH(int, length);
    planning::ReportContent project = sample::project(1);
    // The letter is ASCII, so the length in bytes and the length in characters are the same.
    project.sites.front().groups.front().cells = {std::string(std::size_t(length), 'g')};
    const QString path = dir.filePath(QString::number(length) + QStringLiteral(".pdf"));
    QString error;
    const bool written = report::writePdf(project, path, &error);
    QCOMPARE(written, length <= 32767);
    // Holds both ways: a file when the report was written, and not even an empty one when it was
    // refused.
    QCOMPARE(QFile::exists(path), written);
    if (!written)
        QCOMPARE(error, QStringLiteral("a report shows no text longer than 32767 characters, as "
                                       "'gggggggggggggggggggg…' is"));
}

// Unlike the guiless form, this creates a GUI application when Qt Gui is linked, which Qt's font
// classes need.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
