// Fuzz target over the workbook reader. Any bytes in: either the workbook is
// refused with a code and what it names, or its rows come out in order within the limits,
// each with at most Excel's 16384 cells in rising columns, no cell longer
// than a spreadsheet cell and no more text than a row may hold, a format
// only on a number, a boolean TRUE or FALSE, and its merged ranges are
// within their limit, each of more than one cell, first cell first, within
// XFD1048576, and its document properties within theirs. The check of whether the workbook is the
// program's own reads the same bytes within the same bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ownworkbook.h"
#include "xlsxreader.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    planning::XlsxLimits limits;
    limits.inflatedBytes = 1 << 20; // small, so that a run stays fast
    limits.rows = 1000;
    limits.mergedRanges = 64;
    planning::XlsxLayout layout;
    planning::XlsxSheets sheets;
    std::uint64_t rows = 0, lastRow = 0;
    try {
        planning::readXlsx(
            std::string_view(reinterpret_cast<const char *>(data), size), {},
            [&](std::uint64_t row, const std::vector<planning::XlsxCell> &cells) {
                if (row <= lastRow || row > limits.rows || ++rows > limits.rows)
                    broken("a row out of order or beyond the limit");
                lastRow = row;
                if (cells.empty() || cells.size() > 16384)
                    broken("a row of no cell or more than 16384");
                std::uint64_t rowBytes = 0;
                long lastColumn = -1;
                for (const planning::XlsxCell &cell : cells) {
                    if (long(cell.column) <= lastColumn || cell.column >= 16384)
                        broken("cells out of order or beyond XFD");
                    lastColumn = long(cell.column);
                    if (cell.text.empty() != (cell.kind == planning::XlsxCell::FormulaNoValue))
                        broken("an empty cell handed out, or a formula without its result "
                               "with text");
                    if (planning::utf16Length(cell.text) > planning::cellCharacterLimit)
                        broken("a cell longer than a spreadsheet cell");
                    rowBytes += cell.text.size();
                    if (cell.kind != planning::XlsxCell::Number &&
                        (cell.formatId != 0 || !cell.format.empty()))
                        broken("a format on a cell that is no number");
                    if (cell.kind == planning::XlsxCell::Boolean && cell.text != "TRUE" &&
                        cell.text != "FALSE")
                        broken("a boolean that is neither TRUE nor FALSE");
                }
                if (rowBytes > limits.rowTextBytes)
                    broken("a row of more text than its limit");
            },
            limits, &sheets, &layout);
        if (sheets.properties.size() > limits.properties)
            broken("more document properties than their limit");
        for (const auto &[name, value] : sheets.properties)
            if (value.size() > limits.cellCharacters * 7)
                broken("a document property longer than a cell's text");
        if (layout.merges.size() > limits.mergedRanges)
            broken("more merged ranges than their limit");
        for (const planning::XlsxMerge &m : layout.merges)
            if (m.firstRow == 0 || m.firstRow > m.lastRow || m.lastRow > 1048576 ||
                m.firstColumn > m.lastColumn || m.lastColumn >= 16384 ||
                (m.firstRow == m.lastRow && m.firstColumn == m.lastColumn))
                broken("a merged range no sheet can have");
    } catch (const planning::XlsxRefusal &refusal) {
        if (!planning::refusalComplete(refusal))
            broken("a refusal without what its message names");
    }
    (void)planning::workbookOwner(std::string_view(reinterpret_cast<const char *>(data), size),
                                  limits);
    return 0;
}
