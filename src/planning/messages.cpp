/*
 * Puts the problems of a plan into translated words. problemMessage picks the text by the kind of
 * problem and leaves unreadable values to misreadMessage and refused calculations to
 * refusalMessage. Both name a field through nameOf, as an option or plainly, and quote its value,
 * which problemMessage and refusalMessage fetch through the caller's valueOf.
 */
#include "messages.h"

#include <QCoreApplication>

namespace planning {

// One translation context serves all the messages. Qt returns the source text when it finds no
// translation, so the English wording doubles as the fallback.
QString tr(const char *text) { return QCoreApplication::translate("storage-plan", text); }

namespace {

// What each field accepts, for the message about a value of another form.
QString accepted(Field field)
{
    // Fields without a case of their own are plain counts and share the last text; a field with
    // another form needs its own case here.
    switch (field) {
    case Field::Rate:
        return tr("a stream rate: 512K, 1.5M, a whole number of Mbit/s such as 4M, "
                  "or of Kbit/s such as 300K");
    case Field::Disk:
        return tr("a disk size: a whole number of TB such as 2T, or of GB such as 4000G");
    case Field::Raid:
        return tr("a RAID level: raid0, raid10, raid5, raid6 or raid6+1 "
                  "(raid1, raid3 and raid5+1 are taken as raid10, raid5 and raid6)");
    case Field::Head:
        return tr("a kind of head: server or ipsan");
    default:
        break;
    }
    return tr("a whole number, digits only");
}

} // namespace

// Field::Capacity becomes "--capacity" as an option and "capacity" otherwise. The name itself is
// not translated, as it is what the user types.
QString nameOf(Field field, Naming naming)
{
    return (naming == Naming::Option ? QStringLiteral("--") : QString()) +
           QLatin1String(fieldName(field));
}

QString misreadMessage(Field field, const QString &text, Misread why, Naming naming)
{
    const QString given = QStringLiteral("%1 '%2'").arg(nameOf(field, naming), text);
    // The number in this text is 2^64 - 1, the largest unsigned 64-bit value.
    if (why == Misread::TooLarge)
        return tr("%1: too large; the largest number is 18446744073709551615").arg(given);
    // The percent sign in "10 % headroom" has no digit after it, so arg does not take it for a
    // place marker.
    if (why == Misread::BelowStream)
        return tr("%1: below 100; the CBR redundancy is the share of the stream that is stored, "
                  "in percent: 100 stores the stream as it is, 110 adds 10 % headroom")
            .arg(given);
    // Both texts go in with a single arg call. Chained calls would search the inserted text again,
    // and a typed value containing "%2" would be filled in by mistake.
    return tr("%1: not accepted; expected %2").arg(given, accepted(field));
}

QString refusalMessage(sizing::Refusal reason, Naming naming,
                       const std::function<QString(Field)> &valueOf)
{
    using sizing::Refusal;
    // Gives name and value together, such as "--days 0". valueOf is called only for refusals that
    // concern particular fields, and must then hold a function.
    const auto given = [&](Field field) {
        return QStringLiteral("%1 %2").arg(nameOf(field, naming), valueOf(field));
    };
    switch (reason) {
    case Refusal::NoChannels:
        return tr("%1: the number of channels must be greater than 0").arg(given(Field::Channels));
    case Refusal::NoDays:
        return tr("%1: the days to keep must be greater than 0").arg(given(Field::Days));
    case Refusal::NoCbr:
        return tr("%1: the CBR redundancy must be greater than 0").arg(given(Field::Cbr));
    case Refusal::NoRate:
        return tr("%1: the stream rate must be greater than 0").arg(given(Field::Rate));
    case Refusal::NoDiskSize:
        return tr("%1: the disk size must be greater than 0").arg(given(Field::Disk));
    case Refusal::NoShelves:
        return tr("%1: the shelves per IP SAN head must be greater than 0")
            .arg(given(Field::Shelves));
    case Refusal::NoBays:
        return tr("%1: the bays of one array must be greater than 0").arg(given(Field::Bays));
    case Refusal::NoArrays:
        return tr("%1: the number of arrays must be greater than 0").arg(given(Field::Arrays));
    case Refusal::BaysDoNotFitRaid:
        return tr("%1, %2: the bays do not fit the RAID level; no data disk is left")
            .arg(given(Field::Bays), given(Field::Raid));
    // An overflow can come from several numbers together, so the text after the switch names no
    // field.
    case Refusal::TooLarge:
        break;
    }
    return tr("the numbers are too large to compute");
}

// Problem::None gives an empty string. For a refusal the fields named follow from the reason, not
// from problem.field, which matters only for a misread value.
QString problemMessage(const Problem &problem, Naming naming,
                       const std::function<QString(Field)> &valueOf)
{
    switch (problem.kind) {
    case Problem::None:
        break;
    case Problem::Misread:
        return misreadMessage(problem.field, valueOf(problem.field), problem.why, naming);
    case Problem::Refused:
        return refusalMessage(problem.refusal, naming, valueOf);
    case Problem::HardwarePartial:
        return tr("disk, bays and raid come together; give all three or none");
    case Problem::HeadWithoutArray:
        return tr("head and shelves need disk, bays and raid");
    case Problem::GroupRefused:
        return tr("a camera group of the site is refused");
    case Problem::TotalTooLarge:
        return tr("the total capacity is too large to compute");
    }
    return QString();
}

} // namespace planning
