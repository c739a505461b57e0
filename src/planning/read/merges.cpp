#include "merges.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <tuple>

namespace planning {

MergedCells::MergedCells(std::vector<XlsxMerge> merges, std::uint64_t headerRow,
                         const std::vector<bool> &read)
    : width(std::uint32_t(read.size()))
{
    for (std::uint32_t c = 0; c < width; ++c)
        if (read[c])
            readColumns.push_back(c);
    // A range gives a cell read its value when it covers one besides its
    // top-left cell: any it covers when it has more than one row.
    const auto gives = [&](const XlsxMerge &m) {
        if (m.firstRow <= headerRow || m.firstColumn >= width)
            return false;
        const std::uint32_t from = m.firstColumn + (m.firstRow == m.lastRow ? 1 : 0);
        const auto c = std::lower_bound(readColumns.begin(), readColumns.end(), from);
        return c != readColumns.end() && *c <= lastOf(m);
    };
    // Those that do not matter are let go before the rows are read.
    waiting = std::move(merges);
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [&](const XlsxMerge &m) { return !gives(m); }),
                  waiting.end());
    waiting.shrink_to_fit();
    // By first row, then first column; ranges alike in both are ordered in
    // full, so that which of two overlapping ones is kept does not depend on
    // the sort.
    std::sort(waiting.begin(), waiting.end(), [](const XlsxMerge &a, const XlsxMerge &b) {
        return std::tie(a.firstRow, a.firstColumn, a.lastRow, a.lastColumn) <
               std::tie(b.firstRow, b.firstColumn, b.lastRow, b.lastColumn);
    });
}

void MergedCells::fill(std::uint64_t row, std::vector<std::string_view> &cells,
                       std::vector<std::uint32_t> &set)
{
    for (auto it = open.begin(); it != open.end();)
        it = it->second.range.lastRow < row ? open.erase(it) : std::next(it);
    for (; next < waiting.size() && waiting[next].firstRow <= row; ++next) {
        const XlsxMerge &m = waiting[next];
        if (m.lastRow < row)
            continue; // its rows held nothing
        const auto after = open.upper_bound(lastOf(m));
        if (after != open.begin() && lastOf(std::prev(after)->second.range) >= m.firstColumn)
            continue; // overlaps a range begun before it
        const bool first = m.firstRow == row && m.firstColumn < cells.size();
        const auto &begun =
            open.emplace(m.firstColumn,
                         Open{m, first ? std::string(cells[m.firstColumn]) : std::string()})
                .first->second;
        opened.push_back(m);
        if (!begun.value.empty()) {
            const auto from =
                std::lower_bound(readColumns.begin(), readColumns.end(), m.firstColumn);
            const auto to = std::upper_bound(from, readColumns.end(), lastOf(m));
            const bool ownRead = from != to && *from == m.firstColumn;
            const std::uint64_t covered =
                std::uint64_t(to - from) * (m.lastRow - row + 1) - (ownRead ? 1 : 0);
            // At most 4 MiB in each of 16,384 x 1,048,576 cells, added up
            // to no more than the most a count holds.
            const std::uint64_t bytes = begun.value.size() * covered;
            repeatedBytes = bytes > UINT64_MAX - repeatedBytes ? UINT64_MAX : repeatedBytes + bytes;
        }
    }
    for (const auto &[column, range] : open)
        for (auto c = std::lower_bound(readColumns.begin(), readColumns.end(), column);
             c != readColumns.end() && *c <= lastOf(range.range) && *c < cells.size(); ++c) {
            cells[*c] = range.value;
            set.push_back(*c);
        }
}

const XlsxMerge *MergedCells::over(std::uint32_t column) const
{
    auto it = open.upper_bound(column);
    if (it == open.begin())
        return nullptr;
    --it;
    return lastOf(it->second.range) >= column ? &it->second.range : nullptr;
}

} // namespace planning
