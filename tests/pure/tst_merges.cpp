// Merged ranges and hidden rows of a sheet, as the workbook reader gives
// them, and merged cells filled below the header.
#include <doctest/doctest.h>

#include <chrono>
#include <string>
#include <vector>

#include "merges.h"
#include "xlsxreader.h"
#include "zipped.h"

using namespace planning;

namespace {

std::string workbook(const std::string &sheet)
{
    return zipped({{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" "
                                       "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                   {"xl/_rels/workbook.xml.rels",
                    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                    "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                   {"xl/worksheets/sheet1.xml", sheet}});
}

// Rows first, then columns, with rows counted from 1 and columns from 0: A1:B2 gives "1-2:0-1".
std::string text(const XlsxMerge &m)
{
    return std::to_string(m.firstRow) + "-" + std::to_string(m.lastRow) + ":" +
           std::to_string(m.firstColumn) + "-" + std::to_string(m.lastColumn);
}

// "1-2:0-1 ..." for the ranges, and "3h" for each row handed out, h when hidden.
std::string layoutOf(const std::string &bytes, const XlsxLimits &limits = {})
{
    // Must outlive the call to readXlsx: the callback looks at layout.hidden while the rows are
    // being read, when it speaks of the row just handed out, and the ranges are taken from it
    // afterwards.
    XlsxLayout layout;
    std::string rows;
    readXlsx(
        bytes, {},
        [&](std::uint64_t row, const std::vector<XlsxCell> &) {
            rows += " " + std::to_string(row) + (layout.hidden ? "h" : "");
        },
        limits, nullptr, &layout);
    std::string out;
    for (const XlsxMerge &m : layout.merges)
        out += text(m) + " ";
    // The bar stays when there are no ranges, and a row brings its own leading space, so a sheet
    // with row 3 alone gives "| 3".
    return out + "|" + rows;
}

// The one row of the sheets in the limit test, whose number is what layoutOf shows after the bar.
const std::string row3 = "<row r=\"3\"><c r=\"A3\"><v>1</v></c></row>";

} // namespace

TEST_CASE("a merged range as the sheet writes it")
{
    // An empty second text means that mergedRange must return false. The widest range checks both
    // ends of the sheet: XFD is 24*676 + 6*26 + 4 = 16384, so column 16383 counted from 0, and the
    // last row is 1048576.
    const std::pair<const char *, const char *> cases[] = {
        {"A1:B2", "1-2:0-1"},
        {"C5:C7", "5-7:2-2"},
        {"A1:XFD1048576", "1-1048576:0-16383"},
        {"A1:A1", ""},       // one cell
        {"B2:A1", ""},       // reversed
        {"A2:B1", ""},       // reversed rows
        {"A1:XFE1", ""},     // past XFD
        {"A1:A1048577", ""}, // past the last row
        {"A0:B2", ""},       // no row 0
        {"$A$1:B2", ""},     // not as the format writes it
        {"a1:b2", ""},       // nor lower case
        {"A1", ""},          // no range
        {"A1:B2:C3", ""},    // no range either
        {"A1:B", ""},        // a column only
        {"", ""},
        {"A1:B99999999999999999999", ""}, // a row no number holds
    };
    for (const auto &[reference, expected] : cases) {
        CAPTURE(reference);
        XlsxMerge merge{};
        // The merge is written out only when mergedRange accepts the reference, so a refused one
        // compares as empty whatever was left in it.
        CHECK((mergedRange(reference, merge) ? text(merge) : std::string()) == expected);
    }
}

TEST_CASE("a sheet's merged ranges and hidden rows")
{
    // Row 3 is missing and the cells carry no reference, so the numbers must come from the rows'
    // own r. Hidden is written as "1", as "true" and as "0", which gives 2h, 4h and a plain 5.
    const std::string rows = "<row r=\"1\"><c><v>1</v></c></row><row r=\"2\" hidden=\"1\"><c>"
                             "<v>2</v></c></row><row r=\"4\" hidden=\"true\"><c><v>3</v></c>"
                             "</row><row r=\"5\" hidden=\"0\"><c><v>4</v></c></row>";
    struct Case {
        const char *name;
        std::string sheet, read;
    };
    // In the second case the count says 4 but five elements follow; the reversed range, the one
    // without ref and the single cell C1 drop out, leaving A2:A4 and B1:D1. In the third, A1:B1
    // stands before mergeCells and A6:A7 inside another mergeCell, so A5:A9 alone is taken.
    const Case cases[] = {
        {"none", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>", "| 1 2h 4h 5"},
        {"after the rows, the ones that are no range left out",
         "<worksheet><sheetData>" + rows +
             "</sheetData><mergeCells count=\"4\"><mergeCell ref=\"A2:A4\"/><mergeCell "
             "ref=\"B9:A1\"/><mergeCell/><mergeCell ref=\"C1\"/><mergeCell ref=\"B1:D1\"/>"
             "</mergeCells></worksheet>",
         "2-4:0-0 1-1:1-3 | 1 2h 4h 5"},
        {"with a prefix, and not outside mergeCells",
         "<x:worksheet><x:sheetData>" + rows +
             "</x:sheetData><x:mergeCell ref=\"A1:B1\"/><x:mergeCells><x:mergeCell "
             "ref=\"A5:A9\"><x:mergeCell ref=\"A6:A7\"/></x:mergeCell></x:mergeCells>"
             "</x:worksheet>",
         "5-9:0-0 | 1 2h 4h 5"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(layoutOf(workbook(c.sheet)) == c.read);
    }
}

TEST_CASE("merged ranges past their limit or the inflate budget refuse the sheet")
{
    // Five ranges of one row each, A1:B1 to A5:B5. The reference "A1" added after them is no range
    // and must not count, so these six elements still pass a limit of five.
    std::string merges;
    for (int i = 1; i <= 5; ++i)
        merges += "<mergeCell ref=\"A" + std::to_string(i) + ":B" + std::to_string(i) + "\"/>";
    const std::string bytes =
        workbook("<worksheet><sheetData>" + row3 + "</sheetData><mergeCells>" + merges +
                 "<mergeCell ref=\"A1\"/></mergeCells></worksheet>");
    XlsxLimits limits;
    limits.mergedRanges = 5;
    // The first eight characters are the first range and its space, enough to show that the sheet
    // was read.
    CHECK(layoutOf(bytes, limits).substr(0, 8) == "1-1:0-1 ");
    limits.mergedRanges = 4;
    try {
        layoutOf(bytes, limits);
        // FAIL leaves the test by throwing an exception of doctest's own type, which the handler
        // for XlsxRefusal does not catch.
        FAIL("read past the limit");
    } catch (const XlsxRefusal &refusal) {
        CHECK(refusal.code == XlsxRefusal::TooManyMerges);
        CHECK(refusal.limit == 4);
        CHECK(refusalComplete(refusal));
    }
    // The pass that reads the ranges inflates the sheet too, and counts.
    std::string big(20000, ' ');
    const std::string padded =
        workbook("<worksheet><sheetData>" + row3 + "</sheetData>" + big + "</worksheet>");
    // Back to the defaults first, so that the limit of four ranges plays no part in what follows.
    limits = {};
    limits.inflatedBytes = 30000;
    CHECK(layoutOf(padded.substr(0), {}) == "| 3");
    std::string read;
    // Without a layout there is no pass for the ranges, so the same budget suffices and the one
    // row arrives.
    readXlsx(
        padded, {}, [&](std::uint64_t, const std::vector<XlsxCell> &) { read += "r"; }, limits);
    CHECK(read == "r");
    try {
        layoutOf(padded, limits);
        FAIL("read past the budget");
    } catch (const XlsxRefusal &refusal) {
        CHECK(refusal.code == XlsxRefusal::TooLarge);
    }
}

namespace {

// The rows as the planner lays them out below a header of four cells
// (columns A to D, C not read) on row 2, "a|b|c|d" each, filled; each row
// filled is given with the range over its column A when there is one.
std::string filled(const std::vector<XlsxMerge> &merges,
                   const std::vector<std::pair<std::uint32_t, std::string>> &rows)
{
    // Row 2 is the header's, and the flags say which of the columns A to D are read: the third, C,
    // is not.
    MergedCells cells(merges, 2, {true, true, false, true});
    std::string out;
    for (const auto &[number, row] : rows) {
        // The views point into these texts, which must therefore stay alive until the row is
        // written out. They are gone before the next row, so a value filled further down cannot
        // rest on this storage.
        std::vector<std::string> texts(4);
        std::size_t column = 0;
        // Each bar moves on to the next text, so a row may hold three bars at most; a fourth would
        // write past the vector. The casts to void give both branches one type.
        for (char c : row)
            c == '|' ? void(++column) : void(texts[column] += c);
        std::vector<std::string_view> views(texts.begin(), texts.end());
        std::vector<std::uint32_t> set;
        cells.fill(number, views, set);
        out += std::to_string(number) + ":";
        for (std::size_t i = 0; i < views.size(); ++i)
            out += (i ? "|" : "") + std::string(views[i]);
        // Asked after fill, so that the answer is for the row just filled.
        if (const XlsxMerge *over = cells.over(0))
            out += " (" + text(*over) + ")";
        out += ";";
    }
    for (const XlsxMerge &m : cells.began())
        out += " " + text(m);
    return out;
}

} // namespace

TEST_CASE("merged cells filled below the header")
{
    struct Case {
        const char *name;
        std::vector<XlsxMerge> merges;
        // Just the rows listed are handed to fill; a number left out stands for a row that was
        // never handed out.
        std::vector<std::pair<std::uint32_t, std::string>> rows;
        std::string read;
    };
    // The last case, traced: B3:B4 holds B in rows 3 and 4, so A4:B6 cannot begin in row 4 and is
    // not taken up in row 5. There A5:A7 begins and B keeps its own f. In row 7 A still takes e,
    // which keeps A7:D8 out, while B7:B8 begins with h; D keeps i. Row 8 gets h in B and nothing
    // in A. Three of the five ranges have begun.
    const Case cases[] = {
        {"a column merged down its rows",
         {{3, 5, 0, 0}},
         {{3, "S|1|x|4"}, {4, "|2||5"}, {5, "|3||6"}, {6, "|4||"}},
         "3:S|1|x|4 (3-5:0-0);4:S|2||5 (3-5:0-0);5:S|3||6 (3-5:0-0);6:|4||; 3-5:0-0"},
        {"a block over columns not read: only the columns read take its value",
         {{3, 4, 1, 3}},
         {{3, "a|b|c|d"}, {4, "e|||"}},
         "3:a|b|c|b;4:e|b||b; 3-4:1-3"},
        {"the cells of a range take its value over their own",
         {{3, 4, 3, 3}},
         {{3, "a|b|c|d"}, {4, "e|f|g|h"}},
         "3:a|b|c|d;4:e|f|g|d; 3-4:3-3"},
        {"ranges of the title and the header are not filled, nor one beginning in the header",
         {{1, 1, 0, 3}, {2, 3, 0, 0}, {1, 4, 3, 3}},
         {{3, "|b|c|d"}, {4, "e|||"}},
         "3:|b|c|d;4:e|||;"},
        {"a range across columns read and not: one row, past the header's cells",
         {{3, 3, 0, 9}, {4, 4, 2, 3}},
         {{3, "a|||"}, {4, "|b|c|"}},
         "3:a|a||a (3-3:0-9);4:|b|c|c; 3-3:0-9 4-4:2-3"},
        {"a range over no column read, or a row's own cell only, is no range here",
         {{3, 3, 2, 2}, {3, 3, 0, 0}, {3, 9, 2, 2}, {4, 4, 5, 9}},
         {{3, "a|b|c|d"}, {4, "e|||"}},
         "3:a|b|c|d;4:e|||;"},
        {"a first row not handed out gives no value",
         {{3, 5, 1, 1}},
         {{4, "a|x||"}, {5, "b|y||"}},
         "4:a|||;5:b|||; 3-5:1-1"},
        {"a range whose rows all went by unread is left out",
         {{3, 4, 0, 1}},
         {{5, "a|b||"}},
         "5:a|b||;"},
        {"overlapping ranges: the one begun first, then the later ones once it ends",
         {{4, 6, 0, 1}, {3, 4, 1, 1}, {5, 7, 0, 0}, {7, 8, 0, 3}, {7, 8, 1, 1}},
         {{3, "a|b||"}, {4, "c|d||"}, {5, "e|f||"}, {7, "g|h||i"}, {8, "|||"}},
         "3:a|b||;4:c|b||;5:e|f|| (5-7:0-0);7:e|h||i (5-7:0-0);8:|h||; 3-4:1-1 5-7:0-0 7-8:1-1"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(filled(c.merges, c.rows) == c.read);
    }
}

TEST_CASE("a million hostile ranges cost neither memory nor time")
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::vector<XlsxMerge> merges;
    // Every range over column B from the row below the header to the last
    // row, overlapping all the others; then ranges over columns not read.
    for (std::uint32_t i = 0; i < 500000; ++i)
        merges.push_back({3 + i % 1000, 1048576, 1, 1 + i % 3});
    // Two rows each in column C, which the flags below leave unread, so none of these may be
    // counted as begun.
    for (std::uint32_t i = 0; i < 500000; ++i)
        merges.push_back({3 + i, 3 + i + 1, 2, 2});
    MergedCells cells(merges, 2, {true, true, false, true});
    std::vector<std::string_view> row(4);
    std::vector<std::uint32_t> set;
    for (std::uint32_t r = 3; r < 2000; ++r) {
        // Set anew for each row, because fill writes its values into the views.
        row.assign({"a", "b", "", ""});
        cells.fill(r, row, set);
        REQUIRE(row[1] == "b");
        // D stays empty because the range in force is the first one given, over B alone. Had one
        // of those reaching D been taken up as well, "b" would stand here.
        REQUIRE(row[3].empty());
    }
    CHECK(cells.began().size() == 1);
    // The clock was started before the ranges were built, so the bound covers that too.
    CHECK(Clock::now() - start < std::chrono::seconds(20));
}
