// Workbooks and text files as designers keep them: rows of sums named after
// their site, hardware on a subtotal row, units of time in headers and
// cells, notes in a column with no header. Each is read through the real
// storage-plan and through the plan model the planner and the page open
// files with; both must give the sites and the total that the same cameras
// give written plainly, or both refuse.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "planagreement.h"
#include "sheetrows.h"

// Runs a table of planning files through one test function. Each row gives a file, its merged
// ranges, the command's options, the same cameras written plainly and the texts that must be
// reported. The function writes the file, has batchAnswer and agreesWithPlain do the comparing,
// and then searches the command's messages for those texts. An empty plain version turns the row
// into a case that must be refused.
class DesignerFilesTest : public QObject {
    Q_OBJECT

private slots:
    void readAsMeant_data();
    void readAsMeant();
};

void DesignerFilesTest::readAsMeant_data()
{
    // An entry is the sheet's row number, a colon and the cells split by '|'; an 'h' after the
    // number marks a hidden row.
    QTest::addColumn<QStringList>("rows"); // a workbook's; "csv:" and the text of a text file
    QTest::addColumn<QStringList>("merges");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("plain"); // the same cameras written plainly; empty: refused
    QTest::addColumn<QStringList>("said"); // on standard error, or in the refusal

    const QByteArray threeSites = "site,rate,channels,days\nA区,4M,10,30\nA区,4M,6,30\n"
                                  "B区,4M,5,30\nC区,4M,3,30\n";
    // Only B2 and D2 hold a rate and days, so the merges must carry 4M and 30 down to the other
    // sites. The sums agree with their rows, 10 + 6 = 16 for the first site, and are skipped
    // whether the sum's word follows the name, stands before it in brackets or comes after a
    // space.
    QTest::newRow("sums named after their site, rate and days merged down the table")
        << QStringList{"1:站点|码流|路数|天数",
                       "2:A区|4M|10|30",
                       "3:A区||6|",
                       "4:A区小计||16|",
                       "5:B区||5|",
                       "6:小计（B区）||5|",
                       "7:C区||3|",
                       "8:C区 合计||3|"}
        << QStringList{"B2:B8", "D2:D8"} << QStringList() << threeSites
        << QStringList{"line 4: skipped 'A区小计', a row of sums",
                       "line 6: skipped '小计（B区）', a row of sums",
                       "line 8: skipped 'C区 合计', a row of sums"};
    // The rows give 10 + 5 = 15 channels against the 25 written, so the plan is refused, not read
    // with either number.
    QTest::newRow("a total that is not the sum of the rows above is refused")
        << QStringList{"1:站点|码流|路数|天数", "2:A区|4M|10|30", "3:B区|4M|5|30",
                       "4:合计|4M|25|30"}
        << QStringList() << QStringList() << QByteArray()
        << QStringList{"a row of sums '合计' with 25 channels, where the rows it closes have 15"};
    // 综合计划部 contains 合计 and 总计量室 contains 总计; a search for the word anywhere in the name would
    // drop both sites.
    QTest::newRow("names with a sum's word inside are sites")
        << QStringList{"1:站点|码流|路数|天数", "2:综合计划部|4M|10|30", "3:总计量室|4M|5|30"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days\n综合计划部,4M,10,30\n总计量室,4M,5,30\n")
        << QStringList();
    // The plain version has the hardware on only one of A's two rows, so stating it once is enough
    // for the whole site.
    QTest::newRow("hardware on each site's subtotal row is the site's")
        << QStringList{"1:站点|码流|路数|天数|硬盘|盘位|RAID级别",
                       "2:A|4M|10|30",
                       "3:A|4M|6|30",
                       "4:A小计||16||4T|16|raid5",
                       "5:B|4M|5|30",
                       "6:B小计||5||2T|8|raid6"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days,disk,bays,raid\nA,4M,10,30,4T,16,raid5\n"
                      "A,4M,6,30\nB,4M,5,30,2T,8,raid6\n")
        << QStringList{"line 4: the hardware on the row of sums 'A小计' is taken as that of the "
                       "site 'A'"};
    // The subtotal's 10 channels are right; only the bays differ, 24 against 16, and neither value
    // silently wins.
    QTest::newRow("hardware on a subtotal row that disagrees with the site's refuses it")
        << QStringList{"1:站点|码流|路数|天数|硬盘|盘位|RAID级别", "2:A|4M|10|30|4T|16|raid5",
                       "3:A小计||10||4T|24|raid5"}
        << QStringList() << QStringList() << QByteArray()
        << QStringList{"bays '24' on line 3 disagrees with '16' on line 2"};
    // The total closes two sites, so its hardware has no single owner. The plain version has no
    // hardware columns at all, which shows that nothing leaks into A or B.
    QTest::newRow("hardware on the grand total is no site's")
        << QStringList{"1:站点|码流|路数|天数|硬盘|盘位|RAID级别", "2:A|4M|10|30", "3:B|4M|5|30",
                       "4:合计||15||4T|32|raid5"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days\nA,4M,10,30\nB,4M,5,30\n")
        << QStringList{"line 4: the hardware on the row of sums '合计' is left out"};
    // A month counts as 30 days, so 1 and 3 become 30 and 90.
    QTest::newRow("months in the header")
        << QStringList{"1:站点|码流|路数|存储时间(月)", "2:A|4M|10|1", "3:B|4M|5|3"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days\nA,4M,10,30\nB,4M,5,90\n") << QStringList();
    // The unit in the header still applies when --map names the column: 4 weeks become 28 days.
    QTest::newRow("weeks in a header that --map names")
        << QStringList{"1:站点|码流|路数|保存时间(周)", "2:A|4M|10|4"} << QStringList()
        << QStringList{QStringLiteral("--map"), QStringLiteral("保存时间(周)=days")}
        << QByteArray("site,rate,channels,days\nA,4M,10,28\n") << QStringList();
    // A unit in the cell overrides the plain days of the header: 4 weeks are 28 and a month is 30,
    // but a year is 365, not twelve months of 30.
    QTest::newRow("units of time in the cells")
        << QStringList{"1:站点|码流|路数|天数", "2:A|4M|10|4周", "3:B|4M|5|1个月", "4:C|4M|1|1年"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days\nA,4M,10,28\nB,4M,5,30\nC,4M,1,365\n")
        << QStringList();
    // The header ends at column D, while the notes stand in F and G. They are dropped with a
    // message and do not make the row invalid.
    QTest::newRow("a column of notes with no header")
        << QStringList{"1:站点|码流|路数|天数", "2:A|4M|10|30||机房在3楼", "3:B|4M|5|30|||备用"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days\nA,4M,10,30\nB,4M,5,30\n")
        << QStringList{"line 2: cells right of the header, under no column name, are left out"};
    // 16 is 10 + 6 with the hidden row counted. Checked against the 10 that remain after
    // --skip-hidden, the subtotal would wrongly be refused.
    QTest::newRow("a subtotal counts the rows the sheet hides and the reading leaves out")
        << QStringList{"1:站点|码流|路数|天数", "2:A|4M|10|30", "3h:A|4M|6|30", "4:A小计|4M|16|30"}
        << QStringList() << QStringList{QStringLiteral("--skip-hidden")}
        << QByteArray("site,rate,channels,days\nA,4M,10,30\n") << QStringList();
    // Each placeholder means the same as leaving the cell empty, so the plain version omits these
    // columns. The 24 on row 3 is a real value and changes nothing, since empty hours also mean
    // 24.
    QTest::newRow("none written in optional cells")
        << QStringList{"1:站点|码流|路数|天数|冗余|小时|硬盘|盘位|RAID级别",
                       "2:A|4M|10|30|/|无|N/A|—|-", "3:A|4M|5|30|/|24"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days\nA,4M,10,30\nA,4M,5,30\n")
        << QStringList{"line 2: cbr '/' read as an empty cell",
                       "line 2: bays '—' read as an empty cell"};
    // The two bad values are on different rows and both texts must appear, so reading may not stop
    // at the first one.
    QTest::newRow("a value refused in an optional cell says what empty means")
        << QStringList{"1:站点|码流|路数|天数|冗余|小时", "2:A|4M|10|30|多|", "3:B|4M|10|30||全天"}
        << QStringList() << QStringList() << QByteArray()
        << QStringList{"or an empty cell for 100 (no redundancy)", "or an empty cell for 24 hours"};
    // Reading these cells as empty would quietly plan with 100 and 24 hours, so the file is
    // refused and the cells are named: E and F are the fifth and sixth columns.
    QTest::newRow("formulas saved without their results in optional cells")
        << QStringList{"1:站点|码流|路数|天数|冗余|小时", "2:A|4M|10|30|=100+10|=24/2"}
        << QStringList() << QStringList() << QByteArray()
        << QStringList{"E2, F2 are formulas without saved results"};
    // Columns C and D take their names from row 2, under the band 存储参数, while the others take
    // theirs from row 1 through the vertical merges. Data therefore starts on row 3.
    QTest::newRow("a header over two rows, merged cells down and a band across")
        << QStringList{"1:序号|站点|存储参数||路数|备注", "2:||码流|天数", "3:1|A|4M|30|10|大门",
                       "4:2|B|2M|7|5"}
        << QStringList{"A1:A2", "B1:B2", "C1:D1", "E1:E2", "F1:F2"} << QStringList()
        << QByteArray("site,rate,days,channels\nA,4M,30,10\nB,2M,7,5\n") << QStringList();
    // The cells hold a bare 4 and 2; Mbps from row 2 makes them 4M and 2M. Row 2 itself must not
    // become a site.
    QTest::newRow("a row of units under the header")
        << QStringList{"1:站点|码流|路数|天数", "2:|Mbps|路|天", "3:A|4|10|30", "4:B|2|5|7"}
        << QStringList() << QStringList()
        << QByteArray("site,rate,channels,days\nA,4M,10,30\nB,2M,5,7\n")
        << QStringList{"line 2: a row of units under the header, read as the header's"};
    // The line break inside the cell must not keep 存储天数 from being known as the days.
    QTest::newRow("a header cell wrapped over two lines")
        << QStringList{"1:站点|码流|路数|存储\n天数", "2:A|4M|10|30"} << QStringList()
        << QStringList() << QByteArray("site,rate,channels,days\nA,4M,10,30\n") << QStringList();
    // 40 is 4 × 10, the rate of all the cameras. Taking that column as the rate would multiply by
    // the channels twice, and taking both would name the rate twice.
    QTest::newRow("the rate of one camera beside the total rate")
        << QStringList{"1:站点|单路码流(Mbps)|总码流(Mbps)|路数|天数", "2:A|4|40|10|30"}
        << QStringList() << QStringList() << QByteArray("site,rate,channels,days\nA,4M,10,30\n")
        << QStringList();
    // The header is on row 12, so the search for it must go past eleven rows that have a single
    // cell each.
    QTest::newRow("a project block of eleven rows above the header")
        << QStringList{"1:项目",       "2:客户",  "3:设计",  "4:日期",
                       "5:地点",       "6:版本",  "7:说明",  "8:备注",
                       "9:审核",       "10:批准", "11:一期", "12:站点|码流|路数|天数",
                       "13:A|4M|10|30"}
        << QStringList() << QStringList() << QByteArray("site,rate,channels,days\nA,4M,10,30\n")
        << QStringList();
    // Column E is empty in the header row, which puts the second 站点 in F. Reading only the left
    // table would lose site B without a word.
    QTest::newRow("two tables side by side")
        << QStringList{"1:一期||||二期", "2:站点|码流|路数|天数||站点|码流|路数|天数",
                       "3:A|4M|10|30||B|4M|5|30"}
        << QStringList() << QStringList() << QByteArray()
        << QStringList{"line 2: columns A '站点' and F '站点' are both site (站点): two tables "
                       "side by side"};
    // Unlike the workbook's notes above, an extra field in a text file is refused, since a stray
    // comma may have shifted the values.
    QTest::newRow("more fields than the header in a text file")
        << QStringList{"csv:site,rate,channels,days\nA,4M,10,30\nB,4M,5,30,x\n"} << QStringList()
        << QStringList() << QByteArray() << QStringList{"5 fields where the header has 4"};
    // The rows above give 10 + 6 = 16, not 99, so the label alone does not get the row skipped.
    QTest::newRow("a labelled row in a text file that sums nothing")
        << QStringList{"csv:site,rate,channels,days\nA,4M,10,30\nA,4M,6,30\nA 小计,4M,99,30\n"}
        << QStringList() << QStringList() << QByteArray()
        << QStringList{"a row of sums 'A 小计' with 99 channels, where the rows it closes have 16"};
}

void DesignerFilesTest::readAsMeant()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, merges);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, plain);
    QFETCH(QStringList, said);
    // The directory and its files are deleted when this goes out of scope, so it has to live until
    // the last run below.
    QTemporaryDir dir;
    QString path;
    // The marker counts only when it starts a sole entry; mid(4) then cuts off its four
    // characters.
    if (rows.size() == 1 && rows[0].startsWith(QLatin1String("csv:"))) {
        path = dir.filePath(QStringLiteral("plan.csv"));
        QFile file(path);
        // Failing to write the input is a broken setup, so qFatal ends the program instead of
        // failing one row.
        if (!file.open(QIODevice::WriteOnly) || file.write(rows[0].mid(4).toUtf8()) < 0)
            qFatal("cannot write the file");
    } else {
        path = writeWorkbook(dir, rows, merges);
    }
    QString messages;
    batchAnswer(path, options, &messages);
    agreesWithPlain(path, options, plain, dir.filePath(QStringLiteral("plain.csv")));
    // A failed check inside a helper returns from that helper only, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    // A text may be in the messages or in the run's output, so both are joined and searched
    // together.
    const QString all =
        messages + runPlan(QStringList{QStringLiteral("batch"), path} + options).out;
    for (const QString &text : said)
        QVERIFY2(all.contains(text), qPrintable(all));
}

// Needs an event-capable application object but no display, as no widgets are used.
QTEST_GUILESS_MAIN(DesignerFilesTest)
#include "tst_designerfiles.moc"
