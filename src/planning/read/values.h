// The values that the planner reads from its options and from the columns of
// a planning file, each mapped onto the window's own choices: stream rates,
// disk sizes, RAID levels, kinds of head and counts. Plain C++ over UTF-8
// text, so that any front end reads values the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "recording.h"
#include "sizing.h"

namespace planning {

// The inputs a planner names, as options (--rate) or as file columns (rate).
enum class Field {
    Rate,
    Channels,
    Days,
    Cbr,
    Capacity,
    Disk,
    Bays,
    Raid,
    Head,
    Shelves,
    Arrays,
    Hours
};

// The name of a field without the option's dashes.
const char *fieldName(Field field);

// Why a text is not a value: not of the accepted forms, a number above
// 2^64 - 1, a CBR redundancy that would store less than the stream, or a
// decimal Mbit/s rate that is no whole number of Kbit/s.
enum class Misread { NotOfForm, TooLarge, BelowStream, NotWholeKbps };

template <typename T> using Reading = std::variant<T, Misread>;

// Every reader takes the text as spreadsheets write it: blanks (the
// ideographic space too) around it, full-width digits and letters.

// 512K (the window's 512 Kbps preset), 1.5M (its 1.5 Mbps preset), NM for N
// whole Mbit/s and NK for N Kbit/s typed; case-insensitive, with an optional
// "bps" or "b/s" after the unit and blanks before it; 兆 for M. A decimal Mbit/s rate that is a
// whole number of Kbit/s is read as that (2.5M = 2560K).
Reading<sizing::StreamRate> readRate(std::string_view text);

// The whole Kbit/s on either side of a decimal Mbit/s rate that has none
// (1.2M: 1228 and 1229); empty for any other text.
std::optional<std::pair<std::uint64_t, std::uint64_t>> kbpsAround(std::string_view text);

// NT for a preset size in TB, NG for a size typed in GB (TB, GB accepted); a
// decimal size in TB as disks are sold, 2.4T or 3.84T, as that many GB.
Reading<sizing::DiskSize> readDiskSize(std::string_view text);

// A disk size as sold, from GB: 2T for whole thousands of GB, 4500G otherwise.
std::string diskName(std::uint64_t gb);

// Whether two disk sizes are the same size as sold (2T and 2000G are).
bool sameSize(const sizing::DiskSize &a, const sizing::DiskSize &b);

// raid0, raid10, raid5, raid6, raid6+1 for the window's five choices in order;
// raid1, raid3 and raid5+1 as the second, third and fourth; blanks inside
// ignored; and the window's own labels (RAID5+1热备盘/RAID6, ...).
Reading<sizing::Raid> readRaid(std::string_view text);

// server or ipsan, or the window's 单机头 and 带扩展机头 (存储服务器, IP SAN).
Reading<sizing::Head> readHead(std::string_view text);

// The text as names of values are compared: blanks left out, full-width
// forms as ASCII, ASCII letters in lower case.
std::string compactName(std::string_view text);

// A number of at most four decimals (0.35, 1.5, 8), as ten-thousandths;
// with mbps, a unit of Mbit/s after it is allowed (8M, 0.5Mbps, 4兆).
Reading<sizing::Decimal> readFourDecimals(std::string_view text, bool mbps = false);

// A whole number, at most 2^64 - 1: digits, with thousands separators
// (1,200) and a zero fraction (30.0) allowed.
Reading<std::uint64_t> readCount(std::string_view text);
// Whether the text of a whole number writes a dot and then three zeros
// (1.000, 12.000路): the readers take it for a zero fraction, but where a
// comma is the decimal point and a dot separates thousands, as in the text
// files of semicolons or tabs saved there, it is one thousand (and
// 1.000.000 a million). 0.000 is nought either way; 1.200 is no whole
// number in any reading.
bool dotThousands(std::string_view text);
// The same with the units people write after them: channels (36路, 36个,
// 36台) and days (30天, 30d).
Reading<std::uint64_t> readChannels(std::string_view text);
// Days take longer units too: 4周 (weeks), 1个月 or 1月 (a month counts 30
// days), 1年 (a year, 365 days), in English too (4 weeks, 1 month).
Reading<std::uint64_t> readDays(std::string_view text);
// The days one of those units counts, as headerUnit gives it; empty for
// any other.
std::optional<std::uint64_t> daysPerUnit(std::string_view unit);
// The days the unit of a days text counts (30 for 1个月), when it is one of
// those units; empty for any other text.
std::optional<std::uint64_t> daysUnitOf(std::string_view text);

// The CBR redundancy in percent: a count, with or without a % sign; refused
// from 1 to 99, which would plan less than the stream itself. 0 is left to
// the calculation to refuse.
Reading<std::uint64_t> readCbr(std::string_view text);

// Recording hours per day: a count from 1 to 24 (12小时, 12h, 12h/天).
Reading<std::uint64_t> readHours(std::string_view text);

// A decimal number as spreadsheets store it, [-+]digits[.digits][e[-+]digits]
// (3.6E1, 1E+20), read the same in every locale; empty for anything else,
// hexadecimal, inf and nan among them, and for a value beyond a double.
std::optional<double> readDecimal(std::string_view text);

// A spreadsheet's numeric cell as text the readers take: whole numbers
// below 2^53 exactly, others to the 15 significant digits that Excel shows
// (36.00000000000001 is 36), as the shortest decimal. A percent-formatted
// cell counts a hundred times its value, rounded to the whole number when it
// is within 1e-9 of one (1.1 gives 110).
std::string numberText(double value, bool percent);

// The shortest decimal that reads back as the value, as to_chars writes
// it without a format; from printf, where the library has no to_chars for
// doubles.
std::string shortestDecimal(double value);

// Spreadsheet programs run a CSV cell that begins with = + - @, a tab or a
// carriage return as a formula. Written text cells that begin so, or with
// the apostrophe that guards them, get a leading apostrophe; the reader takes
// one off again, so that a name written and read back is the same name.
inline bool needsFormulaGuard(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r'").find(text.front()) != text.npos;
}
inline std::string_view withoutFormulaGuard(std::string_view cell)
{
    if (cell.size() >= 2 && cell.front() == '\'' && needsFormulaGuard(cell.substr(1)))
        cell.remove_prefix(1);
    return cell;
}

// What spreadsheet users write for "none" in a cell: /, -, —, 无, N/A, NA,
// 空 (full-width forms too). In an optional cell it means the cell is empty.
bool isPlaceholder(std::string_view text);
// The same, told at once for the values most cells hold: they begin with a
// digit or a letter other than N.
inline bool mayBePlaceholder(std::string_view text)
{
    if (text.empty())
        return false;
    const char c = char(text.front() | 0x20);
    return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z' && c != 'n'));
}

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

// A site, group or carried name as the planner takes it: without white space
// around it (the ASCII blanks, U+0085, the no-break, ideographic and other
// Unicode spaces, the line and paragraph separators) and without the zero
// width space and byte order mark there either. Spaces inside are kept.
std::string_view withoutNameSpaces(std::string_view utf8);
// Told at once for a text that begins and ends with a visible ASCII
// character, as most cells do.
inline std::string_view nameText(std::string_view utf8)
{
    const auto visible = [](char c) { return c > ' ' && c < '\x7F'; };
    if (!utf8.empty() && visible(utf8.front()) && visible(utf8.back()))
        return utf8;
    return withoutNameSpaces(utf8);
}

// The text trimmed, with full-width ASCII (U+FF01..U+FF5E) as ASCII and the
// ideographic and no-break spaces as spaces: ASCII text as it is, other text
// rewritten into the buffer.
std::string_view plainText(std::string_view text, std::string &buffer);

// Appends the field as RFC 4180 wants it: quoted, with its quotes doubled,
// when it holds the delimiter, a quote or a line break.
void appendCsvField(std::string &out, std::string_view field, char delimiter = ',');

// A text cell: the field with its formula guard (see needsFormulaGuard).
void appendCsvText(std::string &out, std::string_view text, char delimiter = ',');

} // namespace planning
