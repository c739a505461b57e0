/*
 * Decides from a cell's number format whether its number is a date, a time or a plain number, and
 * turns that number into the text shown for it and such text back into a number. A format given as
 * code is scanned for date letters first; only when it has none is it parsed as a prefix, digits,
 * percent sign and suffix. Both directions for dates share one day count, including its invented
 * 29 February 1900, so a change to one needs the same change in the other. Where a format or value
 * cannot be rendered faithfully, the functions return nothing or the cell's own text rather than
 * an approximation.
 */
#include "datecells.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "values.h"

namespace planning {

namespace {

// Days from 1970-01-01 to the date, and back (the proleptic Gregorian
// calendar, by Howard Hinnant's algorithms).
long daysFromCivil(long y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before, so a leap day comes last in its
    // year and cannot shift the months after it.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is moved down first to land in the right
    // 400-year era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    // Counts from 1 March: for that day the month index is 0, and 2 / 5 + 1 - 1 gives 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}

void civilFromDays(long z, long &y, unsigned &m, unsigned &d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01, doe is 135080 in era 4,
    // which gives yoe 369 and doy 306.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // calendar year. With doy 306, mp is 10 and the date is 1 January of 369 + 1600 + 1 = 1970.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = long(yoe) + era * 400 + (m <= 2);
}

// Day 61 of the workbooks' count is 1900-03-01; days 1 to 59 are a day
// later than the count says, as day 60 is the 29 February 1900 that never was.
const long day61 = daysFromCivil(1900, 3, 1);
constexpr long lastDay = 2958465; // 9999-12-31

// Reads exactly count digits from at, and fails if the text is shorter or another character is
// among them. After a failure value may hold part of the number, so use it only on true.
bool digits(std::string_view text, std::size_t at, std::size_t count, unsigned &value)
{
    value = 0;
    if (at + count > text.size())
        return false;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + unsigned(text[i] - '0');
    }
    return true;
}

} // namespace

DateForm dateForm(std::uint32_t formatId, std::string_view code)
{
    // The id decides only when there is no code; a code that is present is read whatever the id
    // says.
    if (code.empty()) {
        if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) ||
            formatId == 36 || (formatId >= 50 && formatId <= 54) || formatId == 57 ||
            formatId == 58)
            return DateForm::Date;
        if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) ||
            formatId == 45 || formatId == 47 || formatId == 55 || formatId == 56)
            return DateForm::Time;
        return formatId == 22 ? DateForm::DateTime : DateForm::None;
    }
    // The first section's codes outside quotes, escapes, fills and
    // brackets, a letter for each run (a for AM/PM); an elapsed time in
    // brackets is no time of day.
    const auto at = [&](std::size_t i, std::string_view word) {
        // The subtraction cannot wrap because the loop below calls this only with i inside code.
        // The word must be given in lower case, as only the code's side is lowered.
        if (code.size() - i < word.size())
            return false;
        for (std::size_t k = 0; k < word.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(code[i + k])) != word[k])
                return false;
        return true;
    };
    // For example "yyyy-mm-dd hh:mm" becomes "ymdhm", and "0.00" leaves it empty.
    std::string codes;
    for (std::size_t i = 0; i < code.size() && code[i] != ';'; ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            // An unclosed quote takes the rest of the code, which ends the scan.
            i = end == code.npos ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            const std::string_view inside = code.substr(i + 1, end == code.npos ? 0 : end - i - 1);
            // "[h]:mm" stops here as no date, while "[Red]" has other letters and is just skipped.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == inside.npos)
                return DateForm::None;
            i = end == code.npos ? code.size() : end;
        } else if (at(i, "am/pm") || at(i, "a/p")) {
            codes += 'a';
            // One less than the length of the marker, since the loop's own step passes its last
            // character.
            i += at(i, "am/pm") ? 4 : 2;
        } else if (std::string_view("ydhsm").find(c) != std::string_view::npos &&
                   (codes.empty() || codes.back() != c)) {
            codes += c;
        }
    }
    // m is minutes right after hours or right before seconds, else months.
    bool date = false, time = false;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const char c = codes[k];
        // In "ymdhm" the first m stands between y and d and is a month; the second follows h and
        // is minutes, so the form is both date and time.
        const bool minutes = c == 'm' && ((k > 0 && codes[k - 1] == 'h') ||
                                          (k + 1 < codes.size() && codes[k + 1] == 's'));
        if (c == 'y' || c == 'd' || (c == 'm' && !minutes))
            date = true;
        else
            time = true;
    }
    return date && time ? DateForm::DateTime
           : date       ? DateForm::Date
           : time       ? DateForm::Time
                        : DateForm::None;
}

std::string shownDate(double serial, DateForm form)
{
    // Written as !(serial >= 0) so that NaN is turned away too, before the conversion to long.
    if (form == DateForm::None || !(serial >= 0) || serial >= double(lastDay + 1))
        return {};
    const double whole = std::floor(serial);
    auto day = long(whole);
    const double seconds = (serial - whole) * 86400;
    auto second = long(std::lround(seconds));
    if (std::fabs(seconds - double(second)) > 1e-3)
        return {}; // parts of a second: kept as the number
    // A fraction just under a full day rounds up to 86400 seconds, which would print as 24:00. It
    // becomes midnight of the next day, and that is why the upper limit is checked again below.
    if (second == 86400) {
        ++day;
        second = 0;
    }
    // A part that the format would hide is still written when it isn't zero, so no value is lost:
    // 45000.5 in a date format gives "2023-03-15 12:00".
    const bool withDate = form != DateForm::Time || day != 0;
    const bool withTime = form != DateForm::Date || second != 0;
    // Day 0 has no date, so 0.5 in a date and time format gives nothing, while in a time format it
    // gives "12:00".
    if ((withDate && day < 1) || day > lastDay)
        return {};
    char text[32] = {};
    int at = 0;
    if (withDate) {
        long y = 1900;
        // The preset is the answer for day 60, which no real calendar day matches. Day 1 is 59
        // days before 1900-03-01, hence the extra day added below 60.
        unsigned m = 2, d = 29;
        if (day != 60)
            civilFromDays(day61 + (day - 61) + (day < 60 ? 1 : 0), y, m, d);
        at = std::snprintf(text, sizeof text, "%04ld-%02u-%02u", y, m, d);
    }
    if (withTime) {
        at += std::snprintf(text + at, sizeof text - std::size_t(at), "%s%02ld:%02ld",
                            at ? " " : "", second / 3600, second / 60 % 60);
        if (second % 60 != 0)
            std::snprintf(text + at, sizeof text - std::size_t(at), ":%02ld", second % 60);
    }
    return text;
}

namespace {

// The text of a number format at i that it writes as it is, appended to out:
// quoted, escaped with a backslash (a character of UTF-8 whole) or a space;
// false at anything else.
bool literal(std::string_view code, std::size_t &i, std::string &out)
{
    if (code[i] == '"') {
        const std::size_t end = code.find('"', i + 1);
        // On false neither i nor out has changed, so the caller can go on parsing from the same
        // place.
        if (end == code.npos)
            return false;
        out.append(code.substr(i + 1, end - i - 1));
        i = end + 1;
        return true;
    }
    if (code[i] == '\\' && i + 1 < code.size()) {
        const auto lead = static_cast<unsigned char>(code[i + 1]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        out.append(code.substr(i + 1, length));
        // A character cut short at the end leaves i past the end of code. The caller clamps i
        // before taking the rest and finally refuses any i that isn't exactly the end.
        i += 1 + length;
        return true;
    }
    if (code[i] == ' ') {
        out += ' ';
        ++i;
        return true;
    }
    return false;
}

bool beginsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[k])) != word[k])
            return false;
    return true;
}

// Accepts only literals, one number pattern, an optional percent sign and more literals, in that
// order. Anything else, such as a colour, a fraction or an exponent, gives nothing, so callers
// never work from a half-understood format.
std::optional<NumberForm> sectionForm(std::string_view section)
{
    NumberForm form;
    std::size_t i = 0;
    while (i < section.size() && literal(section, i, form.prefix)) {
    }
    const std::string_view rest = section.substr(std::min(i, section.size()));
    if (beginsWithWord(rest, "general")) {
        i += 7;
    } else if (rest.substr(0, std::string_view("G/通用格式").size()) == "G/通用格式") {
        i += std::string_view("G/通用格式").size();
    } else {
        const auto placeholder = [&](std::size_t k) {
            return k < section.size() &&
                   (section[k] == '0' || section[k] == '#' || section[k] == '?');
        };
        bool digits = false;
        // In "#,##0" the comma follows a digit place and precedes another, so the number is
        // grouped; "0," is refused.
        for (; i < section.size() && (placeholder(i) || section[i] == ','); ++i) {
            if (section[i] != ',')
                digits = true;
            else if (!placeholder(i + 1))
                return std::nullopt; // a comma that divides by a thousand
            else
                form.grouped = digits;
        }
        int decimals = 0;
        if (i < section.size() && section[i] == '.')
            for (++i; placeholder(i); ++i, digits = true)
                ++decimals;
        // A section of literals alone doesn't show the number at all, so it has no form.
        if (!digits)
            return std::nullopt;
        form.decimals = decimals;
    }
    // The sign must follow the number directly: in "0 %" the space is taken as suffix, the % is
    // then left over and the section is refused. A quoted % is plain suffix text.
    if (i < section.size() && section[i] == '%') {
        form.percent = true;
        ++i;
    }
    while (i < section.size() && literal(section, i, form.suffix)) {
    }
    if (i != section.size())
        return std::nullopt;
    return form;
}

// The number's text in fixed notation, without its sign: 1.5e-07 as
// 0.00000015, 1e+20 as 100000000000000000000.
std::string fixedNotation(std::string_view text)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // For 1.5e-07 the digits are "15", the point stands after 1 of them and the exponent is -7, so
    // at is -6 and six zeros go between "0." and "15".
    const std::size_t e = std::min(text.find_first_of("eE"), text.size());
    const long exponent =
        e < text.size() ? std::strtol(std::string(text.substr(e + 1)).c_str(), nullptr, 10) : 0;
    const std::string_view mantissa = text.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    std::string digits(mantissa.substr(0, point));
    if (point < mantissa.size())
        digits.append(mantissa.substr(point + 1));
    const long at = long(point) + exponent; // where the point goes among the digits
    std::string fixed;
    if (at <= 0)
        fixed = "0." + std::string(std::size_t(-at), '0') + digits;
    else if (std::size_t(at) >= digits.size())
        fixed = digits + std::string(std::size_t(at) - digits.size(), '0');
    else
        fixed = digits.substr(0, std::size_t(at)) + '.' + digits.substr(std::size_t(at));
    // Zeros are dropped only after a point; those of a whole number such as 100 are part of its
    // value.
    if (fixed.find('.') != fixed.npos) {
        while (fixed.back() == '0')
            fixed.pop_back();
        if (fixed.back() == '.')
            fixed.pop_back();
    }
    // Zeros before the first digit of the whole part, but one.
    const std::size_t whole = std::min(fixed.find('.'), fixed.size());
    // "007.5" loses two zeros, but "0.5" keeps its one, as at least one digit stays before the
    // point.
    fixed.erase(0, std::min(fixed.find_first_not_of('0'), whole - 1));
    return fixed;
}

} // namespace

// The value is needed only to pick the section; the form returned is the format's, not fitted to
// the number.
std::optional<NumberForm> numberForm(std::uint32_t formatId, std::string_view code, double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    if (code.empty()) {
        NumberForm form;
        switch (formatId) {
        case 0:
            return form;
        case 1:
        case 3:
        case 9:
            form.decimals = 0;
            break;
        case 2:
        case 4:
        case 10:
            form.decimals = 2;
            break;
        default:
            return std::nullopt;
        }
        // Id 4 thus has two decimals and grouping, and id 10 two decimals and a percent sign.
        form.grouped = formatId == 3 || formatId == 4;
        form.percent = formatId == 9 || formatId == 10;
        return form;
    }
    // The sections, split where no quote or escape holds the semicolon.
    std::size_t end = code.size(), sections = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"') {
            i = code.find('"', i + 1);
            if (i == code.npos)
                return std::nullopt;
        } else if (code[i] == '\\') {
            ++i;
        } else if (code[i] == ';') {
            // Only the first semicolon ends the first section; later ones just count.
            end = std::min(end, i);
            ++sections;
        }
    }
    // The first section shows numbers above 0, and 0 when no third one does.
    if (sections > 1 && !(value > 0 || (value == 0 && sections == 2)))
        return std::nullopt;
    // With a single section, negative numbers use it too. In "0.0;0.00" the value -5 belongs to
    // the second section, which isn't parsed, so it got nothing above.
    return sectionForm(code.substr(0, end));
}

DateForm dateForm(const XlsxCell &cell)
{
    return cell.style ? cell.style->date : dateForm(cell.formatId, cell.format);
}

// The view returned points into either cell.text or shown, so both must outlive it, and shown must
// not be reused while it is in use.
std::string_view shownText(const XlsxCell &cell, bool date1904, std::string &shown,
                           bool percentSign)
{
    const std::optional<double> number =
        cell.kind == XlsxCell::Number ? readDecimal(cell.text) : std::nullopt;
    if (!number)
        return cell.text;
    const DateForm form = dateForm(cell);
    if (form == DateForm::None) {
        const auto plain = numberForm(cell.formatId, cell.format, *number);
        const bool percent = plain && plain->percent && percentSign;
        // The format's decimals and grouping aren't applied here: 1234.5 under 0.00" kg" becomes
        // "1234.5 kg". With no text to add, the cell's own text is returned uncopied.
        if (!plain || (plain->prefix.empty() && plain->suffix.empty() && !percent))
            return cell.text;
        // A minus sign comes before the format's text, as Excel shows it.
        const bool negative = cell.text.front() == '-';
        shown.assign(negative ? "-" : "");
        shown.append(plain->prefix).append(cell.text.substr(negative ? 1 : 0));
        shown.append(percent ? "%" : "").append(plain->suffix);
        return shown;
    }
    // A time of day alone is no day of either count.
    const double serial =
        *number + (date1904 && (form != DateForm::Time || *number >= 1) ? date1904Offset : 0);
    shown = shownDate(serial, form);
    // The number is still moved to the 1900 count when it can't be written as a date, so that the
    // caller needn't know which count the workbook used.
    if (shown.empty() && serial != *number)
        shown = shortestDecimal(serial);
    return shown.empty() ? cell.text : std::string_view(shown);
}

// Gives the cell's full number and its rounded form as a pair, but only when the format hides
// digits that aren't zero; otherwise nothing.
std::optional<std::pair<std::string, std::string>> roundedNumber(const XlsxCell &cell)
{
    const std::optional<double> number =
        cell.kind == XlsxCell::Number ? readDecimal(cell.text) : std::nullopt;
    if (!number || dateForm(cell) != DateForm::None)
        return std::nullopt;
    const auto form = numberForm(cell.formatId, cell.format, *number);
    if (!form || !form->decimals)
        return std::nullopt;
    const std::string fixed = fixedNotation(cell.text);
    const std::size_t point = std::min(fixed.find('.'), fixed.size());
    const auto decimals = std::size_t(*form->decimals);
    // Trailing zeros are already gone from fixed, so 2.5 at two decimals hides nothing. Past this
    // check, the digit after the last one shown is sure to exist.
    if (fixed.size() - std::min(point + 1, fixed.size()) <= decimals)
        return std::nullopt;
    // Rounded half away from zero, on the decimal digits, as Excel rounds.
    std::string digits = fixed.substr(0, decimals == 0 ? point : point + 1 + decimals);
    if (fixed[point + 1 + decimals] >= '5') {
        // Carries leftwards over nines and the point: 9.996 at two decimals starts as "9.99",
        // turns to "0.00" and gets a 1 in front, giving "10.00".
        std::size_t k = digits.size();
        for (; k > 0; --k) {
            char &c = digits[k - 1];
            if (c == '.')
                continue;
            if (c != '9') {
                ++c;
                break;
            }
            c = '0';
        }
        if (k == 0)
            digits.insert(digits.begin(), '1');
    }
    // Done after rounding, as a carry can add a digit: 999.96 at one decimal becomes "1000.0" and
    // then "1,000.0".
    if (form->grouped)
        for (std::size_t at = std::min(digits.find('.'), digits.size()); at > 3; at -= 3)
            digits.insert(at - 3, 1, ',');
    // The sign comes from the cell's text, not from the rounded digits, so -0.004 at two decimals
    // reads "-0.00".
    const bool negative = cell.text.front() == '-';
    const char *percent = form->percent ? "%" : "";
    return std::make_pair(std::string(cell.text) + percent,
                          (negative ? "-" : "") + form->prefix + digits + percent + form->suffix);
}

// Undoes what shownText adds: the minus sign first, then prefix, suffix and percent sign. Each is
// optional in the text, so a bare number is read as well.
std::optional<double> shownNumber(std::string_view text, std::uint32_t formatId,
                                  std::string_view code)
{
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view number = text.substr(negative ? 1 : 0);
    // The 1 or -1 stands in for the number not yet read, since only its sign is needed to choose
    // the section.
    if (const auto form = numberForm(formatId, code, negative ? -1 : 1)) {
        if (number.substr(0, form->prefix.size()) == form->prefix)
            number.remove_prefix(form->prefix.size());
        if (number.size() >= form->suffix.size() &&
            number.substr(number.size() - form->suffix.size()) == form->suffix)
            number.remove_suffix(form->suffix.size());
    }
    const bool percent = percentFormat(formatId, code);
    // The suffix has to be gone by now, because shownText writes the % before it.
    if (percent && !number.empty() && number.back() == '%')
        number.remove_suffix(1);
    // Without this "--5" would be read as -5 and negated to 5.
    if (negative && !number.empty() && (number.front() == '-' || number.front() == '+'))
        return std::nullopt;
    std::optional<double> value = readDecimal(number);
    if (value && negative)
        *value = -*value;
    // The format decides, not the sign in the text: both "12%" and "12" give 0.12 under a percent
    // format.
    if (value && percent)
        *value /= 100;
    return value;
}

// Reads a date, a time or both into the 1900 count, taking characters off the front of text as it
// goes. Nothing is returned unless the whole text fits.
std::optional<double> dateSerial(std::string_view text)
{
    // Takes a number of from one to at most digits digits, then the
    // separator when one is given.
    const auto number = [&text](std::size_t most, char separator, unsigned &value) {
        std::size_t n = 0;
        while (n < text.size() && n < most && text[n] >= '0' && text[n] <= '9')
            ++n;
        if (n == 0 || !digits(text, 0, n, value))
            return false;
        text.remove_prefix(n);
        if (separator == 0)
            return true;
        if (text.empty() || text[0] != separator)
            return false;
        text.remove_prefix(1);
        return true;
    };
    long day = 0;
    unsigned y, m, d;
    const char dateSeparator = text.size() > 4 && text[4] == '/' ? '/' : '-';
    // A separator in the fifth place marks a date with a four-digit year; other text is tried as a
    // time alone. The second separator must match the first.
    if (text.size() > 4 && (text[4] == '-' || text[4] == '/')) {
        if (!number(4, dateSeparator, y) || !number(2, dateSeparator, m) || !number(2, 0, d))
            return std::nullopt;
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const unsigned lengths[] = {31, leap ? 29u : 28u, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Handled ahead of the length check, which would refuse it, as 1900 is no leap year.
        // shownDate writes day 60 this way, so its text can be read back.
        if (y == 1900 && m == 2 && d == 29) {
            day = 60;
        } else {
            if (y < 1900 || m < 1 || m > 12 || d < 1 || d > lengths[m - 1])
                return std::nullopt;
            day = daysFromCivil(long(y), m, d) - day61 + 61;
            // Dates before March 1900 come out one too high: 28 February gives 60 and is put back
            // to 59.
            day -= day < 61;
        }
        if (text.empty())
            return double(day);
        if (text[0] != ' ' && text[0] != 'T')
            return std::nullopt;
        text.remove_prefix(1);
    }
    unsigned h, min, s = 0;
    // The hour may have one digit, but the minutes must have two. digits doesn't shorten text, so
    // they are removed below.
    if (!number(2, ':', h) || !digits(text, 0, 2, min) || h > 23 || min > 59)
        return std::nullopt;
    text.remove_prefix(2);
    // What is left must be nothing or exactly a colon and two digits, so fractions of a second and
    // trailing text are refused.
    if (!text.empty() && (text[0] != ':' || text.size() != 3 || !digits(text, 1, 2, s) || s > 59))
        return std::nullopt;
    // With no date, day is 0: "06:00" gives 0.25, and "2023-03-15 12:00" gives 45000.5.
    return double(day) + double(h * 3600 + min * 60 + s) / 86400;
}

} // namespace planning
