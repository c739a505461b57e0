// Dates and times as workbooks keep them: numbers of days since 1900 (Excel's
// and WPS's date system, with its 29 February 1900), shown by their number
// format. Carried cells show them as ISO dates and times, which every
// spreadsheet program reads back as dates, and a workbook written gets the
// numbers back, to the second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "xlsxreader.h"

namespace planning {

// Days from 1900-01-00 to 1904-01-01, where workbooks of the 1904 date
// system count from.
constexpr double date1904Offset = 1462;

// What a number format shows of a date: a date, a time of day, or both;
// None for any other format, elapsed times ([h]:mm) among them.
enum class DateForm { None, Date, Time, DateTime };

// By the format's id (Excel's built-in date and time formats, those of a
// Chinese Excel among them) or its code when the workbook defines one.
DateForm dateForm(std::uint32_t formatId, std::string_view code);

// The number shown as YYYY-MM-DD, HH:MM or HH:MM:SS, or both with a space:
// the parts the form shows, and a part it does not show when the number has
// one (a date format's number with a time of day), so that nothing is lost;
// empty when the number is no date and time in whole seconds (within a
// millisecond) from 1900-01-01 to 9999-12-31.
std::string shownDate(double serial, DateForm form);

// A workbook cell's text, or, for a number shown as a date or time, the
// date or time as the sheet shows it (counted from 1900, whatever the
// workbook counts from), kept in shown, so that a date is read as the date
// it is: carried along as one, refused where a count is wanted.
std::string_view shownText(const XlsxCell &cell, bool date1904, std::string &shown);

// The number the text stands for: as shownDate writes it, or as a user
// types it, 2025-7-4, 2025/07/04, 2025-07-04T09:30, 9:30.
std::optional<double> dateSerial(std::string_view text);

} // namespace planning
