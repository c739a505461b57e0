// Writing an Excel workbook (.xlsx) with libxlsxwriter: sheets of a bold,
// frozen header row and rows of text, counts and capacities, numbers stored
// as numbers and columns wide enough for their Chinese names. Written into a
// SafeOutput, which the caller puts in the target's place.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "safeoutput.h"
#include "xlsxreader.h"

namespace planning {

struct SheetCell {
    enum Kind { Empty, Text, Count, Capacity };
    Kind kind = Empty;
    std::string text; // UTF-8
    std::uint64_t count = 0;
    double capacity = 0.0; // shown with four decimals

    static SheetCell ofText(std::string text) { return {Text, std::move(text), 0, 0.0}; }
    static SheetCell ofCount(std::uint64_t count) { return {Count, {}, count, 0.0}; }
    static SheetCell ofCapacity(double tb) { return {Capacity, {}, 0, tb}; }
};

// Text as a workbook keeps it: control characters (but tab and line feed),
// U+FFFE and U+FFFF as the format's escapes _xHHHH_, and the underscore of
// a literal _x and four hex digits escaped too, so that the reader, which
// decodes them, gives back the very text.
std::string workbookText(std::string_view text);

class XlsxWriter {
public:
    // Opens the output; throws XlsxFailure when it cannot be written.
    explicit XlsxWriter(SafeOutput &output);
    ~XlsxWriter();

    // Starts a sheet with its header row; sheets come in the order added.
    void addSheet(const QString &name, const std::vector<std::string> &header);
    // Adds a row to the last sheet; throws XlsxFailure for a text longer
    // than a cell holds, or a row past the sheet's last.
    void addRow(const std::vector<SheetCell> &cells);
    // Writes the whole workbook into the output; throws XlsxFailure. The
    // caller then commits the output.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace planning
