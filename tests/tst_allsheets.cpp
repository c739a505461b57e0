// Workbooks that keep one sheet per site, a summary sheet first, read with
// --all-sheets into one plan: through the real storage-plan and through the
// plan model the planner opens files with, both giving the sites and the
// total that the same cameras give written plainly; each sheet's rows named
// by their sheet in messages and outputs; and without the option, the first
// sheet read as ever.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "planagreement.h"
#include "sheetrows.h"

namespace {

// Writes workbooks of several sheets from rows of text, runs storage-plan on them and checks what
// it says and answers. oneplan holds a workbook next to the same cameras as plain CSV: the
// messages are looked for first, then the answers are compared, or the refusal is checked on both
// the program and the plan model. outputs keeps one workbook, buildings, and varies the options
// instead, checking whole lines, texts that must appear and texts that must not.
const QStringList allSheets{QStringLiteral("--all-sheets")};

// The summary sheet first, then a sheet per site with no site column: a
// title above the header, a numbering column, a row of sums.
const QStringList buildings{"=汇总",
                            "1:项目汇总",
                            "2:楼栋|容量(TB)",
                            "3:一号楼|16",
                            "=一号楼",
                            "1:一号楼监控点位表",
                            "2:序号|位置|码流|路数|天数",
                            "3:1|大堂|4M|10|30",
                            "4:2|电梯|2M|6|30",
                            "5:合计|||16|",
                            "=二号楼",
                            "1:序号|位置|码流|路数|天数",
                            "2:1|车库|4M|8|90"};

// storage-plan batch on the file; false, the test failed, when it ends
// with another status.
bool batchRun(const QString &path, const QStringList &options, int status, PlanRun &run)
{
    run = runPlan(QStringList{QStringLiteral("batch"), path} + options);
    // qCompare records a failure but, unlike the QCOMPARE macro, does not leave the caller, so
    // each caller has to return on false. The place reported is this line; the data row's name
    // tells which case failed.
    return QTest::qCompare(run.status, status, "exit status", "status", __FILE__, __LINE__);
}

} // namespace

class AllSheetsTest : public QObject {
    Q_OBJECT

private slots:
    void oneplan_data();
    void oneplan();
    void outputs_data();
    void outputs();
};

void AllSheetsTest::oneplan_data()
{
    QTest::addColumn<QStringList>("sheets"); // "=NAME", then the sheet's rows
    QTest::addColumn<QByteArray>("plain");   // the same cameras as CSV; empty: refused
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("said"); // by batch on standard error, or by columns

    // The sites' names come from the sheets, since no column gives one. Row 5 of the first site is
    // a sum, 16 = 10 + 6, so only two of its rows reach the plan, and 3 cameras rows are left in
    // all.
    QTest::newRow("a summary sheet, then a sheet per site named by the sheet")
        << buildings
        << QByteArray("site,rate,channels,days\n一号楼,4M,10,30\n一号楼,2M,6,30\n二号楼,4M,8,90\n")
        << 0
        << QStringList{"一号楼!5: skipped '合计', a row of sums",
                       "sheet '汇总' skipped: a cover or summary sheet, by its name",
                       "header: 一号楼!2", "一号楼!1: above the header, skipped",
                       "header: 二号楼!1"};
    // A summary whose header a plan would take lists the sites again: read,
    // it would count their cameras twice.
    QTest::newRow("a summary sheet with a header of its own is not read")
        << QStringList{"=一号楼",         "1:码流|路数|天数",      "2:4M|10|30",
                       "=二号楼",         "1:码流|路数|天数",      "2:4M|8|90",
                       "=项目汇总",       "1:站点|码流|路数|天数", "2:一号楼|4M|10|30",
                       "3:二号楼|4M|8|90"}
        << QByteArray("site,rate,channels,days\n一号楼,4M,10,30\n二号楼,4M,8,90\n") << 0
        << QStringList{"sheet '项目汇总' skipped: a cover or summary sheet, by its name"};
    // B's header has 路 where 路数 is needed. The plan of A still comes out, but one skipped sheet of
    // two makes the status 1 and not 0.
    QTest::newRow("a sheet whose header fails is listed and skipped")
        << QStringList{"=A", "1:站点|码流|路数|天数", "2:甲|4M|10|30",
                       "=B", "1:站点|码流|路|天数",   "2:乙|4M|5|30"}
        << QByteArray("site,rate,channels,days\n甲,4M,10,30\n") << 1
        << QStringList{"sheet 'B' skipped: B!1: the column 'channels' is missing",
                       "1 of 2 sheets were skipped"};
    // 甲 has 10 channels on the first sheet and 6 on the second; the plain file repeats the name in
    // the same order, and the merge is only a note, so the status is 0.
    QTest::newRow("one site on two sheets is one site")
        << QStringList{"=一期", "1:站点|码流|路数|天数", "2:甲|4M|10|30", "3:乙|2M|4|30",
                       "=二期", "1:站点|码流|路数|天数", "2:甲|4M|6|30"}
        << QByteArray("site,rate,channels,days\n甲,4M,10,30\n乙,2M,4,30\n甲,4M,6,30\n") << 0
        << QStringList{"二期!2: the site '甲' is on 一期!2 too; read as one site"};
    // Merging the sheets leaves one site with two disk sizes, 4T and 2T; neither wins, and the
    // message gives the sheet and row of both.
    QTest::newRow("hardware of one site on two sheets that disagrees names both")
        << QStringList{"=一期",
                       "1:站点|码流|路数|天数|硬盘|盘位|RAID级别",
                       "2:甲|4M|10|30|4T|16|raid5",
                       "=二期",
                       "1:站点|码流|路数|天数|硬盘|盘位|RAID级别",
                       "2:甲|4M|6|30|2T|16|raid5"}
        << QByteArray() << 1 << QStringList{"disk '2T' on 二期!2 disagrees with '4T' on 一期!2"};
    // The numbering column stands in A, so the rate of row 2 is cell B2.
    QTest::newRow("a refused row names its sheet and row")
        << QStringList{"=一号楼", "1:序号|码流|路数|天数", "2:1|4X|10|30", "3:2|4M|5|30"}
        << QByteArray() << 1
        << QStringList{"rate (码流, 一号楼!B2) '4X': not accepted",
                       "the group on 一号楼!2 is refused"};
    // The first sheet's 备注 sets the columns that are carried; 品牌 stands only on the second and is
    // dropped with a note, the status staying 0.
    QTest::newRow("a later sheet's own column is left out, said")
        << QStringList{"=A", "1:站点|码流|路数|天数|备注", "2:甲|4M|1|30|x",
                       "=B", "1:站点|码流|路数|天数|品牌", "2:乙|4M|1|30|y"}
        << QByteArray("site,rate,channels,days\n甲,4M,1,30\n乙,4M,1,30\n") << 0
        << QStringList{"B!1: your column '品牌' is left out"};
    // One sheet drops out by its name, the other by its header, which leaves nothing to plan:
    // status 2, not 1.
    QTest::newRow("no sheet to plan is refused, each sheet saying why")
        << QStringList{"=汇总", "1:项目汇总", "=A", "1:站点|码流|路|天数", "2:甲|4M|1|30"}
        << QByteArray() << 2
        << QStringList{"no sheet of the workbook has a header to plan by:",
                       "sheet '汇总' skipped: a cover or summary sheet, by its name",
                       "sheet 'A' skipped: A!1: the column 'channels' is missing"};
}

void AllSheetsTest::oneplan()
{
    QFETCH(QStringList, sheets);
    QFETCH(QByteArray, plain);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    const QString path = writeSheetsWorkbook(dir, sheets);
    PlanRun run;
    if (!batchRun(path, allSheets, status, run))
        return;
    const QString columns = runPlan(QStringList{QStringLiteral("columns"), path} + allSheets).out;
    const QString all = run.err + run.out + columns;
    // The texts may come from either command and either stream; neither their order nor their
    // source is checked.
    for (const QString &text : said)
        QVERIFY2(all.contains(text), qPrintable(all));
    // Status 0 and 1 both leave an answer to compare, and the test ends here; only a file refused
    // whole goes on below.
    if (status != 2)
        return agreesWithPlain(path, allSheets, plain, dir.filePath(QStringLiteral("plain.csv")));
    QVERIFY(run.out.isEmpty());
    QVERIFY_THROWS_EXCEPTION(planning::BatchFailure, modelAnswer(path, allSheets));
}

void AllSheetsTest::outputs_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");   // of standard output, as they stand
    QTest::addColumn<QStringList>("stderr");  // held in standard error
    QTest::addColumn<QStringList>("nowhere"); // in neither

    QTest::newRow("csv names each row's sheet, the line its row")
        << allSheets << 0
        << QStringList{"\xEF\xBB\xBFsheet,line,kind,site,group,capacity_tb,capacity_tb_whole,disks,"
                       "arrays,heads,shelves,error,序号,位置",
                       "一号楼,3,group,一号楼,,12.3596,13,,,,,,1,大堂",
                       "二号楼,2,group,二号楼,,29.6631,30,,,,,,1,车库",
                       "一号楼,3,site,一号楼,,16.0675,17,,,,,,,", ",,total,,,45.7306,46,,,,,,,"}
        << QStringList{"一号楼!5: skipped '合计'"} << QStringList{"line 5"};
    QTest::newRow("json lines have the sheet key")
        << QStringList{QStringLiteral("--all-sheets"), QStringLiteral("--format"),
                       QStringLiteral("jsonl")}
        << 0 << QStringList() << QStringList() << QStringList();
    // The first sheet is the summary, which has no site column, so the run is refused and the
    // other sheets are only named.
    QTest::newRow("without the option, the first sheet as ever")
        << QStringList() << 2 << QStringList()
        << QStringList{"line 1: the column 'site' is missing",
                       "(in the sheet '汇总'; the workbook's other sheets are 一号楼, 二号楼: name "
                       "one with --sheet)"}
        << QStringList{"汇总!", "skipped"};
    // The numbering column is mapped to the site, which makes the site "1". The word "sheet" may
    // appear in neither stream, so the sheet column must be absent too.
    QTest::newRow("without the option, a sheet named as ever")
        << QStringList{QStringLiteral("--sheet"), QStringLiteral("二号楼"), QStringLiteral("--map"),
                       QStringLiteral("序号=site")}
        << 0
        << QStringList{"\xEF\xBB\xBFline,kind,site,group,capacity_tb,capacity_tb_whole,disks,"
                       "arrays,heads,shelves,error,位置",
                       "2,group,1,,29.6631,30,,,,,,车库"}
        << QStringList() << QStringList{"二号楼!", "sheet"};
    QTest::newRow("one sheet or all, not both")
        << QStringList{QStringLiteral("--all-sheets"), QStringLiteral("--sheet"),
                       QStringLiteral("一号楼")}
        << 2 << QStringList() << QStringList{"--sheet and --all-sheets exclude each other"}
        << QStringList();
}

void AllSheetsTest::outputs()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, stderr);
    QFETCH(QStringList, nowhere);
    QTemporaryDir dir;
    PlanRun run;
    if (!batchRun(writeSheetsWorkbook(dir, buildings), options, status, run))
        return;
    const QStringList out = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        QVERIFY2(out.contains(line), qPrintable(run.out));
    for (const QString &text : stderr)
        QVERIFY2(run.err.contains(text), qPrintable(run.err));
    for (const QString &text : nowhere)
        QVERIFY2(!run.out.contains(text) && !run.err.contains(text), qPrintable(run.out + run.err));
    if (!options.contains(QStringLiteral("jsonl")))
        return;
    // Each row's sheet beside its line; the total has neither.
    QStringList places;
    for (const QString &line : out) {
        const QJsonObject row = QJsonDocument::fromJson(line.toUtf8()).object();
        QVERIFY2(row.contains(QStringLiteral("sheet")), qPrintable(line));
        // The defaults mark a value that is null or of the wrong type, so the total reads "total
        // null!-1".
        places << row.value(QStringLiteral("kind")).toString() + QLatin1Char(' ') +
                      row.value(QStringLiteral("sheet")).toString(QStringLiteral("null")) +
                      QLatin1Char('!') +
                      QString::number(row.value(QStringLiteral("line")).toInteger(-1));
    }
    // Groups come in the workbook's order, then the sites, then the total.
    QCOMPARE(places, QStringList({"group 一号楼!3", "group 一号楼!4", "group 二号楼!2",
                                  "site 一号楼!3", "site 二号楼!2", "total null!-1"}));
}

QTEST_GUILESS_MAIN(AllSheetsTest)
#include "tst_allsheets.moc"
