// Whether a workbook is the program's own: its mark, the sheets the mark
// names, and no formula or merged cell in any sheet.
#include <doctest/doctest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "additions.h"
#include "ownworkbook.h"
#include "plansheets.h"
#include "zipped.h"

using namespace planning;

namespace {

// Custom properties with a single text property. With workbookMarkName and the sheets' names
// joined by a slash it is the program's mark; with another name it stands for another program's
// property.
std::string custom(const std::string &name, const std::string &value)
{
    return "<Properties xmlns:vt=\"vt\"><property fmtid=\"{D5CDD505}\" pid=\"2\" name=\"" + name +
           "\"><vt:lpwstr>" + value + "</vt:lpwstr></property></Properties>";
}

// Declares the prefix r, which the r:id attributes of the sheets passed in need.
std::string book(const std::string &sheets)
{
    return "<workbook xmlns:r=\"r\"><sheets>" + sheets + "</sheets></workbook>";
}

// The names and their order are those of the mark "camera groups/sites", and the ids are those the
// relationships below lead to parts.
const std::string twoSheets = "<sheet name=\"camera groups\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "<sheet name=\"sites\" sheetId=\"2\" r:id=\"rId2\"/>";
// Where the sheets' parts are, as every workbook says.
const ZipPart relationships = {"xl/_rels/workbook.xml.rels",
                               "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                               "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                               "Type=\"x/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
                               "</Relationships>"};
// Its one cell is a header the program writes, so a sheet like this gives no ground for refusing
// the workbook by its columns.
const std::string plainSheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                               "<is><t>site</t></is></c></row></sheetData></worksheet>";

// A sheet whose element name begins at the offset: f, a formula, or
// another name; its result is a header the program writes.
std::string formulaAt(std::size_t offset, const std::string &name = "f")
{
    std::string sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"str\">";
    // Pads with spaces up to offset - 1, where the < goes, so that the name stands at the offset
    // counted from 0. The offset must lie beyond the opening markup: the subtraction is unsigned
    // and would wrap round to a huge length.
    sheet.append(offset - 1 - sheet.size(), ' ');
    return sheet + "<" + name + ">\"si\"&amp;\"te\"</" + name +
           "><v>site</v></c></row></sheetData></worksheet>";
}

// The program's workbook of a plan of two sites, its groups carrying a
// column of remarks, as the planner saves it; with other programs'
// properties kept.
std::string programsWorkbook(bool chinese, const std::vector<XlsxProperty> &kept = {})
{
    // TMPDIR counts only when set and not empty; otherwise the file goes to /tmp.
    const char *base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/own-XXXXXX";
    // mkstemp replaces the six X's inside the string itself and creates the file, so path must be
    // writable and names the real file from here on. The descriptor is closed at once, as the
    // writer is given the path.
    const int made = mkstemp(path.data());
    REQUIRE(made >= 0);
    close(made);
    {
        // The braces end the writer's and the sheets' lives before the file is read back. The
        // sheets are built on the writer, so they are declared after it and destroyed before it.
        WorkbookWriter writer(path);
        PlanSheets sheets(writer, chinese);
        // One carried column is named here, and each group below gives one value for it in
        // carried.
        sheets.start({"备注"});
        // Rows are added by kind: the groups of both sites first, then a row for each site, then
        // the total.
        for (const char *site : {"北京园区", "上海仓库"}) {
            BatchRow group;
            group.siteName = site;
            group.inputs[std::size_t(Column::Site)] = site;
            group.inputs[std::size_t(Column::Group)] = "大门";
            group.inputs[std::size_t(Column::Rate)] = "4M";
            group.inputs[std::size_t(Column::Channels)] = "36";
            group.inputs[std::size_t(Column::Days)] = "30";
            group.carried = {"周界"};
            group.capacityTB = "44.4946";
            // The capacity of 44.4946 rounded up to a whole number.
            group.capacityWhole = 45;
            sheets.add(group);
        }
        for (const char *site : {"北京园区", "上海仓库"}) {
            BatchRow row;
            row.kind = BatchRow::Site;
            row.siteName = site;
            row.hardware[std::size_t(Column::Disk)] = "4T";
            row.capacityTB = "44.4946";
            row.capacityWhole = 45;
            row.disks = 16;
            row.arrays = row.heads = 1;
            row.shelves = 0;
            sheets.add(row);
        }
        BatchRow total;
        total.kind = BatchRow::Total;
        // Twice 44.4946, the sum of the two sites.
        total.capacityTB = "88.9892";
        sheets.add(total);
        // Handed over before finish, so that the properties are there when the workbook is
        // completed.
        writer.keepProperties(kept);
        sheets.finish();
    }
    std::ifstream file(path, std::ios::binary);
    // The empty braces are the end iterator, so this reads to the end of the file. The bytes are
    // in memory before the file is removed, and nothing stays behind in the directory.
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::remove(path.c_str());
    return bytes;
}

} // namespace

TEST_CASE("a workbook is the program's own only as the program wrote it")
{
    struct Case {
        const char *name;
        // An empty custom means a workbook without that part. The last text is the second sheet's
        // markup; the first sheet is plainSheet in each case.
        std::string custom, workbook, sheet2;
        WorkbookOwner owner;
    };
    // The sheets' names in the workbook's order, joined by a slash. The cases that add or rename a
    // sheet leave this as it is, so the names no longer agree.
    const std::string mark = custom(workbookMarkName, "camera groups/sites");
    // Each case departs from "as written" in one respect. The SUM sheet has 3 where a header would
    // be and the merged one has no rows at all, yet the formula and the merge are what must be
    // reported. The name fx shows that an element merely beginning with f is no formula.
    const Case cases[] = {
        {"as written", mark, book(twoSheets), plainSheet, WorkbookOwner::Program},
        {"no custom properties", "", book(twoSheets), plainSheet, WorkbookOwner::Unmarked},
        {"another program's property", custom("Company", "camera groups/sites"), book(twoSheets),
         plainSheet, WorkbookOwner::Unmarked},
        {"a sheet added", mark,
         book(twoSheets + "<sheet name=\"notes\" sheetId=\"3\" r:id=\"rId3\"/>"), plainSheet,
         WorkbookOwner::SheetsChanged},
        {"a sheet renamed", mark,
         book("<sheet name=\"camera groups\" sheetId=\"1\" r:id=\"rId1\"/>"
              "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId2\"/>"),
         plainSheet, WorkbookOwner::SheetsChanged},
        {"a formula in the second sheet", mark, book(twoSheets),
         "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><f>SUM(B1:B9)</f><v>3</v></c></row>"
         "</sheetData></worksheet>",
         WorkbookOwner::Formulas},
        {"a shared formula, prefixed", mark, book(twoSheets),
         "<x:worksheet xmlns:x=\"x\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\">"
         "<x:f t=\"shared\" si=\"0\"/><x:v>3</x:v></x:c></x:row></x:sheetData></x:worksheet>",
         WorkbookOwner::Formulas},
        // Where the markup is read in blocks of 64 KiB: the tag cut after <, and after <f.
        {"a formula across a block's end", mark, book(twoSheets), formulaAt(65535),
         WorkbookOwner::Formulas},
        {"a formula across a block's end, later", mark, book(twoSheets), formulaAt(65534),
         WorkbookOwner::Formulas},
        {"no formula, a long sheet", mark, book(twoSheets), formulaAt(65534, "fx"),
         WorkbookOwner::Program},
        {"merged cells", mark, book(twoSheets),
         "<worksheet><sheetData/><mergeCells count=\"1\"><mergeCell ref=\"A1:A3\"/></mergeCells>"
         "</worksheet>",
         WorkbookOwner::MergedCells},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        std::vector<ZipPart> parts = {{"xl/workbook.xml", c.workbook},
                                      relationships,
                                      {"xl/worksheets/sheet1.xml", plainSheet},
                                      {"xl/worksheets/sheet2.xml", c.sheet2}};
        // Left out altogether when empty, so the case without custom properties has no such part
        // rather than a blank one.
        if (!c.custom.empty())
            parts.push_back({"docProps/custom.xml", c.custom});
        CHECK(workbookOwner(zipped(parts)) == c.owner);
    }
}

TEST_CASE("what cannot be read is no workbook of the program's")
{
    const std::string mark = custom(workbookMarkName, "camera groups/sites");
    CHECK(workbookOwner("not a workbook") == WorkbookOwner::Unreadable);
    // Held to the reader's bounds: a sheet that inflates past them.
    XlsxLimits small;
    // The sheet below holds 4000 spaces and so needs over four times this budget. The last check
    // reads an ordinary workbook under the same limit, which shows that the budget alone does not
    // turn the program's workbooks away.
    small.inflatedBytes = 1000;
    const std::string big = "<worksheet><sheetData>" + std::string(4000, ' ') +
                            "</sheetData>"
                            "</worksheet>";
    CHECK(workbookOwner(zipped({{"xl/workbook.xml", book(twoSheets)},
                                {"docProps/custom.xml", mark},
                                {"xl/worksheets/sheet1.xml", big}}),
                        small) == WorkbookOwner::Unreadable);
    CHECK(workbookOwner(zipped({{"xl/workbook.xml", book(twoSheets)},
                                relationships,
                                {"docProps/custom.xml", mark},
                                {"xl/worksheets/sheet1.xml", plainSheet},
                                {"xl/worksheets/sheet2.xml", plainSheet}}),
                        small) == WorkbookOwner::Program);
}

TEST_CASE("what a user adds in Excel or WPS makes the program's workbook the user's")
{
    for (const bool chinese : {false, true}) {
        CAPTURE(chinese);
        const std::string own = programsWorkbook(chinese);
        // Must hold before anything is added; otherwise a different verdict afterwards could not
        // be put down to the addition.
        REQUIRE(workbookOwner(own) == WorkbookOwner::Program);
        for (const additions::Addition &addition : additions::all()) {
            CAPTURE(addition.name);
            // Unpacked afresh for each addition, since add changes the parts in place and the
            // additions would otherwise pile up.
            std::vector<ZipPart> parts = unzipped(own);
            addition.add(parts);
            CHECK(workbookOwner(zipped(parts)) == addition.owner);
        }
    }
}

namespace {

// References are made from one letter, 'A' plus the place, so at most 26 names fit. The names go
// into the markup unescaped and must hold no & or <.
std::string headerRow(const std::vector<std::string> &names)
{
    std::string row = "<row r=\"1\">";
    for (std::size_t c = 0; c < names.size(); ++c)
        row += "<c r=\"" + std::string(1, char('A' + c)) + "1\" t=\"inlineStr\"><is><t>" +
               names[c] + "</t></is></c>";
    return row + "</row>";
}

std::string sheetOf(const std::string &rows)
{
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A groups sheet of three columns and a cell of the column whose tag begins
// at the offset, after white space; its reference after another attribute
// of 100 characters, as a program may write them.
std::string cellFrom(std::size_t offset, const std::string &column = "D")
{
    // The header fills A to C, so the default column D is the first one past it, while "B" gives a
    // cell under a known header.
    std::string sheet =
        "<worksheet><sheetData>" + headerRow({"site", "rate", "error"}) + "<row r=\"5\">";
    // The cell's < lands on the offset counted from 0. The offset must not be less than the length
    // of the markup before it, as the unsigned subtraction would wrap round.
    sheet.append(offset - sheet.size(), ' ');
    // The 100 characters of the other attribute push the reference far from the tag's beginning:
    // its value starts 129 bytes after the <. A reader that has seen the start of the tag
    // therefore may not yet have the column.
    return sheet + "<c t=\"inlineStr\" x:uid=\"" + std::string(100, 'u') + "\" r=\"" + column +
           "5\"><is><t>" + additions::note + "</t></is></c></row></sheetData></worksheet>";
}

} // namespace

TEST_CASE("a sheet holds only the program's columns: carried ones on the groups sheet alone")
{
    struct Case {
        const char *name;
        std::string groups, sites;
        WorkbookOwner owner;
    };
    // The carried column stands at C, after the input rate and before the result capacity_tb, and
    // has a value in row 2. The sites sheet has none.
    const std::string groups = sheetOf(headerRow({"site", "rate", "备注", "capacity_tb", "error"}) +
                                       "<row r=\"2\"><c r=\"C2\"><v>7</v></c></row>"),
                      sites = sheetOf(headerRow({"site", "disk", "capacity_tb", "error"}));
    // The same unknown header is accepted before the groups sheet's results, refused after them,
    // and refused anywhere on the sites sheet. Cells count too: D5 under a header of three columns
    // is refused, though row 1 itself is in order. A cell without a reference is refused even
    // where it is the first in its row.
    const Case cases[] = {
        {"carried on the groups sheet, before the results", groups, sites, WorkbookOwner::Program},
        {"the sites sheet in Chinese", groups, sheetOf(headerRow({"站点", "硬盘", "错误"})),
         WorkbookOwner::Program},
        {"a column put in the middle of the sites sheet", groups,
         sheetOf(headerRow({"site", "机房", "disk", "capacity_tb", "error"})),
         WorkbookOwner::OtherColumns},
        {"a column after the groups sheet's results",
         sheetOf(headerRow({"site", "rate", "capacity_tb", "error", "备注"})), sites,
         WorkbookOwner::OtherColumns},
        {"a cell past the groups sheet's header",
         sheetOf(headerRow({"site", "rate", "error"}) +
                 "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>x</t></is></c>"
                 "<c r=\"D5\" t=\"inlineStr\"><is><t>" +
                 additions::note + "</t></is></c></row>"),
         sites, WorkbookOwner::OtherColumns},
        {"the header's row left empty", sheetOf("<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>"),
         sites, WorkbookOwner::OtherColumns},
        // Where the markup is read in blocks of 64 KiB: the cell's tag cut
        // in its name, in its other attribute, and in its reference.
        {"a cell past the header across a block's end", cellFrom(65535), sites,
         WorkbookOwner::OtherColumns},
        {"a cell past the header, its tag across a block's end", cellFrom(65480), sites,
         WorkbookOwner::OtherColumns},
        {"a cell past the header, its reference across a block's end", cellFrom(65420), sites,
         WorkbookOwner::OtherColumns},
        {"a cell in the header's columns, its tag across a block's end", cellFrom(65480, "B"),
         sites, WorkbookOwner::Program},
        {"a cell in the header's columns, its reference across a block's end", cellFrom(65420, "B"),
         sites, WorkbookOwner::Program},
        {"a cell written without its reference",
         sheetOf(headerRow({"site", "rate", "error"}) + "<row r=\"2\"><c><v>1</v></c></row>"),
         sites, WorkbookOwner::OtherColumns},
    };
    const std::string mark = custom(workbookMarkName, "camera groups/sites");
    for (const Case &c : cases) {
        const std::string shown = c.name;
        CAPTURE(shown);
        CHECK(workbookOwner(zipped({{"xl/workbook.xml", book(twoSheets)},
                                    relationships,
                                    {"docProps/custom.xml", mark},
                                    {"xl/worksheets/sheet1.xml", c.groups},
                                    {"xl/worksheets/sheet2.xml", c.sites}})) == c.owner);
    }
}

TEST_CASE("other programs' custom properties leave the workbook the program's, as it keeps them")
{
    // The properties go through a real save here, so the test covers both what the writer puts
    // down and what the reader makes of it.
    const std::string own = programsWorkbook(true, additions::othersProperties());
    CHECK(workbookOwner(own) == WorkbookOwner::Program);
    // Read back as they were, and the program's own mark apart from them.
    XlsxSheets sheets;
    // The rows are of no interest, so the callback does nothing; the properties come back through
    // the last argument.
    readXlsx(
        own, {}, [](std::uint64_t, const std::vector<XlsxCell> &) {}, {}, &sheets);
    CHECK(sheets.otherProperties == additions::othersProperties());
    CHECK(sheets.otherPropertiesLeftOut == 0);
    // Stops the test unless there is exactly one, since the next line reads the first element.
    REQUIRE(sheets.properties.size() == 1);
    CHECK(sheets.properties[0].first == workbookMarkName);

    // One the program cannot write again: a text past 255 characters.
    std::vector<ZipPart> parts = unzipped(own);
    // Put before the closing tag, so the part stays well formed. The 256 characters are one more
    // than can be written again, and saving would lose the property, so the workbook no longer
    // counts as the program's.
    additions::insertBefore(additions::part(parts, "docProps/custom.xml"), "</Properties>",
                            "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" "
                            "pid=\"20\" name=\"说明\"><vt:lpwstr>" +
                                std::string(256, 'x') + "</vt:lpwstr></property>");
    CHECK(workbookOwner(zipped(parts)) == WorkbookOwner::Properties);
}
