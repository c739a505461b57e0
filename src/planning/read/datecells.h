// Dates and times as workbooks keep them: numbers of days since 1900 (Excel's
// and WPS's date system, with its 29 February 1900), shown by their number
// format. Carried cells show them as ISO dates and times, which every
// spreadsheet program reads back as dates, and a workbook written gets the
// numbers back, to the second. And other numbers as plain number formats show
// them: with their units and percent signs, and rounded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "xlsxreader.h"

namespace planning {

// Days from 1900-01-00 to 1904-01-01, where workbooks of the 1904 date
// system count from.
constexpr double date1904Offset = 1462;

// What a number format shows of a date: a date, a time of day, or both;
// None for any other format, elapsed times ([h]:mm) among them.
enum class DateForm : std::uint8_t { None, Date, Time, DateTime };

// By the format's id (Excel's built-in date and time formats, those of a
// Chinese Excel among them) or its code when the workbook defines one.
DateForm dateForm(std::uint32_t formatId, std::string_view code);
// A cell's: as its style worked it out, or from its id and code.
DateForm dateForm(const XlsxCell &cell);

// The number shown as YYYY-MM-DD, HH:MM or HH:MM:SS, or both with a space:
// the parts the form shows, and a part it does not show when the number has
// one (a date format's number with a time of day), so that nothing is lost;
// empty when the number is no date and time in whole seconds (within a
// millisecond) from 1900-01-01 to 9999-12-31.
std::string shownDate(double serial, DateForm form);

// What a plain number format shows of a number: the text it writes before
// and after it (quoted, 0"路", or escaped, 0\M), the decimals it rounds to
// (none for General, which shows the number as it is), whether it groups
// thousands and whether it shows a percentage. By the format's id for
// Excel's built-in number formats, or by its code, which is a number part
// (General, G/通用格式 as a Chinese Excel writes it, or 0, #,##0.00, 0%, ...)
// with text before or after it. The section of the code that shows the
// value is read: the first for a number above 0, or for any number when
// the code has one section only (a negative number then showing its minus
// sign before the text).
struct NumberForm {
    std::string prefix, suffix;
    std::optional<int> decimals;
    bool grouped = false;
    bool percent = false;
};
// Empty for every other format: dates and times, fractions, scientific,
// text, colours, conditions, fills and paddings, and a section that is
// not the first.
std::optional<NumberForm> numberForm(std::uint32_t formatId, std::string_view code, double value);

// A workbook cell's text as the sheet shows it, kept in shown where it is
// not the cell's own: a number shown as a date or time as that date or time
// (counted from 1900, whatever the workbook counts from), so that a date is
// read as the date it is: carried along as one, refused where a count is
// wanted; a number of a plain format with the format's text (4 by 0"M" is
// 4M, 36 by 0"路" is 36路), at its full precision, so that a rate or a count
// is read with its unit. A percentage counts a hundred times its value, with
// the percent sign when asked (0.25 by 0% is 25%, as a carried cell shows
// it; 25 where a count is read).
std::string_view shownText(const XlsxCell &cell, bool date1904, std::string &shown,
                           bool percentSign = false);

// A number that the cell's format shows rounded: the number as it is and as
// the sheet shows it, each with the format's percent sign, the shown one
// with the format's text too (35.6 and 36 by 0, 109.6% and 110% by 0%);
// empty when the format shows every digit of it, or is no plain number
// format.
std::optional<std::pair<std::string, std::string>> roundedNumber(const XlsxCell &cell);

// The number a carried cell's text stands for, as shownText shows it by the
// format (the format's text, the percent sign taken off; a percentage as the
// hundredth it is) or as a plain decimal; empty for other text.
std::optional<double> shownNumber(std::string_view text, std::uint32_t formatId,
                                  std::string_view code);

// The number the text stands for: as shownDate writes it, or as a user
// types it, 2025-7-4, 2025/07/04, 2025-07-04T09:30, 9:30.
std::optional<double> dateSerial(std::string_view text);

} // namespace planning
