// The sizing arithmetic on its own: capacity from stream rate, channels,
// days and redundancy; disks, arrays, heads and shelves from capacity.
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

#include "sizing.h"
#include "sizing_internal.h"

using sizing::Raid;

// Checks the sizing arithmetic against figures worked out beforehand: stream settings become a
// capacity, and capacity plus a disk and array choice becomes disks, servers, heads and shelves.
// All the tests but one take their rows from the _data slot of the same name, so adding a case
// means adding a row. Functions that can fail return a result that is tested before use and names
// a Refusal when it holds no value. The tables lean on the edges of 64-bit arithmetic, where a
// product may just fit, just overflow or wrap to a harmless-looking number. Two tests use seeded
// random input instead, one checking an inequality and the other comparing against Qt's own
// formatting.
Q_DECLARE_METATYPE(sizing::Raid)
Q_DECLARE_METATYPE(sizing::Refusal)
Q_DECLARE_METATYPE(sizing::Head)

namespace {
constexpr quint64 max64 = std::numeric_limits<quint64>::max();
// The three fields are whole Mbit/s, a fractional Mbit/s figure and Kbit/s, in that order. The
// helpers below fill one field and leave the others at zero, because a nonzero fractional rate
// beats a Kbit/s rate, which in turn beats the whole one.
const sizing::StreamRate at1_5Mbps{0, 1.5, 0};
sizing::StreamRate mbps(quint64 rate) { return {rate, 0.0, 0}; }
sizing::StreamRate kbps(quint64 rate) { return {0, 0.0, rate}; }
} // namespace

// Qt Test finds the private slots through the meta-object and runs them in declaration order. It
// calls a _data slot first, then the matching test once per row. No fields are kept here, so
// neither rows nor tests can influence one another.
class SizingTest : public QObject {
    Q_OBJECT

private slots:
    // The pairing is by name alone: a test whose _data slot is renamed separately loses its table,
    // and its QFETCH calls then have no columns to read.
    void fourDecimals_data();
    void fourDecimals();
    void fourDecimalsAsQtWritesThem();
    void capacity_data();
    void capacity();
    void hours_data();
    void hours();
    void ratePrecedence_data();
    void ratePrecedence();
    void capacityTooLarge_data();
    void capacityTooLarge();
    void wholeTerabytes_data();
    void wholeTerabytes();
    void dataDisks_data();
    void dataDisks();
    void raidFitsBays_data();
    void raidFitsBays();
    void groupedArrays_data();
    void groupedArrays();
    void groupedHardware_data();
    void groupedHardware();
    void globalSpares_data();
    void globalSpares();
    void hardware_data();
    void hardware();
    void exactMultipleNeedsNoPartialArray_data();
    void exactMultipleNeedsNoPartialArray();
    void diskCountRefusals_data();
    void diskCountRefusals();
    void headRefusals_data();
    void headRefusals();
    void shelves_data();
    void shelves();
    void capacityRefusals_data();
    void capacityRefusals();
    void hardwareRefusals_data();
    void hardwareRefusals();
    void retentionFitsBudget_data();
    void retentionFitsBudget();
    void retentionExamples_data();
    void retentionExamples();
};

// One TB counts as 2^23 Mbit here, and a day as 86400 seconds. The defaults row gives 4 x 36 x 30
// x 86400 = 373248000 Mbit, which over 8388608 is 44.4946 TB, or 45 when rounded up to whole TB.
// The redundancy is a percentage, so 110 multiplies the Mbit by 1.1.
void SizingTest::capacity_data()
{
    QTest::addColumn<sizing::StreamRate>("rate");
    QTest::addColumn<quint64>("channels");
    QTest::addColumn<quint64>("days");
    QTest::addColumn<quint64>("cbr");
    QTest::addColumn<quint64>("megabits");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<quint64>("whole");

    // The typed parameters turn plain literals into quint64. Rows streamed directly need the ull
    // suffix, because QTest checks each value's type against its column and does not convert an
    // int.
    const auto row = [](const char *name, sizing::StreamRate rate, quint64 channels, quint64 days,
                        quint64 cbr, quint64 megabits, const char *shown, quint64 whole) {
        QTest::newRow(name) << rate << channels << days << cbr << megabits
                            << QString::fromLatin1(shown) << whole;
    };
    row("defaults 4 Mbit/s", mbps(4), 36, 30, 100, 373248000, "44.4946", 45);
    row("4 Mbit/s CBR 110", mbps(4), 36, 30, 110, 410572800, "48.9441", 49);
    row("1.5 Mbit/s CBR 110", at1_5Mbps, 36, 30, 110, 153964800, "18.3540", 19);
    row("512 Kbit/s", kbps(512), 36, 30, 100, 46656000, "5.5618", 6);
    // Kbit/s are divided by 1024, and the fraction of a Mbit is dropped: 300 x 10 x 15 x 86400 x
    // 1.1 / 1024 is 4176562.5, kept as 4176562.
    row("typed 300 Kbit/s", kbps(300), 10, 15, 110, 4176562, "0.4979", 1);
    row("8 Mbit/s", mbps(8), 100, 90, 110, 6842880000, "815.7349", 816);
    // 64 x 32 x 86400 x 1.28 is exactly 27 x 2^23 Mbit, so rounding up must not add a 28th TB.
    row("exactly 27 TB", mbps(1), 64, 32, 128, 226492416, "27.0000", 27);
    // 86400 / 100 / 1024 is below one Mbit, so the count rounds down to 0. That is a valid
    // capacity of zero, not a refusal.
    row("zero capacity", kbps(1), 1, 1, 1, 0, "0.0000", 0);
    // One channel for 30 days at 8 Mbit/s adds 20736000 Mbit, while this total lies only 3567615
    // below the largest 64-bit number. The next channel therefore overflows, and capacityTooLarge
    // starts with that very case.
    row("largest 8 Mbit/s that fits", mbps(8), 889599926394, 30, 100, 18446744073705984000u,
        "2199023255551.5747", 2199023255552);
    row("largest 1.5 Mbit/s that fits", at1_5Mbps, 4744532940768, 30, 100, 18446744073705984000u,
        "2199023255551.5747", 2199023255552);
}

void SizingTest::capacity()
{
    QFETCH(sizing::StreamRate, rate);
    QFETCH(quint64, channels);
    QFETCH(quint64, days);
    QFETCH(quint64, cbr);
    QFETCH(quint64, megabits);
    QFETCH(QString, shown);
    QFETCH(quint64, whole);
    const auto capacity = sizing::totalCapacity(rate, channels, days, cbr);
    QVERIFY(capacity);
    QCOMPARE(capacity->megabits, megabits);
    // The figure is compared as text with four places, so the row states what a reader would see
    // and needs no floating-point tolerance.
    QCOMPARE(QString::number(capacity->terabytes, 'f', 4), shown);
    QCOMPARE(capacity->wholeTerabytes, whole);
}

void SizingTest::hours_data()
{
    QTest::addColumn<sizing::StreamRate>("rate");
    QTest::addColumn<quint64>("hours");
    QTest::addColumn<quint64>("megabits");
    QTest::addColumn<QString>("shown");
    // 36 channels, 30 days, CBR 110 (10 channels, 15 days for 300 Kbit/s).
    QTest::newRow("4 Mbit/s, 12 h") << mbps(4) << 12ull << 205286400ull << "24.4720";
    QTest::newRow("4 Mbit/s, 24 h") << mbps(4) << 24ull << 410572800ull << "48.9441";
    QTest::newRow("4 Mbit/s, 1 h") << mbps(4) << 1ull << 17107200ull << "2.0393";
    QTest::newRow("1.5 Mbit/s, 12 h") << at1_5Mbps << 12ull << 76982400ull << "9.1770";
    // Half of 4176562.5 is 2088281.25, so rounding once or twice gives the same figure here; the 7
    // hour row tells the two apart.
    QTest::newRow("300 Kbit/s, 12 h, rounded down once")
        << kbps(300) << 12ull << 2088281ull << "0.2489";
    // 4176562.5 x 7 / 24 is 1218164.06. Rounding the full day down to 4176562 before taking the
    // hours would give 1218163, so the hours must enter the product before its one rounding.
    QTest::newRow("300 Kbit/s, 7 h") << kbps(300) << 7ull << 1218164ull << "0.1452";
}

void SizingTest::hours()
{
    QFETCH(sizing::StreamRate, rate);
    QFETCH(quint64, hours);
    QFETCH(quint64, megabits);
    QFETCH(QString, shown);
    // Rows with a Kbit/s rate use the smaller setup of 10 channels and 15 days, so channels and
    // days need no columns of their own. A new Kbit/s row gets that setup too.
    const bool typed = rate.kbps != 0;
    const auto capacity = sizing::capacity(rate, typed ? 10 : 36, typed ? 15 : 30, 110, hours);
    QVERIFY(capacity);
    QCOMPARE(capacity->megabits, megabits);
    QCOMPARE(QString::number(capacity->terabytes, 'f', 4), shown);
}

void SizingTest::ratePrecedence_data()
{
    QTest::addColumn<sizing::StreamRate>("rate");
    QTest::addColumn<quint64>("megabits");
    // 36 channels, 30 days, no redundancy: 933120 Mbit per Mbit/s.
    QTest::newRow("1.5 wins over a typed rate") << sizing::StreamRate{4, 1.5, 300} << 1399680ull;
    // 933120 x 300 / 1024 is exactly 273375, so no rounding blurs which of the fields was used.
    QTest::newRow("typed rate wins over whole Mbit/s")
        << sizing::StreamRate{4, 0.0, 300} << 273375ull;
    QTest::newRow("whole Mbit/s") << sizing::StreamRate{4, 0.0, 0} << 3732480ull;
    // totalCapacity answers 0 for an all-zero rate, while capacity refuses the same rate with
    // NoRate, as capacityRefusals checks.
    QTest::newRow("nothing set") << sizing::StreamRate{0, 0.0, 0} << 0ull;
}

void SizingTest::ratePrecedence()
{
    QFETCH(sizing::StreamRate, rate);
    QFETCH(quint64, megabits);
    // The last argument is a percentage, so 1 takes a hundredth of the 93312000 Mbit that 36
    // channels at 1 Mbit/s make in 30 days. That is where the 933120 in the table comes from.
    const auto capacity = sizing::totalCapacity(rate, 36, 30, 1);
    QVERIFY(capacity);
    QCOMPARE(capacity->megabits, megabits);
}

void SizingTest::capacityTooLarge_data()
{
    QTest::addColumn<sizing::StreamRate>("rate");
    QTest::addColumn<quint64>("channels");
    QTest::addColumn<quint64>("days");
    QTest::addColumn<quint64>("cbr");
    QTest::newRow("8 Mbit/s, one channel too many")
        << mbps(8) << 889599926395ull << 30ull << 100ull;
    // For Kbit/s the limit applies before the division by 1024: 512 x 13899998850 x 30 x 86400 is
    // just over 2^64, although the count in Mbit would fit easily.
    QTest::newRow("512 Kbit/s, one channel too many")
        << kbps(512) << 13899998850ull << 30ull << 100ull;
    QTest::newRow("1.5 Mbit/s, one channel too many")
        << at1_5Mbps << 4744532940769ull << 30ull << 100ull;
    QTest::newRow("largest inputs") << mbps(8) << max64 << max64 << max64;
    QTest::newRow("largest inputs at 1.5") << at1_5Mbps << max64 << max64 << max64;
    // A product that wraps to exactly 0 modulo 2^64 is refused, not shown as 0.
    QTest::newRow("wraps to zero")
        << kbps(quint64{1} << 40) << quint64{1} << quint64{1} << (quint64{1} << 30);
}

void SizingTest::capacityTooLarge()
{
    QFETCH(sizing::StreamRate, rate);
    QFETCH(quint64, channels);
    QFETCH(quint64, days);
    QFETCH(quint64, cbr);
    QVERIFY(!sizing::totalCapacity(rate, channels, days, cbr));
}

void SizingTest::wholeTerabytes_data()
{
    QTest::addColumn<quint64>("megabits");
    QTest::addColumn<quint64>("whole");
    QTest::newRow("zero") << 0ull << 0ull;
    QTest::newRow("one Mbit") << 1ull << 1ull;
    QTest::newRow("exactly 1 TB") << (1ull << 23) << 1ull;
    QTest::newRow("1 TB and 1 Mbit") << (1ull << 23) + 1 << 2ull;
    // 2^64 - 1 Mbit is a little under 2^41 TB and rounds up to it. Adding 2^23 - 1 before
    // dividing, the usual way to round up, would wrap here and give 0.
    QTest::newRow("largest") << max64 << (1ull << 41);
}

void SizingTest::wholeTerabytes()
{
    QFETCH(quint64, megabits);
    QFETCH(quint64, whole);
    QCOMPARE(sizing::wholeTerabytes(megabits), whole);
}

void SizingTest::dataDisks_data()
{
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<quint64>("dataDisks");
    QTest::newRow("RAID0, 16") << Raid::Raid0 << 16ull << 16ull;
    QTest::newRow("RAID1/10, 16") << Raid::Raid1_10 << 16ull << 8ull;
    // A mirrored array halves its bays and rounds down, so the odd 17th bay adds no data disk.
    QTest::newRow("RAID1/10, 17") << Raid::Raid1_10 << 17ull << 8ull;
    QTest::newRow("RAID1/10, 9") << Raid::Raid1_10 << 9ull << 4ull;
    QTest::newRow("RAID3/5, 16") << Raid::Raid3_5 << 16ull << 15ull;
    QTest::newRow("RAID5+1/6, 16") << Raid::Raid5_1_6 << 16ull << 14ull;
    QTest::newRow("RAID6+1, 16") << Raid::Raid6_1 << 16ull << 13ull;
    // dataDisksPerArray subtracts in unsigned arithmetic without a check: 1 - 2 becomes 2^64 - 1.
    // These two rows pin that down, because raidFitsBays is what has to recognise such a result.
    QTest::newRow("RAID5+1/6, 1 wraps") << Raid::Raid5_1_6 << 1ull << max64;
    QTest::newRow("RAID6+1, 0 wraps") << Raid::Raid6_1 << 0ull << max64 - 2;
}

void SizingTest::dataDisks()
{
    QFETCH(Raid, raid);
    QFETCH(quint64, bays);
    QFETCH(quint64, dataDisks);
    QCOMPARE(sizing::dataDisksPerArray(raid, bays), dataDisks);
}

void SizingTest::raidFitsBays_data()
{
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<bool>("fits");
    QTest::newRow("RAID0, 1 bay") << Raid::Raid0 << 1ull << true;
    QTest::newRow("RAID1/10, 1 bay") << Raid::Raid1_10 << 1ull << false;
    QTest::newRow("RAID1/10, 2 bays") << Raid::Raid1_10 << 2ull << true;
    QTest::newRow("RAID3/5, 1 bay") << Raid::Raid3_5 << 1ull << false;
    QTest::newRow("RAID3/5, 2 bays") << Raid::Raid3_5 << 2ull << true;
    QTest::newRow("RAID5+1/6, 1 bay") << Raid::Raid5_1_6 << 1ull << false;
    // Two bays less two parity disks leave no data disk. That is refused just like a wrapped
    // subtraction, which yields more data disks than there are bays.
    QTest::newRow("RAID5+1/6, 2 bays") << Raid::Raid5_1_6 << 2ull << false;
    QTest::newRow("RAID6+1, 2 bays") << Raid::Raid6_1 << 2ull << false;
    QTest::newRow("RAID6+1, 4 bays") << Raid::Raid6_1 << 4ull << true;
    QTest::newRow("RAID0, 0 bays") << Raid::Raid0 << 0ull << false;
    // Here 2^64 - 1 is a genuine data disk count, equal to the bays. A fit check that treated this
    // value as the mark of a wrapped subtraction would wrongly refuse it.
    QTest::newRow("RAID0, largest") << Raid::Raid0 << max64 << true;
}

void SizingTest::raidFitsBays()
{
    QFETCH(Raid, raid);
    QFETCH(quint64, bays);
    QFETCH(bool, fits);
    // The data disk count is fed in as computed, wrapped or not, so the test covers the two
    // functions in the order a caller chains them.
    QCOMPARE(sizing::raidFitsBays(bays, sizing::dataDisksPerArray(raid, bays)), fits);
}

// RAID50 and RAID60: an array of B bays in g equal groups keeps B - g or
// B - 2g data disks; bays that split into no equal groups of at least 3
// (RAID50) or 4 (RAID60) disks are refused.
void SizingTest::groupedArrays_data()
{
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<quint64>("groups");
    QTest::addColumn<quint64>("dataDisks"); // 0: refused
    QTest::newRow("RAID50, 12 in 2") << Raid::Raid50 << 12ull << 2ull << 10ull;
    QTest::newRow("RAID60, 12 in 2") << Raid::Raid60 << 12ull << 2ull << 8ull;
    QTest::newRow("RAID60, 24 in 3") << Raid::Raid60 << 24ull << 3ull << 18ull;
    QTest::newRow("RAID50, 6 in 2: groups of 3") << Raid::Raid50 << 6ull << 2ull << 4ull;
    QTest::newRow("RAID60, 8 in 2: groups of 4") << Raid::Raid60 << 8ull << 2ull << 4ull;
    // 12 bays do not divide by 5. The next two rows divide evenly but leave groups below the
    // minimum, 2 disks for RAID50 and 3 for RAID60, so both conditions have to be checked.
    QTest::newRow("RAID50, 12 in 5: unequal") << Raid::Raid50 << 12ull << 5ull << 0ull;
    QTest::newRow("RAID50, 4 in 2: groups of 2") << Raid::Raid50 << 4ull << 2ull << 0ull;
    QTest::newRow("RAID60, 12 in 4: groups of 3") << Raid::Raid60 << 12ull << 4ull << 0ull;
    // Zero groups must be caught before the bays are divided by them, since an integer division by
    // zero is undefined.
    QTest::newRow("RAID50, no groups") << Raid::Raid50 << 12ull << 0ull << 0ull;
}

void SizingTest::groupedArrays()
{
    QFETCH(Raid, raid);
    QFETCH(quint64, bays);
    QFETCH(quint64, groups);
    QFETCH(quint64, dataDisks);
    const auto array = sizing::arrayTerabytes({2, 0}, bays, raid, groups);
    // A zero in the dataDisks column marks a refused row; an accepted array has at least one data
    // disk, so the value cannot clash. hardware must refuse the same choice as arrayTerabytes
    // does.
    if (dataDisks == 0) {
        QVERIFY(!array);
        QCOMPARE(array.refusal(), sizing::Refusal::GroupsDoNotFit);
        QVERIFY(
            !sizing::hardware(100, {{2, 0}, bays, raid, sizing::Head::StorageServer, 3, groups}));
        return;
    }
    QCOMPARE(sizing::dataDisksPerArray(raid, bays, groups), dataDisks);
    QVERIFY(array);
    // A RAID0 array spends no disk on parity, so one with just the data disks must have the same
    // size as the grouped array. Both sides multiply the same numbers, which allows an exact
    // comparison.
    QCOMPARE(*array, *sizing::arrayTerabytes({2, 0}, dataDisks, Raid::Raid0));
}

// Worked by hand with 4T disks (3.6380 TB each as the arithmetic counts
// them): the full arrays, then a partial one whose data disks split into as
// many groups as they need, at most a full group's data disks each, each
// with its parity.
void SizingTest::groupedHardware_data()
{
    QTest::addColumn<quint64>("capacity");
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<quint64>("groups");
    QTest::addColumn<quint64>("fullArrays");
    QTest::addColumn<quint64>("partialData");
    QTest::addColumn<quint64>("disks");
    QTest::addColumn<quint64>("servers");
    // 100 TB over arrays of 36.38 TB: 2 full, 27.24 TB left, 8 data disks
    // in 2 groups of at most 5: 10 disks.
    QTest::newRow("RAID50, partial in 2 groups")
        << 100ull << Raid::Raid50 << 12ull << 2ull << 2ull << 8ull << 34ull << 3ull;
    // Arrays of 29.10 TB: 3 full, 12.69 TB left, 4 data disks in 1 group of
    // 4 and its 2 parity disks.
    QTest::newRow("RAID60, partial in 1 group")
        << 100ull << Raid::Raid60 << 12ull << 2ull << 3ull << 4ull << 42ull << 4ull;
    // Arrays of 65.48 TB: 1 full, 34.52 TB left, 10 data disks in 2 groups
    // of at most 6, each with 2 parity disks: 14.
    QTest::newRow("RAID60, 24 bays in 3, partial in 2 of 3 groups")
        << 100ull << Raid::Raid60 << 24ull << 3ull << 1ull << 10ull << 38ull << 2ull;
    // 10 TB: 3 data disks and 1 parity disk.
    QTest::newRow("RAID50, one small group")
        << 10ull << Raid::Raid50 << 12ull << 2ull << 0ull << 3ull << 4ull << 1ull;
}

void SizingTest::groupedHardware()
{
    QFETCH(quint64, capacity);
    QFETCH(Raid, raid);
    QFETCH(quint64, bays);
    QFETCH(quint64, groups);
    QFETCH(quint64, fullArrays);
    QFETCH(quint64, partialData);
    QFETCH(quint64, disks);
    QFETCH(quint64, servers);
    const auto hardware =
        sizing::hardware(capacity, {{4, 0}, bays, raid, sizing::Head::StorageServer, 3, groups});
    QVERIFY(hardware);
    QCOMPARE(hardware->fullArrays, fullArrays);
    QCOMPARE(hardware->partialDataDisks, partialData);
    QCOMPARE(hardware->disks, disks);
    QCOMPARE(hardware->servers, servers);
    // The data disks bought hold the capacity.
    const auto usable = sizing::usableTerabytes({4, 0}, *hardware);
    QVERIFY(usable);
    QVERIFY(*usable >= double(capacity));
}

// Global hot spares, worked by hand on 100 TB of 2T disks in arrays of 16
// bays (RAID5+1/6): 63 disks, which leave 1 bay free in the last enclosure.
void SizingTest::globalSpares_data()
{
    QTest::addColumn<sizing::Head>("head");
    QTest::addColumn<quint64>("shelvesPerHead");
    QTest::addColumn<quint64>("sparesPerHead");
    QTest::addColumn<quint64>("spares");
    QTest::addColumn<quint64>("disks");
    QTest::addColumn<quint64>("servers");
    QTest::addColumn<quint64>("heads");
    QTest::addColumn<quint64>("shelves");
    using sizing::Head;
    QTest::newRow("no spares") << Head::StorageServer << 3ull << 0ull << 0ull << 63ull << 4ull
                               << 0ull << 0ull;
    // 4 servers, 1 spare each: the free bay takes one, a fifth server the rest.
    QTest::newRow("servers: one more for the spares")
        << Head::StorageServer << 3ull << 1ull << 4ull << 67ull << 5ull << 0ull << 0ull;
    // 1 head of 3 shelves: its spare takes the free bay.
    QTest::newRow("IP SAN: the free bay")
        << Head::IpSan << 3ull << 1ull << 1ull << 64ull << 0ull << 1ull << 3ull;
    // Its 2 spares: the head has its 3 shelves, so a second head takes one.
    QTest::newRow("IP SAN: one more head")
        << Head::IpSan << 3ull << 2ull << 2ull << 65ull << 0ull << 2ull << 3ull;
    // With room for 4 shelves, a fourth shelf takes it.
    QTest::newRow("IP SAN: one more shelf")
        << Head::IpSan << 4ull << 2ull << 2ull << 65ull << 0ull << 1ull << 4ull;
}

void SizingTest::globalSpares()
{
    QFETCH(sizing::Head, head);
    QFETCH(quint64, shelvesPerHead);
    QFETCH(quint64, sparesPerHead);
    QFETCH(quint64, spares);
    QFETCH(quint64, disks);
    QFETCH(quint64, servers);
    QFETCH(quint64, heads);
    QFETCH(quint64, shelves);
    sizing::HardwareChoice choice{{2, 0}, 16, Raid::Raid5_1_6, head, shelvesPerHead};
    // Set by name after the initializer, which stops at shelvesPerHead and leaves the remaining
    // members at their defaults.
    choice.sparesPerHead = sparesPerHead;
    const auto hardware = sizing::hardware(100, choice);
    QVERIFY(hardware);
    QCOMPARE(hardware->spares, spares);
    QCOMPARE(hardware->disks, disks);
    QCOMPARE(hardware->servers, servers);
    QCOMPARE(hardware->heads, heads);
    QCOMPARE(hardware->shelves, shelves);
    // The arrays are those without spares.
    QCOMPARE(hardware->fullArrays, 3ull);
    QCOMPARE(hardware->partialDataDisks, 13ull);
    // With this many spares per head, adding the 63 array disks already passes 2^64, even for a
    // single head. The sum has to be refused, not wrapped to a small number of disks.
    choice.sparesPerHead = max64;
    QCOMPARE(sizing::hardware(100, choice).refusal(), sizing::Refusal::TooLarge);
}

void SizingTest::hardware_data()
{
    QTest::addColumn<quint64>("capacity");
    QTest::addColumn<quint64>("presetTB");
    QTest::addColumn<quint64>("typedGB");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<quint64>("disks");
    QTest::addColumn<quint64>("servers");
    QTest::addColumn<quint64>("shelvesPerHead");
    QTest::addColumn<quint64>("heads");
    QTest::addColumn<quint64>("shelves");
    QTest::addColumn<quint64>("fullArrays");
    QTest::addColumn<quint64>("partialData");

    // The short parameters are e for shelves per head, w for full arrays and g for data disks in
    // the partial array.
    const auto row = [](const char *name, quint64 capacity, quint64 presetTB, quint64 typedGB,
                        quint64 bays, Raid raid, quint64 disks, quint64 servers, quint64 e,
                        quint64 heads, quint64 shelves, quint64 w, quint64 g) {
        QTest::newRow(name) << capacity << presetTB << typedGB << bays << raid << disks << servers
                            << e << heads << shelves << w << g;
    };
    // The same table runs once with a 2 TB preset and once with 2000 GB typed. Both must give
    // identical counts, because a disk's TB is 1000 GB here.
    const auto twoTBRows = [&row](const char *suffix, quint64 presetTB, quint64 typedGB) {
        const auto name = [suffix](const char *base) {
            // The list owns the joined names, since a pointer into a temporary QByteArray would
            // dangle once the lambda returns. Growing the list moves the QByteArray objects but
            // not their character buffers, so pointers handed out earlier stay valid.
            static QList<QByteArray> names;
            names.append(QByteArray(base) + suffix);
            return names.last().constData();
        };
        row(name("100 TB"), 100, presetTB, typedGB, 16, Raid::Raid5_1_6, 63, 4, 3, 1, 3, 3, 13);
        row(name("1 TB"), 1, presetTB, typedGB, 16, Raid::Raid5_1_6, 3, 1, 3, 1, 0, 0, 1);
        // 25 TB need 14 data disks of 1.819 TB, as many as a full array holds, yet they count as
        // partial: the array offers 25.47 TB, more than was asked, so no full array is used up.
        row(name("25 TB"), 25, presetTB, typedGB, 16, Raid::Raid5_1_6, 16, 1, 3, 1, 0, 0, 14);
        row(name("26 TB"), 26, presetTB, typedGB, 16, Raid::Raid5_1_6, 19, 2, 3, 1, 1, 1, 1);
        row(name("1000 TB"), 1000, presetTB, typedGB, 16, Raid::Raid5_1_6, 630, 40, 3, 10, 30, 39,
            4);
        // A partial mirrored array holds a mirror for each of its data disks
        // (and the spare of odd bays), not those of a full array.
        row(name("100 TB, 15 bays RAID1/10"), 100, presetTB, typedGB, 15, Raid::Raid1_10, 118, 8, 1,
            4, 4, 7, 6);
        row(name("45 TB, 16 bays RAID1/10"), 45, presetTB, typedGB, 16, Raid::Raid1_10, 50, 4, 3, 1,
            3, 3, 1);
        row(name("500 TB, 24 bays RAID6+1"), 500, presetTB, typedGB, 24, Raid::Raid6_1, 317, 14, 4,
            3, 11, 13, 2);
    };
    twoTBRows(", 2TB", 2, 0);
    twoTBRows(", typed 2000 GB", 0, 2000);
    row("100 TB, typed 4000 GB, RAID3/5", 100, 0, 4000, 16, Raid::Raid3_5, 30, 2, 3, 1, 1, 1, 13);
    row("100 TB, 1TB, 12 bays RAID0", 100, 1, 0, 12, Raid::Raid0, 110, 10, 2, 4, 6, 9, 2);
    row("1 TB, 1TB, 8 bays RAID1/10", 1, 1, 0, 8, Raid::Raid1_10, 4, 1, 3, 1, 0, 0, 2);
    row("typed size wins over preset", 100, 1, 4000, 16, Raid::Raid3_5, 30, 2, 3, 1, 1, 1, 13);
    // Nothing to store is a valid request: disks, servers, heads and shelves are all 0, with no
    // minimum of one head.
    row("zero capacity", 0, 2, 0, 16, Raid::Raid5_1_6, 0, 0, 3, 0, 0, 0, 0);
    // The quotient of capacity and array rounds down to one array too few:
    // the rest is a full array, not a partial one of 40 data disks in 39 bays
    // (the counts are the exact ones: 1350965176647723 data disks needed).
    row("quotient one array short", 1228695670948132, 1, 0, 39, Raid::Raid0, 1350965176647723,
        34640132734557, 3, 8660033183640, 25980099550917, 34640132734557, 0);
}

void SizingTest::hardware()
{
    QFETCH(quint64, capacity);
    QFETCH(quint64, presetTB);
    QFETCH(quint64, typedGB);
    QFETCH(quint64, bays);
    QFETCH(Raid, raid);
    QFETCH(quint64, disks);
    QFETCH(quint64, servers);
    QFETCH(quint64, shelvesPerHead);
    QFETCH(quint64, heads);
    QFETCH(quint64, shelves);
    QFETCH(quint64, fullArrays);
    QFETCH(quint64, partialData);

    // The counts are reached in two ways, through hardware and through the separate functions for
    // disks, servers, heads and shelves. Both are held to the same row, so the combined path
    // cannot drift from its parts.
    const auto count = sizing::diskCount(capacity, {presetTB, typedGB}, bays, raid);
    QVERIFY(count);
    QCOMPARE(count->disks, disks);
    QCOMPARE(count->fullArrays, fullArrays);
    QCOMPARE(count->partialDataDisks, partialData);
    // Leaving out the head type and shelves takes their defaults, which must count servers. The IP
    // SAN figures need both given, as in the next call.
    const auto server = sizing::hardware(capacity, {{presetTB, typedGB}, bays, raid});
    QCOMPARE(server->servers, servers);
    const auto ipSan = sizing::hardware(
        capacity, {{presetTB, typedGB}, bays, raid, sizing::Head::IpSan, shelvesPerHead});
    QCOMPARE(ipSan->heads, heads);
    QCOMPARE(ipSan->shelves, shelves);
    QCOMPARE(sizing::storageServerCount(disks, bays), servers);
    const auto headCount = sizing::ipSanHeadCount(disks, bays, shelvesPerHead);
    QVERIFY(headCount);
    QCOMPARE(*headCount, heads);
    QCOMPARE(sizing::expansionShelfCount(disks, bays, heads), shelves);
}

void SizingTest::exactMultipleNeedsNoPartialArray_data()
{
    QTest::addColumn<quint64>("arrays");
    QTest::newRow("one array") << 1ull;
    QTest::newRow("two arrays") << 2ull;
}

// With 2^59 GB disks and 16 data disks an array holds K x 2^53 TB, a whole
// number, so a capacity of a few such arrays leaves no remainder at all.
void SizingTest::exactMultipleNeedsNoPartialArray()
{
    QFETCH(quint64, arrays);
    // Multiplying by a power of two is exact, and the result lies between 2^52 and 2^53, where
    // doubles are whole numbers. The checks below confirm this before the test builds on it, and
    // the cast to quint64 then loses nothing.
    const double perArray = std::ldexp(0.931322575, 53);
    QCOMPARE(perArray, std::floor(perArray));
    const auto capacity = static_cast<quint64>(perArray) * arrays;
    QCOMPARE(std::fmod(static_cast<double>(capacity), perArray), 0.0);
    const auto disks = sizing::diskCount(capacity, {0, quint64{1} << 59}, 16, Raid::Raid0);
    QVERIFY(disks);
    QCOMPARE(disks->disks, 16 * arrays);
    QCOMPARE(disks->partialDataDisks, 0u);
    // A TB or two more needs a partial array: one more data disk.
    const auto more = sizing::diskCount(capacity + arrays, {0, quint64{1} << 59}, 16, Raid::Raid0);
    QVERIFY(more);
    QCOMPARE(more->disks, 16 * arrays + 1);
}

void SizingTest::diskCountRefusals_data()
{
    QTest::addColumn<quint64>("capacity");
    QTest::addColumn<quint64>("presetTB");
    QTest::addColumn<quint64>("typedGB");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<bool>("refused");
    const quint64 half = quint64{1} << 63;
    // 2 x (2^63 - 1) is 2^64 - 2 and still fits. The next row's disk is one GB larger and brings
    // the product to exactly 2^64, which would wrap to 0.
    QTest::newRow("typed size x data disks just fits")
        << 100ull << 0ull << half - 1 << 2ull << Raid::Raid0 << false;
    QTest::newRow("typed size x data disks reaches 2^64")
        << 100ull << 0ull << half << 2ull << Raid::Raid0 << true;
    QTest::newRow("preset x data disks reaches 2^64")
        << 100ull << 2ull << 0ull << half << Raid::Raid0 << true;
    // The preset times the data disks still fits here, so the refusal must come from the count
    // itself: a 1 TB disk holds about 0.91 TB, so this capacity needs more than 2^64 disks.
    QTest::newRow("disk count reaches 2^64")
        << max64 << 1ull << 0ull << max64 << Raid::Raid0 << true;
    QTest::newRow("no data disk") << 100ull << 2ull << 0ull << 1ull << Raid::Raid3_5 << true;
    QTest::newRow("no disk size") << 100ull << 0ull << 0ull << 16ull << Raid::Raid5_1_6 << true;
}

void SizingTest::diskCountRefusals()
{
    QFETCH(quint64, capacity);
    QFETCH(quint64, presetTB);
    QFETCH(quint64, typedGB);
    QFETCH(quint64, bays);
    QFETCH(Raid, raid);
    QFETCH(bool, refused);
    QCOMPARE(!sizing::diskCount(capacity, {presetTB, typedGB}, bays, raid), refused);
}

void SizingTest::headRefusals_data()
{
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<quint64>("shelvesPerHead");
    QTest::addColumn<bool>("refused");
    QTest::newRow("shelves + 1 wraps to 0") << 16ull << max64 << true;
    // A head with its shelves has (shelves + 1) x bays bays. Here that is 2^32 x 2^32 = 2^64, one
    // step too far; with one shelf fewer it is 2^64 - 2^32 and fits.
    QTest::newRow("head bays reach 2^64") << (1ull << 32) << (1ull << 32) - 1 << true;
    QTest::newRow("head bays just fit") << (1ull << 32) << (1ull << 32) - 2 << false;
    // The sum reaches 2^64 - 1 and one bay leaves it there, so neither the addition nor the
    // product overflows.
    QTest::newRow("one bay, largest shelves") << 1ull << max64 - 1 << false;
}

void SizingTest::headRefusals()
{
    QFETCH(quint64, bays);
    QFETCH(quint64, shelvesPerHead);
    QFETCH(bool, refused);
    QCOMPARE(!sizing::ipSanHeadCount(1000, bays, shelvesPerHead), refused);
}

void SizingTest::shelves_data()
{
    QTest::addColumn<quint64>("disks");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<quint64>("heads");
    QTest::addColumn<quint64>("shelves");
    QTest::newRow("fits in the heads") << 10ull << 16ull << 1ull << 0ull;
    QTest::newRow("exactly the heads") << 32ull << 16ull << 2ull << 0ull;
    QTest::newRow("one disk over") << 33ull << 16ull << 2ull << 1ull;
    // Two heads of 2^63 bays have 2^64 bays, which wraps to 0. Subtracting that from the disks
    // would leave them all unhoused and ask for shelves, though the heads alone have room.
    QTest::newRow("heads' own bays beyond 2^64") << max64 << (1ull << 63) << 2ull << 0ull;
}

void SizingTest::shelves()
{
    QFETCH(quint64, disks);
    QFETCH(quint64, bays);
    QFETCH(quint64, heads);
    QFETCH(quint64, shelves);
    QCOMPARE(sizing::expansionShelfCount(disks, bays, heads), shelves);
}

// Each refusal is named, the zero counts in the order the window checks them.
void SizingTest::capacityRefusals_data()
{
    QTest::addColumn<sizing::StreamRate>("rate");
    QTest::addColumn<quint64>("channels");
    QTest::addColumn<quint64>("days");
    QTest::addColumn<quint64>("cbr");
    QTest::addColumn<sizing::Refusal>("refusal");
    using R = sizing::Refusal;
    // Each of the first four rows leaves one input fewer at zero than the row before, so the
    // refusal shows which check comes first, not merely that one exists.
    QTest::newRow("zero channels first") << kbps(0) << 0ull << 0ull << 0ull << R::NoChannels;
    QTest::newRow("then zero days") << kbps(0) << 36ull << 0ull << 0ull << R::NoDays;
    QTest::newRow("then zero CBR") << kbps(0) << 36ull << 30ull << 0ull << R::NoCbr;
    QTest::newRow("then zero rate") << kbps(0) << 36ull << 30ull << 100ull << R::NoRate;
    QTest::newRow("too large") << mbps(8) << max64 << 30ull << 100ull << R::TooLarge;
}

void SizingTest::capacityRefusals()
{
    QFETCH(sizing::StreamRate, rate);
    QFETCH(quint64, channels);
    QFETCH(quint64, days);
    QFETCH(quint64, cbr);
    QFETCH(sizing::Refusal, refusal);
    const auto capacity = sizing::capacity(rate, channels, days, cbr);
    QVERIFY(!capacity);
    QCOMPARE(capacity.refusal(), refusal);
}

void SizingTest::hardwareRefusals_data()
{
    QTest::addColumn<quint64>("capacity");
    QTest::addColumn<quint64>("typedGB");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<quint64>("shelves"); // IP SAN when not 0 and for the zero-shelf rows
    QTest::addColumn<sizing::Refusal>("refusal");
    using R = sizing::Refusal;
    QTest::newRow("zero disk size first")
        << 100ull << 0ull << 0ull << Raid::Raid6_1 << 0ull << R::NoDiskSize;
    // Bays are still zero here, and the answer must be NoShelves nevertheless: the shelf check
    // comes before the bay check.
    QTest::newRow("then zero shelves")
        << 100ull << 2000ull << 0ull << Raid::Raid6_1 << 0ull << R::NoShelves;
    QTest::newRow("then zero bays")
        << 100ull << 2000ull << 0ull << Raid::Raid6_1 << 3ull << R::NoBays;
    // Three bays less the three redundant disks of this RAID leave no data disk. The bays are
    // nonzero, so this gets its own refusal instead of NoBays.
    QTest::newRow("bays below the RAID overhead")
        << 100ull << 2000ull << 3ull << Raid::Raid6_1 << 3ull << R::BaysDoNotFitRaid;
    QTest::newRow("disk count too large")
        << max64 << 1ull << 16ull << Raid::Raid0 << 3ull << R::TooLarge;
    // The disks themselves are few enough to count. Only (2^32 + 1) x 2^32 bays per head pass
    // 2^64, so this row reaches the check that follows the disk count.
    QTest::newRow("head bays too large")
        << 100ull << 2000ull << (1ull << 32) << Raid::Raid0 << (1ull << 32) << R::TooLarge;
}

void SizingTest::hardwareRefusals()
{
    QFETCH(quint64, capacity);
    QFETCH(quint64, typedGB);
    QFETCH(quint64, bays);
    QFETCH(Raid, raid);
    QFETCH(quint64, shelves);
    QFETCH(sizing::Refusal, refusal);
    const auto hardware =
        sizing::hardware(capacity, {{0, typedGB}, bays, raid, sizing::Head::IpSan, shelves});
    QVERIFY(!hardware);
    QCOMPARE(hardware.refusal(), refusal);
}

// For random rates, channels, redundancy and budgets, the days D answered
// satisfy capacity(D) <= budget < capacity(D + 1), counted exactly in Mbit.
void SizingTest::retentionFitsBudget_data()
{
    // Each seed is a row of its own, so a failure names the seed and running that row again
    // repeats the same numbers.
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 20; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void SizingTest::retentionFitsBudget()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // Mixes tiny numbers, middling ones, numbers of random bit length and exact powers of two. A
    // plain 64-bit draw would nearly always be huge and leave small values untested. The third
    // case can yield 0, which is why the rate, channels and redundancy below add 1.
    const auto some = [&random]() -> quint64 {
        switch (random.bounded(4)) {
        case 0:
            return 1 + random.bounded(10);
        case 1:
            return 1 + random.bounded(100000);
        case 2:
            return random.generate64() >> random.bounded(64);
        default:
            return quint64{1} << random.bounded(64);
        }
    };
    // A budget times 2^23 passes 64 bits from 2^41 TB upwards, so the comparison needs the
    // compiler's 128-bit type. The __extension__ mark keeps pedantic builds from warning about it.
    __extension__ typedef unsigned __int128 u128;
    for (int i = 0; i < 500; ++i) {
        sizing::StreamRate rate;
        switch (random.bounded(3)) {
        case 0:
            rate = at1_5Mbps;
            break;
        case 1:
            rate = kbps(1 + some() % 100000);
            break;
        default:
            rate = mbps(1 + some() % 1000);
        }
        const quint64 channels = 1 + some() % 100000;
        const quint64 cbr = 1 + some() % 1000;
        const quint64 budgetTB = some();
        const auto days = sizing::retentionDays(rate, channels, cbr, {budgetTB, 1.0});
        // A refusal is acceptable only as TooLarge. When there is an answer, both D and D + 1 days
        // must have a countable capacity, so the checks below can bracket the budget.
        if (!days) {
            QCOMPARE(days.refusal(), sizing::Refusal::TooLarge);
            continue;
        }
        const u128 budget = u128{budgetTB} << 23;
        // The answer may be 0 days when the budget is below one day's capacity. totalCapacity has
        // to return 0 Mbit for that, not a refusal.
        const auto within = sizing::totalCapacity(rate, channels, *days, cbr);
        QVERIFY(within);
        QVERIFY(within->megabits <= budget);
        const auto beyond = sizing::totalCapacity(rate, channels, *days + 1, cbr);
        QVERIFY(beyond);
        QVERIFY2(beyond->megabits > budget, qPrintable(QString::number(*days)));
    }
}

void SizingTest::retentionExamples_data()
{
    QTest::addColumn<sizing::StreamRate>("rate");
    QTest::addColumn<quint64>("channels");
    QTest::addColumn<quint64>("arrays"); // 0: whole TB
    QTest::addColumn<quint64>("budget");
    QTest::addColumn<quint64>("days");
    // A day takes 4 x 36 x 86400 = 12441600 Mbit. 45 TB are 377487360 Mbit, or 30.3 days, and 44
    // TB are 29.7, so only whole days that fit count.
    QTest::newRow("45 TB hold the 30 days of 44.49 TB")
        << mbps(4) << 36ull << 0ull << 45ull << 30ull;
    QTest::newRow("44 TB do not") << mbps(4) << 36ull << 0ull << 44ull << 29ull;
    QTest::newRow("27 TB hold 32 days of 80 channels")
        << mbps(1) << 80ull << 0ull << 27ull << 32ull;
    // Each array has 14 data disks of 1.819 TB, so the two hold 50.93 TB, which is 34.3 days at
    // this rate.
    QTest::newRow("two 2TB RAID6 arrays of 16") << mbps(4) << 36ull << 2ull << 0ull << 34ull;
    // One day takes 82.4 TB against a budget of 1. The answer is a valid 0, not a refusal.
    QTest::newRow("not one day") << mbps(8) << 1000ull << 0ull << 1ull << 0ull;
}

void SizingTest::retentionExamples()
{
    QFETCH(sizing::StreamRate, rate);
    QFETCH(quint64, channels);
    QFETCH(quint64, arrays);
    QFETCH(quint64, budget);
    QFETCH(quint64, days);
    const auto arraysBudget = sizing::arraysBudget({2, 0}, 16, Raid::Raid5_1_6, arrays);
    // The arrays' budget is read only in rows that name arrays. Other rows build a budget of whole
    // units of 1.0 TB each.
    const sizing::Budget given = arrays ? *arraysBudget : sizing::Budget{budget, 1.0};
    const auto answer = sizing::retentionDays(rate, channels, 100, given);
    QVERIFY(answer);
    QCOMPARE(*answer, days);
}

void SizingTest::fourDecimals_data()
{
    QTest::addColumn<double>("terabytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the window's example") << 44.49462890625 << "44.4946";
    // 2^18 Mbit is 0.03125 TB: an exact half, which goes up as Qt writes it.
    QTest::newRow("exact half up") << 0.03125 << "0.0313";
    // Only odd multiples of 1/32 fall exactly between two four-place decimals in binary. This one
    // is 35/32, where rounding to even and rounding up agree.
    QTest::newRow("exact half, odd digit") << 1.09375 << "1.0938";
    // The nearest double below the half must go down, so the decision has to rest on the exact
    // binary value.
    QTest::newRow("just below a half") << std::nextafter(0.03125, 0.0) << "0.0312";
    QTest::newRow("zero") << 0.0 << "0.0000";
    // The half moves away from zero on the negative side too, so the sign must not turn rounding
    // up into rounding towards zero.
    QTest::newRow("negative spare") << -0.03125 << "-0.0313";
    // Scaling this by 10000 would not fit in 64 bits, so the whole part and the four places cannot
    // be taken from one scaled integer of that size.
    QTest::newRow("whole, above 2^53") << 0x1p60 << "1152921504606846976.0000";
    // The value is 2^-12 below 2^40 and fills 52 significant bits, so its fraction of
    // .999755859375 is exact and must still come out as .9998.
    QTest::newRow("many places below a large whole") << 0x1p40 - 0x1p-12 << "1099511627775.9998";
}

void SizingTest::fourDecimals()
{
    QFETCH(double, terabytes);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(sizing::fourDecimals(terabytes)), shown);
}

// The rule is Qt's own: fixed notation, four places, an exact half away from
// zero. Compared over capacities of every size.
void SizingTest::fourDecimalsAsQtWritesThem()
{
    QRandomGenerator random(2026);
    for (int i = 0; i < 200000; ++i) {
        const quint64 megabits = random.generate64() >> random.bounded(64);
        // Dividing by 2^23 turns Mbit into TB, and up to 7 further halvings bring in finer
        // fractions. Converting a large count to double may round it, but both sides format the
        // same double, so the comparison stays exact.
        const double terabytes = std::ldexp(double(megabits), -23 - int(random.bounded(8)));
        QCOMPARE(QString::fromStdString(sizing::fourDecimals(terabytes)),
                 QString::number(terabytes, 'f', 4));
    }
}

// Supplies a main that creates no application object, as the arithmetic needs neither an event
// loop nor a display. The moc output is included below because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_APPLESS_MAIN(SizingTest)
#include "tst_sizing.moc"
