// Writing an Excel workbook (.xlsx) with libxlsxwriter: sheets of a bold,
// frozen header row and rows of text, counts and capacities, numbers stored
// as numbers and columns wide enough for their Chinese names. Written into a
// SafeOutput, which the caller puts in the target's place.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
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

class XlsxWriter {
public:
    // Opens the output; throws XlsxFailure when it cannot be written.
    explicit XlsxWriter(SafeOutput &output);
    ~XlsxWriter();

    // Starts a sheet with its header row; sheets come in the order added.
    void addSheet(const QString &name, const std::vector<std::string> &header);
    // Adds a row to the last sheet.
    void addRow(const std::vector<SheetCell> &cells);
    // Writes the whole workbook into the output; throws XlsxFailure. The
    // caller then commits the output.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace planning
