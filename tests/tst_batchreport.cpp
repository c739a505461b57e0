// storage-plan batch --report as a user runs it: the PDF beside the usual
// output, read back with poppler's tools.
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
    void traps_data();
    void traps();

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
    QVERIFY2(message.startsWith("rate '4X'"), qPrintable(message));
    QVERIFY2(text.contains(message), qPrintable(message));
    QVERIFY(text.contains("Depot: the group on line 2 is refused"));
    QVERIFY(text.contains("none: 1 site refused"));
    QVERIFY(text.contains("Net capacity 0.7210 TB (1 TB whole)"));
    QVERIFY(text.contains("line 5: skipped 'Total', a row of sums"));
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
        << QStringList{"INPUT", "--title", "x"} << "--title names a report; give --report FILE too";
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

QTEST_APPLESS_MAIN(BatchReportTest)
#include "tst_batchreport.moc"
