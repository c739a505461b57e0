// Excel workbooks read as rows of text cells, from workbooks made here: the
// parts written by hand into a zip archive, or by the project's own writer.
#include <QTemporaryDir>
#include <QTest>

#include "messages.h"
#include "xlsxoutput.h"
#include "xlsxreader.h"
#include "zipparts.h"

using namespace planning;

namespace {

const QByteArray sheetsXml =
    "<workbook xmlns:r=\"r\"><sheets><sheet name=\"站点\" sheetId=\"1\" r:id=\"rId1\"/>"
    "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
const QByteArray relationsXml =
    "<Relationships>"
    "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId4\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>";
const QByteArray stylesXml =
    "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"&quot;%&quot;0\"/></numFmts>"
    "<cellStyleXfs><xf numFmtId=\"9\"/></cellStyleXfs>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/><xf numFmtId=\"10\"/>"
    "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>";
const QByteArray sharedXml =
    "<sst><si><t>site</t></si><si><t>rate</t></si><si><r><t>北京</t></r><r><t>站</t></r>"
    "<rPh><t>ベイジン</t></rPh></si><si><t xml:space=\"preserve\"> 4M </t></si></sst>";

// A workbook of two sheets, the first with the given rows.
QByteArray workbook(const QByteArray &rows, const QByteArray &other = "<row r=\"1\"><c r=\"A1\" "
                                                                      "t=\"inlineStr\"><is><t>"
                                                                      "second</t></is></c></row>")
{
    return zipped({{QStringLiteral("xl/workbook.xml"), sheetsXml},
                   {QStringLiteral("xl/_rels/workbook.xml.rels"), relationsXml},
                   {QStringLiteral("xl/styles.xml"), stylesXml},
                   {QStringLiteral("xl/sharedStrings.xml"), sharedXml},
                   {QStringLiteral("xl/worksheets/sheet1.xml"),
                    "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
                   {QStringLiteral("xl/worksheets/sheet2.xml"),
                    "<worksheet><sheetData>" + other + "</sheetData></worksheet>"}});
}

// "1:a|b;3:c" for the rows read, or the refusal as worded.
QString readRows(const QByteArray &bytes, const QString &sheet = {}, const XlsxLimits &limits = {})
{
    QStringList rows;
    const QByteArray name = sheet.toUtf8();
    try {
        readXlsx(
            std::string_view(bytes.constData(), std::size_t(bytes.size())), name.toStdString(),
            [&](std::uint64_t row, const std::vector<XlsxCell> &cells) {
                QStringList texts;
                for (const XlsxCell &cell : cells) {
                    while (texts.size() < qsizetype(cell.column))
                        texts << QString();
                    texts << QString::fromUtf8(cell.text.data(), qsizetype(cell.text.size()));
                }
                rows << QStringLiteral("%1:%2").arg(row).arg(texts.join(QLatin1Char('|')));
            },
            limits);
    } catch (const XlsxRefusal &refusal) {
        return xlsxMessage(refusal);
    }
    return rows.join(QLatin1Char(';'));
}

} // namespace

class XlsxTest : public QObject {
    Q_OBJECT

private slots:
    void cells_data();
    void cells();
    void refused_data();
    void refused();
    void rowLimit();
    void writtenReadBack();
    void abandonedLeavesNothing_data();
    void abandonedLeavesNothing();
};

void XlsxTest::cells_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("read");
    const auto row = [](const char *name, const QByteArray &rows, const char *read,
                        const char *sheet = "") {
        QTest::newRow(name) << rows << QString::fromUtf8(sheet) << QString::fromUtf8(read);
    };
    row("shared strings, rich text without its phonetic run",
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\" t=\"s\"><v>3</v></c></row>",
        "1:site|rate;2:北京站| 4M ");
    row("inline strings and numbers",
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>深圳</t></is></c><c r=\"B1\"><v>36</v>"
        "</c><c r=\"C1\"><v>2.5</v></c><c r=\"D1\"><v>1E3</v></c></row>",
        "1:深圳|36|2.5|1000");
    row("empty cells and rows keep their places",
        "<row r=\"2\"><c r=\"C2\"><v>7</v></c></row><row r=\"3\"/>"
        "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>a</t></is></c><c r=\"B5\"/>"
        "<c r=\"D5\"><v>1</v></c></row>",
        "2:||7;5:a|||1");
    row("cells and rows without references",
        "<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>", "1:1|2;2:3");
    row("percent formats",
        "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1.1</v></c><c r=\"B1\" s=\"2\"><v>1.2</v></c>"
        "<c r=\"C1\" s=\"3\"><v>1.1000000000000001</v></c><c r=\"D1\" s=\"4\"><v>1.1</v></c>"
        "<c r=\"E1\" s=\"0\"><v>1.1</v></c></row>",
        "1:110|120|110|1.1|1.1");
    row("formulas through their cached values",
        "<row r=\"1\"><c r=\"A1\"><f>B1*2</f><v>72</v></c><c r=\"B1\" t=\"str\"><f>\"4\"&amp;\"M\""
        "</f><v>4M</v></c><c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"e\"><v>#DIV/0!</v>"
        "</c></row>",
        "1:72|4M|TRUE|#DIV/0!");
    row("prefixed names",
        "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>a</x:t></x:is></x:c></x:row>",
        "1:a");
    row("exponents as spreadsheets store them, hexadecimal as text",
        "<row r=\"1\"><c r=\"A1\"><v>3.6E1</v></c><c r=\"B1\"><v>1E+20</v></c>"
        "<c r=\"C1\"><v>0x24</v></c><c r=\"D1\"><v>inf</v></c><c r=\"E1\"><v>-2.5e-1</v>"
        "</c></row>",
        "1:36|1e+20|0x24|inf|-0.25");
    row("escapes decoded, an escaped underscore kept literal",
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a_x000D_b_x0001_</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>_x005F_x0041_</t></is></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>_xD83D__xDE00_ _x00zz_ _xD800_</t></is></c></row>",
        "1:a\rb\x01|_x0041_|😀 _x00zz_ _xD800_");
    row("a far column costs no cell before it",
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFD1\"><v>2</v></c></row>",
        "1:1|" + QByteArray(16382, '|') + "2");
    row("empty cells are not handed out",
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t></t></is></c></row>"
        "<row r=\"2\"><c r=\"B2\"><v>5</v></c></row>",
        "2:|5");
    row("second sheet by name", "", "1:second", "Other");
    row("first sheet by name", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "1:1", "站点");
}

void XlsxTest::cells()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, sheet);
    QFETCH(QString, read);
    QCOMPARE(readRows(workbook(rows), sheet), read);
}

void XlsxTest::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<qint64>("inflated");
    QTest::addColumn<QString>("message");
    const qint64 big = qint64(256) << 20;
    const QByteArray ten = QByteArray("<row><c><v>1</v></c></row>").repeated(10);
    QTest::newRow("not a zip archive")
        << QByteArray("site,rate\n") << QString() << big << "not an Excel workbook (.xlsx)";
    QTest::newRow("a zip archive of something else")
        << zipped({{QStringLiteral("a.txt"), "a"}}) << QString() << big
        << "not an Excel workbook (.xlsx)";
    QTest::newRow("no such sheet")
        << workbook("") << QStringLiteral("Sites") << big
        << "the workbook has no sheet 'Sites'; its sheets are 站点, Other";
    QTest::newRow("shared string that is not there")
        << workbook("<row><c t=\"s\"><v>9</v></c></row>") << QString() << big
        << "the workbook is damaged: a shared string that is not there in xl/worksheets/sheet1.xml";
    QTest::newRow("column beyond XFD")
        << workbook("<row><c r=\"XFE1\"><v>1</v></c></row>") << QString() << big
        << "the workbook is damaged: a cell reference out of range in xl/worksheets/sheet1.xml";
    const auto damaged = [&](const char *name, const QByteArray &rows, const char *what) {
        QTest::newRow(name) << workbook(rows) << QString() << big
                            << QStringLiteral("the workbook is damaged: %1 in "
                                              "xl/worksheets/sheet1.xml")
                                   .arg(QLatin1String(what));
    };
    damaged("a row inside a cell", "<row><c r=\"A1\"><row><v>1</v></row></c></row>",
            "a row, cell or value where a sheet cannot have one");
    damaged("a cell inside a cell", "<row><c r=\"A1\"><c r=\"B1\"/></c></row>",
            "a row, cell or value where a sheet cannot have one");
    damaged("a value outside a cell", "<row><v>1</v></row>",
            "a row, cell or value where a sheet cannot have one");
    damaged("a cell outside a row", "<c r=\"A1\"><v>1</v></c>",
            "a row, cell or value where a sheet cannot have one");
    damaged("a lower-case reference, closed at once", "<row><c r=\"a1\"/></row>",
            "a cell reference not written as A1");
    damaged("a reference with $", "<row><c r=\"$A$1\"/></row>",
            "a cell reference not written as A1");
    damaged("a reference to another row", "<row r=\"2\"><c r=\"A3\"><v>1</v></c></row>",
            "a cell out of order");
    damaged("a column twice", "<row><c r=\"B1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>",
            "a cell out of order");
    damaged("row 0", "<row r=\"0\"><c><v>1</v></c></row>",
            "a row number that is 0 or out of order");
    damaged("rows going back",
            "<row r=\"3\"><c><v>1</v></c></row><row r=\"2\"><c><v>1</v></c></row>",
            "a row number that is 0 or out of order");
    damaged("a tag longer than its limit",
            "<row><c r=\"A1\" x=\"" + QByteArray(2 << 20, 'x') + "\"><v>1</v></c></row>",
            "a tag longer than 1 MiB");
    damaged("a name longer than its limit", "<row><c" + QByteArray(2 << 20, 'x') + "/></row>",
            "a tag longer than 1 MiB");
    const QByteArray longText(32768, 'a');
    QTest::newRow("a cell longer than a cell holds")
        << workbook("<row r=\"2\"><c t=\"inlineStr\"><is><t>" + longText + "</t></is></c></row>")
        << QString() << big
        << "line 2: a cell holds more than 32767 characters, the most a spreadsheet cell holds";
    QTest::newRow("a shared string longer than a cell holds")
        << zipped({{QStringLiteral("xl/workbook.xml"), sheetsXml},
                   {QStringLiteral("xl/_rels/workbook.xml.rels"), relationsXml},
                   {QStringLiteral("xl/sharedStrings.xml"),
                    "<sst><si><t>" + QByteArray(40000, 'a') + "</t></si></sst>"},
                   {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet/>"}})
        << QString() << big
        << "the workbook holds a text of more than 32767 characters, the most a spreadsheet "
           "cell holds";
    // One shared string of a full cell, used by 200 cells of a row: counted
    // at every use.
    QByteArray wide;
    for (int c = 0; c < 200; ++c)
        wide += "<c t=\"s\"><v>4</v></c>";
    QTest::newRow("a row of more text than a row may hold")
        << zipped(
               {{QStringLiteral("xl/workbook.xml"), sheetsXml},
                {QStringLiteral("xl/_rels/workbook.xml.rels"), relationsXml},
                {QStringLiteral("xl/sharedStrings.xml"),
                 sharedXml.chopped(6) + "<si><t>" + QByteArray(32767, 'a') + "</t></si></sst>"},
                {QStringLiteral("xl/worksheets/sheet1.xml"),
                 "<worksheet><sheetData><row r=\"7\">" + wide + "</row></sheetData></worksheet>"}})
        << QString() << big << "line 7 holds more than 4 MiB of text";
    QTest::newRow("not well-formed")
        << workbook("<row><c>") << QString() << big
        << "the workbook is damaged: its part xl/worksheets/sheet1.xml cannot be read";
    QTest::newRow("document type")
        << zipped(
               {{QStringLiteral("xl/workbook.xml"), "<!DOCTYPE a [<!ENTITY b \"c\">]><workbook/>"}})
        << QString() << big << "the workbook is damaged: its part xl/workbook.xml cannot be read";
    QTest::newRow("inflates past the limit")
        << workbook(ten.repeated(100)) << QString() << qint64(4096)
        << "the workbook inflates to more than 0 MiB; the "
           "largest is 0 MiB";
}

void XlsxTest::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sheet);
    QFETCH(qint64, inflated);
    QFETCH(QString, message);
    XlsxLimits limits;
    limits.inflatedBytes = inflated;
    QCOMPARE(readRows(bytes, sheet, limits), message);
}

void XlsxTest::rowLimit()
{
    XlsxLimits limits;
    limits.rows = 3;
    const QByteArray row = "<row><c><v>1</v></c></row>";
    QCOMPARE(readRows(workbook(row.repeated(3)), {}, limits), QStringLiteral("1:1;2:1;3:1"));
    QCOMPARE(readRows(workbook(row.repeated(4)), {}, limits),
             QStringLiteral("the sheet holds more than 3 rows"));
    QCOMPARE(readRows(workbook("<row r=\"4\"><c><v>1</v></c></row>"), {}, limits),
             QStringLiteral("the sheet holds more than 3 rows"));
}

void XlsxTest::writtenReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    {
        SafeOutput output(path);
        XlsxWriter writer(output);
        writer.addSheet(QStringLiteral("摄像机分组"), {"站点", "路数", "净容量(TB)"});
        writer.addRow({SheetCell::ofText("北京站"), SheetCell::ofCount(36),
                       SheetCell::ofCapacity(44.49462890625)});
        writer.addRow({SheetCell::ofText("=1+2"), SheetCell::ofCount(18446744073709551615u), {}});
        writer.addSheet(QStringLiteral("站点"), {"site"});
        writer.addRow({SheetCell::ofText("S")});
        writer.finish();
        QVERIFY2(output.commit(), qPrintable(output.errorString()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(readRows(bytes), QStringLiteral("1:站点|路数|净容量(TB);2:北京站|36|44.49462890625;"
                                             "3:=1+2|18446744073709551615"));
    QCOMPARE(readRows(bytes, QStringLiteral("站点")), QStringLiteral("1:site;2:S"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.xlsx")});
}

void XlsxTest::abandonedLeavesNothing_data()
{
    QTest::addColumn<int>("sheets");
    QTest::newRow("before any sheet") << 0;
    QTest::newRow("with a sheet begun") << 1;
}

// A workbook given up part-way (its plan refused, say) keeps no file open
// and leaves no file behind, however often the planner tries.
void XlsxTest::abandonedLeavesNothing()
{
    QFETCH(int, sheets);
    QTemporaryDir dir;
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
    const auto before = openFiles();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SafeOutput output(dir.filePath(QStringLiteral("plan.xlsx")));
        XlsxWriter writer(output);
        if (sheets > 0)
            writer.addSheet(QStringLiteral("S"), {"site"});
    }
    QCOMPARE(openFiles(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(XlsxTest)
#include "tst_xlsx.moc"
