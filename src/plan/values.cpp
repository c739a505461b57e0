#include "values.h"

namespace plan {

namespace {

// The text without surrounding blanks, split into its leading digits and
// the rest, in which case does not matter.
struct Parts {
    QStringView digits;
    QString unit;
};

Parts split(QStringView text)
{
    text = text.trimmed();
    qsizetype n = 0;
    while (n < text.size() && text[n] >= QLatin1Char('0') && text[n] <= QLatin1Char('9'))
        ++n;
    return {text.first(n), text.sliced(n).trimmed().toString().toLower()};
}

// The digits as a count: at most 2^64 - 1.
Reading<std::uint64_t> count(QStringView digits)
{
    if (digits.isEmpty())
        return Misread::NotOfForm;
    bool ok = false;
    const std::uint64_t value = digits.toULongLong(&ok, 10);
    if (!ok)
        return Misread::TooLarge;
    return value;
}

} // namespace

QString fieldName(Field field)
{
    static const char *const names[] = {"rate", "channels", "days", "cbr",     "capacity", "disk",
                                        "bays", "raid",     "head", "shelves", "arrays"};
    return QLatin1String(names[static_cast<int>(field)]);
}

Reading<std::uint64_t> readCount(const QString &text)
{
    const Parts parts = split(text);
    if (!parts.unit.isEmpty())
        return Misread::NotOfForm;
    return count(parts.digits);
}

Reading<sizing::StreamRate> readRate(const QString &text)
{
    const Parts parts = split(text);
    const auto n = count(parts.digits);
    const QStringView unit(parts.unit);
    if (parts.digits == QLatin1String("1") &&
        (unit == QLatin1String(".5m") || unit == QLatin1String(".5mbps")))
        return sizing::StreamRate{0, 1.5, 0}; // the one fractional rate
    const bool kilo = unit == QLatin1String("k") || unit == QLatin1String("kbps");
    const bool mega = unit == QLatin1String("m") || unit == QLatin1String("mbps");
    if (!kilo && !mega)
        return Misread::NotOfForm;
    if (const auto *why = std::get_if<Misread>(&n))
        return *why;
    const std::uint64_t value = std::get<std::uint64_t>(n);
    return kilo ? sizing::StreamRate{0, 0.0, value} : sizing::StreamRate{value, 0.0, 0};
}

Reading<sizing::DiskSize> readDiskSize(const QString &text)
{
    const Parts parts = split(text);
    const QStringView unit(parts.unit);
    const bool tera = unit == QLatin1String("t") || unit == QLatin1String("tb");
    const bool giga = unit == QLatin1String("g") || unit == QLatin1String("gb");
    if (!tera && !giga)
        return Misread::NotOfForm;
    const auto n = count(parts.digits);
    if (const auto *why = std::get_if<Misread>(&n))
        return *why;
    const std::uint64_t value = std::get<std::uint64_t>(n);
    return tera ? sizing::DiskSize{value, 0} : sizing::DiskSize{0, value};
}

Reading<sizing::Raid> readRaid(const QString &text)
{
    using sizing::Raid;
    static const struct {
        const char *name;
        Raid raid;
    } levels[] = {{"raid0", Raid::Raid0},       {"raid10", Raid::Raid1_10},
                  {"raid1", Raid::Raid1_10},    {"raid5", Raid::Raid3_5},
                  {"raid3", Raid::Raid3_5},     {"raid6", Raid::Raid5_1_6},
                  {"raid5+1", Raid::Raid5_1_6}, {"raid6+1", Raid::Raid6_1}};
    const QString name = text.trimmed();
    for (const auto &level : levels)
        if (name.compare(QLatin1String(level.name), Qt::CaseInsensitive) == 0)
            return level.raid;
    return Misread::NotOfForm;
}

Reading<sizing::Head> readHead(const QString &text)
{
    const QString name = text.trimmed();
    if (name.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0)
        return sizing::Head::StorageServer;
    if (name.compare(QLatin1String("ipsan"), Qt::CaseInsensitive) == 0)
        return sizing::Head::IpSan;
    return Misread::NotOfForm;
}

} // namespace plan
