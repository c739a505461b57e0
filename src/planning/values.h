// The values that the planner reads from its options and from the columns of
// a planning file, each mapped onto the window's own choices: stream rates,
// disk sizes, RAID levels, kinds of head and counts. Plain C++ over UTF-8
// text, so that any front end reads values the same way.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "sizing.h"

namespace planning {

// The inputs a planner names, as options (--rate) or as file columns (rate).
enum class Field { Rate, Channels, Days, Cbr, Capacity, Disk, Bays, Raid, Head, Shelves, Arrays };

// The name of a field without the option's dashes.
const char *fieldName(Field field);

// Why a text is not a value: not of the accepted forms, a number above
// 2^64 - 1, or a CBR redundancy that would store less than the stream.
enum class Misread { NotOfForm, TooLarge, BelowStream };

template <typename T> using Reading = std::variant<T, Misread>;

// 512K (the window's 512 Kbps preset), 1.5M (its 1.5 Mbps preset), NM for N
// whole Mbit/s and NK for N Kbit/s typed; case-insensitive, with an optional
// "bps" after the unit.
Reading<sizing::StreamRate> readRate(std::string_view text);

// NT for a preset size in TB, NG for a size typed in GB (TB, GB accepted).
Reading<sizing::DiskSize> readDiskSize(std::string_view text);

// Whether two disk sizes are the same size as sold (2T and 2000G are).
bool sameSize(const sizing::DiskSize &a, const sizing::DiskSize &b);

// raid0, raid10, raid5, raid6, raid6+1 for the window's five choices in order;
// raid1, raid3 and raid5+1 as the second, third and fourth.
Reading<sizing::Raid> readRaid(std::string_view text);

// server or ipsan.
Reading<sizing::Head> readHead(std::string_view text);

// A whole number of digits, at most 2^64 - 1.
Reading<std::uint64_t> readCount(std::string_view text);

// A CBR redundancy: a count, refused from 1 to 99, which would plan less
// than the stream itself. 0 is left to the calculation to refuse.
Reading<std::uint64_t> readCbr(std::string_view text);

// Spreadsheet programs run a CSV cell that begins with = + - @, a tab or a
// carriage return as a formula. Written text cells that begin so, or with
// the apostrophe that guards them, get a leading apostrophe; the reader takes
// one off again, so that a name written and read back is the same name.
bool needsFormulaGuard(std::string_view text);
std::string_view withoutFormulaGuard(std::string_view cell);

// The text without blanks (space, tab, line breaks, vertical tab, form feed)
// around it.
inline std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace planning
