// Workbooks as an attacker or an odd system makes them, run through the real
// storage-plan: damaged or oversized sheets refused with their reason, the
// same numbers in every locale, and names that come back the same through
// every output format.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "plandriver.h"
#include "zipparts.h"

namespace {

// Builds workbooks as bytes in memory, writes them to a temporary directory and runs the planner
// on them as a separate process. What a test sees is the exit status, standard error and the CSV
// or JSON output, which csvRecords and unguarded turn back into plain values. In the expectations
// status 0 is a plan, 1 a plan with a refused row, and 2 a file refused as a whole. The XML is put
// together by hand, since a library that writes workbooks would not produce the damaged forms
// needed here.
QByteArray inlineCell(const QByteArray &reference, const QByteArray &text)
{
    // The text goes into the XML unescaped, so it must not contain & or <. Storing it inline
    // spares the workbook a table of shared strings.
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The header row and one group row whose cells after A2 are given.
QByteArray sheetRows(const QByteArray &groupCells)
{
    return "<row r=\"1\">" + inlineCell("A1", "site") + inlineCell("B1", "rate") +
           inlineCell("C1", "channels") + inlineCell("D1", "days") + "</row><row r=\"2\">" +
           inlineCell("A2", "S") + groupCells + "</row>";
}

// A failed check leaves this helper but not its caller: the test is marked as failed and still
// runs on. The file closes when the function returns, so its bytes are written out before the
// planner opens it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Splits CSV as RFC 4180 writes it: quoted fields may hold line breaks.
QList<QStringList> csvRecords(const QString &text)
{
    // Starts with one empty record because back() needs one. Each line feed opens the next, so
    // text that ends in a line feed leaves an empty record at the end; callers pick records by
    // index and do not notice it.
    QList<QStringList> records{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: \"a\"\"b\" gives a\"b. The extra step
            // of i passes over the second quote, which would otherwise be taken as the end of the
            // field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            // exchange hands over the finished field and leaves an empty one for the next, so two
            // commas in a row give an empty field instead of losing a column.
            records.back() << std::exchange(field, {});
        } else if (c == QLatin1Char('\n')) {
            records.back() << std::exchange(field, {});
            records.append(QStringList());
        } else {
            field += c;
        }
    }
    return records;
}

// The name the formula guard of CSV output stands for.
QString unguarded(const QString &cell)
{
    static const QString guarded = QStringLiteral("=+-@\t\r'");
    // Takes off one apostrophe, and just where a guarded character follows: '=1+2 becomes =1+2,
    // ''quoted becomes 'quoted, and 'abc stays. The apostrophe is in the list so that a name
    // starting with one can be told from a guard. The length check keeps cell[1] in range.
    return cell.size() >= 2 && cell[0] == QLatin1Char('\'') && guarded.contains(cell[1])
               ? cell.mid(1)
               : cell;
}

} // namespace

// Tests keep their files in a QTemporaryDir of their own, removed when the function returns, so
// output left by one run or data row cannot satisfy the next.
class WorkbooksTest : public QObject {
    Q_OBJECT

private slots:
    void hostile_data();
    void hostile();
    void unkeepableNames_data();
    void unkeepableNames();
    void commaDecimalLocale();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void otherSpreadsheets_data();
    void otherSpreadsheets();
    void headerOnAnotherSheet();
    void datesAsTheSheetShowsThem_data();
    void datesAsTheSheetShowsThem();
    void cellsBeyondTheirText_data();
    void cellsBeyondTheirText();
};

void WorkbooksTest::hostile_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // in standard error, or in the output when read
    // For sheets refused as damaged: the given cells become those of row 2 after A2, the status is
    // 2, and the reason is set into the common wording with the sheet's path.
    const auto damaged = [](const char *name, const QByteArray &cells, const char *what) {
        QTest::newRow(name) << sheetWorkbook(sheetRows(cells)) << 2
                            << QStringLiteral(
                                   "the workbook is damaged: %1 in xl/worksheets/sheet1.xml")
                                   .arg(QLatin1String(what));
    };
    damaged("a row nested in a cell", "<c r=\"B2\"><row r=\"3\"/></c>",
            "a row, cell or value where a sheet cannot have one");
    damaged("a lower-case reference closed at once", "<c r=\"b2\"/>",
            "a cell reference not written as A1");
    damaged("a reference with $", "<c r=\"$B$2\"/>", "a cell reference not written as A1");
    // Sheet rows count from 1, so 0 is no row at all.
    QTest::newRow("row 0") << sheetWorkbook("<row r=\"0\">" + inlineCell("A1", "site") + "</row>")
                           << 2 << "a row number that is 0 or out of order";
    // Exactly the most characters a cell may hold. The rows below use it as it stands for the
    // largest text allowed and with one more letter for the smallest one refused.
    const QByteArray full(32767, 'a');
    QByteArray reused;
    // These cells carry no reference, so their place follows from their order. Each points to
    // shared string 0, stored once: 200 times 32767 is 6553400 characters, past the 4194304 of 4
    // MiB, though the file itself holds a fraction of that. The limit therefore has to count text
    // as it is used, not as it is stored.
    for (int c = 0; c < 200; ++c)
        reused += "<c t=\"s\"><v>0</v></c>";
    QTest::newRow("a full shared string used by 200 cells")
        << sheetWorkbook(sheetRows("<c r=\"B2\"><v>1</v></c>") + "<row r=\"3\">" + reused +
                             "</row>",
                         "<si><t>" + full + "</t></si>")
        << 2 << "line 3 holds more than 4 MiB of text";
    QTest::newRow("a cell longer than a cell holds")
        << sheetWorkbook(sheetRows(inlineCell("B2", full + "a"))) << 2
        << "line 2: a cell holds more than 32767 characters";
    // XFD is the last column a sheet can have, far from D. The plan still succeeds and the stray
    // cell is mentioned, so neither the gap nor the extra cell may refuse the row.
    QTest::newRow("a cell at the last column")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") +
                                   "<c r=\"C2\"><v>36</v></c>"
                                   "<c r=\"D2\"><v>30</v></c>" +
                                   inlineCell("XFD2", "x")))
        << 0 << "line 2: cells right of the header, under no column name, are left out";
    // A row whose only cells are right of the header holds nothing the plan
    // reads: passed over as an empty row, noted, and never a refused group.
    QTest::newRow("a row of a cell at the last column only")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + "<c r=\"C2\"><v>36</v></c>"
                                                            "<c r=\"D2\"><v>30</v></c>") +
                         "<row r=\"3\">" + inlineCell("XFD3", "x") + "</row>")
        << 0 << "line 3: cells right of the header, under no column name, are left out";
    // A count of a dot and three zeros kept as text, as a workbook written
    // from a file of semicolons keeps it: one, or a thousand; as a number,
    // it is the number the sheet holds.
    QTest::newRow("a dot and three zeros kept as text")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + inlineCell("C2", "1.000") +
                                   "<c r=\"D2\"><v>30</v></c>"))
        << 1 << "channels (C2): the cell holds 1.000, where a dot may separate thousands";
    // The same characters in a numeric cell are one channel. 4 Mbit/s over 30 days is 4 x 2592000
    // / 8 = 1296000 MB, and divided by 1024 twice that gives 1.2360; a thousand channels would
    // give a thousand times as much. The last field is the capacity rounded up to 2.
    QTest::newRow("a dot and three zeros as a number")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + "<c r=\"C2\"><v>1.000</v></c>"
                                                            "<c r=\"D2\"><v>30</v></c>"))
        << 0 << "2,site,S,,1.2360,2";
    // 0x24 is 36 to a C-style number parser, so a lenient reading would plan 36 channels without a
    // word. The row must be refused and its text quoted.
    QTest::newRow("hexadecimal channels")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + "<c r=\"C2\"><v>0x24</v></c>"
                                                            "<c r=\"D2\"><v>30</v></c>"))
        << 1 << "channels (C2) '0x24'";
    // Merged ranges: more than a sheet may have are refused, and those that
    // are no range (reversed, past XFD1048576, written otherwise) left out.
    const QByteArray range = "<mergeCell ref=\"B2:B3\"/>";
    // 1 << 20 is 1048576, so this is one range too many. The same range is repeated, so the limit
    // counts entries and not distinct ranges.
    QTest::newRow("more merged ranges than a sheet may have")
        << sheetWorkbook(sheetRows({}), {},
                         "<mergeCells>" + range.repeated((1 << 20) + 1) + "</mergeCells>")
        << 2 << "the sheet merges more than 1048576 ranges of cells";
    // In order: reversed, one column past XFD, one row past 1048576, written with $, a column far
    // out of range, an end without a row, and no reference at all. The plan for one channel over
    // one day must come out as if none were there: 4 x 86400 / 8 = 43200 MB, or 0.0412.
    QTest::newRow("merged ranges that are none")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + "<c r=\"C2\"><v>1</v></c>"
                                                            "<c r=\"D2\"><v>1</v></c>"),
                         {},
                         "<mergeCells><mergeCell ref=\"D2:A1\"/><mergeCell ref=\"A2:XFE3\"/>"
                         "<mergeCell ref=\"A2:A1048577\"/><mergeCell ref=\"$A$2:A3\"/>"
                         "<mergeCell ref=\"A2:ZZZZZ2\"/><mergeCell ref=\"A2:B\"/>"
                         "<mergeCell/></mergeCells>")
        << 0 << "2,group,S,,0.0412,1";
    // Cell styles and number formats: more styles than Excel keeps is a
    // damaged workbook; a code longer than Excel keeps reads as General, noted.
    QTest::newRow("more cell styles than Excel keeps")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + "<c r=\"C2\" s=\"1\"><v>36</v></c>"
                                                            "<c r=\"D2\"><v>30</v></c>"),
                         {}, {}, stylesPart(64001, "0"))
        << 2
        << "the workbook is damaged: it has more than 64000 cell styles or number formats, the "
           "most Excel keeps";
    // The code has 303 characters: a zero, two quotes and 300 times 年. It is over the limit of
    // 255, yet the file is still planned, since as General the cell reads as plain 36.
    const QByteArray longCode = "0\"" + QByteArray("年").repeated(300) + "\"";
    QTest::newRow("a number format longer than Excel keeps")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + "<c r=\"C2\" s=\"1\"><v>36</v></c>"
                                                            "<c r=\"D2\"><v>30</v></c>"),
                         {}, {}, stylesPart(5000, longCode))
        << 0
        << "C2: its number format is longer than 255 characters, the most Excel keeps; read as "
           "General";
    // Text merged down rows counts for every row it covers, at once: a few
    // KiB that would hand out gigabytes are refused at the first row.
    const QByteArray note(32000, 'n');
    QByteArray header = "<row r=\"1\">" + inlineCell("A1", "site") + inlineCell("B1", "rate") +
                        inlineCell("C1", "channels") + inlineCell("D1", "days"),
               first = "<row r=\"2\">" + inlineCell("A2", "S") + inlineCell("B2", "4M") +
                       "<c r=\"C2\"><v>1</v></c><c r=\"D2\"><v>30</v></c>",
               ranges;
    // Columns E on: E..Z, then AA, AB, ...
    const auto letters = [](int column) {
        QByteArray name;
        // Column letters have no zero digit, hence the step to counting from 1 and the column - 1
        // in both places. For 26 the loop starts at 27: 26 % 26 gives A, 26 / 26 leaves 1, which
        // gives another A, so the name is AA.
        for (++column; column > 0; column = (column - 1) / 26)
            name.prepend(char('A' + (column - 1) % 26));
        return name;
    };
    // Adds 120 columns, each with a header, a long text in row 2 and a merge from row 2 to row
    // 301.
    for (int i = 0; i < 120; ++i) {
        const QByteArray at = letters(4 + i);
        header += inlineCell(at + "1", "note" + QByteArray::number(i));
        first += inlineCell(at + "2", note);
        ranges += "<mergeCell ref=\"" + at + "2:" + at + "301\"/>";
    }
    QTest::newRow("text merged down 300 rows")
        << sheetWorkbook(header + "</row>" + first + "</row>", {},
                         "<mergeCells>" + ranges + "</mergeCells>")
        << 2
        << "line 2: the rows read so far, with the text merged cells repeat down the rows they "
           "cover, hold more than 512 MiB";
    // 3.6E1 is 36 and 3E+1 is 30, so the result must be that of a plain 36 channels over 30 days:
    // 36 times 1.23596 is 44.4946, rounded up to 45.
    QTest::newRow("channels with an exponent")
        << sheetWorkbook(sheetRows(inlineCell("B2", "4M") + "<c r=\"C2\"><v>3.6E1</v></c>"
                                                            "<c r=\"D2\"><v>3E+1</v></c>"))
        << 0 << "2,site,S,,44.4946,45";
}

void WorkbooksTest::hostile()
{
    QFETCH(QByteArray, workbook);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    writeFile(path, workbook);
    // Runs the workbook without a report and then with a PDF report. An empty name stands for no
    // report, and asking for one must change neither the status nor the message.
    for (const QString &report : {QString(), dir.filePath(QStringLiteral("plan.pdf"))}) {
        QStringList arguments{QStringLiteral("batch"), path};
        if (!report.isEmpty())
            arguments << QStringLiteral("--report") << report;
        const PlanRun run = runPlan(arguments);
        QCOMPARE(run.status, status);
        // A refused file is reported on standard error and a refused row in the CSV output, so the
        // message is looked for in both joined together.
        QVERIFY2((run.err + run.out).contains(message), qPrintable(run.err + run.out));
    }
}

void WorkbooksTest::unkeepableNames_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    const QByteArray header = "site,group,rate,channels,days,备注\n";
    const QByteArray full(32767, 'a');
    // An empty message means that the file must be accepted. This name has exactly 32767
    // characters, the largest that fits.
    QTest::newRow("a site name of a full cell is kept") << header + full + ",g,4M,36,30,\n"
                                                        << QString();
    QTest::newRow("a site name longer than a cell")
        << header + full + "a,g,4M,36,30,\n"
        << "line 2: a name holds more than 32767 characters, the most a spreadsheet cell holds";
    // The added 汉 takes three bytes in UTF-8 but counts as one character, making 32768. The column
    // is the user's own, so its texts are held to the limit as well.
    QTest::newRow("a remark longer than a cell")
        << header + "S,g,4M,36,30," + full + "汉\n"
        << "line 2, column '备注': a text holds more than 32767 characters";
    // The length 16 is given because a C string would end at the NUL and lose the rest of the row.
    // It counts the characters up to and including the line feed and must change with the text.
    QTest::newRow("a NUL in a group name")
        << header + QByteArray("S,g\0h,4M,36,30,\n", 16)
        << "line 2: a name holds a NUL character, which no workbook or report can hold";
}

// A name no spreadsheet cell could hold, or one that a C string would cut,
// refuses the file before any output: never a lost or cut name.
void WorkbooksTest::unkeepableNames()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("plan.csv"));
    writeFile(input, csv);
    const QString workbook = dir.filePath(QStringLiteral("plan.xlsx"));
    const QString report = dir.filePath(QStringLiteral("plan.pdf"));
    // Tries plain output, a workbook and a PDF report in turn. The refusal must not depend on
    // which form was asked for.
    for (const QStringList &output :
         {QStringList(), QStringList{QStringLiteral("--output"), workbook},
          QStringList{QStringLiteral("--report"), report}}) {
        const PlanRun run = runPlan(QStringList{QStringLiteral("batch"), input} + output);
        QCOMPARE(run.status, message.isEmpty() ? 0 : 2);
        // An accepted file must leave no line with the program's prefix on standard error, so a
        // mere warning fails the test too. For a refused one a part of the message is enough.
        QVERIFY2(message.isEmpty() ? !run.err.contains(QLatin1String("storage-plan:"))
                                   : run.err.contains(message),
                 qPrintable(run.err));
        // Both paths are checked after each of the three runs, so a file begun and then abandoned
        // by an earlier run shows up as well.
        if (!message.isEmpty())
            QVERIFY(!QFile::exists(workbook) && !QFile::exists(report));
    }
}

// Qt sets the C library's locale from the environment; numbers in a
// workbook must still read as the format writes them.
void WorkbooksTest::commaDecimalLocale()
{
    QTemporaryDir locales;
    const QString german = QStringLiteral("de_DE.UTF-8");
    QProcess make;
    // Compiles the locale into the temporary directory, since the system may not have it and
    // installing it would need more rights.
    make.start(QStringLiteral("localedef"),
               {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                QStringLiteral("UTF-8"), locales.filePath(german)});
    // waitForFinished is also false when the program could not be started, so a system without
    // localedef skips the test instead of failing it.
    if (!make.waitForFinished(120000) || make.exitCode() != 0)
        QSKIP("localedef cannot make de_DE.UTF-8 here");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LOCPATH tells the C library where to find the compiled locale, and LC_ALL takes precedence
    // over LANG and the other LC_ variables that may be set.
    environment.insert(QStringLiteral("LOCPATH"), locales.path());
    environment.insert(QStringLiteral("LC_ALL"), german);
    const auto run = [&environment](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForFinished(60000);
        return process.readAllStandardOutput();
    };
    // Proves that the locale is in force before anything rests on it: 1,5 is read and written that
    // way just where the comma is the decimal sign. Without this step, a locale that failed to
    // load would let the comparison below pass without testing anything.
    if (run(QStringLiteral("/usr/bin/printf"), {QStringLiteral("%.1f"), QStringLiteral("1,5")}) !=
        "1,5")
        QSKIP("the generated locale does not write a decimal comma");
    // --lang fixes the language of the output, so a difference between the two runs comes from how
    // numbers are read or written and not from translated words.
    const QByteArray inGerman = run(QStringLiteral(STORAGE_PLAN),
                                    {QStringLiteral("batch"), QStringLiteral(EXAMPLE_WORKBOOK),
                                     QStringLiteral("--lang"), QStringLiteral("en")});
    const PlanRun inC = runPlan({QStringLiteral("batch"), QStringLiteral(EXAMPLE_WORKBOOK)});
    // Checked first because two runs that both failed could give equal output.
    QCOMPARE(inC.status, 0);
    QCOMPARE(inGerman, inC.bytes);
}

void WorkbooksTest::namesRoundTrip_data()
{
    QTest::addColumn<QString>("name");  // as the planning file gives it
    QTest::addColumn<QString>("plain"); // as every output must give it back
    const auto row = [](const char *label, const QString &name, const QString &plain) {
        QTest::newRow(label) << name << plain;
    };
    row("carriage return inside", QStringLiteral("a\rb"), QStringLiteral("a\rb"));
    row("line feed and tab inside", QStringLiteral("a\nb\tc"), QStringLiteral("a\nb\tc"));
    // The literal is split after \\x01 because a hexadecimal escape takes in as many digits as
    // follow, and b is one of them.
    row("control character",
        QStringLiteral("a\x01"
                       "b"),
        QStringLiteral("a\x01"
                       "b"));
    // In workbook text _x0041_ is the escape for the letter A. A name that really consists of
    // these characters must not come back as A, so the writer has to escape its underscore.
    row("escape-like text", QStringLiteral("_x0041_"), QStringLiteral("_x0041_"));
    // _x005F_ is itself the escape for an underscore. Undoing one level too many would turn this
    // name into _x0041_ or further into A.
    row("escaped underscore", QStringLiteral("_x005F_x0041_"), QStringLiteral("_x005F_x0041_"));
    row("line separator inside", QStringLiteral("x\u2028y"), QStringLiteral("x\u2028y"));
    // Like U+0001 above, U+FFFE is a character that XML 1.0 does not allow, so a workbook can hold
    // it just in escaped form.
    row("non-character inside", QStringLiteral("a\uFFFEb"), QStringLiteral("a\uFFFEb"));
    // This row and the two after it start with a character that CSV output guards with an
    // apostrophe, which unguarded takes off again before the comparison.
    row("formula", QStringLiteral("=1+2"), QStringLiteral("=1+2"));
    row("minus", QStringLiteral("-1F"), QStringLiteral("-1F"));
    row("apostrophe", QStringLiteral("'quoted"), QStringLiteral("'quoted"));
    // Blanks and tabs around a name are dropped, but the blank between the two words stays. It is
    // the one row whose two columns differ.
    row("blanks around", QStringLiteral("  北京 站 \t"), QStringLiteral("北京 站"));
}

// A name goes into a planning file and comes back the same from CSV, from
// JSON lines and from the workbook, read back by the planner itself.
void WorkbooksTest::namesRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, plain);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("plan.csv"));
    // The name is put between quotes, so a line feed in it does not end the row. Quotes inside
    // would have to be doubled, which keeps the helper right for rows added later.
    QString quoted = name;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    writeFile(input, QStringLiteral("site,group,rate,channels,days\n\"%1\",\"%1\",4M,36,30\n")
                         .arg(quoted)
                         .toUtf8());
    const QString workbook = dir.filePath(QStringLiteral("plan.xlsx"));
    QCOMPARE(runPlan({QStringLiteral("batch"), input, QStringLiteral("--output"), workbook}).status,
             0);

    // The second pass reads the workbook the planner has just written, so a name that was escaped
    // wrongly on the way out or on the way in shows up there.
    for (const QString &source : {input, workbook}) {
        const PlanRun json = runPlan(
            {QStringLiteral("batch"), source, QStringLiteral("--format"), QStringLiteral("jsonl")});
        QCOMPARE(json.status, 0);
        // JSON writes a line feed inside a string as an escape, so the first real line feed is the
        // end of the first object, even for the name that contains one.
        const QJsonObject group =
            QJsonDocument::fromJson(json.bytes.left(json.bytes.indexOf('\n'))).object();
        QCOMPARE(group.value(QLatin1String("site")).toString(), plain);
        QCOMPARE(group.value(QLatin1String("group")).toString(), plain);

        const PlanRun csv = runPlan({QStringLiteral("batch"), source});
        QCOMPARE(csv.status, 0);
        const QList<QStringList> records = csvRecords(csv.out.mid(1)); // after the mark
        // Makes sure that the record is a group's before its fields are compared. Fields 2 and 3
        // are then site and group, both given the same name in the input.
        QCOMPARE(records.value(1).value(1), QStringLiteral("group"));
        // value() gives an empty result for a missing record or field, so output that is too short
        // fails the comparison and does not crash the test.
        QCOMPARE(unguarded(records.value(1).value(2)), plain);
        QCOMPARE(unguarded(records.value(1).value(3)), plain);
    }
}

// Files people take for workbooks that are of another form get a message
// that says what they are and what to do, from a file and from a pipe.
void WorkbooksTest::otherSpreadsheets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray compound =
        QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4096, '\0');
    const QString older = QStringLiteral("an Excel 97-2003 or WPS workbook (.xls, .et) is not read "
                                         "here; save it as an Excel workbook (.xlsx)");
    QTest::newRow("Excel 97-2003") << "old.xls" << compound << older;
    QTest::newRow("WPS") << "old.et" << compound << older;
    // The same bytes as in the two rows above under the suffix of a current workbook. The message
    // has to come from the content, not from the name.
    QTest::newRow("an older workbook named .xlsx") << "old.xlsx" << compound << older;
    // The name is 14 UTF-16 units, so 28 bytes are copied as they lie in memory, without the
    // terminator. The data begins just like the older workbooks, so the planner has to look for
    // this name before it settles on their message.
    const QByteArray encrypted = compound +
                                 QByteArray(reinterpret_cast<const char *>(u"EncryptionInfo"), 28) +
                                 QByteArray(512, '\0');
    QTest::newRow("with a password") << "secret.xlsx" << encrypted
                                     << "the workbook is saved with a password; save it without "
                                        "one and try again";
    // This and the binary workbook below are zip archives, as an .xlsx file is, so it takes the
    // entries inside to tell them apart.
    QTest::newRow("OpenDocument")
        << "sheet.ods"
        << zipped({{QStringLiteral("mimetype"),
                    QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
                   {QStringLiteral("content.xml"), QByteArray("<office:document-content/>")}})
        << "an OpenDocument spreadsheet (.ods) is not read here; save it as an Excel workbook "
           "(.xlsx)";
    QTest::newRow("binary workbook")
        << "book.xlsb" << zipped({{QStringLiteral("xl/workbook.bin"), QByteArray("\x83\x01")}})
        << "an Excel binary workbook (.xlsb) is not read here; save it as an Excel workbook "
           "(.xlsx)";
}

void WorkbooksTest::otherSpreadsheets()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    // The second run passes the bytes through standard input, where there is no file name to go
    // by. The third shows that the columns command refuses the file in the same way as batch.
    for (const PlanRun &run : {runPlan({QStringLiteral("batch"), path}),
                               runPlan({QStringLiteral("batch")}, QStringLiteral("C"), bytes),
                               runPlan({QStringLiteral("columns"), path})}) {
        QCOMPARE(run.status, 2);
        // The first line is compared whole, prefix included, so nothing may be printed before it.
        // Further lines may follow.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("storage-plan: ") + message);
    }
}

// A workbook whose first sheet is notes: the refusal names the sheet read
// and the others, and --sheet reads the right one.
void WorkbooksTest::headerOnAnotherSheet()
{
    const auto sheet = [](const QByteArray &cells) {
        return "<worksheet><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>";
    };
    const auto text = [](const char *ref, const char *value) {
        return QByteArray("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
    };
    // The column names are Chinese here, so the second half of the test also shows that they are
    // recognised as a header.
    const QByteArray header =
        text("A1", "站点") + text("B1", "码流") + text("C1", "路数") + text("D1", "天数");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    // A sheet's name is tied to its file through the r:id and the relationship of the same Id. The
    // header is in the second sheet, while the first and third hold a single text each.
    writeFile(path,
              zipped({{QStringLiteral("xl/workbook.xml"),
                       "<workbook xmlns:r=\"r\"><sheets><sheet name=\"说明\" sheetId=\"1\" "
                       "r:id=\"rId1\"/><sheet name=\"点位表\" sheetId=\"2\" r:id=\"rId2\"/>"
                       "<sheet name=\"汇总\" sheetId=\"3\" r:id=\"rId3\"/></sheets></workbook>"},
                      {QStringLiteral("xl/_rels/workbook.xml.rels"),
                       "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                       "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                       "Type=\"x/worksheet\" Target=\"worksheets/sheet2.xml\"/><Relationship "
                       "Id=\"rId3\" Type=\"x/worksheet\" Target=\"worksheets/sheet3.xml\"/>"
                       "</Relationships>"},
                      {QStringLiteral("xl/worksheets/sheet1.xml"), sheet(text("A1", "本表说明"))},
                      {QStringLiteral("xl/worksheets/sheet2.xml"), sheet(header)},
                      {QStringLiteral("xl/worksheets/sheet3.xml"), sheet(text("A1", "合计"))}}));
    // Without --sheet the first sheet is read, which has no header. The other two are listed in
    // workbook order.
    const PlanRun first = runPlan({QStringLiteral("batch"), path});
    QCOMPARE(first.status, 2);
    QVERIFY2(first.err.contains(QStringLiteral("(in the sheet '说明'; the workbook's other sheets "
                                               "are 点位表, 汇总: name one with --sheet)")),
             qPrintable(first.err));
    // The chosen sheet has a header but no groups, so this asks for the columns and not for a
    // plan.
    const PlanRun named = runPlan(
        {QStringLiteral("columns"), path, QStringLiteral("--sheet"), QStringLiteral("点位表")});
    QCOMPARE(named.status, 0);
    QVERIFY2(named.out.startsWith(QStringLiteral("header: line 1\n")), qPrintable(named.out));
}

void WorkbooksTest::datesAsTheSheetShowsThem_data()
{
    QTest::addColumn<bool>("from1904");
    QTest::addColumn<QByteArray>("days");     // the days cell: its value and style
    QTest::addColumn<QStringList>("carried"); // 开通日期, 时间, 时长
    QTest::addColumn<QString>("error");
    const QStringList carried = {"2025-05-01", "12:00", "1.5"};
    // Day 45778 from 1900 and day 44316 from 1904 are 2025-05-01; a time of
    // day alone counts from neither; an elapsed time is a number.
    QTest::newRow("counted from 1900") << false << QByteArray("<v>30</v>") << carried << QString();
    QTest::newRow("counted from 1904") << true << QByteArray("<v>30</v>") << carried << QString();
    // The same 30 is a different day in each system: counting from 1900, day 1 is 1 January, so it
    // is the 30th, while from 1904 day 0 is 1 January, which makes it the 31st.
    QTest::newRow("a date where days are wanted, 1900")
        << false << QByteArray("s=\"1\"><v>30</v>") << carried << "days (D2) '1900-01-30'";
    QTest::newRow("a date where days are wanted, 1904")
        << true << QByteArray("s=\"1\"><v>30</v>") << carried << "days (D2) '1904-01-31'";
}

// A number the sheet shows as a date or time is carried along as that date
// or time, whichever year the workbook counts from, and a date where a
// count is wanted is refused as the date the user sees, never read as a
// count of days.
void WorkbooksTest::datesAsTheSheetShowsThem()
{
    QFETCH(bool, from1904);
    QFETCH(QByteArray, days);
    QFETCH(QStringList, carried);
    QFETCH(QString, error);
    // The text is placed right after r=\"D2\" inside an open tag. A plain value needs the > that
    // closes the tag, while a styled one brings its attribute and its own >.
    if (!days.startsWith("s="))
        days = ">" + days;
    const QByteArray dateDay = from1904 ? "44316" : "45778";
    // A cell's s counts the xf entries from 0, so E2 is a date, F2 a time of day and G2 an elapsed
    // time. 0.5 is half a day and is carried as 12:00, whereas 1.5 under [h]:mm is a duration and
    // stays 1.5.
    const QByteArray bytes = zipped(
        {{QStringLiteral("xl/workbook.xml"),
          "<workbook xmlns:r=\"r\"><workbookPr date1904=\"" + QByteArray(from1904 ? "1" : "0") +
              "\"/><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/styles\" "
          "Target=\"styles.xml\"/></Relationships>"},
         {QStringLiteral("xl/styles.xml"),
          "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/></numFmts>"
          "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"31\"/><xf numFmtId=\"20\"/>"
          "<xf numFmtId=\"164\"/></cellXfs></styleSheet>"},
         {QStringLiteral("xl/worksheets/sheet1.xml"),
          "<worksheet><sheetData><row r=\"1\">"
          "<c r=\"A1\" t=\"inlineStr\"><is><t>site</t></is></c>"
          "<c r=\"B1\" t=\"inlineStr\"><is><t>rate</t></is></c>"
          "<c r=\"C1\" t=\"inlineStr\"><is><t>channels</t></is></c>"
          "<c r=\"D1\" t=\"inlineStr\"><is><t>days</t></is></c>"
          "<c r=\"E1\" t=\"inlineStr\"><is><t>开通日期</t></is></c>"
          "<c r=\"F1\" t=\"inlineStr\"><is><t>时间</t></is></c>"
          "<c r=\"G1\" t=\"inlineStr\"><is><t>时长</t></is></c></row><row r=\"2\">"
          "<c r=\"A2\" t=\"inlineStr\"><is><t>A</t></is></c>"
          "<c r=\"B2\" t=\"inlineStr\"><is><t>4M</t></is></c><c r=\"C2\"><v>36</v></c>"
          "<c r=\"D2\" " +
              days + "</c><c r=\"E2\" s=\"1\"><v>" + dateDay +
              "</v></c>"
              "<c r=\"F2\" s=\"2\"><v>0.5</v></c><c r=\"G2\" s=\"3\"><v>1.5</v></c></row>"
              "</sheetData></worksheet>"}});
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("dates.xlsx"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // The file object lives on until the test ends, so without closing it here some bytes might
    // still be in its buffer when the planner reads the file.
    file.close();
    // Both --map options name columns that the test expects to find carried along in the output
    // under their own names.
    const PlanRun run =
        runPlan({QStringLiteral("batch"), input, QStringLiteral("--map"), QStringLiteral("时间=-"),
                 QStringLiteral("--map"), QStringLiteral("时长=-")});
    QCOMPARE(run.status, error.isEmpty() ? 0 : 1);
    const QList<QStringList> records = csvRecords(run.out.mid(1));
    const QStringList header = records.value(0), group = records.value(1);
    QStringList shown;
    for (const char *name : {"开通日期", "时间", "时长"})
        shown << group.value(header.indexOf(QString::fromUtf8(name)));
    // Checked for the refused rows too: a row that cannot be planned still has to give back the
    // user's own columns.
    QCOMPARE(shown, carried);
    const QString said = group.value(header.indexOf(QStringLiteral("error")));
    if (error.isEmpty())
        QCOMPARE(group.value(header.indexOf(QStringLiteral("capacity_tb"))),
                 QStringLiteral("44.4946"));
    else
        QVERIFY2(said.contains(error), qPrintable(said));
}

void WorkbooksTest::cellsBeyondTheirText_data()
{
    QTest::addColumn<QByteArray>("cells"); // of row 2 after its site, A2; style 1 is 0%, 2 is 0
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");   // the group row's, whole
    QTest::addColumn<QString>("carried"); // 备注, as the CSV gives it
    QTest::addColumn<QString>("said");    // on standard error, first
    // A complete group on its own, so whatever a row below expects is caused by the cell it adds.
    const QByteArray given = "<c r=\"B2\" t=\"inlineStr\"><is><t>4M</t></is></c>"
                             "<c r=\"C2\"><v>36</v></c><c r=\"D2\"><v>30</v></c>";
    const QString again = QStringLiteral(
        "the workbook was saved without the results of its formulas; open it in Excel or WPS "
        "and save it again");
    QTest::newRow("a CBR formula without its result")
        << given + "<c r=\"F2\"><f>B9*1.1</f></c>"
        << "C" << 1 << "F2 is a formula without a saved result: " + again << QString() << QString();
    // One cell has an empty value element and the other is a shared formula with no text and no
    // value. Both count as having no result, and one message names them together.
    QTest::newRow("hours and CBR formulas as openpyxl writes them")
        << given + "<c r=\"E2\"><f>24/2</f><v/></c><c r=\"F2\"><f t=\"shared\" si=\"0\"/></c>"
        << "C" << 1 << "E2, F2 are formulas without saved results: " + again << QString()
        << QString();
    // Channels are required, so a plain empty cell would be reported as missing. The formula is
    // the more useful reason and must win.
    QTest::newRow("channels without a result are not said to be empty")
        << QByteArray("<c r=\"B2\" t=\"inlineStr\"><is><t>4M</t></is></c><c r=\"C2\"><f>6*6</f>"
                      "</c><c r=\"D2\"><v>30</v></c>")
        << "C" << 1 << "C2 is a formula without a saved result: " + again << QString() << QString();
    // The message is translated, but the test still finds it in a column called error, so the
    // header does not change with the language.
    QTest::newRow("in Chinese")
        << given + "<c r=\"F2\"><f>B9*1.1</f></c>"
        << "zh_CN.UTF-8" << 1
        << QStringLiteral("F2 是没有保存结果的公式：该工作簿保存时未保存公式的计算结果；请用 "
                          "Excel 或 WPS 打开它并重新保存")
        << QString() << QString();
    QTest::newRow("a formula of the user's own column is carried as empty, and said")
        << given + "<c r=\"G2\"><f>C2*2</f></c>"
        << "C" << 0 << QString() << QString()
        << "storage-plan: G2: a formula without a saved result in your own column, carried as "
           "empty; open the workbook in Excel or WPS and save it again\n";
    // Format 0 shows 35.6 as 36. Taking either number silently could differ from what the user
    // meant, so the row is refused.
    QTest::newRow("channels the sheet shows rounded")
        << QByteArray("<c r=\"B2\" t=\"inlineStr\"><is><t>4M</t></is></c><c r=\"C2\" s=\"2\">"
                      "<v>35.6</v></c><c r=\"D2\"><v>30</v></c>")
        << "C" << 1
        << "channels (C2): the cell holds 35.6, which the sheet shows as 36; write the whole "
           "number you mean"
        << QString() << QString();
    // 1.096 is 109.6%, which the format 0% shows as 110%. The row below holds 1.1, which is
    // exactly what the sheet shows, and is accepted.
    QTest::newRow("a CBR the sheet shows rounded")
        << given + "<c r=\"F2\" s=\"1\"><v>1.096</v></c>"
        << "C" << 1
        << "cbr (F2): the cell holds 109.6%, which the sheet shows as 110%; write the whole "
           "number you mean"
        << QString() << QString();
    QTest::newRow("a CBR shown whole, a percentage carried as shown")
        << given + "<c r=\"F2\" s=\"1\"><v>1.1</v></c><c r=\"G2\" s=\"1\"><v>0.25</v></c>"
        << "C" << 0 << QString() << "25%" << QString();
}

// What a workbook's cell holds beyond its text is read as the sheet shows
// it: a formula whose result the workbook does not hold refuses its row,
// naming the cell, where its column is planned (an empty CBR or hours
// would plan the defaults), and is carried as empty, said once, where the
// column is the user's own; a count the sheet shows rounded is refused
// naming both; a percentage is carried with its sign.
void WorkbooksTest::cellsBeyondTheirText()
{
    QFETCH(QByteArray, cells);
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(QString, carried);
    QFETCH(QString, said);
    QByteArray header = "<row r=\"1\">";
    const char *const names[] = {"site", "rate", "channels", "days", "hours", "cbr", "备注"};
    // Writes the names into A1 to G1, which puts hours in E, cbr in F and 备注 in G, the columns
    // used by the data rows. A name added here needs the loop's bound raised as well.
    for (int c = 0; c < 7; ++c)
        header += inlineCell(QByteArray(1, char('A' + c)).append('1').constData(), names[c]);
    // The order of the xf entries decides what s means in the data rows, so a new format belongs
    // at the end.
    const QByteArray bytes =
        zipped({{QStringLiteral("xl/workbook.xml"),
                 "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                 "</sheets></workbook>"},
                {QStringLiteral("xl/_rels/workbook.xml.rels"),
                 "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                 "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/styles\" "
                 "Target=\"styles.xml\"/></Relationships>"},
                {QStringLiteral("xl/styles.xml"),
                 "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/><xf numFmtId=\"1\"/>"
                 "</cellXfs></styleSheet>"},
                {QStringLiteral("xl/worksheets/sheet1.xml"),
                 "<worksheet><sheetData>" + header + "</row><row r=\"2\">" + inlineCell("A2", "S") +
                     cells + "</row></sheetData></worksheet>"}});
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("formulas.xlsx"));
    writeFile(input, bytes);
    // The second argument sets the language environment of the planner, which is how one data row
    // gets its message in Chinese.
    const PlanRun run = runPlan({QStringLiteral("batch"), input}, language);
    QCOMPARE(run.status, status);
    const QList<QStringList> records = csvRecords(run.out.mid(1));
    const QStringList names0 = records.value(0), group = records.value(1);
    QCOMPARE(group.value(names0.indexOf(QStringLiteral("error"))), error);
    // An empty expectation has two sources: rows with no 备注 cell, and the formula without a
    // result, which must come out as empty and not as the formula's text.
    QCOMPARE(group.value(names0.indexOf(QStringLiteral("备注"))), carried);
    // The note comes once, before the count of rows refused.
    QVERIFY2(run.err.startsWith(said) &&
                 run.err.count(QLatin1String("formula")) == said.count(QLatin1String("formula")),
             qPrintable(run.err));
}

// Nothing here draws, so a QCoreApplication is enough and the tests run without a display. The
// planner runs as its own process with its own needs.
QTEST_GUILESS_MAIN(WorkbooksTest)
#include "tst_workbooks.moc"
