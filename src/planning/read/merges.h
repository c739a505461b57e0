// Merged cells of a workbook below its header row: every cell of a merged
// range reads as the range's top-left cell, in the columns that are read.
// Ranges above the header or in it are not filled, and a range that overlaps
// one begun before it is left out. Plain C++.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "xlsxreader.h"

namespace planning {

class MergedCells {
public:
    MergedCells() = default;
    // Keeps of the sheet's ranges those that begin below the header row and
    // give their value to a cell read other than their own top-left one;
    // read holds, for each cell of the header, whether its column is read.
    MergedCells(std::vector<XlsxMerge> merges, std::uint64_t headerRow,
                const std::vector<bool> &read);

    // Sets the cells read of a row below the header (laid out as the header
    // is) to the values of the ranges over them, adding their columns to
    // set; a range takes its value from its first row, as that row holds it
    // before any is filled. Rows come in rising order.
    void fill(std::uint64_t row, std::vector<std::string_view> &cells,
              std::vector<std::uint32_t> &set);
    // The range over a cell of the row last filled, or null.
    const XlsxMerge *over(std::uint32_t column) const;
    // The ranges that filled cells so far, in the order they began.
    const std::vector<XlsxMerge> &began() const { return opened; }
    // The bytes of text the ranges begun so far repeat into the cells they
    // cover, counted in full when each begins: every cell read that it
    // covers but its own top-left one, down to its last row.
    std::uint64_t repeated() const { return repeatedBytes; }

private:
    struct Open {
        XlsxMerge range;
        std::string value;
    };
    std::uint32_t lastOf(const XlsxMerge &range) const
    {
        return std::min(range.lastColumn, width - 1);
    }

    std::vector<XlsxMerge> waiting;         // in the order of their first cells
    std::size_t next = 0;                   // the first of them not yet begun
    std::map<std::uint32_t, Open> open;     // by first column; no two overlap
    std::vector<std::uint32_t> readColumns; // rising
    std::uint32_t width = 0;
    std::vector<XlsxMerge> opened;
    std::uint64_t repeatedBytes = 0;
};

} // namespace planning
