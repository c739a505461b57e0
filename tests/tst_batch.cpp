// storage-plan batch as a user runs it: a spreadsheet's CSV export in, one
// row per camera group and one per site out, with the exit status.
#include <QDir>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "plandriver.h"

namespace {
// Runs the real program on files, pipes and standard input and compares its output byte for byte,
// its messages and its exit status. batch covers the reading and planning of CSV through one long
// table; the other tests cover encodings, workbooks, the ways an output can be placed or fail,
// block borders in the reader and inputs that cannot be read. The exit status has three meanings
// throughout: 0 for a full plan, 1 when some rows or sites are refused but an answer is written,
// and 2 when the whole run is refused. Each test works in a temporary directory of its own when it
// needs files.
const QByteArray bom = "\xEF\xBB\xBF";
// The header of an answer without carried columns. A file's own columns follow after "error", and
// the rows that expect them spell out their whole header.
const QByteArray header =
    "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error\n";
} // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills the table, and the slot without
// the ending runs once for each of its rows.
class BatchTest : public QObject {
    Q_OBJECT

private slots:
    void batch_data();
    void batch();
    void outputFile();
    void encodings_data();
    void encodings();
    void encodingOfTwoReadings_data();
    void encodingOfTwoReadings();
    void workbook();
    void workbookReadBack_data();
    void workbookReadBack();
    void textNamedAsWorkbook();
    void outputTraps();
    void outputTargets_data();
    void outputTargets();
    void outputsThatAreOneFile_data();
    void outputsThatAreOneFile();
    void writeCutShort_data();
    void writeCutShort();
    void deviceAndFullDisk_data();
    void deviceAndFullDisk();
    void plainLines_data();
    void plainLines();
    void lineEndsAcrossBlocks_data();
    void lineEndsAcrossBlocks();
    void unreadableInput_data();
    void unreadableInput();
    void workbookThroughPipe_data();
    void workbookThroughPipe();
};

void BatchTest::batch_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out"); // after the header, or the whole JSON lines
    QTest::addColumn<QString>("err");    // the first line, after "storage-plan: "
    // Arguments and messages are given as UTF-8 literals and decoded here, while input and output
    // stay bytes, so that encodings, byte-order marks and line ends are compared as they are. A
    // row without a message expects standard error to be empty.
    const auto row = [](const char *name, const char *arguments, const QByteArray &input,
                        int status, const QByteArray &out, const char *err = "") {
        QTest::newRow(name) << QString::fromUtf8(arguments) << input << status << out
                            << QString::fromUtf8(err);
    };
    const QByteArray columns = "site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves\n";

    // One group per site gives the window's numbers.
    row("one group, the window's example", "batch",
        columns + "北京站,大厅,4M,36,30,,2T,16,raid6,,\n", 0,
        "2,group,北京站,大厅,44.4946,45,,,,,\n"
        "2,site,北京站,,44.4946,45,29,2,,,\n,total,,,44.4946,45,29,2,,,\n");
    // The numbers can be followed by hand: 4 Mbit/s × 36 channels × 86400 s × 30 days / 8 / 1024²
    // = 44.4946 TB, rounded up to 45. A 2T disk holds about 1.819 TB, so 25 data disks; RAID 6
    // leaves 14 of 16 bays for data, so two units and 25 + 4 = 29 disks. With an IP SAN the two
    // units are one head and one shelf, and the arrays cell stays empty.
    row("IP SAN head", "batch", columns + "S,G,4M,36,30,,2T,16,raid6,ipsan,3\n", 0,
        "2,group,S,G,44.4946,45,,,,,\n2,site,S,,44.4946,45,29,,1,1,\n"
        ",total,,,44.4946,45,29,,1,1,\n");
    // Without disk, bays and raid only the capacity is planned, and the four hardware cells are
    // empty, not zero: 44.4946 × 1.5 / 4 = 16.6855.
    row("no hardware", "batch", "site,rate,channels,days\nS,1.5M,36,30\n", 0,
        "2,group,S,,16.6855,17,,,,,\n2,site,S,,16.6855,17,,,,,\n,total,,,16.6855,17,,,,,\n");
    // A site written another way is the same site: the hardware of its first
    // row buys disks for all its cameras (86, not the first group's 29), and
    // each other way is noted; a group row keeps its own.
    row("one site written three ways", "batch",
        columns + "1号楼,g1,4M,36,30,,2T,16,raid6,,\n１号楼,g2,4M,36,30,,,,,,\n"
                  "1 号楼,g3,4M,36,30,,,,,,\n",
        0,
        "2,group,1号楼,g1,44.4946,45,,,,,\n3,group,１号楼,g2,44.4946,45,,,,,\n"
        "4,group,1 号楼,g3,44.4946,45,,,,,\n2,site,1号楼,,133.4839,134,86,6,,,\n"
        ",total,,,133.4839,134,86,6,,,\n",
        "line 3: site '１号楼' is the site '1号楼' of line 2 written another way; planned as one "
        "site");

    // Headers as Chinese designers write them: a unit in the header applies to
    // plain numbers below it, a keyword is read by its unit or refused, and
    // --map settles a column by its header or its letters.
    const QByteArray example = "2,group,A,,44.4946,45,,,,,\n2,site,A,,44.4946,45,,,,,\n"
                               ",total,,,44.4946,45,,,,,\n";
    // Twelve of 24 hours store half of 44.4946, which is 22.2473, and the whole number is rounded
    // up to 23.
    const QByteArray halfDay = "2,group,A,,22.2473,23,,,,,\n2,site,A,,22.2473,23,,,,,\n"
                               ",total,,,22.2473,23,,,,,\n";
    // The bare 4 takes Mbps from its header and so equals 4M.
    row("rate unit in the header", "batch", "站点,码流(Mbps),摄像机数量,保存天数\nA,4,36,30\n", 0,
        example);
    // The header's kbps would apply to a plain number; "4M" brings its own unit and gives the full
    // 44.4946.
    row("kbps in the header, a cell's own unit wins", "batch",
        "站点,码流(kbps),路数,天数\nA,4M,36,30\n", 0, example);
    // A cell may carry the unit of its own column, here 兆, 路 and 天, and still be read as a number.
    row("units in the cells", "batch", "site,rate,channels,days\nA,4兆,36路,30天\n", 0, example);
    // The column is guessed from a keyword and a unit, so the plan is made with status 0 but the
    // guess is said on standard error.
    row("hours by keyword and unit, with a note", "batch",
        "site,rate,channels,days,录像时长(小时)\nA,4M,36,30,12\n", 0, halfDay,
        "line 1: column '录像时长(小时)' is read as hours (小时) by its unit");
    // The same keyword as in the row before, now with days as its unit: the unit decides which
    // column it is.
    row("days by keyword and unit, with a note", "batch",
        "site,rate,channels,录像时长(天)\nA,4M,36,30\n", 0, example,
        "line 1: column '录像时长(天)' is read as days (天数) by its unit");
    // Without a unit the keyword could be hours or something else. Ignoring it would double the
    // capacity of a half-day plan, so the file is refused with status 2 and both ways out are
    // offered.
    row("a keyword alone is refused", "batch", "site,rate,channels,days,时长\nA,4M,36,30,12\n", 2,
        "",
        "line 1: column '时长' may mean hours (小时); if it does, give --map '时长=hours', or "
        "--map '时长=-' to carry it as your own");
    // "=-" carries the column unread: the capacity stays that of a full day, and the 12 appears
    // only in the group's row, the site and the total having no value for it. The expected text
    // begins with "line,", so batch() puts no standard header before it.
    row("--map carries it", "batch --map 时长=-", "site,rate,channels,days,时长\nA,4M,36,30,12\n",
        0,
        "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error,"
        "时长\n2,group,A,,44.4946,45,,,,,,12\n2,site,A,,44.4946,45,,,,,,\n"
        ",total,,,44.4946,45,,,,,,\n");
    // E is the fifth column, 时长. Mapped to hours, its 12 halves the capacity, and it is no longer
    // carried as a column of its own.
    row("--map by column letters", "batch --map E=hours",
        "site,rate,channels,days,时长\nA,4M,36,30,12\n", 0, halfDay);
    // X is neither a header of the file nor the letter of one of its five columns; a map that
    // matches nothing is refused, not ignored.
    row("--map names no column", "batch --map X=hours",
        "site,rate,channels,days,时长\nA,4M,36,30,12\n", 2, "",
        "line 1: --map names no column 'X'");
    // A rate in bytes would be eight times as large as one in bits, so the header is refused
    // rather than converted.
    row("a rate in bytes", "batch", "site,码流(MB),channels,days\nA,4,36,30\n", 2, "",
        "line 1: column '码流(MB)' gives a rate in bytes; write Mbps or M for megabits");
    // TB cannot measure days; the known name does not win over a unit that contradicts it.
    row("a unit of another column", "batch", "site,rate,channels,天数(TB)\nA,4M,36,30\n", 2, "",
        "line 1: column '天数(TB)' names days (天数) with a unit of another column");

    // Sum rows, labelled in any column: skipped with a note when their rate
    // or days is empty or their channels add up the site's rows above;
    // refused, never skipped in silence, otherwise.
    const QByteArray sums = "序号,站点,分组,码流,路数,天数\n1,A,g1,4M,10,30\n2,A,g2,4M,20,30\n"
                            "小计,,,4M,30,30\n3,A,g3,4M,10,30\n,A,小　计：,,,\n4,A,g4,4M,10,30\n"
                            "Subtotal,A,,4M,10,30\n";
    row("sum rows, labelled anywhere", "batch", sums, 0,
        "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error,"
        "序号\n2,group,A,g1,12.3596,13,,,,,,1\n3,group,A,g2,24.7192,25,,,,,,2\n"
        "5,group,A,g3,12.3596,13,,,,,,3\n7,group,A,g4,12.3596,13,,,,,,4\n"
        "2,site,A,,61.7981,62,,,,,,\n,total,,,61.7981,62,,,,,,\n",
        "line 4: skipped '小计', a row of sums");
    // The label stands in the site column, and the 15 channels are those of both sites, 10 + 5.
    // The summed rate and days do not matter, and no site called 总计 comes out.
    row("a sum of all sites", "batch",
        "site,rate,channels,days\nA,4M,10,30\nB,4M,5,30\n总计,8M,15,60\n", 0,
        "2,group,A,,12.3596,13,,,,,\n3,group,B,,6.1798,7,,,,,\n2,site,A,,12.3596,13,,,,,\n"
        "3,site,B,,6.1798,7,,,,,\n,total,,,18.5394,19,,,,,\n",
        "line 4: skipped '总计', a row of sums");
    // A row may be labelled Total and still be a camera group. Its 11 channels do not match the 10
    // above, so it is refused in its own error cell, and the site with it, since leaving it out
    // could lose cameras.
    row("a labelled row that is no sum", "batch",
        "site,group,rate,channels,days\nA,g1,4M,10,30\nA,Total,4M,11,30\n", 1,
        "2,group,A,g1,12.3596,13,,,,,\n"
        "3,group,A,Total,,,,,,,\"a row of sums 'Total' with 11 channels, where the rows it closes "
        "have 10\"\n"
        "2,site,A,,,,,,,,the group on line 3 is refused\n,total,,,,,,,,,1 site refused\n",
        "1 of 2 camera groups and 1 of 1 sites were refused; see the error column");

    // Every problem of a row in its one error cell.
    row("every problem of a row", "batch",
        "site,rate,channels,days,disk,bays,raid\nA,4X,-5,30,3Q,16,raid6\n", 1,
        "2,group,A,,,,,,,,\"rate (line 2, column 2) '4X': not accepted; expected a stream rate: "
        "512K, 1.5M, a number of Mbit/s such as 4M or 2.5M, or a whole number of Kbit/s such as "
        "300K; channels (line 2, column 3) '-5': not accepted; expected a whole number such as "
        "1200 or 1,200; disk (line 2, column 5) '3Q': not "
        "accepted; expected a disk size in TB such as 2T or 2.4T, or in GB such as 4000G\"\n"
        "2,site,A,,,,,,,,the group on line 2 is refused\n,total,,,,,,,,,1 site refused\n",
        "1 of 1 camera groups and 1 of 1 sites were refused; see the error column");

    // The same input in Chinese: the message names each column in both languages, but the CSV
    // header stays as it is, so that a reader of the answer finds its columns in either language.
    row("every problem of a row, in Chinese", "batch --lang zh",
        "site,rate,channels,days,disk,bays,raid\nA,4X,-5,30,3Q,16,raid6\n", 1,
        "2,group,A,,,,,,,,\"码流（rate，第 2 行第 2 列） '4X'：无法识别，应为码流：512K、1.5M、"
        "以 Mbit/s 计的数（如 4M 或 2.5M）或以 Kbit/s 计的整数（如 300K）；路数（channels，"
        "第 2 行第 3 列） '-5'：无法识别，应为整数，如 1200 或 1,200；硬盘（disk，第 2 行第 5 列）"
        " '3Q'：无法识别，应为硬盘容量：以 TB 计（如 2T 或 2.4T）或以 GB 计（如 "
        "4000G）\"\n2,site,A,,,,,,,,第 2 行的分组无法计算\n,total,,,,,,,,,1 个站点无法计算\n",
        "1 个摄像机分组中有 1 个、1 个站点中有 1 个被拒绝；原因见 error 列");

    // An empty required cell is reported as empty, not as a value that is not accepted. The good
    // channels cell between the two is not mentioned.
    row("empty cells say so", "batch", "site,rate,channels,days\nA,,5,\n", 1,
        "2,group,A,,,,,,,,\"rate (line 2, column 2): empty; expected a stream rate: 512K, 1.5M, a "
        "number of Mbit/s such as 4M or 2.5M, or a whole number of Kbit/s such as 300K; days "
        "(line 2, column 4): empty; expected a "
        "whole number such as 1200 or 1,200\"\n2,site,A,,,,,,,,the group on line 2 is refused\n"
        ",total,,,,,,,,,1 site refused\n",
        "1 of 1 camera groups and 1 of 1 sites were refused; see the error column");

    // A site's groups add up exactly, wherever they stand, before rounding.
    row("groups of a site far apart", "batch",
        "site,rate,channels,days,cbr\nA,4M,36,30,110\nB,8M,1,1,\nB,512K,2,7,\nA,4M,36,30,110\n", 0,
        "2,group,A,,48.9441,49,,,,,\n3,group,B,,0.0824,1,,,,,\n4,group,B,,0.0721,1,,,,,\n"
        "5,group,A,,48.9441,49,,,,,\n2,site,A,,97.8882,98,,,,,\n3,site,B,,0.1545,1,,,,,\n"
        ",total,,,98.0427,99,,,,,\n");

    // RFC 4180 as spreadsheets write it.
    row("quotes, commas and line breaks", "batch",
        "site,group,rate,channels,days\n\"Nord, \"\"A\"\"\",\"Hall\nEast\",4M,36,30\nB,x,4M,1,1\n",
        0,
        "2,group,\"Nord, \"\"A\"\"\",\"Hall\nEast\",44.4946,45,,,,,\n"
        "4,group,B,x,0.0412,1,,,,,\n"
        "2,site,\"Nord, \"\"A\"\"\",,44.4946,45,,,,,\n4,site,B,,0.0412,1,,,,,\n"
        ",total,,,44.5358,45,,,,,\n");
    row("CRLF, byte-order mark, blank lines", "batch",
        bom + "Site , GROUP,Rate,Channels,Days\r\nA,g,4M,36,30\r\n\r\nB,h,4M,1,1\r\n\r\n", 0,
        "2,group,A,g,44.4946,45,,,,,\n4,group,B,h,0.0412,1,,,,,\n"
        "2,site,A,,44.4946,45,,,,,\n4,site,B,,0.0412,1,,,,,\n,total,,,44.5358,45,,,,,\n");
    row("CR line ends, as old Mac files save them", "batch",
        "site,rate,channels,days\rA,4M,36,30\r\rB,4M,0,30\r\"C\",4M,1,1", 1,
        "2,group,A,,44.4946,45,,,,,\n"
        "4,group,B,,,,,,,,\"channels (line 4, column 3) 0: the number of channels must be "
        "greater than 0\"\n"
        "5,group,C,,0.0412,1,,,,,\n2,site,A,,44.4946,45,,,,,\n"
        "4,site,B,,,,,,,,the group on line 4 is refused\n5,site,C,,0.0412,1,,,,,\n"
        ",total,,,,,,,,,1 site refused\n",
        "1 of 3 camera groups and 1 of 3 sites were refused; see the error column");
    row("LF, CR and CRLF mixed, a CR inside quotes", "batch",
        "site,group,rate,channels,days\r\nA,\"Hall\rEast\",4M,36,30\rB,x,4M,1,1\n\nC,y,4M,1,1\r\n",
        0,
        "2,group,A,\"Hall\rEast\",44.4946,45,,,,,\n4,group,B,x,0.0412,1,,,,,\n"
        "6,group,C,y,0.0412,1,,,,,\n2,site,A,,44.4946,45,,,,,\n4,site,B,,0.0412,1,,,,,\n"
        "6,site,C,,0.0412,1,,,,,\n,total,,,44.5770,45,,,,,\n");
    // A row of bare commas is skipped like an empty line but keeps its number, and the last row is
    // read although the file ends without a line break.
    row("no line break at the end, empty cells after", "batch",
        "site,rate,channels,days\nA,4M,36,30\n,,,\nB,4M,1,1", 0,
        "2,group,A,,44.4946,45,,,,,\n4,group,B,,0.0412,1,,,,,\n"
        "2,site,A,,44.4946,45,,,,,\n4,site,B,,0.0412,1,,,,,\n,total,,,44.5358,45,,,,,\n");
    // One object to a line with the keys in alphabetical order. A value that does not apply is
    // null rather than an empty string or a zero, as the disks of a plan without hardware or the
    // line of the total.
    row("JSON lines", "batch --format jsonl",
        "site,group,rate,channels,days\nA,\"x \"\"y\"\"\",4M,36,30\n", 0,
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":\"x \\\"y\\\"\",\"heads\":null,\"kind\":\"group\",\"line\":2,"
        "\"shelves\":null,\"site\":\"A\"}\n"
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"site\",\"line\":2,"
        "\"shelves\":null,\"site\":\"A\"}\n"
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"total\",\"line\":null,"
        "\"shelves\":null,\"site\":null}\n");

    row("JSON lines keep control characters and digits in names as text", "batch --format jsonl",
        "site,group,rate,channels,days\n\x01"
        "0,\x01"
        "2,4M,36,30\n",
        0,
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":\"\\u00012\",\"heads\":null,\"kind\":\"group\",\"line\":2,"
        "\"shelves\":null,\"site\":\"\\u00010\"}\n"
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"site\",\"line\":2,"
        "\"shelves\":null,\"site\":\"\\u00010\"}\n"
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"total\",\"line\":null,"
        "\"shelves\":null,\"site\":null}\n");

    // White space around a name, ASCII or not, is no part of it: one site.
    row("white space around names", "batch",
        "site,group,rate,channels,days\n"
        "北京朝阳园区 ,大厅\u3000,4M,1,1\n"
        "北京朝阳园区\u3000,大厅,4M,1,1\n"
        "北京朝阳园区\u00A0,\u200B大厅,4M,1,1\n"
        "\uFEFF北京朝阳园区,\u3000大厅 \u00A0,4M,1,1\n",
        0,
        "2,group,北京朝阳园区,大厅,0.0412,1,,,,,\n3,group,北京朝阳园区,大厅,0.0412,1,,,,,\n"
        "4,group,北京朝阳园区,大厅,0.0412,1,,,,,\n5,group,北京朝阳园区,大厅,0.0412,1,,,,,\n"
        "2,site,北京朝阳园区,,0.1648,1,,,,,\n,total,,,0.1648,1,,,,,\n");
    row("a row of white space only is no row", "batch",
        "site,rate,channels,days\nA,4M,1,1\n\u3000,\u00A0, ,\uFEFF\nB,4M,1,1\n", 0,
        "2,group,A,,0.0412,1,,,,,\n4,group,B,,0.0412,1,,,,,\n2,site,A,,0.0412,1,,,,,\n"
        "4,site,B,,0.0412,1,,,,,\n,total,,,0.0824,1,,,,,\n");
    // Carried headers and cells are trimmed at their ends only: the space within "note 1" and the
    // wide one between A and B are part of the text.
    row("white space around carried columns, inner spaces kept", "batch",
        "site,rate,channels,days,\u3000备注\u00A0\nA\u3000B\u3000,4M,1,1,\uFEFF note 1\u3000\n", 0,
        "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error,"
        "备注\n2,group,A\u3000B,,0.0412,1,,,,,,note 1\n2,site,A\u3000B,,0.0412,1,,,,,,\n"
        ",total,,,0.0412,1,,,,,,\n");

    // Names that a spreadsheet program would run as formulas are guarded
    // with an apostrophe in CSV, which the reader takes off again.
    row("formula guard", "batch",
        "site,group,rate,channels,days\n=1+2,@SUM(A1),4M,1,1\n-1F,+x,4M,1,1\n\"'a\",'=b,4M,1,1\n",
        0,
        "2,group,'=1+2,'@SUM(A1),0.0412,1,,,,,\n3,group,'-1F,'+x,0.0412,1,,,,,\n"
        "4,group,''a,'=b,0.0412,1,,,,,\n"
        "2,site,'=1+2,,0.0412,1,,,,,\n3,site,'-1F,,0.0412,1,,,,,\n4,site,''a,,0.0412,1,,,,,\n"
        ",total,,,0.1236,1,,,,,\n");
    // JSON shows the names as they were read, since CSV would put the guard on again. '-1F loses
    // its apostrophe because a formula sign follows, and ''a loses one of two. 'x keeps its own,
    // as x begins no formula. In the last cell the apostrophe goes because a tab follows, and the
    // tab is then trimmed as white space.
    row("formula guard read back", "batch --format jsonl",
        "site,group,rate,channels,days\n'-1F,\"''a\",4M,1,1\n'x,\"'\tx\",4M,1,1\n", 0,
        "{\"arrays\":null,\"capacity_tb\":0.0412,\"capacity_tb_whole\":1,\"disks\":null,"
        "\"error\":null,\"group\":\"'a\",\"heads\":null,\"kind\":\"group\",\"line\":2,"
        "\"shelves\":null,\"site\":\"-1F\"}\n"
        "{\"arrays\":null,\"capacity_tb\":0.0412,\"capacity_tb_whole\":1,\"disks\":null,"
        "\"error\":null,\"group\":\"x\",\"heads\":null,\"kind\":\"group\",\"line\":3,"
        "\"shelves\":null,\"site\":\"'x\"}\n"
        "{\"arrays\":null,\"capacity_tb\":0.0412,\"capacity_tb_whole\":1,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"site\",\"line\":2,"
        "\"shelves\":null,\"site\":\"-1F\"}\n"
        "{\"arrays\":null,\"capacity_tb\":0.0412,\"capacity_tb_whole\":1,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"site\",\"line\":3,"
        "\"shelves\":null,\"site\":\"'x\"}\n"
        "{\"arrays\":null,\"capacity_tb\":0.0824,\"capacity_tb_whole\":1,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"total\",\"line\":null,"
        "\"shelves\":null,\"site\":null}\n");

    // The guard is put on the text from the user's own columns as well, on the header "=x" just as
    // on the cells below it.
    row("formula guard on carried columns", "batch",
        "site,rate,channels,days,备注,=x\nA,4M,1,1,-note,@y\n", 0,
        "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error,"
        "备注,'=x\n2,group,A,,0.0412,1,,,,,,'-note,'@y\n2,site,A,,0.0412,1,,,,,,,\n"
        ",total,,,0.0412,1,,,,,,,\n");
    // Taken off, the header is "=x" again, which sorts before "arrays" among the keys. The file
    // has no group column, so the group's row has an empty string there, while the site and total
    // rows have null.
    row("formula guard on carried columns read back", "batch --format jsonl",
        "site,rate,channels,days,'=x\nA,4M,1,1,'@y\n", 0,
        "{\"=x\":\"@y\",\"arrays\":null,\"capacity_tb\":0.0412,\"capacity_tb_whole\":1,"
        "\"disks\":null,\"error\":null,\"group\":\"\",\"heads\":null,\"kind\":\"group\","
        "\"line\":2,\"shelves\":null,\"site\":\"A\"}\n"
        "{\"=x\":null,\"arrays\":null,\"capacity_tb\":0.0412,\"capacity_tb_whole\":1,"
        "\"disks\":null,\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"site\","
        "\"line\":2,\"shelves\":null,\"site\":\"A\"}\n"
        "{\"=x\":null,\"arrays\":null,\"capacity_tb\":0.0412,\"capacity_tb_whole\":1,"
        "\"disks\":null,\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"total\","
        "\"line\":null,\"shelves\":null,\"site\":null}\n");

    // A byte-order mark before a name is no part of it; one inside is kept.
    // Its bytes are valid GB18030 too, where nothing tells for either.
    row("JSON lines keep a byte-order mark inside a name", "batch --format jsonl",
        "site,group,rate,channels,days\nA,\xEF\xBB\xBFg\xEF\xBB\xBFh,4M,36,30\n", 0,
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":\"g\xEF\xBB\xBFh\",\"heads\":null,\"kind\":\"group\",\"line\":2,"
        "\"shelves\":null,\"site\":\"A\"}\n"
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"site\",\"line\":2,"
        "\"shelves\":null,\"site\":\"A\"}\n"
        "{\"arrays\":null,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":null,"
        "\"error\":null,\"group\":null,\"heads\":null,\"kind\":\"total\",\"line\":null,"
        "\"shelves\":null,\"site\":null}\n",
        "read as UTF-8 (its first 64 KiB are valid GB18030 too, but neither the header nor the "
        "letters tell for GB18030)");

    // Each row error, next to good rows that still compute.
    row("every kind of error among good rows", "batch",
        columns + "OK,a,4M,36,30,,2T,16,raid6,,\n"
                  "Rate,b,4X,36,30,,,,,,\n"
                  "Zero,c,4M,0,30,,,,,,\n"
                  "Huge,d,4M,99999999999999999999,30,,,,,,\n"
                  "Big,e,8M,18446744073709551615,30,,,,,,\n"
                  "Partial,f,4M,36,30,,2T,,,,\n"
                  "Raid,g,4M,36,30,,2T,3,raid6+1,,\n"
                  "Disagree,h,4M,36,30,,2T,16,raid6,,\n"
                  "Disagree,i,4M,36,30,,2T,24,raid6,,\n"
                  "Head,j,4M,36,30,,,,,ipsan,\n"
                  "Fields,k,4M,36,30,,,,,,,extra\n"
                  "OK2,l,1M,10,10,,1T,12,raid0,ipsan,2\n",
        1,
        "2,group,OK,a,44.4946,45,,,,,\n"
        "3,group,Rate,b,,,,,,,\"rate (line 3, column 3) '4X': not accepted; expected a stream "
        "rate: 512K, 1.5M, a number of Mbit/s such as 4M or 2.5M, or a whole number of Kbit/s "
        "such as 300K\"\n"
        "4,group,Zero,c,,,,,,,\"channels (line 4, column 4) 0: the number of channels must be "
        "greater than 0\"\n"
        "5,group,Huge,d,,,,,,,\"channels (line 5, column 4) '99999999999999999999': too large; "
        "the largest number is 18446744073709551615\"\n"
        "6,group,Big,e,,,,,,,the numbers are too large to compute\n"
        "7,group,Partial,f,,,,,,,\"disk, bays and raid come together; give all three or none\"\n"
        "8,group,Raid,g,44.4946,45,,,,,\n"
        "9,group,Disagree,h,44.4946,45,,,,,\n"
        "10,group,Disagree,i,44.4946,45,,,,,\n"
        "11,group,Head,j,44.4946,45,,,,,\n"
        "12,group,Fields,k,,,,,,,12 fields where the header has 11\n"
        "13,group,OK2,l,1.0300,2,,,,,\n"
        "2,site,OK,,44.4946,45,29,2,,,\n"
        "3,site,Rate,,,,,,,,the group on line 3 is refused\n"
        "4,site,Zero,,,,,,,,the group on line 4 is refused\n"
        "5,site,Huge,,,,,,,,the group on line 5 is refused\n"
        "6,site,Big,,,,,,,,the group on line 6 is refused\n"
        "7,site,Partial,,,,,,,,the group on line 7 is refused\n"
        "8,site,Raid,,,,,,,,\"bays 3, raid raid6+1: the bays do not fit the RAID level; no "
        "data disk is left\"\n"
        "9,site,Disagree,,,,,,,,bays '24' on line 10 disagrees with '16' on line 9\n"
        "11,site,Head,,,,,,,,\"head and shelves need disk, bays and raid\"\n"
        "12,site,Fields,,,,,,,,the group on line 12 is refused\n"
        "13,site,OK2,,1.0300,2,3,,1,0,\n"
        ",total,,,,,,,,,9 sites refused\n",
        "6 of 12 camera groups and 9 of 11 sites were refused; see the error column");
    // Where a comma is the decimal point, files are saved with semicolons
    // or tabs, and a dot may separate thousands: a count of a dot and three
    // zeros is a thousand there, or one. A comma file's dot is a decimal point.
    const char *const dotThousands =
        ": the cell holds %1, where a dot may separate thousands (a file of semicolons or tabs, "
        "or a number kept as text); write the whole number without the dot";
    // In a semicolon file 1.000 could be one or a thousand, and a wrong guess is a plan a thousand
    // times off, so the cell is refused. 30.0 has only one reading and is accepted as 30.
    row("a dot and three zeros, in a file of semicolons", "batch",
        "site;rate;channels;days\nA;4M;1.000;30\nB;4M;36;30.0\n", 1,
        "2,group,A,,,,,,,,\"channels (line 2, column 3)" +
            QString::fromLatin1(dotThousands).arg(QLatin1String("1.000")).toUtf8() +
            "\"\n3,group,B,,44.4946,45,,,,,\n2,site,A,,,,,,,,the group on line 2 is refused\n"
            "3,site,B,,44.4946,45,,,,,\n,total,,,,,,,,,1 site refused\n",
        "1 of 2 camera groups and 1 of 2 sites were refused; see the error column");
    // Tabs count as semicolons do. The bays belong to the site's hardware, but a cell that cannot
    // be read refuses its own row, so the group has an error too.
    row("a dot and three zeros, bays in a file of tabs", "batch",
        "site\trate\tchannels\tdays\tdisk\tbays\traid\nA\t4M\t36\t30\t2T\t16.000\traid6\n", 1,
        "2,group,A,,,,,,,,\"bays (line 2, column 6)" +
            QString::fromLatin1(dotThousands).arg(QLatin1String("16.000")).toUtf8() +
            "\"\n2,site,A,,,,,,,,the group on line 2 is refused\n,total,,,,,,,,,1 site refused\n",
        "1 of 1 camera groups and 1 of 1 sites were refused; see the error column");
    // The error cell is not quoted here: the message uses full-width punctuation and holds no
    // ASCII comma, quote or line break.
    row("a dot and three zeros, in Chinese", "batch --lang zh",
        "site;rate;channels;days\nA;4M;36;1.000\n", 1,
        "2,group,A,,,,,,,,天数（days，第 2 行第 4 列）：单元格中的值为 1.000，"
        "而此处点号可能是千位分隔符（以分号或制表符分隔的文件，或以文本保存的数字）；"
        "请写出不带点号的整数\n"
        "2,site,A,,,,,,,,第 2 行的分组无法计算\n,total,,,,,,,,,1 个站点无法计算\n",
        "1 个摄像机分组中有 1 个、1 个站点中有 1 个被拒绝；原因见 error 列");
    // Where commas separate the fields, 1.000 is the number one: a single channel for 30 days
    // takes 1.2360 TB, rounded up to 2.
    row("a dot and three zeros, in a comma file", "batch",
        "site,rate,channels,days\nA,4M,1.000,30\n", 0,
        "2,group,A,,1.2360,2,,,,,\n2,site,A,,1.2360,2,,,,,\n,total,,,1.2360,2,,,,,\n");
    // 100 is the lowest value accepted. A 10 is refused with an explanation, since it could be
    // meant as ten percent on top, which is written 110.
    row("CBR below 100", "batch", "site,rate,channels,days,cbr\nA,4M,36,30,10\nB,4M,36,30,100\n", 1,
        "2,group,A,,,,,,,,\"cbr (line 2, column 5) '10': below 100; the CBR redundancy is the "
        "share of the stream "
        "that is stored, in percent: 100 stores the stream as it is, 110 adds 10 % headroom\"\n"
        "3,group,B,,44.4946,45,,,,,\n"
        "2,site,A,,,,,,,,the group on line 2 is refused\n3,site,B,,44.4946,45,,,,,\n"
        ",total,,,,,,,,,1 site refused\n",
        "1 of 2 camera groups and 1 of 2 sites were refused; see the error column");
    // 2T and 2000g are one size and RAID5+1 names the same level as raid6, while an empty head
    // means a server, so the rows agree. The site's 88.9893 is rounded from the exact sum; twice
    // the printed 44.4946 would end in 88.9892. Its 89 TB need 49 data disks in 4 arrays, 49 + 8 =
    // 57.
    row("disk sizes of a site compared by value", "batch",
        columns + "A,,4M,36,30,,2T,16,raid6,,\nA,,4M,36,30,,2000g,16,RAID5+1,server,\n", 0,
        "2,group,A,,44.4946,45,,,,,\n3,group,A,,44.4946,45,,,,,\n"
        "2,site,A,,88.9893,89,57,4,,,\n,total,,,88.9893,89,57,4,,,\n");
    // The dash makes no file of that name; the answer comes on standard output as without the
    // option.
    row("--output - is standard output", "batch --output -",
        "site,rate,channels,days\nA,4M,36,30\n", 0,
        "2,group,A,,44.4946,45,,,,,\n2,site,A,,44.4946,45,,,,,\n,total,,,44.4946,45,,,,,\n");
    // The hardware is checked for the site, not for the group: both groups have their capacity and
    // none is refused, yet both sites are, which is enough for status 1.
    row("zero shelves and bays of a site", "batch",
        columns + "A,,4M,36,30,,2T,16,raid6,ipsan,0\nB,,4M,36,30,,2T,0,raid6,,\n", 1,
        "2,group,A,,44.4946,45,,,,,\n3,group,B,,44.4946,45,,,,,\n"
        "2,site,A,,,,,,,,shelves 0: the shelves per IP SAN head must be greater than 0\n"
        "3,site,B,,,,,,,,bays 0: the bays of one array must be greater than 0\n"
        ",total,,,,,,,,,2 sites refused\n",
        "0 of 2 camera groups and 2 of 2 sites were refused; see the error column");

    // The whole file refused: exit 2, nothing on standard output.
    const char *accepted =
        "the columns are site (站点), group (分组), rate (码流), channels (路数), days (天数), "
        "hours (小时), cbr (冗余), disk (硬盘), bays (盘位), raid (RAID级别), head (机头), "
        "shelves (扩展柜)";
    // A near miss of a known column is refused instead of carried: as a column of its own, the 110
    // would be left out of the numbers unnoticed.
    row("misspelt column", "batch", "site,rate,channels,days,cbrr\nA,4M,1,1,110\n", 2, {},
        "line 1: unknown column 'cbrr'; did you mean cbr (冗余)?");
    // The blanks and tabs around the name are trimmed before it is compared and before it is
    // quoted in the message.
    row("misspelt column among blanks", "batch",
        "site,rate,channels,days, \tcbrr \t\nA,4M,1,1,110\n", 2, {},
        "line 1: unknown column 'cbrr'; did you mean cbr (冗余)?");
    // The message tells how far the search went: the file has only two rows that hold something,
    // so it says 2 and not the usual limit.
    row("missing column", "batch", "site,rate,channels\nA,4M,1\n", 2, {},
        qPrintable(QStringLiteral("line 1: the column 'days' is missing; %1 (the header was "
                                  "looked for in the first 2 rows that hold something; "
                                  "--header-row names its row)")
                       .arg(QString::fromUtf8(accepted))));
    // Case is ignored when columns are matched, so rate and Rate are the same field twice. Neither
    // is preferred, and the message gives the letters that --map takes.
    row("column twice", "batch", "site,rate,channels,days,Rate\n", 2, {},
        "line 1: columns B 'rate' and E 'Rate' are both rate (码流): two tables side by side, or "
        "two columns for one field; put the tables one under the other, or --map 'E=-' carries "
        "column E as your own");
    // A line of more fields than a sheet has columns, split at once or by
    // the quoted-field reader: refused, naming the line, before its fields
    // are kept.
    row("a line of more fields than a sheet has columns", "batch",
        "site,rate,channels,days\nA,4M,1,1" + QByteArray(16381, ',') + "\n", 2, {},
        "line 2: more than 16384 fields, the most columns a sheet has");
    // Four fields and 16381 more commas make 16385, one over the limit. The quotes send the line
    // through the other reader, which has to stop at the same count.
    row("a quoted line of more fields than a sheet has columns", "batch",
        "site,rate,channels,days\n\"A\",4M,1,1" + QByteArray(16381, ',') + "\n", 2, {},
        "line 2: more than 16384 fields, the most columns a sheet has");
    // Exactly at the limit, 4 + 16380 = 16384, in the header and in the row. The empty headers at
    // the end add no columns to the answer.
    row("a line of as many fields as a sheet has columns", "batch",
        "site,rate,channels,days" + QByteArray(16380, ',') + "\nA,4M,1,1" + QByteArray(16380, ',') +
            "\n",
        0, "2,group,A,,0.0412,1,,,,,\n2,site,A,,0.0412,1,,,,,\n,total,,,0.0412,1,,,,,\n", {});
    // The two maps contradict each other, and the order in which they are given does not settle
    // it.
    row("two maps for one column", "batch --map 其他=- --map 其他=days",
        "site,rate,channels,days,其他\nA,4M,1,1,x\n", 2, {},
        "line 1: --map '其他=-' and --map '其他=days' both name column E; give one");
    // A header and a letter can name the same column, so the maps are compared by the column they
    // lead to and not by their text.
    row("two maps for one column, by its header and its letters",
        "batch --map 备注=- --map E=hours", "site,rate,channels,days,备注\nA,4M,1,1,x\n", 2, {},
        "line 1: --map '备注=-' and --map 'E=hours' both name column E; give one");
    // Two carried columns of one name could not be told apart in the answer, so the file is
    // refused although neither is used for the plan.
    row("own columns twice", "batch", "site,rate,channels,days,备注,备注\n", 2, {},
        "line 1: columns E and F are both headed '备注'; give one another header, or --map "
        "'F=-' carries column F as it is");
    // Each of the first three lines could be the header. The option takes the third, and what
    // stands above it is not read as cameras.
    row("the header's row named", "batch --header-row 3",
        "site,rate,channels,days\nsite,rate,channels,days\nsite,rate,channels,days\nA,4M,1,1\n", 0,
        "4,group,A,,0.0412,1,,,,,\n4,site,A,,0.0412,1,,,,,\n,total,,,0.0412,1,,,,,\n", {});
    row("the header's row named is empty", "batch --header-row 2", "\n\nsite,rate,channels,days\n",
        2, {}, "line 2, named as the header's row, holds nothing");
    // An input of no bytes is an error of its own, with the columns listed for a first-time user.
    row("empty file", "batch", "", 2, {},
        qPrintable(QStringLiteral("no header row; %1").arg(QString::fromUtf8(accepted))));
    row("not UTF-8", "batch --encoding utf-8",
        "site,rate,channels,days\nA,4M,1,1\n\xB1\xB1\xBE\xA9,4M,1,1\n", 2, {},
        "line 3 is not valid UTF-8 text (named with --encoding)");
    row("unknown format", "batch --format xml", columns, 2, {},
        "--format 'xml': use csv, jsonl or xlsx");
    // The format is refused before any planning when it has no file to go to; the output is empty,
    // so no part of a workbook reaches a terminal.
    row("workbook to standard output", "batch --format xlsx", columns, 2, {},
        "a workbook is written to a file; name it with --output");
    row("unknown language", "batch --lang fr", columns, 2, {}, "--lang 'fr': use zh or en");
    row("title rows, a merged site and a row of sums", "batch",
        "规划表,,,\n\n站点,码流,路数,天数\nA,4M,36,30\n,4M,1,1\n合计,,37,\n", 0,
        "4,group,A,,44.4946,45,,,,,\n5,group,A,,0.0412,1,,,,,\n4,site,A,,44.5358,45,,,,,\n"
        ",total,,,44.5358,45,,,,,\n",
        "line 6: skipped '合计', a row of sums");
    // An answer fed back in holds its own site and total rows, which the kind column tells from
    // groups; planned again, they would count the cameras twice. The old capacity is not carried
    // along but computed afresh.
    row("the program's own answer read back", "batch",
        "line,kind,site,group,rate,channels,days,capacity_tb,error\n"
        "2,group,A,g,4M,36,30,44.4946,\n2,site,A,,,,,44.4946,\n,total,,,,,,44.4946,\n",
        0, "2,group,A,g,44.4946,45,,,,,\n2,site,A,,44.4946,45,,,,,\n,total,,,44.4946,45,,,,,\n");
    row("no header among the first thirty rows", "batch",
        QByteArray("title\n").repeated(30) + "site,rate,channels,days\n", 2, {},
        qPrintable(QStringLiteral("line 1: the column 'site' is missing; %1 (the header was "
                                  "looked for in the first 30 rows that hold something; "
                                  "--header-row names its row)")
                       .arg(QString::fromUtf8(accepted))));
    // The open quote takes in the rest of the file, C's row included; the message names the line
    // where it began, not the end of the file.
    row("unterminated quote", "batch", "site,rate,channels,days\nA,4M,1,1\n\"B,4M,1,1\nC,4M,1,1\n",
        2, {}, "line 3: a quoted field begins here and is not closed");
    row("unterminated quote after a field of two lines", "batch",
        "site,rate,channels,days\n\"A\nB\",4M,1,\"1\n\n", 2, {},
        "line 3: a quoted field begins here and is not closed");
    row("unknown encoding", "batch --encoding klingon", columns, 2, {},
        "--encoding 'klingon': use utf-8, utf-16 or gb18030");
}

void BatchTest::batch()
{
    QFETCH(QString, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    // The arguments are split at each space, so a table row cannot pass an argument that holds
    // one. The input goes in on standard input, with the C locale as the language.
    const PlanRun run = runPlan(arguments.split(QLatin1Char(' ')), QStringLiteral("C"), input);
    QByteArray expected = out;
    // CSV begins with the byte-order mark and the header, unless a row gives its own.
    if (!out.isEmpty() && !arguments.contains(QLatin1String("jsonl")))
        expected = bom + (out.startsWith("line,") ? out : header + out);
    // The whole output is compared, so a refused file, whose expected text is empty, must leave
    // nothing on standard output, not even the byte-order mark.
    QCOMPARE(run.bytes, expected);
    // Only the first line of standard error is compared; rows that cause several notes check the
    // first.
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0),
             err.isEmpty() ? QString() : QStringLiteral("storage-plan: ") + err);
    QCOMPARE(run.status, status);
}

// --output replaces its file only when the whole input was planned.
void BatchTest::outputFile()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    const QString output = dir.filePath(QStringLiteral("plan.csv"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("site,rate,channels,days\nA,4M,36,30\n");
    file.close();
    PlanRun run = runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), output});
    QCOMPARE(run.status, 0);
    // With a file named, standard output stays empty, so a script gets the answer in one place
    // only.
    QCOMPARE(run.out, QString());
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(
        written.readAll(),
        bom + header +
            "2,group,A,,44.4946,45,,,,,\n2,site,A,,44.4946,45,,,,,\n,total,,,44.4946,45,,,,,\n");
    written.close();

    // Opening for writing empties the file, so the misspelt header replaces the good rows under
    // the same name.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("site,rate,channels,dayz\nA,4M,36,30\n");
    file.close();
    run = runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), output});
    QCOMPARE(run.status, 2);
    // The plan of the first run must still be there, neither emptied nor replaced by the refused
    // one.
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("2,site,A,,44.4946"));
}

// The same rows as spreadsheet programs save them, in any of their
// encodings and delimiters, give the same answer without a flag.
void BatchTest::encodings_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("delimiter");
    const auto row = [](const char *encoding, const char *delimiter) {
        QTest::addRow("%s, %s", encoding, delimiter)
            << QString::fromLatin1(encoding) << QString::fromLatin1(delimiter);
    };
    row("UTF-8", ",");
    row("UTF-8 with BOM", ",");
    row("GB18030", ",");
    row("UTF-16LE", "\t"); // Excel's "Unicode text"
    row("UTF-16BE", "\t");
    row("UTF-8", "\t");
    row("UTF-8", ";");
    row("GB18030", ";");
}

void BatchTest::encodings()
{
    QFETCH(QString, encoding);
    QFETCH(QString, delimiter);
    // The text holds what can go wrong with a delimiter or an encoding: a title row, a quoted
    // number with a comma, a percent sign, brackets beyond ASCII and a site cell left empty as by
    // a merge.
    QString text = QStringLiteral("规划表\n站点,分组,码流,路数,天数,冗余(%),备注\n"
                                  "北京站,大厅「东」,4M,\"1,200\",30,110%,一楼\n"
                                  ",门口,2.5M,36,30,,\n");
    // Commas outside quotes become the delimiter.
    QString delimited;
    bool quoted = false;
    for (const QChar c : text) {
        // Each quote turns the state over, so the comma in "1,200" stays a comma while those
        // between the fields change.
        quoted ^= c == QLatin1Char('"');
        delimited += c == QLatin1Char(',') && !quoted ? delimiter : QString(c);
    }
    QByteArray input;
    if (encoding == QLatin1String("UTF-8 with BOM")) {
        input = bom + delimited.toUtf8();
    } else {
        // UTF-16 is written with its byte-order mark, which also tells the byte order. UTF-8 and
        // GB18030 get none here, so they have to be told apart by their content.
        QStringEncoder encoder(qPrintable(encoding), encoding.startsWith(QLatin1String("UTF-16"))
                                                         ? QStringConverter::Flag::WriteBom
                                                         : QStringConverter::Flag::Default);
        input = encoder(delimited);
    }
    const PlanRun run = runPlan({QStringLiteral("batch")}, QStringLiteral("C"), input);
    // No note may appear either: the encoding is settled by the text and not reported as a
    // doubtful choice.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The answer is the same UTF-8 with commas whatever came in. 1200 channels at 110 percent give
    // 1.23596 × 1200 × 1.1 = 1631.4697, which would be far off if "1,200" had been cut at its
    // comma.
    QCOMPARE(QString::fromUtf8(run.bytes),
             QString::fromUtf8(bom) +
                 QStringLiteral("line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,"
                                "heads,shelves,error,备注\n"
                                "3,group,北京站,大厅「东」,1631.4697,1632,,,,,,一楼\n"
                                "4,group,北京站,门口,27.8091,28,,,,,,\n"
                                "3,site,北京站,,1659.2789,1660,,,,,,\n"
                                ",total,,,1659.2789,1660,,,,,,\n"));
}

// The example workbook as a planner keeps it: a title row, Chinese headers,
// merged sites, formatted numbers, remarks and a row of sums.
void BatchTest::workbook()
{
    const PlanRun run = runPlan({QStringLiteral("batch"), QStringLiteral(EXAMPLE_WORKBOOK)});
    // The row of sums is the only thing worth a note; merged cells, number formats and remarks
    // pass without one.
    QCOMPARE(run.err, QStringLiteral("storage-plan: line 11: skipped '合计', a row of sums\n"));
    QCOMPARE(run.status, 0);
    // Sites with servers fill the arrays column and those with an IP SAN the heads and shelves,
    // and the total adds each kind up: 3 + 2 arrays, 33 + 1 heads. The whole capacity is rounded
    // once from the exact total, 9928.1422 to 9929; the sites' own whole numbers would add up to
    // 9930.
    QCOMPARE(QString::fromUtf8(run.bytes),
             QString::fromUtf8(bom) +
                 QStringLiteral(
                     "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,"
                     "shelves,error,备注\n"
                     "3,group,北京朝阳园区,大门与周界,44.4946,45,,,,,,周界含 6 路热成像\n"
                     "4,group,北京朝阳园区,办公楼走廊,14.8315,15,,,,,,夜间不录像\n"
                     "5,group,北京朝阳园区,\"停车场, 地下二层\",5.0983,6,,,,,,\n"
                     "6,group,上海浦东仓库,库区,9788.8184,9789,,,,,,高密度货架区\n"
                     "7,group,上海浦东仓库,装卸平台,48.9441,49,,,,,,\n"
                     "8,group,广州天河门店,收银台,4.9438,5,,,,,,\n"
                     "9,group,广州天河门店,\"店内 \"\"全景\"\" 球机\",6.1798,7,,,,,,2.5M 即 2560K\n"
                     "10,group,深圳南山机房,机柜通道,14.8315,15,,,,,,\n"
                     "3,site,北京朝阳园区,,64.4245,65,42,3,,,,\n"
                     "6,site,上海浦东仓库,,9837.7625,9838,3092,,33,96,,\n"
                     "8,site,广州天河门店,,11.1237,12,16,2,,,,\n"
                     "10,site,深圳南山机房,,14.8315,15,18,,1,2,,\n"
                     ",total,,,9928.1422,9929,3168,5,34,98,,\n"));
    // The same workbook on standard input.
    QFile workbook(QStringLiteral(EXAMPLE_WORKBOOK));
    // Standard input has no file name, so the program has to know the workbook by its content.
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    const PlanRun piped =
        runPlan({QStringLiteral("batch")}, QStringLiteral("C"), workbook.readAll());
    QCOMPARE(piped.bytes, run.bytes);
}

// A CSV file saved under a workbook's name is refused as not a workbook,
// not read as text with a confusing complaint about its header.
void BatchTest::textNamedAsWorkbook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("site,rate,channels,days\nA,4M,36,30\n");
    file.close();
    const PlanRun run = runPlan({QStringLiteral("batch"), path});
    QCOMPARE(run.status, 2);
    // The name decides that a workbook is expected, and the message says why the file is none.
    QVERIFY2(run.err.contains(QLatin1String("not an Excel workbook")), qPrintable(run.err));
}

// The workbook that --output writes is itself a planning file: read back, it
// gives the same groups, sites and total, in either language.
void BatchTest::workbookReadBack_data()
{
    QTest::addColumn<QString>("lang");
    QTest::newRow("English names") << QStringLiteral("en");
    QTest::newRow("Chinese names") << QStringLiteral("zh");
}

void BatchTest::workbookReadBack()
{
    QFETCH(QString, lang);
    QTemporaryDir dir;
    const QString plan = dir.filePath(QStringLiteral("plan.xlsx"));
    const QString example = QStringLiteral(EXAMPLE_WORKBOOK);
    // No --format is given: the name ending in .xlsx is what makes the output a workbook.
    const PlanRun written = runPlan({QStringLiteral("batch"), example, QStringLiteral("--output"),
                                     plan, QStringLiteral("--lang"), lang});
    QCOMPARE(written.status, 0);
    QCOMPARE(written.bytes, QByteArray());
    // Only the finished workbook may be left in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.xlsx")});
    // Without the line numbers: the workbook has no title row.
    const auto rows = [](const QByteArray &csv) {
        // Each line loses its first field, the line number. Cutting at the first comma is enough
        // even for rows with quoted commas, because the number before it is never quoted.
        QStringList lines = QString::fromUtf8(csv).split(QLatin1Char('\n'));
        for (QString &line : lines)
            line = line.section(QLatin1Char(','), 1);
        return lines;
    };
    // The CSV of the original is made without --lang, so in both rows the workbook that was read
    // back is held to the same text.
    const PlanRun original = runPlan({QStringLiteral("batch"), example});
    const PlanRun readBack = runPlan({QStringLiteral("batch"), plan});
    QCOMPARE(readBack.status, 0);
    QCOMPARE(rows(readBack.bytes), rows(original.bytes));
}

namespace {

// storage-plan run by the shell, for what QProcess cannot set up: $0 is the
// program, $1 and $2 the arguments.
PlanRun runInShell(const char *script, const QString &a = {}, const QString &b = {})
{
    // With -c the shell takes the first word after the script as $0, which is why the scripts
    // start the program as "$0". Their exec replaces the shell, so the status seen is the
    // program's own. The last argument runs /bin/sh in place of storage-plan.
    return runPlan(
        {QStringLiteral("-c"), QLatin1String(script), QStringLiteral(STORAGE_PLAN), a, b},
        QStringLiteral("C"), {}, {}, QStringLiteral("/bin/sh"));
}

} // namespace

// The ways --output and standard input can go wrong, each said plainly.
void BatchTest::outputTraps()
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // B has no channels, so a plan of this file ends with status 1; the later step that writes a
    // refusal to a file relies on that.
    const QByteArray sites = "site,rate,channels,days\nA,4M,36,30\nB,4M,0,30\n";
    file.write(sites);
    file.close();

    // The input named as output: refused before it is touched.
    PlanRun run = runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"),
                           dir.filePath(QStringLiteral("./sites.csv"))});
    // The "./" makes the two names differ as text, so the check has to compare the files they lead
    // to.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("storage-plan: --output '%1' is the input file")
                                    .arg(dir.filePath(QStringLiteral("./sites.csv")))),
             qPrintable(run.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The input must be byte for byte what it was: opening it for writing would already have
    // emptied it.
    QCOMPARE(file.readAll(), sites);
    file.close();

    // The input as standard input, named as an output: the same file.
    for (const char *script : {"exec \"$0\" batch --output \"$1\" < \"$1\"",
                               "exec \"$0\" batch --report \"$2\" < \"$1\""}) {
        // The path is passed twice, as $1 for the input and as $2 for the report. The program sees
        // only an open descriptor for its input and must still find that both are one file.
        run = runInShell(script, input, input);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("is the input")), qPrintable(run.err));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), sites);
        file.close();
    }

    // A refusal written to a file is not silent.
    run = runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"),
                   dir.filePath(QStringLiteral("plan.csv"))});
    // The answer was written, with the refused site in it, so the status is 1; the count on
    // standard error is the only sign on the terminal.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("storage-plan: 1 of 2 camera groups and 1 of 2 sites were "
                                     "refused; see the error column\n"));

    // The shell closes descriptor 0 before the program starts, so reading fails at once. That is
    // an error and not an empty input, which would complain about the header.
    run = runInShell("exec \"$0\" batch <&-");
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith(QLatin1String("storage-plan: cannot read standard input: ")),
             qPrintable(run.err));

    // A full file system: the old file stays, and the reason is given.
    const QByteArray rows =
        "site,rate,channels,days\n" + QByteArray("S,4M,36,30\n").repeated(20000);
    // The input is replaced by 20000 rows, whose answer is several times larger than the 64 KiB
    // file system set up below.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rows);
    file.close();
    const QString full = dir.filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkdir(full));
    // The mount is made in a namespace of its own, which needs no real root and vanishes with the
    // shell. The old file can therefore be read only from inside, so the script prints it after
    // the run and passes the program's status on. 99 marks a system where the set-up is not
    // allowed.
    run =
        runInShell("unshare -rm true 2>/dev/null || exit 99; exec unshare -rm sh -c '"
                   "mount -t tmpfs -o size=64k none \"$2\" || exit 99; echo old > \"$2/plan.csv\"; "
                   "\"$0\" batch \"$1\" --output \"$2/plan.csv\"; status=$?; "
                   "cat \"$2/plan.csv\"; exit $status' \"$0\" \"$1\" \"$2\"",
                   input, full);
    if (run.status == 99)
        QSKIP("no tmpfs can be mounted here");
    QCOMPARE(run.err, QStringLiteral("storage-plan: cannot write %1/plan.csv: No space left on "
                                     "device\n")
                          .arg(full));
    // The plan goes to a file, so what stands on standard output is the script's print of the old
    // file, unchanged.
    QCOMPARE(run.out, QStringLiteral("old\n"));
    QCOMPARE(run.status, 2);
}

namespace {

// storage-plan batch run by the shell after the script's set-up; the
// arguments follow "batch".
PlanRun runBatchAfter(const QString &setUp, const QStringList &arguments)
{
    // The set-up acts on the shell itself; a umask, a size limit or an ignored signal outlives the
    // exec and so applies to the program. "$@" passes the arguments on one by one, spaces
    // included.
    return runPlan(QStringList{QStringLiteral("-c"),
                               setUp + QLatin1String("; exec \"$0\" batch \"$@\""),
                               QStringLiteral(STORAGE_PLAN)} +
                       arguments,
                   QStringLiteral("C"), {}, {}, QStringLiteral("/bin/sh"));
}

// A file that cannot be opened gives a marker text, so that a missing file is not mistaken for an
// empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The length is compared too, so a short write fails. QVERIFY leaves only this function when it
// fails; the calling test goes on with the failure recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// stat follows links, so a symbolic link gives the mode of its file. On an error the result is 0,
// which matches no file type and none of the modes expected.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// Hidden and system entries are listed as well: a temporary file may begin with a dot, and FIFOs
// and devices count as system files. The names come sorted, so the list can be compared as it is.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// Both sites are good, so a run on this input ends with 0 and whatever else is seen comes from the
// output's place.
const QByteArray fewSites = "site,rate,channels,days\nA,4M,36,30\nB,2M,8,7\n";

// The options that write each kind of output to FILE, and how that output
// begins and ends.
void outputKinds()
{
    // Shared by two tests, so a new kind of output is added once. The head shows that the right
    // format was written, and the tail stands at the end of a finished file, so an output that was
    // cut short lacks it.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("csv") << QStringList{"--output", "FILE"} << QByteArray("\xEF\xBB\xBFline,")
                         << QByteArray(",total,,,");
    QTest::newRow("jsonl") << QStringList{"--output", "FILE", "--format", "jsonl"}
                           << QByteArray("{\"") << QByteArray("\"kind\":\"total\"");
    QTest::newRow("xlsx") << QStringList{"--output", "FILE", "--format", "xlsx"}
                          << QByteArray("PK\x03\x04") << QByteArray("PK\x05\x06");
    QTest::newRow("report") << QStringList{"--report", "FILE"} << QByteArray("%PDF-")
                            << QByteArray("%%EOF");
}

QStringList withTarget(QStringList options, const QString &target)
{
    // The word is replaced within the strings too, so "FILE.pdf" becomes the target with .pdf
    // after it. The options come by value, and the table's own list is not changed.
    options.replaceInStrings(QStringLiteral("FILE"), target);
    return options;
}

// What storage-plan said, without what the libraries under it print.
QString said(const PlanRun &run)
{
    QStringList lines = run.err.split(QLatin1Char('\n'));
    // Only lines with the program's own prefix are kept, so a warning of a library does not fail a
    // test that expects silence.
    lines.removeIf(
        [](const QString &line) { return !line.startsWith(QLatin1String("storage-plan:")); });
    return lines.join(QLatin1Char('\n'));
}

bool looksWhole(const QByteArray &bytes, const QByteArray &head, const QByteArray &tail)
{
    // The tail is looked for in the last 200 bytes and not at the very end, since numbers, keys or
    // a line break may follow it.
    return bytes.startsWith(head) && bytes.right(200).contains(tail);
}

} // namespace

void BatchTest::outputTargets_data() { outputKinds(); }

// Every output goes where its name leads: a symbolic link's file is
// written and the link stays; a FIFO gets the bytes and stays a FIFO; a
// replaced file keeps its mode, a new one gets its mode from the umask;
// no temporary is left beside any of them.
void BatchTest::outputTargets()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    writeFile(input, fewSites);

    const QString file = dir.filePath(QStringLiteral("kept")),
                  link = dir.filePath(QStringLiteral("link"));
    writeFile(file, "old");
    // 0640, owner read and write and group read, is set on purpose before the run, so that the
    // check below shows the old mode being kept.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(file, link));
    // The link is given as the output while the file behind it is what has to change; putting a
    // new file in the link's place would leave the old text there.
    PlanRun run = runPlan(QStringList{QStringLiteral("batch"), input} + withTarget(options, link));
    QCOMPARE(said(run), QString());
    QCOMPARE(run.status, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(looksWhole(contents(file), head, tail));
    // The mask drops the bits for the file type and keeps the permissions with the set-id and
    // sticky bits.
    QCOMPARE(modeOf(file) & 07777, mode_t(0640));

    const QString made = dir.filePath(QStringLiteral("made"));
    // A new file starts from 0666, and the umask 027 takes away group write and everything for
    // others: 0640.
    run =
        runBatchAfter(QStringLiteral("umask 027"), QStringList{input} + withTarget(options, made));
    QCOMPARE(run.status, 0);
    QVERIFY(looksWhole(contents(made), head, tail));
    QCOMPARE(modeOf(made) & 07777, mode_t(0640));

    // The FIFO's reader is a child with a time limit, so that nothing hangs.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // Opening a FIFO for writing waits until someone reads it, so the reader has to be started
    // first.
    reader.start(QStringLiteral("timeout"), {QStringLiteral("20"), QStringLiteral("cat"), fifo});
    QVERIFY(reader.waitForStarted());
    run = runPlan(QStringList{QStringLiteral("batch"), input} + withTarget(options, fifo));
    QCOMPARE(run.status, 0);
    // The wait is longer than the reader's own 20 seconds, so the child has ended by itself before
    // the test would give up.
    QVERIFY(reader.waitForFinished(30000));
    QVERIFY(looksWhole(reader.readAllStandardOutput(), head, tail));
    QVERIFY(S_ISFIFO(modeOf(fifo)));

    // The full list of names shows that the four runs left nothing besides their outputs.
    QCOMPARE(filesIn(dir.path()), QStringList({"fifo", "kept", "link", "made", "sites.csv"}));
}

void BatchTest::outputsThatAreOneFile_data()
{
    QTest::addColumn<QString>("output"); // in the test's directory
    QTest::addColumn<QString>("report");
    QTest::newRow("one name, two spellings") << "plan.csv"
                                             << "./plan.csv";
    // Neither name exists yet, so the files cannot be compared on disk and the paths themselves
    // have to be resolved.
    QTest::newRow("a new file, two spellings") << "new.csv"
                                               << "sub/../new.csv";
    QTest::newRow("a link to the output") << "plan.csv"
                                          << "link.pdf";
    // A hard link has a path of its own and nothing that points to the other name; only the
    // identity of the file shows that they are one.
    QTest::newRow("a hard link") << "plan.csv"
                                 << "hard.pdf";
    // Here the output is the link and the report the file behind it, the reverse of the row with
    // link.pdf.
    QTest::newRow("a workbook and its link") << "link.xlsx"
                                             << "plan.xlsx";
}

// Two outputs of one run that are one file are refused before either is
// written: both old files stay as they were.
void BatchTest::outputsThatAreOneFile()
{
    QFETCH(QString, output);
    QFETCH(QString, report);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    writeFile(input, fewSites);
    // The directory has to exist for the path "sub/../new.csv" to lead anywhere.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // Each file holds its own name, so a mix-up of the two would be seen as well as an overwrite.
    for (const char *name : {"plan.csv", "plan.xlsx"})
        writeFile(dir.filePath(QLatin1String(name)), QByteArray("old ") + name);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plan.csv")),
                        dir.filePath(QStringLiteral("link.pdf"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plan.xlsx")),
                        dir.filePath(QStringLiteral("link.xlsx"))));
    // QFile::link makes symbolic links, so the hard link is made with the system call.
    QCOMPARE(::link(QFile::encodeName(dir.filePath(QStringLiteral("plan.csv"))).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("hard.pdf"))).constData()),
             0);
    const QStringList before = filesIn(dir.path());
    const PlanRun run =
        runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), dir.filePath(output),
                 QStringLiteral("--report"), dir.filePath(report)});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QStringLiteral("--report '%1' is the input or the output file")
                                  .arg(dir.filePath(report))),
             qPrintable(run.err));
    // No name may be added either: for the row with new.csv, the output must not have been created
    // before the refusal.
    QCOMPARE(filesIn(dir.path()), before);
    QCOMPARE(contents(dir.filePath(QStringLiteral("plan.csv"))), QByteArray("old plan.csv"));
    QCOMPARE(contents(dir.filePath(QStringLiteral("plan.xlsx"))), QByteArray("old plan.xlsx"));
}

void BatchTest::writeCutShort_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("limit"); // in KiB
    // Which of the two files the message has to name, with FILE standing for the target.
    QTest::addColumn<QString>("failed");
    // 200 groups: 6 KiB as CSV, more in any other form.
    QTest::newRow("csv") << QStringList{"--output", "FILE"} << 4 << "FILE";
    QTest::newRow("jsonl") << QStringList{"--output", "FILE", "--format", "jsonl"} << 16 << "FILE";
    QTest::newRow("xlsx") << QStringList{"--output", "FILE", "--format", "xlsx"} << 16 << "FILE";
    QTest::newRow("report") << QStringList{"--report", "FILE.pdf"} << 16 << "FILE.pdf";
    // The output is whole, the report cut short: neither replaces its file.
    QTest::newRow("csv and report")
        << QStringList{"--output", "FILE", "--report", "FILE.pdf"} << 16 << "FILE.pdf";
}

// A write that fails part-way (a file size limit, as a quota or a full
// disk would) exits 2 with the system's reason; every old file stays byte
// for byte, and no temporary is left.
void BatchTest::writeCutShort()
{
    QFETCH(QStringList, options);
    QFETCH(int, limit);
    QFETCH(QString, failed);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    writeFile(input, "site,rate,channels,days\n" + QByteArray("S,4M,36,30\n").repeated(200));
    const QString target = dir.filePath(QStringLiteral("plan"));
    writeFile(target, "old plan");
    writeFile(target + QStringLiteral(".pdf"), "old report");
    const QStringList before = filesIn(dir.path());
    // A write over the limit normally kills the process with SIGXFSZ. The empty trap ignores the
    // signal, which stays ignored through exec, so the write returns an error that the program can
    // report.
    const PlanRun run = runBatchAfter(QStringLiteral("trap '' XFSZ; ulimit -f %1").arg(limit),
                                      QStringList{input} + withTarget(options, target));
    // The message names the file that failed: in the row with both outputs that is the report,
    // although the CSV comes first among the options.
    QCOMPARE(said(run), QStringLiteral("storage-plan: cannot write %1: File too large")
                            .arg(failed.replace(QLatin1String("FILE"), target)));
    QCOMPARE(run.status, 2);
    // Both old files are checked for every kind of output. In the last row this means that the
    // plan, itself written in full, is held back until the report is finished too.
    QCOMPARE(contents(target), QByteArray("old plan"));
    QCOMPARE(contents(target + QStringLiteral(".pdf")), QByteArray("old report"));
    QCOMPARE(filesIn(dir.path()), before);
}

void BatchTest::deviceAndFullDisk_data() { outputKinds(); }

// As root: a private null device (character device 1,3) stays a device
// when written to, and a full file system keeps the old file and says why.
void BatchTest::deviceAndFullDisk()
{
    QFETCH(QStringList, options);
    // Root is asked for at the start, before any file is made, since neither half of the test
    // works without it.
    if (::geteuid() != 0)
        QSKIP("making a device node and mounting a file system need root");
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    // Rows enough for every output to outgrow 64 KiB, the report too: 300
    // sites of 10 groups, each with its table and bay map.
    QByteArray rows = "site,rate,channels,days\n";
    // Ten rows in a row share a number, row / 10, which gives the sites S0 to S299.
    for (int row = 0; row < 3000; ++row)
        rows += "S" + QByteArray::number(row / 10) + ",4M,36,30\n";
    writeFile(input, rows);
    const QString null = dir.filePath(QStringLiteral("null"));
    // Making the node can succeed and opening it still fail, as on a file system mounted without
    // devices, so both are tried before the test relies on it.
    if (::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        !QFile(null).open(QIODevice::WriteOnly))
        QSKIP("no device node can be made and opened here");
    PlanRun run = runPlan(QStringList{QStringLiteral("batch"), input} + withTarget(options, null));
    QCOMPARE(run.status, 0);
    // Writing a temporary and renaming it over the target would have left a regular file here,
    // with the same status 0.
    QVERIFY(S_ISCHR(modeOf(null)));

    const QString full = dir.filePath(QStringLiteral("full"));
    const QString target = full + QStringLiteral("/plan");
    QVERIFY(QDir().mkdir(full));
    // The inner shell gets the program as $0, the directory and the target as $1 and $2, and after
    // the shift only the arguments of batch. The program's standard output is dropped, since a run
    // with only a report prints its CSV there. Then the old file and the directory's names are
    // printed, as the mount is seen only inside.
    run = runPlan(
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("unshare -m sh -c 'mount -t tmpfs -o size=64k none "
                                   "\"$1\" || exit 99; echo old > \"$2\"; t=\"$2\"; shift 2; "
                                   "\"$0\" batch \"$@\" > /dev/null; s=$?; cat \"$t\"; "
                                   "ls -A \"$(dirname \"$t\")\"; exit $s' \"$@\""),
                    QStringLiteral("sh"), QStringLiteral(STORAGE_PLAN), full, target, input} +
            withTarget(options, target),
        QStringLiteral("C"), {}, {}, QStringLiteral("/bin/sh"));
    if (run.status == 99)
        QSKIP("no tmpfs can be mounted here");
    QCOMPARE(said(run),
             QStringLiteral("storage-plan: cannot write %1: No space left on device").arg(target));
    // The first line is the old content, the second the only name in the directory, so no
    // temporary was left on the full file system.
    QCOMPARE(run.out, QStringLiteral("old\nplan\n"));
    QCOMPARE(run.status, 2);
}

void BatchTest::plainLines_data()
{
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<QByteArray>("rows");
    QTest::newRow("blanks around fields") << QByteArray(",")
                                          << QByteArray(" A , g 1 ,4M , 36,\t30\t,, 2T ,16,raid6\n"
                                                        "A,g2,  512K,1,7,110,,,,\n");
    // The CR belongs to the line end and must not stick to the last field, not even with a blank
    // before it.
    QTest::newRow("line ends") << QByteArray(",") << QByteArray("A,g,4M,1,1\r\n \tB,h,1M,2,2 \r\n");
    QTest::newRow("semicolons") << QByteArray(";")
                                << QByteArray("A ; g;4M;36;30;;2T;16; raid6 ;ipsan;2\nB;;1M;1;1\n");
    // Blanks are trimmed but a tab is a delimiter here: the tabs in a row after the channels are
    // empty cells, not white space around one.
    QTest::newRow("tabs") << QByteArray("\t")
                          << QByteArray(" A \t g\t4M\t36\t\t\t2T\nA\t\t1M\t1\t1\n");
    // Errors and guarded names have to agree on both ways as well, the status and the wording
    // included.
    QTest::newRow("refusals") << QByteArray(",")
                              << QByteArray("A,g,4M,0,30\nA,h,4M,1,1,,3T\n'=B,'-1,4M,1,1\n");
}

// Lines without quotes take a shorter way than those with; both must read
// the same cells. Each row is read as it is and again with a quoted remark
// that holds the delimiter, and the answers agree but for the remark.
void BatchTest::plainLines()
{
    QFETCH(QByteArray, delimiter);
    QFETCH(QByteArray, rows);
    QByteArray columns = "site,group,rate,channels,days,cbr,disk,bays,raid,head,shelves,remark\n";
    columns.replace(',', delimiter);
    QByteArray quoted;
    for (const QByteArray &line : rows.split('\n')) {
        if (!line.isEmpty()) {
            // The header has 11 delimiters for its 12 columns. A row such as A,g,4M,1,1 has 4, so
            // 7 more put the remark into the twelfth column; a row gets at least one.
            const int fields = int(line.count(delimiter[0]));
            // A CR at the end is taken off and put back after the remark, or it would end up
            // inside the row.
            const QByteArray end = line.endsWith('\r') ? "\r" : "";
            quoted += line.chopped(end.size()) + delimiter.repeated(std::max(11 - fields, 1)) +
                      QByteArray("\"r") + delimiter + "s\"" + end + '\n';
        }
    }
    // The remark is the last column. Where it is written with quotes, the line is cut before it;
    // elsewhere the last cell is dropped, so both answers lose just that column.
    const auto withoutRemarks = [](const QByteArray &out) {
        QByteArrayList lines = out.split('\n');
        for (QByteArray &line : lines)
            line.truncate(line.contains("\"r") ? line.indexOf(",\"r") : line.lastIndexOf(','));
        return lines;
    };
    const PlanRun plain = runPlan({QStringLiteral("batch")}, QStringLiteral("C"), columns + rows);
    const PlanRun viaQuotes =
        runPlan({QStringLiteral("batch")}, QStringLiteral("C"), columns + quoted);
    // Two runs that failed alike would compare equal, so at least one group must have been
    // planned.
    QVERIFY(plain.bytes.contains(",group,"));
    QCOMPARE(withoutRemarks(plain.bytes), withoutRemarks(viaQuotes.bytes));
    QCOMPARE(plain.status, viaQuotes.status);
}

void BatchTest::lineEndsAcrossBlocks_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("CRLF") << QByteArray("\r\n");
}

// The program reads 64 KiB at a time: a line end that the first block ends
// with (a CRLF cut in two), a line longer than many blocks (its field quoted,
// so that libcsv reads it; Han characters, three bytes each, so that it
// still fits a spreadsheet cell) and the lines after it keep their numbers.
void BatchTest::lineEndsAcrossBlocks()
{
    QFETCH(QByteArray, end);
    QByteArray text = "site,rate,channels,days" + end;
    int lines = 1;
    while (text.size() < 65000)
        text += "S" + QByteArray::number(++lines) + ",4M,1,1" + end;
    // Padded so that its line end begins at the last byte of the first block.
    const qsizetype padded = text.size();
    // "P" and ",4M,1,1" are the 8 characters besides the padding, so the row ends before offset
    // 65535, the last byte of the first 65536.
    text += "P" + QByteArray(65535 - padded - 8, 'x') + ",4M,1,1" + end;
    // Guards the sum above: if it were off by one, the line end would no longer lie on the border
    // and the test would pass without testing it.
    QCOMPARE(text.indexOf(end, padded), 65535);
    // The quoted name has 32000 characters and 96000 bytes, so it cannot fit one block. Z is
    // refused for its zero channels and so puts its line number into a message, and the last row
    // has no line end.
    text += "\"L" + QString(32000, QChar(0x6C49)).toUtf8() + "\",4M,1,1" + end + "Z,4M,0,1" + end +
            "A,4M,1,1";
    // The rows P, L, Z and A; Z is therefore on the line before the last.
    lines += 4;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sites.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const PlanRun run = runPlan({QStringLiteral("batch"), path});
    QCOMPARE(run.status, 1);
    const QList<QByteArray> rows = run.bytes.split('\n');
    // No line is empty and no field holds a line break, so the group of line n is the nth line of
    // the answer. A line end counted twice or missed would shift the numbers from there on.
    for (int line = 2; line <= lines; ++line)
        QCOMPARE(rows[line - 1].left(rows[line - 1].indexOf(",group,")), QByteArray::number(line));
    QVERIFY2(run.bytes.contains(QByteArray::number(lines - 1) +
                                ",site,Z,,,,,,,,the group on line " +
                                QByteArray::number(lines - 1) + " is refused\n"),
             run.bytes.right(500).constData());
}

void BatchTest::unreadableInput_data()
{
    QTest::addColumn<QString>("script"); // for runInShell; $1 is a directory
    QTest::addColumn<QString>("err");
    // Opening a directory for reading can succeed, so the error may come only with the first read;
    // it has to be reported all the same.
    QTest::newRow("a directory") << QStringLiteral("exec \"$0\" batch \"$1\"")
                                 << QStringLiteral("cannot read %1: Is a directory");
    QTest::newRow("a directory, named as a workbook")
        << QStringLiteral("mkdir \"$1/plan.xlsx\" && exec \"$0\" batch \"$1/plan.xlsx\"")
        << QStringLiteral("cannot read %1/plan.xlsx: Is a directory");
    // One byte over the limit: 4 + 268435453 bytes.
    QTest::newRow("a workbook on standard input over 256 MiB")
        << QStringLiteral("head -c 268435453 /dev/zero | (printf 'PK\\003\\004'; cat) | "
                          "exec \"$0\" batch")
        << QStringLiteral("standard input: a workbook read from standard input or a pipe may "
                          "be at most 256 MiB; save it to a file and name the file");
    // The writer runs in the background, because opening the pipe waits for the other end. Named
    // as a file and ending in .xlsx, it still falls under the limit for pipes.
    QTest::newRow("a workbook through a named pipe over 256 MiB")
        << QStringLiteral("mkfifo \"$1/big.xlsx\" && { (printf 'PK\\003\\004'; head -c "
                          "268435453 /dev/zero) > \"$1/big.xlsx\" & } && "
                          "exec \"$0\" batch \"$1/big.xlsx\"")
        << QStringLiteral("%1/big.xlsx: a workbook read from standard input or a pipe may be at "
                          "most 256 MiB; save it to a file and name the file");
}

// An input that cannot be read is refused in plain words.
void BatchTest::unreadableInput()
{
    QFETCH(QString, script);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const PlanRun run = runInShell(qPrintable(script), dir.path());
    // The %1 in the table stands for the directory, whose name is known only now. The whole of
    // standard error is compared, so nothing may follow the message.
    QCOMPARE(run.err, QStringLiteral("storage-plan: ") +
                          err.replace(QLatin1String("%1"), dir.path()) + QLatin1Char('\n'));
    QCOMPARE(run.out, QString());
    QCOMPARE(run.status, 2);
}

void BatchTest::workbookThroughPipe_data()
{
    QTest::addColumn<QString>("script"); // for runInShell; $1 is the workbook, $2 a directory
    // Process substitution is a feature of bash and not of every sh, so the shell hands over to
    // bash; the program gets a path to a pipe without an .xlsx ending.
    QTest::newRow("process substitution")
        << QStringLiteral("exec bash -c 'exec \"$0\" batch <(cat \"$1\")' \"$0\" \"$1\"");
    // The pipe's name does not say workbook either, so the content has to.
    QTest::newRow("a named pipe") << QStringLiteral(
        "mkfifo \"$2/fifo\" && { cat \"$1\" > \"$2/fifo\" & } && "
        "exec \"$0\" batch \"$2/fifo\"");
    QTest::newRow("standard input") << QStringLiteral("exec \"$0\" batch < \"$1\"");
    // The dash names standard input, which here cannot be read again from its start.
    QTest::newRow("standard input from a pipe")
        << QStringLiteral("cat \"$1\" | exec \"$0\" batch -");
}

// A workbook that is no regular file is read whole into memory first, and
// gives the same answer as the file.
void BatchTest::workbookThroughPipe()
{
    QFETCH(QString, script);
    QTemporaryDir dir;
    const QString example = QStringLiteral(EXAMPLE_WORKBOOK);
    const PlanRun file = runPlan({QStringLiteral("batch"), example});
    const PlanRun piped = runInShell(qPrintable(script), example, dir.path());
    // The messages must match too, including the note about the row of sums.
    QCOMPARE(piped.err, file.err);
    QCOMPARE(piped.bytes, file.bytes);
    QCOMPARE(piped.status, 0);
}

// Bytes that are valid UTF-8 and GB18030 alike: the site comes out as the
// file meant it, batch says on standard error that the other encoding was
// possible too, and columns says which encoding it read and why.
void BatchTest::encodingOfTwoReadings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("writtenIn");
    QTest::addColumn<QString>("options"); // given to batch and columns
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("site");     // as batch writes it
    QTest::addColumn<QString>("encoding"); // the line of columns
    QTest::addColumn<QString>("note");     // of batch, on standard error
    const QString hospital = QStringLiteral("site,rate,channels,days\n医院,4M,36,30\n");
    // Used in both the line of columns and the note of batch, which give the same reason behind
    // different openings.
    const QString utf8Too = QStringLiteral(
        "its first 64 KiB are valid UTF-8 too, but as UTF-8 they hold letters a plan does not "
        "use (Cyrillic, Greek, Arabic, ...) where GB18030 reads Chinese");
    QTest::newRow("GB18030 that UTF-8 reads as Cyrillic and Armenian")
        << hospital << "GB18030" << QString() << "C"
        << "医院" << QStringLiteral("encoding: GB18030 (%1)").arg(utf8Too)
        << QStringLiteral("read as GB18030 (%1)").arg(utf8Too);
    // The locale alone switches the language, without --lang. The encoding is chosen as in the row
    // before, and only the words differ.
    QTest::newRow("in Chinese")
        << hospital << "GB18030" << QString() << "zh_CN.UTF-8"
        << "医院"
        << "编码：GB18030（文件前 64 KiB 也是有效的 UTF-8，但按 UTF-8 读出的是规划中不用的字母"
           "（西里尔、希腊、阿拉伯字母等），按 GB18030 读出的是中文）"
        << "按 GB18030 读取（文件前 64 KiB 也是有效的 UTF-8，但按 UTF-8 读出的是规划中不用的字母"
           "（西里尔、希腊、阿拉伯字母等），按 GB18030 读出的是中文）";
    // 小时 in GB18030 is Сʱ as UTF-8, which names no column.
    QTest::newRow("a GB18030 header that names a column only so")
        << "site,rate,channels,days,小时\n学校,4M,36,30,12\n"
        << "GB18030" << QString() << "C"
        << "学校"
        << "encoding: GB18030 (its first 64 KiB are valid UTF-8 too, but its header names more "
           "known columns as GB18030)"
        << "read as GB18030 (its first 64 KiB are valid UTF-8 too, but its header names more "
           "known columns as GB18030)";
    const QString punctuation =
        QStringLiteral("site,rate,channels,days\n“East”Gate—North…Hall ·°×2,4M,36,30\n");
    const QString gb18030Too =
        QStringLiteral("its first 64 KiB are valid GB18030 too, but neither the header nor the "
                       "letters tell for GB18030");
    // The header is plain ASCII and reads the same in both encodings, and the name has no Chinese
    // letters to decide by, so UTF-8 is taken and the doubt is reported.
    QTest::newRow("UTF-8 punctuation and symbols")
        << punctuation << "UTF-8" << QString() << "C"
        << "“East”Gate—North…Hall ·°×2" << QStringLiteral("encoding: UTF-8 (%1)").arg(gb18030Too)
        << QStringLiteral("read as UTF-8 (%1)").arg(gb18030Too);
    // The GB18030 bytes are read as UTF-8 because the user said so, and the site comes out as
    // other letters. There is no note, since nothing was guessed.
    QTest::newRow("--encoding decides") << hospital << "GB18030"
                                        << "--encoding utf-8"
                                        << "C"
                                        << "ҽԺ"
                                        << "encoding: UTF-8 (named with --encoding)" << QString();
    // Two Chinese characters make six bytes, as often valid GB18030 as not.
    QTest::newRow("UTF-8 Chinese that is valid GB18030 too")
        << "site,rate,channels,days\n东门,4M,36,30\n"
        << "UTF-8" << QString() << "C"
        << "东门"
        << "encoding: UTF-8 (its first 64 KiB are valid GB18030 too, but as UTF-8 they read as "
           "Chinese, with no letters of other scripts)"
        << QString();
    // Only one reading is named as valid, so there is no doubt to report and the note is empty.
    QTest::newRow("plain UTF-8 Chinese")
        << "站点,码流,路数,天数\n北京站,4M,36,30\n"
        << "UTF-8" << QString() << "C"
        << "北京站"
        << "encoding: UTF-8 (its first 64 KiB are valid UTF-8)" << QString();
}

void BatchTest::encodingOfTwoReadings()
{
    QFETCH(QString, text);
    QFETCH(QString, writtenIn);
    QFETCH(QString, options);
    QFETCH(QString, language);
    QFETCH(QString, site);
    QFETCH(QString, encoding);
    QFETCH(QString, note);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.csv"));
    // Only the file's bytes depend on writtenIn; the program is not told and has to find it out,
    // except where the options name an encoding.
    QStringEncoder encoder(qPrintable(writtenIn));
    writeFile(path, encoder(text));
    // Without options the split must give no argument at all; an empty one would be passed on as a
    // file name or a word of its own.
    const QStringList given = options.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    const PlanRun batch = runPlan(QStringList{QStringLiteral("batch"), path} + given, language);
    QCOMPARE(batch.err,
             note.isEmpty() ? QString() : QStringLiteral("storage-plan: ") + note + '\n');
    QCOMPARE(batch.status, 0);
    // The second line of the answer is the first group, and its first three fields end with the
    // site. None of the sites here holds a comma, so the cut is exact.
    QCOMPARE(batch.out.split(QLatin1Char('\n')).value(1).section(QLatin1Char(','), 0, 2),
             QStringLiteral("2,group,") + site);

    const PlanRun columns = runPlan(QStringList{QStringLiteral("columns"), path} + given, language);
    // The encoding is the first thing columns prints, and it agrees with what batch used on the
    // same file and options.
    QCOMPARE(columns.out.section(QLatin1Char('\n'), 0, 0), encoding);
    QCOMPARE(columns.status, 0);
}

// No application object is made: the tests use no events, and the one child process started here
// directly is waited for with blocking calls.
QTEST_APPLESS_MAIN(BatchTest)
#include "tst_batch.moc"
