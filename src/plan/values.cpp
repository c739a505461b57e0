#include "values.h"

#include <QRegularExpression>

namespace plan {

namespace {

QRegularExpressionMatch matchWhole(const char *pattern, const QString &text)
{
    const QRegularExpression expression(QStringLiteral("\\A(?:%1)\\z").arg(QLatin1String(pattern)),
                                        QRegularExpression::CaseInsensitiveOption);
    return expression.match(text.trimmed());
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
    const QString digits = text.trimmed();
    if (digits.isEmpty() || !matchWhole("[0-9]+", digits).hasMatch())
        return Misread::NotOfForm;
    bool ok = false;
    const std::uint64_t value = digits.toULongLong(&ok, 10);
    if (!ok)
        return Misread::TooLarge;
    return value;
}

Reading<sizing::StreamRate> readRate(const QString &text)
{
    const auto match = matchWhole("([0-9]+)(\\.5)?\\s*([km])(?:bps)?", text);
    if (!match.hasMatch())
        return Misread::NotOfForm;
    const bool kilo = match.captured(3).compare(QLatin1String("k"), Qt::CaseInsensitive) == 0;
    if (match.hasCaptured(2)) {
        // The one fractional rate is the 1.5 Mbit/s preset.
        if (kilo || match.captured(1) != QLatin1String("1"))
            return Misread::NotOfForm;
        return sizing::StreamRate{0, 1.5, 0};
    }
    const auto count = readCount(match.captured(1));
    if (const auto *error = std::get_if<Misread>(&count))
        return *error;
    const std::uint64_t n = std::get<std::uint64_t>(count);
    return kilo ? sizing::StreamRate{0, 0.0, n} : sizing::StreamRate{n, 0.0, 0};
}

Reading<sizing::DiskSize> readDiskSize(const QString &text)
{
    const auto match = matchWhole("([0-9]+)\\s*([tg])b?", text);
    if (!match.hasMatch())
        return Misread::NotOfForm;
    const auto count = readCount(match.captured(1));
    if (const auto *error = std::get_if<Misread>(&count))
        return *error;
    const std::uint64_t n = std::get<std::uint64_t>(count);
    const bool tera = match.captured(2).compare(QLatin1String("t"), Qt::CaseInsensitive) == 0;
    return tera ? sizing::DiskSize{n, 0} : sizing::DiskSize{0, n};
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
