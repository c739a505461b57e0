// Merged cells and hidden rows of workbooks as designers keep them, and row
// errors that name the cell, through the real storage-plan: a merged range
// reads as its cells written out, channels merged over rows are refused,
// hidden rows are planned and noted, or skipped when asked.
#include <QTemporaryDir>
#include <QTest>

#include "plandriver.h"
#include "sheetrows.h"

// Each test writes a small workbook into a temporary directory, runs storage-plan on it and judges
// only the exit status and the text that comes out. A workbook is given as strings: the row
// number, an h for a hidden row, a colon, then the cells between bars, with the merged ranges in a
// list beside them. mergedAsWrittenOut takes the program's own answer to an equal CSV file as the
// expected output, while refusedAndNoted lists the texts that must and must not appear. The
// program begins its result rows with the line number in the sheet, so row numbers matter in both.
class SheetLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void mergedAsWrittenOut_data();
    void mergedAsWrittenOut();
    void refusedAndNoted_data();
    void refusedAndNoted();
};

void SheetLayoutTest::mergedAsWrittenOut_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("merges");
    QTest::addColumn<QByteArray>("csv"); // the same rows with every cell written out
    QTest::addColumn<QStringList>("options");
    // The title's range A1:G1 stays a single cell in the CSV, and G2:G3, which starts in the
    // header, gives row 3 nothing: its last cell is empty. The ranges that start in data rows are
    // filled down, such as A3:A4, which makes row 4 belong to 北京 too. The hours are not merged and
    // keep their own 24 and 12.
    QTest::newRow("site, rate, days, hours and a carried column; not the title's or header's")
        << QStringList{"1:二期工程",
                       "2:站点|分组|码流(Mbps)|路数|天数|小时|备注",
                       "3:北京|大门|4|10|30|24|",
                       "4:|办公楼||5||12|",
                       "5:上海|库区|2|8|7|24|周界",
                       "6:|装卸||3||24|"}
        << QStringList{"A1:G1", "G2:G3", "A3:A4", "C3:C4", "E3:E4",
                       "A5:A6", "C5:C6", "E5:E6", "G5:G6"}
        << QByteArray("二期工程\n站点,分组,码流(Mbps),路数,天数,小时,备注\n"
                      "北京,大门,4,10,30,24,\n北京,办公楼,4,5,30,12,\n"
                      "上海,库区,2,8,7,24,周界\n上海,装卸,2,3,7,24,周界\n")
        << QStringList();
    // Row 3 is written with five cells only; the other six come from the ranges F to K. They cross
    // from site A into site B, so B gets the 120 and all of A's hardware.
    QTest::newRow("cbr and the hardware, from one site into the next")
        << QStringList{"1:site|group|rate|channels|days|cbr|disk|bays|raid|head|shelves",
                       "2:A|g1|4M|36|30|120|4T|16|raid6|ipsan|2", "3:B|g2|4M|20|30"}
        << QStringList{"F2:F3", "G2:G3", "H2:H3", "I2:I3", "J2:J3", "K2:K3"}
        << QByteArray("site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves\n"
                      "A,g1,4M,36,30,120,4T,16,raid6,ipsan,2\n"
                      "B,g2,4M,20,30,120,4T,16,raid6,ipsan,2\n")
        << QStringList();
    // F2:G3 is two columns wide and two rows high, and its one x is read in all four cells.
    QTest::newRow("a group down two rows, a block over two carried columns")
        << QStringList{"1:site|group|rate|channels|days|备注|说明", "2:A|入口|4M|1|30|x",
                       "3:A||4M|2|30"}
        << QStringList{"B2:B3", "F2:G3"}
        << QByteArray("site,group,rate,channels,days,备注,说明\nA,入口,4M,1,30,x,x\n"
                      "A,入口,4M,2,30,x,x\n")
        << QStringList();
    QTest::newRow("a hidden row left out still gives its ranges their value")
        << QStringList{"1:site|group|rate|channels|days", "2h:A|g1|4M|10|30", "3:|g2||5|",
                       "4:B|g3|4M|1|1"}
        << QStringList{"A2:A3", "C2:C3", "E2:E3"}
        << QByteArray("site,group,rate,channels,days\n\nA,g2,4M,5,30\nB,g3,4M,1,1\n")
        << QStringList{QStringLiteral("--skip-hidden")};
}

// A merged range reads as its cells written out: the workbook's answer is
// the CSV file's, byte for byte.
void SheetLayoutTest::mergedAsWrittenOut()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, merges);
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString workbook = writeWorkbook(dir, rows, merges);
    // The "-" makes the program read standard input, which is where the CSV bytes are given.
    const PlanRun fromCsv = runPlan(QStringList{QStringLiteral("batch"), QStringLiteral("-")},
                                    QStringLiteral("C"), csv);
    const PlanRun fromWorkbook = runPlan(QStringList{QStringLiteral("batch"), workbook} + options);
    // The CSV run has to succeed first; otherwise two runs that failed alike would count as equal.
    QVERIFY2(fromCsv.status == 0, qPrintable(fromCsv.out + fromCsv.err));
    QCOMPARE(fromWorkbook.status, 0);
    // Only standard output is compared, so a note about hidden rows on the error stream does not
    // break the match.
    QCOMPARE(fromWorkbook.out, fromCsv.out);
}

void SheetLayoutTest::refusedAndNoted_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("merges");
    QTest::addColumn<QStringList>("arguments"); // the file follows
    QTest::addColumn<QString>("language");
    // The status is 1 when batch refuses a row and 0 when it does not; notes alone leave it at 0,
    // and so do the columns rows of this table.
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("shown");    // in standard output or error
    QTest::addColumn<QStringList>("notShown"); // in neither

    const QStringList batch{QStringLiteral("batch")}, columns{QStringLiteral("columns")};
    const QStringList skip{QStringLiteral("--skip-hidden")};
    const QString english = QStringLiteral("C"), chinese = QStringLiteral("zh_CN.UTF-8");
    // C3 is empty and lies in the range C2:C3, so the 36 could be meant for each row or for both
    // together. The sheet does not say which.
    const QStringList channelsMerged{"1:site|rate|channels|days", "2:A|4M|36|30", "3:A|4M||30",
                                     "4:A|4M|1|30"};
    // Both rows of the range are refused, the one that holds the 36 as well. Row 4 is still sized:
    // 4 Mbps for 30 days is 10,368,000 Mbit, or 1.2360 TB.
    QTest::newRow("channels merged over rows refuse those rows")
        << channelsMerged << QStringList{"C2:C3"} << batch << english << 1
        << QStringList{"2,group,A,,,,,,,,channels merged over rows 2–3: write the channels of "
                       "each row\n3,group,A,,,,,,,,channels merged over rows 2–3: write the "
                       "channels of each row\n4,group,A,,1.2360,2,"}
        << QStringList();
    QTest::newRow("channels merged over rows, in Chinese")
        << channelsMerged << QStringList{"C2:C3"} << batch << chinese << 1
        << QStringList{"2,group,A,,,,,,,,路数合并在第 2–3 行：请逐行写明各行的路数\n"}
        << QStringList();
    // The range lies in one row, so the count is clear. The 36 also fills the days and the remark:
    // 36 channels for 36 days are 1.23596 × 36 × 36 / 30 = 53.3936 TB, where the 30 written in D2
    // would give 44.4946.
    QTest::newRow("channels merged across a row are one count")
        << QStringList{"1:site|rate|channels|days|备注", "2:A|4M|36|30"} << QStringList{"C2:E2"}
        << batch << english << 0 << QStringList{"2,group,A,,53.3936,54,,,,,,36\n"}
        << QStringList{"merged over"};

    // Rows 3 and 4 are hidden side by side and row 6 alone, with row 5 visible between them. So
    // one note has to name a span and another a single line.
    const QStringList hidden{"1:site|rate|channels|days",
                             "2:A|4M|36|30",
                             "3h:B|4M|1|30",
                             "4h:C|4M|1|30",
                             "5:D|4M|1|30",
                             "6h:E|4M|1|30"};
    QTest::newRow("hidden rows planned and noted")
        << hidden << QStringList() << batch << english << 0
        << QStringList{"3,group,B,", "4,group,C,", "6,group,E,",
                       "storage-plan: lines 3–4: hidden in the sheet, planned; --skip-hidden "
                       "leaves them out\n",
                       "storage-plan: line 6: hidden in the sheet, planned; --skip-hidden leaves "
                       "it out\n"}
        << QStringList();
    // Row D keeps its number 5: rows left out do not shift the ones after them.
    QTest::newRow("hidden rows skipped when asked")
        << hidden << QStringList() << batch + skip << english << 0
        << QStringList{"2,group,A,", "5,group,D,",
                       "storage-plan: lines 3–4: hidden in the sheet, skipped\n",
                       "storage-plan: line 6: hidden in the sheet, skipped\n"}
        << QStringList{"group,B", "group,C", "group,E"};
    QTest::newRow("hidden rows in Chinese")
        << hidden << QStringList() << batch + skip << chinese << 0
        << QStringList{"storage-plan: 第 3–4 行：在表格中隐藏，已跳过\n"} << QStringList();
    // The hidden title comes before the header, so even with the option there is nothing to skip
    // and nothing to note.
    QTest::newRow("a hidden row above the header is no data row")
        << QStringList{"1h:title", "2:site|rate|channels|days", "3:A|4M|1|1"} << QStringList()
        << batch + skip << english << 0 << QStringList{"3,group,A,"} << QStringList{"hidden"};
    // The title's range A1:D1 must not be listed, as it fills no data cell. The other three are
    // expected as one text, which fixes their order too.
    QTest::newRow("columns: the ranges filled and the rows hidden")
        << QStringList{"1:Plan", "2:site|rate|channels|days", "3:A|4M|1|1", "4h:|2M|2|",
                       "5h:B|4M|1|1"}
        << QStringList{"A1:D1", "A3:A4", "D3:D4", "C4:C5"} << columns << english << 0
        << QStringList{"A3:A4: merged, each cell read as A3\nD3:D4: merged, each cell read as "
                       "D3\nC4:C5: merged, each cell read as C4\n",
                       "lines 4–5: hidden in the sheet, planned; --skip-hidden leaves them out"}
        << QStringList{"A1:D1"};
    // Rows 2 and 3 give 16 and 24 bays for one site, but they are already refused for their merged
    // channels, so no disagreement may be reported on top. In rows 4 to 6 the eighth cell lies
    // beyond the seven named columns; one note covers all three.
    QTest::newRow("columns: rows that batch refuses as it reads them")
        << QStringList{"1:site|rate|channels|days|disk|bays|raid",
                       "2:A|4M|36|30|4T|16|raid5",
                       "3:A|4M||30|4T|24|raid5",
                       "4:B|4M|1|1||||x",
                       "5:B|4M|1|1||||y",
                       "6:C|4M|1|1||||z|w"}
        << QStringList{"C2:C3"} << columns << english << 0
        << QStringList{"channels merged over rows 2–3: write the channels of each row\n",
                       "lines 4–6: cells right of the header, under no column name, are left "
                       "out\n"}
        << QStringList{"disagrees"};
    // Rows 2 and 3 both count here, so 24 bays against 16 for site A is reported, with the status
    // still 0.
    QTest::newRow("columns: a site's hardware that disagrees")
        << QStringList{"1:site|rate|channels|days|disk|bays|raid", "2:A|4M|6|30|4T|16|raid5",
                       "3:A|4M|5|30|4000G|24|raid5"}
        << QStringList() << columns << chinese << 0
        << QStringList{"第 3 行的 bays“24”与第 2 行的“16”不一致\n"} << QStringList();
    QTest::newRow("columns --skip-hidden")
        << QStringList{"1:site|rate|channels|days", "2:A|4M|1|1", "3h:B|4M|1|1"} << QStringList()
        << columns + skip << english << 0 << QStringList{"line 3: hidden in the sheet, skipped\n"}
        << QStringList();

    const QStringList misread{"1:站点|码流(Mbps)|路数|天数", "2:A|4|36|30", "3:A|4X|0|30"};
    // The message gives the field, the header as the sheet has it and the cell: column B, row 3.
    // The cell is what a designer can look up.
    QTest::newRow("errors name the header as written and the cell")
        << misread << QStringList() << batch << english << 1
        << QStringList{"rate (码流(Mbps), B3) '4X': not accepted; expected a stream rate"}
        << QStringList();
    QTest::newRow("errors name the header as written and the cell, in Chinese")
        << misread << QStringList() << batch << chinese << 1
        << QStringList{"码流（码流(Mbps)，B3） '4X'：无法识别"} << QStringList();
    // Here header and field are the same word, so only the cell stands in the brackets. Each of
    // the three rows fails in a different column, and all three errors must be shown: one bad row
    // does not end the run.
    QTest::newRow("a header that is the field's own name is not named again")
        << QStringList{"1:site|rate|channels|days", "2:A|4M|0|30", "3:A|0.0001K|1|1", "4:A|4M|1|0"}
        << QStringList() << batch << english << 1
        << QStringList{"channels (C2) 0: the number of channels must be greater than 0",
                       "rate (B3) '0.0001K': not accepted",
                       "days (D4) 0: the days to keep must be greater than 0"}
        << QStringList();
}

void SheetLayoutTest::refusedAndNoted()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, merges);
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    QTemporaryDir dir;
    // The file name goes last, after any options. QFETCH made arguments a local copy, so appending
    // to it leaves the table unchanged. The directory is declared before the run and outlives it,
    // since its destructor deletes the workbook.
    const PlanRun run = runPlan(arguments << writeWorkbook(dir, rows, merges), language);
    // Joined because the table does not say on which stream a text comes; for the unwanted texts
    // this means they may be on neither.
    const QString all = run.out + run.err;
    QCOMPARE(run.status, status);
    // A failure prints everything the program wrote, not just the text that was missing.
    for (const QString &text : shown)
        QVERIFY2(all.contains(text), qPrintable(all));
    for (const QString &text : notShown)
        QVERIFY2(!all.contains(text), qPrintable(all));
}

QTEST_GUILESS_MAIN(SheetLayoutTest)
#include "tst_sheetlayout.moc"
