/*
 * Reads typed options and file cells into the calculation's types, or into a Misread that says why
 * not. Readers of numbers share one path: split trims the text and parts its leading digits from
 * the unit, is matches the unit, and count turns the digits into 64 bits. Names of RAID levels and
 * heads are matched whole. The views point into the caller's text, and nothing is kept between
 * calls.
 */
#include "values.h"

#include <charconv>

namespace planning {

namespace {

// The text without surrounding blanks, split into its leading digits and
// the rest.
struct Parts {
    std::string_view digits;
    std::string_view unit;
};

// 1.5M splits into 1 and .5M, which is why readRate looks for the unit .5m. A sign is no digit, so
// -3 has no digits and the unit -3.
Parts split(std::string_view text)
{
    text = trimmed(text);
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return {text.substr(0, n), trimmed(text.substr(n))};
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Folds the case of unit alone, so name must be given in lower case.
bool is(std::string_view unit, std::string_view name)
{
    if (unit.size() != name.size())
        return false;
    for (std::size_t i = 0; i < unit.size(); ++i)
        if (lower(unit[i]) != name[i])
            return false;
    return true;
}

// The digits as a count: at most 2^64 - 1.
Reading<std::uint64_t> count(std::string_view digits)
{
    if (digits.empty())
        return Misread::NotOfForm;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits of a number too large are still digits; testing this first tells them from a text of
    // another form.
    if (error == std::errc::result_out_of_range)
        return Misread::TooLarge;
    if (error != std::errc() || end != digits.data() + digits.size())
        return Misread::NotOfForm;
    return value;
}

} // namespace

bool needsFormulaGuard(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r'").find(text.front()) != text.npos;
}

std::string_view withoutFormulaGuard(std::string_view cell)
{
    // '=A becomes =A and ''x becomes 'x, but '90s stays, as 90s would not have been guarded. A
    // lone apostrophe stays too.
    if (cell.size() >= 2 && cell.front() == '\'' && needsFormulaGuard(cell.substr(1)))
        cell.remove_prefix(1);
    return cell;
}

const char *fieldName(Field field)
{
    // Indexed by the enumerator's value, so the names must keep the order of Field.
    static const char *const names[] = {"rate", "channels", "days", "cbr",     "capacity", "disk",
                                        "bays", "raid",     "head", "shelves", "arrays"};
    return names[static_cast<int>(field)];
}

Reading<std::uint64_t> readCount(std::string_view text)
{
    const Parts parts = split(text);
    if (!parts.unit.empty())
        return Misread::NotOfForm;
    return count(parts.digits);
}

Reading<std::uint64_t> readCbr(std::string_view text)
{
    const auto reading = readCount(text);
    const auto *percent = std::get_if<std::uint64_t>(&reading);
    if (percent && *percent != 0 && *percent < 100)
        return Misread::BelowStream;
    return reading;
}

Reading<sizing::StreamRate> readRate(std::string_view text)
{
    const Parts parts = split(text);
    if (parts.digits == "1" && (is(parts.unit, ".5m") || is(parts.unit, ".5mbps")))
        return sizing::StreamRate{0, 1.5, 0}; // the one fractional rate
    const bool kilo = is(parts.unit, "k") || is(parts.unit, "kbps");
    // The unit is judged before the digits: a number too large with an unknown unit is NotOfForm,
    // not TooLarge.
    if (!kilo && !is(parts.unit, "m") && !is(parts.unit, "mbps"))
        return Misread::NotOfForm;
    const auto n = count(parts.digits);
    if (const auto *why = std::get_if<Misread>(&n))
        return *why;
    const std::uint64_t value = std::get<std::uint64_t>(n);
    // One member carries the rate and the others stay 0: 4M gives {4, 0.0, 0} and 300K gives {0,
    // 0.0, 300}.
    return kilo ? sizing::StreamRate{0, 0.0, value} : sizing::StreamRate{value, 0.0, 0};
}

Reading<sizing::DiskSize> readDiskSize(std::string_view text)
{
    const Parts parts = split(text);
    const bool tera = is(parts.unit, "t") || is(parts.unit, "tb");
    if (!tera && !is(parts.unit, "g") && !is(parts.unit, "gb"))
        return Misread::NotOfForm;
    const auto n = count(parts.digits);
    if (const auto *why = std::get_if<Misread>(&n))
        return *why;
    const std::uint64_t value = std::get<std::uint64_t>(n);
    return tera ? sizing::DiskSize{value, 0} : sizing::DiskSize{0, value};
}

bool sameSize(const sizing::DiskSize &a, const sizing::DiskSize &b)
{
    // A typed size in GB counts when it is not 0, a preset in TB otherwise.
    const bool typedA = a.typedGB != 0;
    // Both typed or both preset: their own members compare directly. Past this, exactly one is
    // typed.
    if (typedA == (b.typedGB != 0))
        return typedA ? a.typedGB == b.typedGB : a.presetTB == b.presetTB;
    const sizing::DiskSize &typed = typedA ? a : b;
    const sizing::DiskSize &preset = typedA ? b : a;
    // 4000G equals 4T, while 4500G leaves a remainder and equals no preset. Dividing the typed
    // size avoids multiplying presetTB, which could overflow.
    return typed.typedGB % 1000 == 0 && typed.typedGB / 1000 == preset.presetTB;
}

Reading<sizing::Raid> readRaid(std::string_view text)
{
    using sizing::Raid;
    static const struct {
        const char *name;
        Raid raid;
    } levels[] = {{"raid0", Raid::Raid0},       {"raid10", Raid::Raid1_10},
                  {"raid1", Raid::Raid1_10},    {"raid5", Raid::Raid3_5},
                  {"raid3", Raid::Raid3_5},     {"raid6", Raid::Raid5_1_6},
                  {"raid5+1", Raid::Raid5_1_6}, {"raid6+1", Raid::Raid6_1}};
    // Names match whole, so raid1 does not catch raid10, whatever the order of the table.
    for (const auto &level : levels)
        if (is(trimmed(text), level.name))
            return level.raid;
    return Misread::NotOfForm;
}

Reading<sizing::Head> readHead(std::string_view text)
{
    if (is(trimmed(text), "server"))
        return sizing::Head::StorageServer;
    if (is(trimmed(text), "ipsan"))
        return sizing::Head::IpSan;
    return Misread::NotOfForm;
}

} // namespace planning
