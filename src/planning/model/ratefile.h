// A table of reference rates as a user writes it: rows of a resolution, a
// codec, a rate in Mbps and, if they like, its source, over the table this
// program ships. storage-plan reads it with --rates; a plan's workbook keeps
// it, so that the plan gives the same rates wherever it is opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "cameras.h"

namespace planning {

// Why a table of rates was not read: on line, text is no resolution, no
// codec or no rate, or the file has no row.
struct RateFileProblem {
    enum Kind { NoRows, NoResolution, NoCodec, NoRate };
    Kind kind = NoRows;
    std::uint64_t line = 0;
    std::string text;
};

// Each row replaces the base table's rate for its resolution and codec, or
// adds one. A first row that names no resolution, and no codec or no rate,
// is a header; a byte order mark before it is dropped. Cells of a
// row past the source's are left alone; a row with no source keeps the
// base's for a rate it replaces, or says it is the user's.
std::variant<RateTable, RateFileProblem> readRateFile(std::string_view utf8,
                                                      const RateTable &base = defaultRateTable());

// The table's rates as such a file: a header, then a row a rate, as CSV
// with its cells quoted where they must be.
std::string rateFileText(const RateTable &table);

// A rate of the table as its file writes it: 0.5, 1.5, 8.
std::string mbpsText(sizing::Decimal mbps);

} // namespace planning
