// Fuzz target over the styles reader, the number formats and the date form.
// The input is a workbook's styles part, then a line "==cells==" and lines
// "STYLE VALUE": the harness writes a sheet of one number a row in those
// styles and reads it back. Either the workbook is refused with a code and
// what it names, or every number comes back with its style's format: a code
// of at most the characters a format may have, none for one that was too
// long, the date form and percentage its style worked out once the same as
// the format's own; and a number shown as a date or time reads back as the
// very number it is, to the millisecond.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../pure/zipped.h"
#include "datecells.h"
#include "values.h"
#include "xlsxreader.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

// The sheet of the cell lines: a row each, in column A.
std::string sheet(std::string_view lines)
{
    std::string rows;
    std::uint64_t row = 0;
    while (!lines.empty() && row < 200) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(std::min(end + 1, lines.size()));
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            continue;
        std::string style(line.substr(0, space)), value(line.substr(space + 1));
        // Only what a sheet's markup may hold in an attribute and a value.
        if (style.find_first_not_of("0123456789") != std::string::npos || style.size() > 9 ||
            value.find_first_not_of("0123456789.-+eE") != std::string::npos)
            continue;
        const std::string at = std::to_string(++row);
        rows += "<row r=\"" + at + "\"><c r=\"A" + at + "\" s=\"" + style + "\"><v>" + value +
                "</v></c></row>";
    }
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t marker = input.find("==cells==");
    const std::string_view styles = input.substr(0, marker);
    const std::string_view cells =
        marker == std::string_view::npos ? std::string_view() : input.substr(marker + 9);
    const std::string bytes = zipped(
        {{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                             "r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {"xl/styles.xml", std::string(styles)},
         {"xl/worksheets/sheet1.xml", sheet(cells)}});
    planning::XlsxLimits limits;
    limits.inflatedBytes = 1 << 20; // small, so that a run stays fast
    limits.styles = 64;
    try {
        planning::readXlsx(
            bytes, {},
            [&](std::uint64_t, const std::vector<planning::XlsxCell> &row) {
                for (const planning::XlsxCell &cell : row) {
                    if (cell.kind != planning::XlsxCell::Number)
                        continue;
                    if (const planning::XlsxFormat *style = cell.style) {
                        if (style->id != cell.formatId || style->code != cell.format)
                            broken("a cell's format is not its style's");
                        if (planning::utf16Length(style->code) > limits.formatCharacters)
                            broken("a format code longer than a format may have");
                        if (style->tooLong && (style->id != 0 || !style->code.empty()))
                            broken("a code too long is read as anything but General");
                        if (style->date != planning::dateForm(cell.formatId, cell.format))
                            broken("the date form worked out once differs from the format's");
                        if (style->percent != planning::percentFormat(cell.formatId, cell.format))
                            broken("the percentage worked out once differs from the format's");
                    }
                    std::string shown;
                    const std::string_view text = planning::shownText(cell, false, shown);
                    if (planning::dateForm(cell) == planning::DateForm::None || text == cell.text)
                        continue;
                    // Shown as a date or time: it reads back as the number.
                    const std::optional<double> number = planning::readDecimal(cell.text);
                    const std::optional<double> back = planning::dateSerial(text);
                    if (!number || !back || std::fabs(*back - *number) > 1.2e-8 * 2)
                        broken("a shown date reads back as another number");
                }
            },
            limits);
    } catch (const planning::XlsxRefusal &refusal) {
        if (!planning::refusalComplete(refusal))
            broken("a refusal without what it names");
    }
    return 0;
}
