// What the row reader's files share: the hardware columns, the columns an
// empty cell has a meaning in, and the refusals of what no cell could hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "columns.h"

namespace planning::rowrules {

extern const std::vector<Column> hardwareColumns;
// The columns whose empty cell has a meaning (a default, no hardware).
extern const std::vector<Column> mayBeEmpty;

// The columns that hold whole numbers.
constexpr Column wholeNumberColumns[] = {Column::Channels, Column::Days, Column::Hours,
                                         Column::Cbr,      Column::Bays, Column::Shelves};

// Whether two texts of a hardware column give the same value: 2T and 2000G
// are one disk size. Two texts that are no value alike count as the same.
bool sameValue(Column column, std::string_view a, std::string_view b);

// What no spreadsheet cell could hold refuses the file, so that no output
// loses it or cuts it: a NUL in a name (none in a workbook, a report or a C
// string), and a text longer than a cell, which Excel cuts when it opens CSV.
void refuseNul(std::uint64_t line, std::string_view name);
// A carried cell names its column.
void refuseLongText(std::uint64_t line, std::string_view text, const std::string *column = nullptr);

} // namespace planning::rowrules
