// Whether a workbook is the program's own: its mark, the sheets the mark
// names, and no formula or merged cell in any sheet.
#include <doctest/doctest.h>

#include <string>

#include "ownworkbook.h"
#include "zipped.h"

using namespace planning;

namespace {

std::string custom(const std::string &name, const std::string &value)
{
    return "<Properties xmlns:vt=\"vt\"><property fmtid=\"{D5CDD505}\" pid=\"2\" name=\"" + name +
           "\"><vt:lpwstr>" + value + "</vt:lpwstr></property></Properties>";
}

std::string book(const std::string &sheets)
{
    return "<workbook xmlns:r=\"r\"><sheets>" + sheets + "</sheets></workbook>";
}

const std::string twoSheets = "<sheet name=\"camera groups\" sheetId=\"1\" r:id=\"rId1\"/>"
                              "<sheet name=\"sites\" sheetId=\"2\" r:id=\"rId2\"/>";
const std::string plainSheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                               "<is><t>site</t></is></c></row></sheetData></worksheet>";

// A sheet whose element name begins at the offset: f, a formula, or
// another name.
std::string formulaAt(std::size_t offset, const std::string &name = "f")
{
    std::string sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\">";
    sheet.append(offset - 1 - sheet.size(), ' ');
    return sheet + "<" + name + ">1+1</" + name + "><v>2</v></c></row></sheetData></worksheet>";
}

} // namespace

TEST_CASE("a workbook is the program's own only as the program wrote it")
{
    struct Case {
        const char *name;
        std::string custom, workbook, sheet2;
        WorkbookOwner owner;
    };
    const std::string mark = custom(workbookMarkName, "camera groups/sites");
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
                                      {"xl/worksheets/sheet1.xml", plainSheet},
                                      {"xl/worksheets/sheet2.xml", c.sheet2}};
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
    small.inflatedBytes = 1000;
    const std::string big = "<worksheet><sheetData>" + std::string(4000, ' ') +
                            "</sheetData>"
                            "</worksheet>";
    CHECK(workbookOwner(zipped({{"xl/workbook.xml", book(twoSheets)},
                                {"docProps/custom.xml", mark},
                                {"xl/worksheets/sheet1.xml", big}}),
                        small) == WorkbookOwner::Unreadable);
    CHECK(workbookOwner(zipped({{"xl/workbook.xml", book(twoSheets)},
                                {"docProps/custom.xml", mark},
                                {"xl/worksheets/sheet1.xml", plainSheet}}),
                        small) == WorkbookOwner::Program);
}
