/*
 * Turns the text of a cell into a typed value and writes numbers and text back out for files. Most
 * readers of quantities take the same path: plain digits are read at once, and otherwise plainText
 * folds full-width forms to ASCII, scan splits the result into whole part, fraction and unit, and
 * the reader matches the unit and checks the range. Text that does not fit comes back as a Misread
 * or an empty optional, not as an exception. Names and levels are compared after compactName has
 * folded them. The functions keep no state between calls, but plainText and scan hand out views,
 * so the cell's text and the buffer passed in must outlive what is read from them.
 */
#include "values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace planning {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only unit is folded to lower case, so name must be given in lower case already or it never
// matches. Bytes above ASCII, as in the Chinese units, are compared as they are.
bool is(std::string_view unit, std::string_view name)
{
    if (unit.size() != name.size())
        return false;
    for (std::size_t i = 0; i < unit.size(); ++i)
        if (lower(unit[i]) != name[i])
            return false;
    return true;
}

// The characters besides the ASCII blanks that a name does not begin or end
// with, in UTF-8.
constexpr std::string_view nameSpaces[] = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u200B", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000", "\uFEFF"};

// How many bytes of white space begin the text (at its end when fromEnd).
std::size_t spaceAt(std::string_view text, bool fromEnd)
{
    // Zero also ends the loops of withoutNameSpaces once the text has been used up.
    if (text.empty())
        return 0;
    const char edge = fromEnd ? text.back() : text.front();
    if (static_cast<unsigned char>(edge) < 0x80)
        return blank(edge) ? 1 : 0;
    // Every space above begins with one of these bytes: most names, in
    // Chinese, are done with at once.
    std::size_t lead = fromEnd ? text.size() - 1 : 0;
    // Read from the end, the last byte is a continuation byte (10xxxxxx), so this steps back to
    // the byte that begins the character, three steps at most because UTF-8 has no longer
    // sequence. For U+3000, E3 80 80, lead goes from index 2 to 1 to 0 and stops on E3.
    while (fromEnd && lead > 0 && text.size() - lead < 4 &&
           (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
        --lead;
    if (std::string_view("\xC2\xE1\xE2\xE3\xEF").find(text[lead]) == std::string_view::npos)
        return 0;
    // The lead byte alone is no proof, since E3 and the others begin many letters too; the whole
    // sequence has to match at the chosen end.
    for (std::string_view space : nameSpaces)
        if (text.size() >= space.size() &&
            text.substr(fromEnd ? text.size() - space.size() : 0, space.size()) == space)
            return space.size();
    return 0;
}

} // namespace

// Each pass drops one space character of one to three bytes, until spaceAt finds none. The result
// is a view into the argument, and a text of nothing but spaces ends up empty.
std::string_view withoutNameSpaces(std::string_view utf8)
{
    while (const std::size_t n = spaceAt(utf8, false))
        utf8.remove_prefix(n);
    while (const std::size_t n = spaceAt(utf8, true))
        utf8.remove_suffix(n);
    return utf8;
}

// Folds full-width ASCII and the wide and no-break spaces to plain ASCII. The result points into
// text when that is ASCII already and into buffer otherwise, so both must stay alive and unchanged
// while it is used. The text is trimmed again at the end, because a wide space at its edge becomes
// a blank only through the folding.
std::string_view plainText(std::string_view text, std::string &buffer)
{
    text = trimmed(text);
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return text;
    buffer.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Past the end this gives 0, which none of the tests below accept, so a sequence cut short
        // is copied byte by byte and nothing is read out of bounds.
        const auto byte = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        if (byte(0) == 0xEF && (byte(1) == 0xBC || byte(1) == 0xBD) && byte(2) >= 0x80 &&
            byte(2) <= 0xBF) {
            // Puts the code point together from the three bytes. The full-width 4 is EF BC 94:
            // 0xF000 + 0xF00 + 0x14 = 0xFF14, which is 0x13 past 0xFF01, and '!' + 0x13 is '4'.
            const unsigned code = 0xF000 + ((byte(1) & 0x3F) << 6) + (byte(2) & 0x3F);
            if (code >= 0xFF01 && code <= 0xFF5E) {
                buffer += char(code - 0xFF01 + '!');
                // Two bytes here and one by the loop's own step make up the three of the sequence.
                i += 2;
                continue;
            }
        }
        if (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
            buffer += ' ';
            i += 2;
        } else if (byte(0) == 0xC2 && byte(1) == 0xA0) {
            buffer += ' ';
            i += 1;
        } else {
            buffer += text[i];
        }
    }
    return trimmed(buffer);
}

namespace {

// A number as written in a cell: digits with optional thousands separators,
// then an optional fraction; the unit is what follows, trimmed.
struct Number {
    std::uint64_t whole = 0;
    // Once this is set, whole no longer holds the number as written, so it must be tested before
    // whole is used.
    bool tooLarge = false;
    std::string_view fraction;      // digits after the point, trailing zeros dropped
    std::size_t fractionDigits = 0; // as written, zeros too
    std::string_view unit;
};

// Most cells hold digits alone, too few to overflow a count; they are read
// at once, and any other cell is scanned.
std::optional<std::uint64_t> digitsAlone(std::string_view text)
{
    // Nineteen digits are at most 9999999999999999999, below the 18446744073709551615 that 64 bits
    // hold, so the loop needs no overflow check. Longer digit strings go to scan, which has one.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::uint64_t whole = 0;
    for (char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        whole = whole * 10 + std::uint64_t(c - '0');
    }
    return whole;
}

// Reads from the front and leaves whatever follows the number to unit, for the caller to judge.
// "1,234.50 TB" gives whole 1234, fraction "5", fractionDigits 2 and unit "TB". Empty when the
// text does not begin with a digit, when its grouping is wrong or when no digit follows the point.
std::optional<Number> scan(std::string_view text)
{
    Number number;
    std::size_t i = 0;
    std::size_t group = 0;  // digits since the start or the last separator
    bool separated = false; // a thousands separator was seen
    const auto add = [&](char c) {
        const std::uint64_t digit = std::uint64_t(c - '0');
        // Tested before multiplying: whole * 10 + digit fits exactly when whole is no more than
        // (UINT64_MAX - digit) / 10. Scanning goes on after an overflow so that the unit is still
        // found.
        if (number.whole > (UINT64_MAX - digit) / 10)
            number.tooLarge = true;
        else
            number.whole = number.whole * 10 + digit;
    };
    // A comma counts as a separator only before a digit, after one to three digits the first time
    // and after exactly three from then on. In "1234,567" the comma comes after four digits, so
    // the loop stops and ",567" is left as a unit that no reader knows.
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            add(text[i]);
            ++group;
        } else if (text[i] == ',' && group != 0 && (separated ? group == 3 : group <= 3) &&
                   i + 1 < text.size() && isDigit(text[i + 1])) {
            separated = true;
            group = 0;
        } else {
            break;
        }
    }
    // The last group must be full as well: "12,34" ends with a group of two and is refused. An
    // index of 0 means there was no leading digit, as in ".5" or "-3".
    if (i == 0 || (separated && group != 3))
        return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        const std::size_t start = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == start)
            return std::nullopt;
        number.fraction = text.substr(start, i - start);
        number.fractionDigits = number.fraction.size();
        // With the zeros gone, an empty fraction means a whole number, so "4.0" passes wherever
        // "4" does. The written length is kept in fractionDigits, which dotThousands needs.
        while (!number.fraction.empty() && number.fraction.back() == '0')
            number.fraction.remove_suffix(1);
    }
    number.unit = trimmed(text.substr(i));
    return number;
}

// A whole number followed by exactly one of the units (none when empty).
template <std::size_t N>
std::variant<std::pair<std::uint64_t, std::size_t>, Misread>
wholeWithUnit(std::string_view text, const std::string_view (&units)[N])
{
    // The shortcut answers with unit 0, so it holds only for lists whose first unit is the empty
    // one.
    if (const auto whole = digitsAlone(text); whole && units[0].empty())
        return std::make_pair(*whole, std::size_t(0));
    // Declared ahead of number, whose unit and fraction may be views into it.
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    if (!number || !number->fraction.empty())
        return Misread::NotOfForm;
    // The unit is matched before the size is looked at, so a huge number with an unknown unit is
    // NotOfForm and only one with a known unit is TooLarge.
    for (std::size_t u = 0; u < N; ++u)
        if (is(number->unit, units[u]))
            return number->tooLarge ? std::variant<std::pair<std::uint64_t, std::size_t>, Misread>(
                                          Misread::TooLarge)
                                    : std::make_pair(number->whole, u);
    return Misread::NotOfForm;
}

} // namespace

// The form in which names are compared: full-width characters folded, blanks dropped inside the
// text as well, ASCII letters in lower case. "RAID 5" and its full-width spelling both become
// "raid5".
std::string compactName(std::string_view text)
{
    std::string buffer;
    std::string out;
    for (char c : plainText(text, buffer))
        if (!blank(c))
            out += lower(c);
    return out;
}

namespace {

// A decimal Mbit/s rate in Kbit/s: the whole part and the fraction's share,
// as the numerator over 10^digits; empty when the text is not one.
struct DecimalMbps {
    std::uint64_t wholeKbps = 0; // the whole Mbit/s times 1024
    std::uint64_t numerator = 0; // fraction digits times 1024
    std::uint64_t denominator = 1;
};

std::optional<DecimalMbps> decimalMbps(const Number &number)
{
    // Fifteen digits keep the numerator below 10^15 * 1024, about 1.02 * 10^18, well inside 64
    // bits. The bound on whole leaves room for the fraction's share, which is less than 1024
    // Kbit/s, and for the 1 that kbpsAround adds.
    if (number.fraction.empty() || number.fraction.size() > 15 || number.tooLarge ||
        number.whole > UINT64_MAX / 1024 - 1)
        return std::nullopt;
    DecimalMbps rate;
    rate.wholeKbps = number.whole * 1024;
    std::uint64_t digits = 0;
    for (char c : number.fraction) {
        digits = digits * 10 + std::uint64_t(c - '0');
        rate.denominator *= 10;
    }
    rate.numerator = digits * 1024;
    return rate;
}

} // namespace

namespace {

// Drops the unit's index, so it suits only lists whose units all mean the same count.
template <std::size_t N>
Reading<std::uint64_t> countWith(std::string_view text, const std::string_view (&units)[N])
{
    const auto read = wholeWithUnit(text, units);
    if (const auto *why = std::get_if<Misread>(&read))
        return *why;
    return std::get<0>(read).first;
}

} // namespace

Reading<std::uint64_t> readCount(std::string_view text)
{
    static constexpr std::string_view none[] = {""};
    return countWith(text, none);
}

// Tells a number that passes as whole only because exactly three zeros follow its point, such as
// "1.200" read by someone who writes thousands with a dot... "1.000" gives whole 1, three written
// digits and an empty fraction, so it is one. "1.234" keeps its fraction and "0.000" has no whole
// part, so neither is. The unit plays no part.
bool dotThousands(std::string_view text)
{
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    return number && number->fractionDigits == 3 && number->fraction.empty() &&
           (number->whole != 0 || number->tooLarge);
}

Reading<std::uint64_t> readChannels(std::string_view text)
{
    static constexpr std::string_view units[] = {"", "路", "个", "台"};
    return countWith(text, units);
}

namespace {

struct TimeUnit {
    std::string_view name;
    std::uint64_t days;
};
// Days and the longer units of time a plan is kept for; a month counts 30
// days and a year 365, as storage is planned.
constexpr TimeUnit timeUnits[] = {
    {"", 1},        {"天", 1},    {"d", 1},    {"日", 1},     {"周", 7},      {"星期", 7},
    {"week", 7},    {"weeks", 7}, {"wk", 7},   {"月", 30},    {"个月", 30},   {"month", 30},
    {"months", 30}, {"mo", 30},   {"年", 365}, {"year", 365}, {"years", 365}, {"yr", 365},
};

} // namespace

bool isPlaceholder(std::string_view text)
{
    text = trimmed(text);
    // Values begin with a digit or a letter: their first byte tells them
    // from a slash, a dash, N/A and the UTF-8 of —, 无, 空 and full-width forms.
    if (text.empty() || text.size() > 8 ||
        std::string_view("/-nN\xE2\xE6\xE7\xEF").find(text.front()) == std::string_view::npos)
        return false;
    // Folding lets one entry stand for several spellings: "N / A" becomes "n/a" and a full-width
    // dash becomes "-".
    const std::string folded = compactName(text);
    for (std::string_view none : {"/", "-", "--", "—", "–", "无", "n/a", "na", "空"})
        if (folded == none)
            return true;
    return false;
}

std::optional<std::uint64_t> daysPerUnit(std::string_view unit)
{
    // An empty unit matches the first entry, so a bare number counts days.
    for (const TimeUnit &u : timeUnits)
        if (is(unit, u.name))
            return u.days;
    return std::nullopt;
}

// Looks at the unit alone: the number before it may have a fraction or be too large and the unit's
// days still come back.
std::optional<std::uint64_t> daysUnitOf(std::string_view text)
{
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    return number ? daysPerUnit(number->unit) : std::nullopt;
}

// Gives the period in days: "3个月" is 3 times 30, or 90. A fraction is refused even where it would
// come to whole days, as in "0.5周" or "1.5月".
Reading<std::uint64_t> readDays(std::string_view text)
{
    if (const auto days = digitsAlone(text))
        return *days;
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    if (!number || !number->fraction.empty())
        return Misread::NotOfForm;
    const auto each = daysPerUnit(number->unit);
    if (!each)
        return Misread::NotOfForm;
    std::uint64_t days = 0;
    // The product is checked as well, since a whole part that fits can still overflow when
    // multiplied by 365.
    if (number->tooLarge || __builtin_mul_overflow(number->whole, *each, &days))
        return Misread::TooLarge;
    return days;
}

Reading<std::uint64_t> readCbr(std::string_view text)
{
    static constexpr std::string_view units[] = {"", "%"};
    const auto read = wholeWithUnit(text, units);
    if (const auto *why = std::get_if<Misread>(&read))
        return *why;
    // Zero is let through, while any other value below the default percentage is reported as
    // BelowStream.
    const std::uint64_t percent = std::get<0>(read).first;
    // Below the share that stores the stream as it is.
    if (percent != 0 && percent < sizing::defaultCbrPercent)
        return Misread::BelowStream;
    return percent;
}

// Any failure comes back as NotOfForm, a number too large to hold included, because get_if finds
// no count in it. A count outside 1 to fullDayHours is treated the same way.
Reading<std::uint64_t> readHours(std::string_view text)
{
    static constexpr std::string_view units[] = {"", "小时", "h", "h/天"};
    const auto read = countWith(text, units);
    if (const auto *hours = std::get_if<std::uint64_t>(&read);
        !hours || *hours < 1 || *hours > sizing::fullDayHours)
        return Misread::NotOfForm;
    return read;
}

namespace {

// The units of a rate: Kbit/s or Mbit/s, 兆 for mega.
bool isKilo(std::string_view unit) { return is(unit, "k") || is(unit, "kbps") || is(unit, "kb/s"); }

bool isMega(std::string_view unit)
{
    return is(unit, "m") || is(unit, "mbps") || is(unit, "mb/s") || is(unit, "兆") ||
           is(unit, "兆bps");
}

} // namespace

Reading<sizing::StreamRate> readRate(std::string_view text)
{
    // Most rates are written as 4M or 512K.
    if (text.size() >= 2) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, so M and m, or K and k,
        // are one case. Anything before the letter but plain digits, such as a blank or a point,
        // sends the text to the full scan below.
        const char unit = char(text.back() | 0x20);
        if (const auto whole = digitsAlone(text.substr(0, text.size() - 1));
            whole && (unit == 'm' || unit == 'k'))
            return unit == 'k' ? sizing::StreamRate{0, 0.0, *whole}
                               : sizing::StreamRate{*whole, 0.0, 0};
    }
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    if (!number)
        return Misread::NotOfForm;
    const bool kilo = isKilo(number->unit);
    if (!kilo && !isMega(number->unit))
        return Misread::NotOfForm;
    // A whole rate stays in the unit it was written in: the first member of StreamRate takes
    // Mbit/s, the last Kbit/s, and the others stay 0.
    if (number->fraction.empty()) {
        if (number->tooLarge)
            return Misread::TooLarge;
        return kilo ? sizing::StreamRate{0, 0.0, number->whole}
                    : sizing::StreamRate{number->whole, 0.0, 0};
    }
    if (kilo)
        return Misread::NotOfForm;
    // Trailing zeros are gone by now, so "1.50M" takes this branch too.
    if (number->whole == 1 && number->fraction == "5")
        return sizing::StreamRate{0, 1.5, 0}; // the window's one fractional rate
    // The fraction is not empty here, so a failure means too many digits before or after the
    // point.
    const auto rate = decimalMbps(*number);
    if (!rate)
        return Misread::TooLarge;
    // Only a rate that comes to whole Kbit/s is taken. "2.5M" is 2048 + 5120 / 10 = 2560; for
    // "2.3M" 3072 / 10 leaves a remainder, and the caller can ask kbpsAround for its neighbours.
    if (rate->numerator % rate->denominator != 0)
        return Misread::NotWholeKbps;
    return sizing::StreamRate{0, 0.0, rate->wholeKbps + rate->numerator / rate->denominator};
}

// The two whole Kbit/s values on either side of a rate that readRate refuses as NotWholeKbps.
// "2.3M" is 2048 + 307.2, which gives 2355 and 2356. Empty for a rate that is whole already, is
// not in Mbit/s or does not fit.
std::optional<std::pair<std::uint64_t, std::uint64_t>> kbpsAround(std::string_view text)
{
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    if (!number || !isMega(number->unit))
        return std::nullopt;
    const auto rate = decimalMbps(*number);
    if (!rate || rate->numerator % rate->denominator == 0)
        return std::nullopt;
    const std::uint64_t below = rate->wholeKbps + rate->numerator / rate->denominator;
    return std::make_pair(below, below + 1);
}

Reading<sizing::DiskSize> readDiskSize(std::string_view text)
{
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    if (!number)
        return Misread::NotOfForm;
    const bool tera = is(number->unit, "t") || is(number->unit, "tb");
    if (!tera && !is(number->unit, "g") && !is(number->unit, "gb"))
        return Misread::NotOfForm;
    if (number->tooLarge)
        return Misread::TooLarge;
    // A whole size keeps its unit, TB in the first member and GB in the second; sameSize knows how
    // to compare the two.
    if (number->fraction.empty())
        return tera ? sizing::DiskSize{number->whole, 0} : sizing::DiskSize{0, number->whole};
    // A decimal size in TB as sold, 2.4T, is a whole number of GB: 2400G.
    if (!tera || number->fraction.size() > 3)
        return Misread::NotOfForm;
    std::uint64_t gb = 0, part = 0;
    // Always takes three digits, with zeros for the missing ones, so that part is in GB: "4" gives
    // 400 and "25" gives 250. "2.4T" is then 2 * 1000 + 400 = 2400.
    for (std::size_t i = 0; i < 3; ++i)
        part = part * 10 +
               (i < number->fraction.size() ? std::uint64_t(number->fraction[i] - '0') : 0);
    if (__builtin_mul_overflow(number->whole, 1000, &gb) || __builtin_add_overflow(gb, part, &gb))
        return Misread::TooLarge;
    return sizing::DiskSize{0, gb};
}

// Counts 1000 GB to the TB, as readDiskSize does: 4000 is "4T", while 2400 stays "2400G".
std::string diskName(std::uint64_t gb)
{
    return gb % 1000 == 0 ? std::to_string(gb / 1000) + "T" : std::to_string(gb) + "G";
}

bool sameSize(const sizing::DiskSize &a, const sizing::DiskSize &b)
{
    // A typed size in GB counts when it is not 0, a preset in TB otherwise.
    const bool typedA = a.typedGB != 0;
    // Sizes of the same kind are compared in the member that counts for them, and the other member
    // is ignored.
    if (typedA == (b.typedGB != 0))
        return typedA ? a.typedGB == b.typedGB : a.presetTB == b.presetTB;
    const sizing::DiskSize &typed = typedA ? a : b;
    const sizing::DiskSize &preset = typedA ? b : a;
    // The typed size must be whole TB before it is divided, or 4500 GB would equal a preset of 4.
    // Dividing also avoids the overflow that multiplying the preset by 1000 could bring.
    return typed.typedGB % 1000 == 0 && typed.typedGB / 1000 == preset.presetTB;
}

Reading<sizing::Raid> readRaid(std::string_view text)
{
    using sizing::Raid;
    // The names are written as compactName leaves them, in lower case and without blanks, and are
    // matched whole; an entry with a capital or a blank would never be found. Several names share
    // a level, as "raid6" and "raid5+1" do.
    static const struct {
        std::string_view name;
        Raid raid;
    } levels[] = {{"raid0", Raid::Raid0},           {"raid10", Raid::Raid1_10},
                  {"raid1", Raid::Raid1_10},        {"raid5", Raid::Raid3_5},
                  {"raid3", Raid::Raid3_5},         {"raid6", Raid::Raid5_1_6},
                  {"raid5+1", Raid::Raid5_1_6},     {"raid6+1", Raid::Raid6_1},
                  {"raid0或不做raid", Raid::Raid0}, {"raid1/raid10", Raid::Raid1_10},
                  {"raid3/raid5", Raid::Raid3_5},   {"raid5+1热备盘/raid6", Raid::Raid5_1_6},
                  {"raid6+1热备盘", Raid::Raid6_1}};
    const std::string name = compactName(text);
    for (const auto &level : levels)
        if (name == level.name)
            return level.raid;
    return Misread::NotOfForm;
}

// Keeps the number as a count of ten-thousandths, so no binary rounding comes in: "2.5" is 2 *
// 10000 + 5000 = 25000. Up to four digits are taken after the point, trailing zeros not counted,
// and a Mbit/s unit is accepted only when mbps is set.
Reading<sizing::Decimal> readFourDecimals(std::string_view text, bool mbps)
{
    std::string buffer;
    const auto number = scan(plainText(text, buffer));
    if (!number || (!number->unit.empty() && !(mbps && isMega(number->unit))) ||
        number->fraction.size() > 4)
        return Misread::NotOfForm;
    std::uint64_t fraction = 0;
    for (std::size_t i = 0; i < 4; ++i)
        fraction = fraction * 10 +
                   std::uint64_t(i < number->fraction.size() ? number->fraction[i] - '0' : 0);
    std::uint64_t tenThousandths = 0;
    if (number->tooLarge || __builtin_mul_overflow(number->whole, 10000, &tenThousandths) ||
        __builtin_add_overflow(tenThousandths, fraction, &tenThousandths))
        return Misread::TooLarge;
    return sizing::Decimal{tenThousandths};
}

Reading<sizing::Head> readHead(std::string_view text)
{
    const std::string name = compactName(text);
    if (name == "server" || name == "单机头" || name == "存储服务器")
        return sizing::Head::StorageServer;
    if (name == "ipsan" || name == "带扩展机头")
        return sizing::Head::IpSan;
    return Misread::NotOfForm;
}

// Takes the whole text or nothing: an optional sign, digits, an optional fraction and an optional
// exponent. Blanks, separators and units are refused, and so are "inf", "nan" and hexadecimal
// forms that a library parser may accept, which is why the grammar is checked first.
std::optional<double> readDecimal(std::string_view text)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i > start;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (!digits())
        return std::nullopt;
    // The comma steps past the point before digits are asked for, so "1." is refused.
    if (i < text.size() && text[i] == '.' && (++i, !digits()))
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (!digits())
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // from_chars takes no plus sign; the grammar has been checked already.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches a number of the right form that a double cannot hold, such as "1e999".
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
#else
    // Without from_chars for doubles (WebAssembly, which runs in the C locale).
    const std::string copy(text);
    char *end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // On overflow strtod returns infinity instead of stopping early, so that has to be tested
    // apart.
    if (end != copy.c_str() + copy.size() || std::isinf(value))
        return std::nullopt;
#endif
    return value;
}

// Writes a number as a spreadsheet would show it, in hundredths when percent is set but without
// adding a percent sign.
std::string numberText(double value, bool percent)
{
    if (percent) {
        value *= 100;
        const double whole = std::round(value);
        // Multiplying by 100 can leave a trace of binary error: 0.07 gives 7.000000000000001,
        // which is put back to 7.
        if (std::fabs(value - whole) <= 1e-9)
            value = whole;
    }
    // Below 2^53 the cast to long long loses nothing. Infinity fails the bound and NaN fails the
    // comparison with itself, so neither reaches the cast.
    const auto whole = [](double v) {
        return v == std::floor(v) && std::fabs(v) < 9007199254740992.0; // 2^53
    };
    if (whole(value))
        return std::to_string(static_cast<long long>(value));
    // The digits past the fifteenth are the binary fraction's, which no
    // spreadsheet shows. A value that rounds past the largest double, or
    // to none below the smallest, stays as it is.
    if (std::isfinite(value)) {
        char digits[32];
        double rounded = value;
#if defined(__cpp_lib_to_chars)
        // Fourteen digits after the point make fifteen significant ones. The sum of 0.1 and 0.2,
        // 0.30000000000000004, is written as 3.00000000000000e-01 and read back as 0.3.
        const auto end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14)
                .ptr;
        if (std::from_chars(digits, end, rounded).ec != std::errc())
            rounded = value;
#else
        std::snprintf(digits, sizeof digits, "%.14e", value);
        rounded = std::strtod(digits, nullptr);
#endif
        if (std::isfinite(rounded) && (rounded != 0 || value == 0))
            value = rounded;
    }
    // Asked again because the rounding can make a value whole: 2.9999999999999996 has become 3.
    if (whole(value))
        return std::to_string(static_cast<long long>(value));
#if defined(__cpp_lib_to_chars)
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
#else
    return shortestDecimal(value);
#endif
}

// What to_chars writes for a finite double without a format: the fewest
// significant digits that read back as the value, in fixed or scientific
// notation, whichever is shorter (fixed on a tie).
std::string shortestDecimal(double value)
{
    // Settled first, because the steps below look for an exponent, which these values are printed
    // without.
    if (!std::isfinite(value))
        return std::string(std::signbit(value) ? "-" : "") + (std::isnan(value) ? "nan" : "inf");
    char text[400]; // room for the largest double in fixed notation
    int precision = 1;
    // Tries one digit, then two, until the text reads back as the same value. Seventeen digits are
    // enough for any double, so the loop may end there untested.
    for (; precision < 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    // Printed again because, when the loop runs out, text still holds the attempt with sixteen
    // digits.
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    std::string scientific = text;
    const auto e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const bool negative = scientific.front() == '-';
    std::string digits;
    // Starting at negative skips the minus sign, which is put back separately in both notations.
    for (std::size_t i = negative; i < e; ++i)
        if (scientific[i] != '.')
            digits += scientific[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1)
        mantissa += '.' + digits.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific = (negative ? "-" : "") + mantissa + power;
    std::string fixed = negative ? "-" : "";
    const auto count = int(digits.size());
    // The point goes where the exponent says. For 0.00012 the digits are "12" and the exponent is
    // -4, so three zeros follow "0."; for 12.5 they are "125" and 1, so the point follows the
    // second digit.
    if (exponent < 0)
        fixed += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    else if (exponent + 1 >= count) {
        // A whole number: to_chars writes its exact digits, not zeros.
        std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
        fixed += text;
    } else
        fixed += digits.substr(0, std::size_t(exponent + 1)) + '.' +
                 digits.substr(std::size_t(exponent + 1));
    // 0.00012 and 1.2e-04 are both seven characters long, so the fixed form is taken.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

// Appends to out and adds no delimiter or line break of its own. Quotes are put only around a
// field that holds the delimiter, a quote or a line break, so the delimiter passed must be the one
// the file is written with.
void appendCsvField(std::string &out, std::string_view field, char delimiter)
{
    const bool plain = std::none_of(field.begin(), field.end(), [delimiter](char c) {
        return c == delimiter || c == '"' || c == '\n' || c == '\r';
    });
    if (plain) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        // A quote inside the field is doubled, so that a reader does not take it for the closing
        // one: a"b is written as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvText(std::string &out, std::string_view text, char delimiter)
{
    if (!needsFormulaGuard(text)) {
        appendCsvField(out, text, delimiter);
        return;
    }
    // The apostrophe is added before the quoting, so it becomes the first character of the field's
    // content and lies inside the quotes where there are any.
    std::string guarded = "'";
    guarded += text;
    appendCsvField(out, guarded, delimiter);
}

} // namespace planning
