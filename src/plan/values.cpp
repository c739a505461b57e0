/*
 * Turns the bytes of an option or a batch cell into a sizing value, or into the reason why it is
 * none. The readers that take a number pass the text through split, check the unit, then give the
 * digits to count; RAID levels and heads are matched as whole words. The unit is judged first, so
 * a number too long for 64 bits with an unknown unit is NotOfForm, not TooLarge. No state is kept
 * between calls.
 */
#include "values.h"

namespace plan {

namespace {

// The text without surrounding blanks, split into its leading digits and
// the rest.
struct Parts {
    // Both are views into the caller's bytes, valid as long as those are.
    QByteArrayView digits;
    QByteArrayView unit;
};

// " 512 Kbps " gives "512" and "Kbps", "1.5M" gives "1" and ".5M", and "-5" gives no digits and
// the unit "-5", which the readers refuse.
Parts split(QByteArrayView text)
{
    text = text.trimmed();
    qsizetype n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return {text.first(n), text.sliced(n).trimmed()};
}

bool is(QByteArrayView unit, const char *name)
{
    return unit.compare(name, Qt::CaseInsensitive) == 0;
}

// The digits as a count: at most 2^64 - 1.
Reading<std::uint64_t> count(QByteArrayView digits)
{
    // Told apart here, since the conversion below would fail on an empty text too and report it as
    // too large.
    if (digits.isEmpty())
        return Misread::NotOfForm;
    bool ok = false;
    // The text holds nothing but digits by now, so overflow is what is left to fail:
    // 18446744073709551615 passes, one more does not.
    const std::uint64_t value = digits.toULongLong(&ok, 10);
    if (!ok)
        return Misread::TooLarge;
    return value;
}

} // namespace

QString fieldName(Field field)
{
    // Indexed by the enumerator's value, so the names must stand in the order of Field: Cbr is 3
    // and gives "cbr".
    static const char *const names[] = {"rate", "channels", "days", "cbr",     "capacity", "disk",
                                        "bays", "raid",     "head", "shelves", "arrays"};
    return QLatin1String(names[static_cast<int>(field)]);
}

Reading<std::uint64_t> readCount(QByteArrayView text)
{
    const Parts parts = split(text);
    // Whatever follows the digits counts as a unit, so "12 3" and "1.5" are refused here.
    if (!parts.unit.isEmpty())
        return Misread::NotOfForm;
    return count(parts.digits);
}

Reading<sizing::StreamRate> readRate(QByteArrayView text)
{
    const Parts parts = split(text);
    // Taken before the general case, where the unit ".5m" is unknown; 2.5M and 01.5M fall through
    // to it and are refused.
    if (parts.digits == "1" && (is(parts.unit, ".5m") || is(parts.unit, ".5mbps")))
        return sizing::StreamRate{0, 1.5, 0}; // the one fractional rate
    const bool kilo = is(parts.unit, "k") || is(parts.unit, "kbps");
    if (!kilo && !is(parts.unit, "m") && !is(parts.unit, "mbps"))
        return Misread::NotOfForm;
    const auto n = count(parts.digits);
    if (const auto *why = std::get_if<Misread>(&n))
        return *why;
    const std::uint64_t value = std::get<std::uint64_t>(n);
    // 512K becomes {0, 0.0, 512} and 4M becomes {4, 0.0, 0}: one member carries the rate and the
    // others stay zero.
    return kilo ? sizing::StreamRate{0, 0.0, value} : sizing::StreamRate{value, 0.0, 0};
}

Reading<sizing::DiskSize> readDiskSize(QByteArrayView text)
{
    const Parts parts = split(text);
    const bool tera = is(parts.unit, "t") || is(parts.unit, "tb");
    if (!tera && !is(parts.unit, "g") && !is(parts.unit, "gb"))
        return Misread::NotOfForm;
    const auto n = count(parts.digits);
    if (const auto *why = std::get_if<Misread>(&n))
        return *why;
    const std::uint64_t value = std::get<std::uint64_t>(n);
    // 2T becomes {2, 0} and 500GB becomes {0, 500}; a bare number was refused above for want of a
    // unit.
    return tera ? sizing::DiskSize{value, 0} : sizing::DiskSize{0, value};
}

Reading<sizing::Raid> readRaid(QByteArrayView text)
{
    using sizing::Raid;
    // Names are compared whole, so raid1 does not catch raid10 and the order of the rows is free.
    static const struct {
        const char *name;
        Raid raid;
    } levels[] = {{"raid0", Raid::Raid0},       {"raid10", Raid::Raid1_10},
                  {"raid1", Raid::Raid1_10},    {"raid5", Raid::Raid3_5},
                  {"raid3", Raid::Raid3_5},     {"raid6", Raid::Raid5_1_6},
                  {"raid5+1", Raid::Raid5_1_6}, {"raid6+1", Raid::Raid6_1}};
    for (const auto &level : levels)
        if (is(text.trimmed(), level.name))
            return level.raid;
    return Misread::NotOfForm;
}

Reading<sizing::Head> readHead(QByteArrayView text)
{
    if (is(text.trimmed(), "server"))
        return sizing::Head::StorageServer;
    if (is(text.trimmed(), "ipsan"))
        return sizing::Head::IpSan;
    return Misread::NotOfForm;
}

} // namespace plan
