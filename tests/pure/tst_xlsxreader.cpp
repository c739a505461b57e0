// The workbook reader, bytes in: a workbook written by hand read as rows of
// text cells, and the refusals by their codes and what they name.
#include <doctest/doctest.h>

#include <string>
#include <tuple>
#include <vector>

#include "xlsxreader.h"
#include "zipped.h"

using namespace planning;

// Checks readXlsx from archive bytes to cells: the tests zip XML parts in memory, read them
// through a callback and compare the rows flattened into one string. rows() is the path for a
// successful read, and refusal() wraps it to turn a thrown XlsxRefusal into a value whose code,
// part, row or limit is compared. workbook() supplies the fixed parts, so a case states the first
// sheet's rows and, where it matters, the shared strings. Tests that need the cells' kinds and
// formats, the sheet list or an open file call readXlsx directly.
REGISTER_EXCEPTION_TRANSLATOR(const XlsxRefusal &refusal)
{
    // The joined text is a temporary that lives until the return expression ends; doctest's String
    // copies the characters before then.
    return ("refused: code " + std::to_string(int(refusal.code)) + " in '" + refusal.part + "'")
        .c_str();
}

namespace {

// Each r:id leads through relationsXml to a part: 站点 to sheet1.xml and Other to sheet2.xml. The
// order matters, because an empty sheet name reads the first one and a refused name lists them in
// this order.
const std::string sheetsXml =
    "<workbook xmlns:r=\"r\"><sheets><sheet name=\"站点\" sheetId=\"1\" r:id=\"rId1\"/>"
    "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
// Targets as programs write them: relative to xl/, from the root, and with
// steps that a path resolves.
const std::string relationsXml =
    "<Relationships>"
    "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"../xl/./worksheets//sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId4\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>";
// A cell's s attribute is a zero-based index into cellXfs, not a format id: 0 is General, 1 is the
// built-in percent id 9, and 2 is id 164, defined here as 0.0%. So a cell with s of 2 and value
// 1.2 reads as 120.
const std::string stylesXml = "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/>"
                              "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/>"
                              "<xf numFmtId=\"164\"/></cellXfs></styleSheet>";
// Index 0 is site; index 1 is two rich text runs that join to 北京站. The rPh text is a reading aid,
// so ベイジン showing up in a cell would be a failure.
const std::string sharedXml =
    "<sst><si><t>site</t></si><si><r><t>北京</t></r><r><t>站</t></r><rPh><t>ベイジン</t></rPh>"
    "</si></sst>";

// The rows go into sheet1.xml unescaped, which lets a refusal case damage that part alone by
// passing broken XML. The second sheet is fixed at one cell, B4, holding "second".
std::string workbook(const std::string &rows, const std::string &shared = sharedXml)
{
    return zipped(
        {{"xl/workbook.xml", sheetsXml},
         {"xl/_rels/workbook.xml.rels", relationsXml},
         {"xl/styles.xml", stylesXml},
         {"xl/sharedStrings.xml", shared},
         {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
         {"xl/worksheets/sheet2.xml",
          "<worksheet><sheetData><row r=\"4\"><c r=\"B4\" t=\"inlineStr\"><is><t>second"
          "</t></is></c></row></sheetData></worksheet>"}});
}

// "1:a|b;3:c" for the rows read.
std::string rows(const std::string &bytes, std::string_view sheet = {},
                 const XlsxLimits &limits = {})
{
    // Text is appended in the order of the callbacks, so a comparison also checks row order. A row
    // that is not handed out leaves no trace, not even its number.
    std::string out;
    readXlsx(
        bytes, sheet,
        [&](std::uint64_t row, const std::vector<XlsxCell> &cells) {
            out += (out.empty() ? "" : ";") + std::to_string(row) + ":";
            // Counts the bars written so far in this row. Cell columns are zero-based and gaps are
            // not handed out, so cells in columns 0, 2 and 3 give "深圳||36|1000". Empty columns
            // after the last cell add no bar.
            std::uint32_t column = 0;
            for (const XlsxCell &cell : cells) {
                for (; column < cell.column; ++column)
                    out += '|';
                out += cell.text;
            }
        },
        limits);
    return out;
}

// Quotes as an attribute holds them.
std::string escapedQuotes(const std::string &text)
{
    // The double quote is the one character replaced, which is enough for the format codes passed
    // here. A code with an ampersand or a less-than sign would need those escaped too before it
    // could stand in an attribute.
    std::string out;
    for (const char c : text)
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out;
}

// The refusal of the bytes; fails the test when they are read.
XlsxRefusal refusal(const std::string &bytes, std::string_view sheet = {},
                    const XlsxLimits &limits = {})
{
    try {
        rows(bytes, sheet, limits);
    } catch (const XlsxRefusal &refusal) {
        // Every refusal that comes through this helper must also satisfy refusalComplete, whatever
        // its code. Tests that catch a refusal themselves do not get this check.
        CHECK(refusalComplete(refusal));
        return refusal;
    }
    FAIL("read, not refused");
    // FAIL throws and so ends the test case; the value is here to satisfy the return type.
    return XlsxRefusal(XlsxRefusal::NotWorkbook);
}

} // namespace

TEST_CASE("a workbook's rows as text cells")
{
    // An empty sheet asks for the first one, whose XML is rows; read is the result expected in the
    // notation of rows(). The case for Other leaves rows empty because that sheet's content is
    // fixed in workbook().
    struct Case {
        const char *name, *sheet;
        std::string rows, read;
    };
    // A row or cell without an r takes the next number or column, which is why a bare row reads as
    // 1. Percent cells come out multiplied by 100 and without a sign, 1.1 as 110. Among the
    // escapes, _x005F_ becomes an underscore that is not joined with the x0041_ after it, the pair
    // D83D DE00 becomes one emoji, and the lone surrogate D800 stays as written.
    const Case cases[] = {
        {"shared strings, rich text without its phonetic run", "",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>",
         "1:site|北京站"},
        {"inline strings, numbers and gaps", "",
         "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>深圳</t></is></c><c r=\"C2\"><v>36</v>"
         "</c><c r=\"D2\"><v>1E3</v></c></row><row r=\"3\"/><row r=\"5\"><c><v>2.5</v></c></row>",
         "2:深圳||36|1000;5:2.5"},
        {"percent formats, built in and the workbook's own", "",
         "<row><c s=\"1\"><v>1.1</v></c><c s=\"2\"><v>1.2</v></c><c s=\"0\"><v>1.1</v></c></row>",
         "1:110|120|1.1"},
        {"formulas through their cached values, booleans, errors", "",
         "<row><c><f>B1*2</f><v>72</v></c><c t=\"str\"><v>4M</v></c><c t=\"b\"><v>1</v></c>"
         "<c t=\"e\"><v>#DIV/0!</v></c></row>",
         "1:72|4M|TRUE|#DIV/0!"},
        {"escapes decoded, an escaped underscore kept literal", "",
         "<row><c t=\"inlineStr\"><is><t>a_x000D_b</t></is></c><c t=\"inlineStr\"><is>"
         "<t>_x005F_x0041_</t></is></c><c t=\"inlineStr\"><is><t>_xD83D__xDE00_ _xD800_</t>"
         "</is></c></row>",
         "1:a\rb|_x0041_|😀 _xD800_"},
        {"empty cells are not handed out", "",
         "<row r=\"1\"><c t=\"inlineStr\"><is><t></t></is></c></row><row r=\"2\"><c r=\"B2\">"
         "<v>5</v></c></row>",
         "2:|5"},
        {"the second sheet by name, from the root", "Other", "", "4:|second"},
        {"the first sheet by name", "站点", "<row><c><v>1</v></c></row>", "1:1"},
    };
    for (const Case &c : cases) {
        // The cases share one CHECK line, so the captured name is what tells a failing case from
        // the others.
        CAPTURE(c.name);
        CHECK(rows(workbook(c.rows), c.sheet) == c.read);
    }
}

TEST_CASE("a workbook refused, by code and what it names")
{
    // The part's name as the archive holds it. relationsXml spells the same target with dots and a
    // double slash, so these cases also check that a refusal names the resolved path.
    const std::string sheet1 = "xl/worksheets/sheet1.xml";
    struct Case {
        const char *name;
        std::string bytes;
        XlsxRefusal::Code code;
        std::string part;
        // Compared in each case, so the default of 0 states that the refusal carries no row, even
        // for rows out of order. The overlong cell is the case that expects one, row 2.
        std::uint64_t row = 0;
    };
    // Several inputs sit just past a boundary: XFD is the last column, so XFE is one too far, and
    // 32,768 letters are one more than the 32,767 a cell holds. The long tag carries an attribute
    // of 2 MiB. The overlong shared string is refused although the sheet has no cell that uses it,
    // so the check belongs to loading the strings and not to a cell.
    const Case cases[] = {
        {"text, not an archive", "site,rate\n", XlsxRefusal::NotWorkbook, ""},
        {"no bytes", "", XlsxRefusal::NotWorkbook, ""},
        {"an archive of something else", zipped({{"a.txt", "a"}}), XlsxRefusal::NotWorkbook, ""},
        {"no sheet named", zipped({{"xl/workbook.xml", "<workbook/>"}}), XlsxRefusal::NoWorksheet,
         ""},
        {"not well-formed", workbook("<row><c>"), XlsxRefusal::PartUnreadable, sheet1},
        {"a document type",
         zipped({{"xl/workbook.xml", "<!DOCTYPE a [<!ENTITY b \"c\">]><workbook/>"}}),
         XlsxRefusal::PartUnreadable, "xl/workbook.xml"},
        {"a value outside a cell", workbook("<row><v>1</v></row>"), XlsxRefusal::Misplaced, sheet1},
        {"a row number of letters", workbook("<row r=\"x\"/>"), XlsxRefusal::RowNotNumber, sheet1},
        {"rows going back", workbook("<row r=\"3\"/><row r=\"2\"/>"), XlsxRefusal::RowOutOfOrder,
         sheet1},
        {"a reference with $", workbook("<row><c r=\"$A$1\"/></row>"), XlsxRefusal::CellNotA1,
         sheet1},
        {"a column past XFD", workbook("<row><c r=\"XFE1\"/></row>"), XlsxRefusal::CellOutOfRange,
         sheet1},
        {"a column twice", workbook("<row><c r=\"B1\"/><c r=\"B1\"/></row>"),
         XlsxRefusal::CellOutOfOrder, sheet1},
        {"a shared string not there", workbook("<row><c t=\"s\"><v>9</v></c></row>"),
         XlsxRefusal::NoSharedString, sheet1},
        {"a tag past its limit",
         workbook("<row><c x=\"" + std::string(2 << 20, 'x') + "\"/></row>"),
         XlsxRefusal::TagTooLong, sheet1},
        {"a cell longer than a cell holds",
         workbook("<row r=\"2\"><c t=\"inlineStr\"><is><t>" + std::string(32768, 'a') +
                  "</t></is></c></row>"),
         XlsxRefusal::CellTooLong, "", 2},
        {"a shared string longer than a cell holds",
         workbook("", "<sst><si><t>" + std::string(32768, 'a') + "</t></si></sst>"),
         XlsxRefusal::SharedTextTooLong, ""},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        // A case that reads without a refusal ends the whole test case in refusal(), so the cases
        // after it do not run.
        const XlsxRefusal r = refusal(c.bytes);
        CHECK(r.code == c.code);
        CHECK(r.part == c.part);
        CHECK(r.row == c.row);
    }
}

TEST_CASE("a refusal names the limit passed")
{
    XlsxLimits limits;
    // The limit is inclusive: three rows are read in full and the fourth is what gets refused.
    limits.rows = 3;
    const std::string row = "<row><c><v>1</v></c></row>";
    CHECK(rows(workbook(row + row + row), {}, limits) == "1:1;2:1;3:1");
    XlsxRefusal r = refusal(workbook(row + row + row + row), {}, limits);
    CHECK(r.code == XlsxRefusal::TooManyRows);
    CHECK(r.limit == 3);

    // Assigning an empty value puts all limits back to their defaults, so that only the one set
    // next can cause the refusal.
    limits = {};
    limits.inflatedBytes = 4096;
    std::string rows4k;
    // A row is 26 bytes, so the loop stops at 193 rows or 5,018 bytes. The sheet alone is then
    // past the budget of 4,096 inflated bytes, however small such repetitive text deflates.
    while (rows4k.size() < 5000)
        rows4k += row;
    r = refusal(workbook(rows4k), {}, limits);
    CHECK(r.code == XlsxRefusal::TooLarge);
    CHECK(r.limit == 4096);

    limits = {};
    // The row's text is counted in UTF-8 bytes over its cells: site is 4 and 北京站 is 9, so the
    // second cell already brings it to 13.
    limits.rowTextBytes = 10;
    r = refusal(workbook("<row r=\"7\"><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
                         "<c t=\"s\"><v>0</v></c></row>"),
                {}, limits);
    CHECK(r.code == XlsxRefusal::RowTooLong);
    CHECK(r.row == 7);
    CHECK(r.limit == 10);
}

TEST_CASE("a sheet not there is refused with the sheets there are")
{
    const XlsxRefusal r = refusal(workbook(""), "Sites");
    CHECK(r.code == XlsxRefusal::NoSuchSheet);
    CHECK(r.sheet == "Sites");
    CHECK(r.sheets == std::vector<std::string>{"站点", "Other"});
}

TEST_CASE("every sheet read in turn, bounded together, a row's refusal naming its sheet")
{
    // "sheet: rows" for each sheet begun, as rows() writes them.
    const auto everySheet = [](const std::string &bytes, const XlsxLimits &limits = {}) {
        std::string out;
        XlsxSheets sheets;
        // The sheet name is empty, as in a plain read of the first sheet; passing the last
        // callback is what makes the reader go through all of them.
        readXlsx(
            bytes, {},
            [&](std::uint64_t row, const std::vector<XlsxCell> &cells) {
                // front() needs a cell to be there, which holds because rows without text are not
                // handed out. Taking the first cell alone is enough for these one-cell rows.
                out += " " + std::to_string(row) + ":" + std::string(cells.front().text);
            },
            limits, &sheets, nullptr,
            [&](const std::string &name) {
                // The list is filled in while reading, and its read member must already name the
                // new sheet when that sheet's callback runs.
                CHECK(sheets.read == name);
                out += (out.empty() ? "" : ";") + name;
            });
        return out;
    };
    const std::string both = workbook("<row r=\"2\"><c t=\"s\"><v>0</v></c></row>");
    CHECK(everySheet(both) == "站点 2:site;Other 4:second");

    // The least budget that reads the larger sheet alone reads no more.
    const auto readsAlone = [&](std::int64_t budget) {
        XlsxLimits limits;
        limits.inflatedBytes = budget;
        try {
            rows(both, "Other", limits);
        } catch (const XlsxRefusal &refusal) {
            // A refusal for another reason would end the search below at a wrong budget or not at
            // all, so the code is checked before the budget is called too small.
            CHECK(refusal.code == XlsxRefusal::TooLarge);
            return false;
        }
        return true;
    };
    XlsxLimits limits;
    // Stepping by 16 bytes finds the budget without writing part sizes into the test. Reading both
    // sheets inflates the first one on top of what Other needs, so a shared budget must run out; a
    // fresh budget for each sheet would let the read pass.
    for (limits.inflatedBytes = 16; !readsAlone(limits.inflatedBytes);)
        limits.inflatedBytes += 16;
    CHECK_THROWS_AS(everySheet(both, limits), XlsxRefusal);

    limits = {};
    // The first sheet is empty and Other's row 4 holds "second", six bytes against five, so the
    // refusal can come from the second sheet alone.
    limits.rowTextBytes = 5;
    try {
        everySheet(workbook(""), limits);
        // FAIL throws a type of doctest's own, so the handler below does not catch it.
        FAIL("read, not refused");
    } catch (const XlsxRefusal &refusal) {
        CHECK(refusal.code == XlsxRefusal::RowTooLong);
        CHECK(refusal.row == 4);
        CHECK(refusal.sheet == "Other");
    }
}

TEST_CASE("text measured as spreadsheets count it, escapes found")
{
    // An emoji outside the basic plane takes two UTF-16 units, so a😀北 is 1 + 2 + 1 = 4, although
    // it is 8 bytes in UTF-8.
    const std::pair<const char *, std::size_t> lengths[] = {
        {"", 0}, {"abc", 3}, {"北京", 2}, {"😀", 2}, {"a😀北", 4}};
    for (const auto &[text, units] : lengths) {
        CAPTURE(text);
        CHECK(utf16Length(text) == units);
    }
    // An underscore, a small x and four hex digits decide. The closing underscore is not required,
    // so _xBEEF counts, while a capital X, too few digits or a non-hex letter does not.
    const std::pair<const char *, bool> escapes[] = {{"_x0041_", true},  {"_xBEEF", true},
                                                     {"_x00zz_", false}, {"_x004", false},
                                                     {"x0041_", false},  {"_X0041_", false}};
    for (const auto &[text, escape] : escapes) {
        CAPTURE(text);
        CHECK(beginsEscape(text) == escape);
    }
    // All four signature bytes are needed. The r of rest is no hex digit, so the \x04 escape ends
    // where it should.
    CHECK(beginsAsZip("PK\x03\x04rest"));
    CHECK(!beginsAsZip("PK\x03"));
    CHECK(!beginsAsZip("site,rate"));
}

TEST_CASE("a workbook read from an open file, whole or cut short")
{
    const std::string bytes =
        workbook("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>深圳</t></is></c></row>");
    const auto fromFile = [](const std::string &content) {
        std::FILE *file = std::tmpfile();
        REQUIRE(file);
        REQUIRE(std::fwrite(content.data(), 1, content.size(), file) == content.size());
        // C requires a reposition between writing to a stream and reading from it; this one also
        // returns to the first byte.
        std::rewind(file);
        std::string out;
        readXlsx(file, {}, [&](std::uint64_t row, const std::vector<XlsxCell> &cells) {
            out += std::to_string(row) + ":" + std::string(cells.front().text);
        });
        return out;
    };
    CHECK(fromFile(bytes) == rows(bytes));
    // A file cut short, as a copy still being written is, is refused.
    CHECK_THROWS_AS(fromFile(bytes.substr(0, bytes.size() / 2)), XlsxRefusal);
    // CHECK_THROWS_AS fails on an exception of another type, so an empty file must also end in the
    // reader's own refusal.
    CHECK_THROWS_AS(fromFile(""), XlsxRefusal);
}

TEST_CASE("a workbook that counts its dates from 1904 says so")
{
    const auto counted = [](const std::string &workbookPr) {
        // The archive has neither styles nor shared strings, so each call also shows that a
        // workbook without those parts is read.
        const std::string bytes = zipped(
            {{"xl/workbook.xml", "<workbook xmlns:r=\"r\">" + workbookPr +
                                     "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                                     "</sheets></workbook>"},
             {"xl/_rels/workbook.xml.rels",
              "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
              "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
             {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\">"
                                          "<v>44316</v></c></row></sheetData></worksheet>"}});
        // A fresh object for each call, so that a flag set by one workbook cannot carry over into
        // the next check.
        XlsxSheets sheets;
        std::string cells;
        readXlsx(
            bytes, {},
            [&](std::uint64_t, const std::vector<XlsxCell> &row) { cells += row[0].text; }, {},
            &sheets);
        CHECK(cells == "44316"); // the number as it is: what it shows is the caller's to say
        return sheets.date1904;
    };
    // Both spellings of an XML boolean count as true; 0 and a missing element both read as false.
    CHECK(counted("<workbookPr date1904=\"1\"/>"));
    CHECK(counted("<workbookPr date1904=\"true\"/>"));
    CHECK_FALSE(counted("<workbookPr date1904=\"0\"/>"));
    CHECK_FALSE(counted(""));
}

TEST_CASE("formulas without their results handed out as such, those with them as their results")
{
    struct Case {
        const char *name;
        std::string cells;
        std::string read; // each cell's column, kind (t, n, b, f) and text
    };
    // A formula whose value is missing or empty has kind f and no text. The exception is a text
    // formula with an empty value element: its result is an empty text, so it is dropped like any
    // empty cell. Rounding to fifteen digits turns the sixteen digits of 36.00000000000001 into
    // 36, while the twelve-digit integer is unchanged.
    const Case cases[] = {
        {"no value", "<c r=\"A1\"><f>B1*1.1</f></c>", "A:f"},
        {"an empty value, as openpyxl writes one", "<c r=\"A1\"><f>B1*1.1</f><v/></c>", "A:f"},
        {"a shared formula", "<c r=\"B1\"><f t=\"shared\" si=\"0\"/></c>", "B:f"},
        {"a text formula without its value", "<c r=\"C1\" t=\"str\"><f>A1</f></c>", "C:f"},
        {"a boolean formula without its value", "<c r=\"A1\" t=\"b\"><f>TRUE()</f><v></v></c>",
         "A:f"},
        {"with a value", "<c r=\"A1\"><f>6*6</f><v>36</v></c>", "A:n36"},
        {"a shared formula with a value", "<c r=\"A1\"><f t=\"shared\" si=\"0\"/><v>2</v></c>",
         "A:n2"},
        {"an empty text is a text formula's value", "<c r=\"A1\" t=\"str\"><f>\"\"</f><v></v></c>",
         ""},
        {"an empty cell is no formula", "<c r=\"A1\"/><c r=\"B1\"><v></v></c>", ""},
        {"a number to the fifteen digits Excel shows",
         "<c r=\"A1\"><v>36.00000000000001</v></c><c r=\"B1\"><v>202612345678</v></c>"
         "<c r=\"C1\"><v>0.30000000000000004</v></c>",
         "A:n36 B:n202612345678 C:n0.3"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        std::string read;
        readXlsx(workbook("<row r=\"1\">" + c.cells + "</row>"), {},
                 [&](std::uint64_t, const std::vector<XlsxCell> &cells) {
                     // Indexing "tnbf" ties the test to the numbering of the kinds: text 0, number
                     // 1, boolean 2, formula 3. The sum with 'A' is an integer, so the cast is
                     // needed to append a letter, and it fits columns A to Z.
                     for (const XlsxCell &cell : cells)
                         read += std::string(read.empty() ? "" : " ") + char('A' + cell.column) +
                                 ":" + "tnbf"[cell.kind] + std::string(cell.text);
                 });
        CHECK(read == c.read);
    }
}

TEST_CASE("a workbook's own code for a built-in format id wins over the built-in one")
{
    // Id 9 is 0% unless the workbook says otherwise: here it says 0, and the
    // CBR of 110 it shows is 110, not 11000 %.
    struct Case {
        const char *name, *numFmts, *read;
    };
    // The first cell is 110 under id 9 and the second 1.1 under id 10. As a percent the first
    // reads 11000, as the plain code 0 it stays 110. The second is 110 in all three cases, so
    // redefining one id leaves the other alone.
    const Case cases[] = {
        {"id 9 defined as 0", "<numFmt numFmtId=\"9\" formatCode=\"0\"/>", "1:110|110"},
        {"id 9 as built in", "", "1:11000|110"},
        {"id 10 defined as 0.00%", "<numFmt numFmtId=\"10\" formatCode=\"0.00%\"/>", "1:11000|110"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const std::string styles = std::string("<styleSheet><numFmts>") + c.numFmts +
                                   "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/>"
                                   "<xf numFmtId=\"10\"/></cellXfs></styleSheet>";
        // relationsXml still names shared strings and a second sheet that this archive does not
        // contain; the first sheet must be readable without them.
        const std::string bytes =
            zipped({{"xl/workbook.xml", sheetsXml},
                    {"xl/_rels/workbook.xml.rels", relationsXml},
                    {"xl/styles.xml", styles},
                    {"xl/worksheets/sheet1.xml",
                     "<worksheet><sheetData><row><c s=\"1\"><v>110</v></c><c s=\"2\"><v>1.1</v></c>"
                     "</row></sheetData></worksheet>"}});
        CHECK(rows(bytes) == c.read);
    }
}

TEST_CASE("number formats kept once, at most 255 characters; more styles than Excel keeps refused")
{
    // All styles made here use id 164, so the format under test belongs there. With no formats
    // given that id has no code, and its cells read as plain numbers.
    const auto book = [](const std::string &numFmts, std::size_t styles, const std::string &cells) {
        std::string xfs;
        for (std::size_t i = 0; i < styles; ++i)
            xfs += "<xf numFmtId=\"164\"/>";
        return zipped({{"xl/workbook.xml", sheetsXml},
                       {"xl/_rels/workbook.xml.rels", relationsXml},
                       {"xl/styles.xml", "<styleSheet><numFmts>" + numFmts + "</numFmts><cellXfs>" +
                                             xfs + "</cellXfs></styleSheet>"},
                       {"xl/worksheets/sheet1.xml",
                        "<worksheet><sheetData><row>" + cells + "</row></sheetData></worksheet>"}});
    };
    // The code a cell's format had, as the reader hands it out.
    const auto formatOf = [](const std::string &bytes) {
        std::string format;
        // 99 is none of the expected ids, so a callback that does not run cannot pass for a format
        // that was read.
        std::uint32_t id = 99;
        bool tooLong = false;
        readXlsx(bytes, {}, [&](std::uint64_t, const std::vector<XlsxCell> &cells) {
            format = std::string(cells.at(0).format);
            id = cells.at(0).formatId;
            // The style pointer may be null and is tested first; a cell without one counts as not
            // too long.
            tooLong = cells.at(0).style && cells.at(0).style->tooLong;
        });
        return std::make_tuple(format, id, tooLong);
    };
    // 255 characters (年 is one, three bytes) are kept; 256 read as General.
    const std::string fits = "0\"" + [] {
        // The 0, two quotes and 252 times 年 make 255 characters but 759 bytes, so a limit counted
        // in bytes would wrongly drop this code.
        std::string s;
        for (int i = 0; i < 252; ++i)
            s += "年";
        return s;
    }() + "\"";
    const std::string cell = "<c s=\"0\"><v>36</v></c>";
    CHECK(formatOf(book("<numFmt numFmtId=\"164\" formatCode=\"" + escapedQuotes(fits) + "\"/>", 1,
                        cell)) == std::make_tuple(fits, 164u, false));
    // Drops the 0 and the opening quote and puts them back with one more 年, which makes 256
    // characters. The cell then has an empty code and id 0, and tooLong tells that apart from a
    // plain General.
    const std::string over = "0\"年" + fits.substr(2);
    CHECK(formatOf(book("<numFmt numFmtId=\"164\" formatCode=\"" + escapedQuotes(over) + "\"/>", 1,
                        cell)) == std::make_tuple(std::string(), 0u, true));
    // A date code that long is no date: its number is read as the number.
    const std::string longDate = "yyyy-mm-dd" + std::string(300, ' ');
    CHECK(rows(book("<numFmt numFmtId=\"164\" formatCode=\"" + longDate + "\"/>", 1, cell)) ==
          "1:36");
    // 64,000 cell styles are read; one more is a damaged workbook, and so are
    // that many number formats.
    CHECK(rows(book("", 64000, "<c s=\"63999\"><v>36</v></c>")) == "1:36");
    CHECK(refusal(book("", 64001, cell)).code == XlsxRefusal::TooManyStyles);
    std::string formats;
    // The ids run from 164 to 64164 without a repeat, so none replaces another, and with a single
    // style the refusal must come from the number of formats.
    for (int i = 0; i < 64001; ++i)
        formats += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"0\"/>";
    CHECK(refusal(book(formats, 1, cell)).code == XlsxRefusal::TooManyStyles);
    // A code given again for an id before any style took it replaces it.
    CHECK(rows(book("<numFmt numFmtId=\"164\" formatCode=\"0%\"/>"
                    "<numFmt numFmtId=\"164\" formatCode=\"0\"/>",
                    1, "<c s=\"0\"><v>1.1</v></c>")) == "1:1.1");
}
