// storage-plan batch --report as a user runs it: the PDF beside the usual
// output, read back with poppler's tools.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "plandriver.h"
#include "poppler.h"

class BatchReportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void exampleWorkbook_data();
    void exampleWorkbook();
    void refusalsAndNotes();
    void whatTheReaderSees_data();
    void whatTheReaderSees();
    void pagesAndHeadings_data();
    void pagesAndHeadings();
    void quietWithoutRuntimeDirectory();
    void traps_data();
    void traps();
    void projectNamed_data();
    void projectNamed();

private:
    QTemporaryDir dir;
};

namespace {

// The site rows of CSV output whose site names hold no comma or quote:
// cells by column name.
QList<QMap<QString, QString>> siteRows(const QString &csv)
{
    QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
    const QStringList names = lines.takeFirst().remove(QChar(0xFEFF)).split(',');
    QList<QMap<QString, QString>> rows;
    for (const QString &line : lines) {
        const QStringList cells = line.split(',');
        if (cells.value(1) != QLatin1String("site"))
            continue;
        QMap<QString, QString> row;
        for (qsizetype i = 0; i < names.size(); ++i)
            row[names[i]] = cells.value(i);
        rows << row;
    }
    return rows;
}

// The pages of the PDF as laid out, line by line, each line's spaces
// collapsed.
QStringList layoutPages(const QString &pdf)
{
    QStringList pages =
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (QString &page : pages) {
        QStringList lines = page.split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = line.simplified();
        lines.removeAll(QString());
        page = lines.join(QLatin1Char('\n'));
    }
    return pages;
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// One site of 60 groups: the first 50 listed (empty hours and redundancy),
// then 9 of 1.3596 TB each as shown and one refused, summed in one line.
QByteArray sixtyGroups()
{
    QByteArray csv = "site,group,rate,channels,days,hours,cbr\n";
    for (int g = 1; g <= 60; ++g)
        csv += QStringLiteral("A,g%1,%2,%3,30,,%4\n")
                   .arg(g, 2, 10, QLatin1Char('0'))
                   .arg(g == 60 ? "4X" : "4M")
                   .arg(g == 60 ? 5 : 1)
                   .arg(g > 50 ? "110" : "")
                   .toUtf8();
    return csv;
}

} // namespace

void BatchReportTest::init()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        QSKIP("poppler-utils (pdftotext, pdffonts) is not installed");
    QVERIFY(dir.isValid());
}

void BatchReportTest::exampleWorkbook_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("en") << "en"
                        << QStringList{"example-sites",
                                       "Project summary",
                                       "Assumptions",
                                       "Site: 北京朝阳园区",
                                       "Bay map",
                                       "Hot spare",
                                       "Refused rows and sites",
                                       "skipped '合计', a row of sums"};
    QTest::newRow("zh") << "zh" << QStringList{"example-sites",      "项目概要", "计算依据",
                                               "站点：北京朝阳园区", "盘位图",   "热备盘",
                                               "被拒绝的行和站点"};
}

// The report of the example workbook shows every site with the numbers the
// CSV output of the same run gives it; its text is text, its fonts embedded.
void BatchReportTest::exampleWorkbook()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, headings);
    const QString pdf = dir.filePath(lang + QStringLiteral(".pdf"));
    const PlanRun run = runPlan({QStringLiteral("batch"), QStringLiteral(EXAMPLE_WORKBOOK),
                                 QStringLiteral("--report"), pdf, QStringLiteral("--lang"), lang});
    QCOMPARE(run.status, 0);
    const QString text = pdfText(pdf);
    for (const QString &heading : headings)
        QVERIFY2(text.contains(heading), qPrintable(heading));
    const auto sites = siteRows(run.out);
    QCOMPARE(sites.size(), 4);
    for (const auto &site : sites) {
        const QString name = site["site"];
        QVERIFY2(text.contains(name), qPrintable(name));
        for (const QString &number : {site["capacity_tb"], site["disks"]})
            QVERIFY2(!number.isEmpty() &&
                         text.contains(QLatin1Char(' ') + number + QLatin1Char(' ')),
                     qPrintable(name + ": " + number));
    }
    QCOMPARE(fontsNotEmbedded(pdf), QStringList());
}

// Refused groups and sites are listed with the messages of the error
// column; a site without hardware still shows its capacity.
void BatchReportTest::refusalsAndNotes()
{
    const QString pdf = dir.filePath(QStringLiteral("refused.pdf"));
    const PlanRun run = runPlan({QStringLiteral("batch"), QStringLiteral("--report"), pdf,
                                 QStringLiteral("--title"), QStringLiteral("Depot plan")},
                                QStringLiteral("C"),
                                "site,group,rate,channels,days,disk,bays,raid\n"
                                "Depot,gate,4X,10,30,2T,8,raid5\n"
                                "Depot,yard,4M,10,30,,,\n"
                                "Shop,till,2M,5,7,,,\n"
                                "Total,,6M,25,37,,,\n");
    QCOMPARE(run.status, 1);
    const QString text = pdfText(pdf);
    QVERIFY(text.contains("Depot plan"));
    const QString message = run.out.split('\n').value(1).section(',', 10).remove('"');
    QVERIFY2(message.startsWith("rate (line 2, column 3) '4X'"), qPrintable(message));
    QVERIFY2(text.contains(message), qPrintable(message));
    QVERIFY(text.contains("Depot: the group on line 2 is refused"));
    QVERIFY(text.contains("none: 1 site refused"));
    QVERIFY(text.contains("Net capacity 0.7210 TB (1 TB whole)"));
    QVERIFY(text.contains("line 5: skipped 'Total', a row of sums"));
}

void BatchReportTest::whatTheReaderSees_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("workbook"); // the file as a workbook, written by storage-plan
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QStringList>("unseen");
    // The groups left out add up exactly: 12.2360 TB, where the shown
    // figures would add up to 12.2364.
    QTest::newRow("more groups")
        << "en" << false << sixtyGroups()
        << QStringList{"g50 4M 1 30 24 100 1.2360",
                       "… 10 more groups, 9 cameras, 12.2360 TB (see the workbook)",
                       "A, camera group g60, line 61: rate (line 61, column 3) '4X'", "Page 1 of 2",
                       "Disks"}
        << QStringList{"g51", "g59", "12.2364"};
    QTest::newRow("more groups, zh")
        << "zh" << false << sixtyGroups()
        << QStringList{"g50 4M 1 30 24 100 1.2360",
                       "…… 另有 10 个摄像机分组，共 9 路，12.2360 TB（见工作簿）",
                       "A，摄像机分组 g60，第 61 行：码流", "第 1 页，共 2 页"}
        << QStringList{"g51", "(continued)"};
    QTest::newRow("workbook rows")
        << "en" << true << sixtyGroups()
        << QStringList{"A, camera group g60, row 61: rate (C61) '4X'"} << QStringList{"g60, line"};
    // Remarks first, then the file's order; hours and redundancy as given.
    QTest::newRow("remarks first")
        << "en" << false
        << QByteArray("site,group,rate,channels,days,hours,cbr,地址,owner,备注\n"
                      "B,gate,2M,4,7,12,110,north road,Li,night only\n")
        << QStringList{"Camera group Rate Channels Days Hours Redundancy TB 备注 地址 owner",
                       "gate 2M 4 7 12 110 0.3172 night only north road Li"}
        << QStringList{"left out"};
    // As many as the width holds; the others are named.
    QTest::newRow("columns left out")
        << "en" << false
        << QByteArray("site,rate,channels,days,c1,c2,c3,Notes\n"
                      "C,2M,4,7,") +
               QByteArray(20, 'x') + ',' + QByteArray(20, 'y') + ',' + QByteArray(20, 'z') + ",ok\n"
        << QStringList{"TB Notes c1", "Columns left out for want of room: c2, c3"}
        << QStringList{QString(20, QLatin1Char('y'))};
    QTest::newRow("columns left out, zh")
        << "zh" << false
        << QByteArray("site,rate,channels,days,c1,c2,c3\nC,2M,4,7,") + QByteArray(20, 'x') + ',' +
               QByteArray(20, 'y') + ',' + QByteArray(20, 'z') + '\n'
        << QStringList{"因版面宽度未列出的列：c2、c3"} << QStringList{};
    // Shelves per head are said only of heads that take them.
    QTest::newRow("shelves of an IP SAN head")
        << "en" << false
        << QByteArray("site,rate,channels,days,disk,bays,raid,head,shelves\n"
                      "D,4M,36,30,2T,16,raid6,ipsan,2\n"
                      "E,4M,36,30,2T,16,raid6,server,2\n")
        << QStringList{"Hardware: 2T disks, 16 bays an array, raid6, ipsan, 2 shelves per head",
                       "Hardware: 2T disks, 16 bays an array, raid6, server"}
        << QStringList{"server, 2 shelves"};
    // Days in months and weeks: the assumptions say what each counts.
    QTest::newRow("months and weeks")
        << "en" << false << QByteArray("site,rate,channels,存储时间(月)\nA,4M,10,1\nB,4M,5,4周\n")
        << QStringList{"Days kept in longer units: 1 week = 7 days, 1 month = 30 days."}
        << QStringList{"1 year"};
    QTest::newRow("days only") << "en" << false
                               << QByteArray("site,rate,channels,days\nA,4M,10,30\n")
                               << QStringList{"Assumptions"} << QStringList{"longer units"};
    QTest::newRow("带扩展机头") << "zh" << false
                                << QByteArray("站点,码流,路数,天数,硬盘,盘位,RAID级别,机头,扩展柜\n"
                                              "D,4M,36,30,2T,16,raid6,带扩展机头,2\n"
                                              "E,4M,36,30,2T,16,raid6,单机头,2\n")
                                << QStringList{"带扩展机头，每机头 2 个扩展柜", "raid6，单机头"}
                                << QStringList{"单机头，每机头"};
}

// What a reader finds in the report of a small file, in its words.
void BatchReportTest::whatTheReaderSees()
{
    QFETCH(QString, lang);
    QFETCH(bool, workbook);
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, seen);
    QFETCH(QStringList, unseen);
    QString input = dir.filePath(QStringLiteral("in.csv"));
    QVERIFY(writeFile(input, csv));
    if (workbook) {
        const QString xlsx = dir.filePath(QStringLiteral("in.xlsx"));
        runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), xlsx});
        input = xlsx;
    }
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    const PlanRun run = runPlan({QStringLiteral("batch"), input, QStringLiteral("--report"), pdf,
                                 QStringLiteral("--lang"), lang});
    QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.err));
    const QString text = layoutPages(pdf).join(QLatin1Char(' ')).simplified();
    for (const QString &words : seen)
        QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral("\nin: ") + text));
    for (const QString &words : unseen)
        QVERIFY2(!text.contains(words), qPrintable(words));
}

void BatchReportTest::pagesAndHeadings_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("page");      // Page %1 of %2
    QTest::addColumn<QStringList>("heads"); // what a heading line begins with
    QTest::addColumn<QString>("continued"); // %1 (continued)
    QTest::newRow("en") << "en"
                        << "Page %1 of %2" << QStringList{"Site: ", "Bay map"} << "%1 (continued)";
    QTest::newRow("zh") << "zh"
                        << "第 %1 页，共 %2 页" << QStringList{"站点：", "盘位图"} << "%1（续）";
}

// Over a plan of many pages: every page says its number and how many there
// are; no page ends with a heading; a site run on to a page is named at its
// top.
void BatchReportTest::pagesAndHeadings()
{
    QFETCH(QString, lang);
    QFETCH(QString, page);
    QFETCH(QStringList, heads);
    QFETCH(QString, continued);
    // Sites of 1 to 13 groups and 1 to 9 enclosures, so that headings
    // fall at every height of a page.
    QByteArray csv = "site,group,rate,channels,days,disk,bays,raid,head,shelves\n";
    for (int s = 1; s <= 30; ++s)
        for (int g = 0; g <= s * 7 % 13; ++g)
            csv += QStringLiteral("S%1,g%2,4M,%3,30,2T,16,raid6,%4\n")
                       .arg(s)
                       .arg(g)
                       .arg(4 + s * 5 % 11)
                       .arg(s % 3 == 0 ? "ipsan,2" : "server,")
                       .toUtf8();
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    QVERIFY(writeFile(input, csv));
    const QString pdf = dir.filePath(QStringLiteral("sites.pdf"));
    const PlanRun run = runPlan({QStringLiteral("batch"), input, QStringLiteral("--report"), pdf,
                                 QStringLiteral("--lang"), lang});
    QCOMPARE(run.status, 0);
    const QStringList pages = layoutPages(pdf);
    const int count = pageCount(pdf);
    QVERIFY(count >= 5);
    QCOMPARE(pages.size(), count);
    QString site; // the site whose heading came last
    int runOns = 0;
    for (int p = 0; p < count; ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.last(), page.arg(p + 1).arg(count));
        const QString lastWords = lines[lines.size() - 2];
        for (const QString &head : heads)
            QVERIFY2(!lastWords.startsWith(head), qPrintable(QString::number(p + 1) + lastWords));
        if (lines[1].endsWith(continued.arg(QString()))) {
            QCOMPARE(lines[1], continued.arg(site));
            ++runOns;
        }
        for (const QString &line : lines)
            if (line.startsWith(heads.first()))
                site = line.mid(heads.first().size());
    }
    QVERIFY(runOns > 0);
}

// Without a session's runtime directory (root in a container), a report
// is written without a word on standard error, and leaves nothing behind.
void BatchReportTest::quietWithoutRuntimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), temporary = qgetenv("TMPDIR");
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const QString pdf = dir.filePath(QStringLiteral("quiet.pdf"));
    const PlanRun run = runPlan(
        {QStringLiteral("batch"), QStringLiteral(EXAMPLE_SITES), QStringLiteral("--report"), pdf});
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", temporary);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(pageCount(pdf) > 0);
    QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void BatchReportTest::traps_data()
{
    QTest::addColumn<QStringList>("arguments"); // INPUT and OUT stand for the files
    QTest::addColumn<QString>("err");
    QTest::newRow("report onto the input") << QStringList{"INPUT", "--report", "INPUT"}
                                           << "--report 'INPUT' is the input or the output file";
    QTest::newRow("report onto the output")
        << QStringList{"INPUT", "--output", "OUT", "--report", "OUT"}
        << "--report 'OUT' is the input or the output file";
    QTest::newRow("title without report")
        << QStringList{"INPUT", "--title", "x"}
        << "--title names the project in a report or a workbook; give --report FILE or --output "
           "FILE.xlsx too";
    QTest::newRow("customer into CSV") << QStringList{"INPUT", "--output", "OUT", "--customer", "x"}
                                       << "--customer names the project in a report or a workbook";
    QTest::newRow("designer longer than a workbook keeps")
        << QStringList{"INPUT", "--report", "OUT.pdf", "--designer", QString(256, QChar(0x5F20))}
        << "--designer: at most 255 characters";
    QTest::newRow("unwritable report") << QStringList{"INPUT", "--report", "OUT/missing/r.pdf"}
                                       << "cannot write OUT/missing/r.pdf";
}

// Mistakes are refused with exit status 2, and the input stays as it was.
void BatchReportTest::traps()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    const QString input = dir.filePath(QStringLiteral("in.csv"));
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const QByteArray contents = "site,rate,channels,days\nA,4M,36,30\n";
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
    file.close();
    for (QString &argument : arguments)
        argument.replace(QLatin1String("INPUT"), input).replace(QLatin1String("OUT"), out);
    err.replace(QLatin1String("INPUT"), input).replace(QLatin1String("OUT"), out);
    const PlanRun run = runPlan(QStringList{QStringLiteral("batch")} + arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), contents);
}

void BatchReportTest::projectNamed_data()
{
    QTest::addColumn<QStringList>("kept");  // the options the workbook was written with
    QTest::addColumn<QStringList>("given"); // the options of the report's run
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("seen"); // on the report's first page
    QTest::addColumn<QStringList>("unseen");
    QTest::addColumn<QString>("listed"); // the first line storage-plan columns prints
    const QStringList kept = {"--title",      "Metro line 6", "--customer",
                              "City transit", "--designer",   "Li Wei"};
    QTest::newRow("kept by the workbook")
        << kept << QStringList() << "en"
        << QStringList{"Metro line 6", "Customer: City transit", "Designed by: Li Wei"}
        << QStringList{"planned"} << "project: Metro line 6";
    QTest::newRow("given over what it keeps")
        << kept << QStringList{"--customer", "Harbour authority"} << "zh"
        << QStringList{"Metro line 6", "客户：Harbour authority", "设计人：Li Wei"}
        << QStringList{"City transit"} << "项目：Metro line 6";
    QTest::newRow("none: the file's name")
        << QStringList() << QStringList() << "en" << QStringList{"planned Storage plan, "}
        << QStringList{"Customer:", "Designed by:"} << "header: line 1";
}

// The project's name, customer and designer, given to a workbook written by
// batch --output, stay in it and head the report made from it, unless given
// again.
void BatchReportTest::projectNamed()
{
    QFETCH(QStringList, kept);
    QFETCH(QStringList, given);
    QFETCH(QString, lang);
    QFETCH(QStringList, seen);
    QFETCH(QStringList, unseen);
    QFETCH(QString, listed);
    const QString workbook = dir.filePath(QStringLiteral("planned.xlsx"));
    const PlanRun written =
        runPlan(QStringList{QStringLiteral("batch"), QStringLiteral("--output"), workbook} + kept,
                QStringLiteral("C"), "site,rate,channels,days\nA,4M,36,30\n");
    QCOMPARE(written.status, 0);
    const QString pdf = dir.filePath(QStringLiteral("named.pdf"));
    const PlanRun run =
        runPlan(QStringList{QStringLiteral("batch"), workbook, QStringLiteral("--lang"), lang,
                            QStringLiteral("--report"), pdf} +
                given);
    QCOMPARE(run.status, 0);
    const PlanRun columns =
        runPlan({QStringLiteral("columns"), workbook, QStringLiteral("--lang"), lang});
    QCOMPARE(columns.out.section(QLatin1Char('\n'), 0, 0), listed);
    const QString first = pdfText(pdf, 1, 1);
    for (const QString &text : seen)
        QVERIFY2(first.contains(text), qPrintable(text + " in: " + first));
    for (const QString &text : unseen)
        QVERIFY2(!first.contains(text), qPrintable(text + " in: " + first));
}

QTEST_APPLESS_MAIN(BatchReportTest)
#include "tst_batchreport.moc"
