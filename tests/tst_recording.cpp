// How cameras are recorded, on its own: a camera's rate from its reference
// rate, codec, frame rate and scene activity; the share of the time an
// event-recording camera keeps; main and sub streams together; and the
// uplink bandwidth of a site. Every expected figure is worked by hand.
#include <QTest>

#include <limits>

#include "recording.h"
#include "sizing.h"

// Checks the sizing calculations, mostly by table: a function whose name ends in _data fills named
// columns, and the test of the same name without that ending runs once for each row and fetches
// the columns. Only twoStreams has no table, since it carries two results into a third. A result
// is tested for being there before its figure is read; when there is none, it gives the reason for
// the refusal instead. The two enums are declared to Qt's meta-type system because a table column
// keeps its values in a QVariant.
Q_DECLARE_METATYPE(sizing::Refusal)
Q_DECLARE_METATYPE(sizing::Uplink::Rule)

namespace {
constexpr quint64 max64 = std::numeric_limits<quint64>::max();
// Takes the value already scaled by 10,000: 3500 stands for 0.35 and 80000 for 8.
sizing::Decimal decimal(quint64 tenThousandths) { return {tenThousandths}; }
// The fields are whole Mbps, fractional Mbps and Kbps, in that order. The two that are not used
// stay zero.
sizing::StreamRate mbps(quint64 rate) { return {rate, 0.0, 0}; }
sizing::StreamRate kbps(quint64 rate) { return {0, 0.0, rate}; }
} // namespace

class RecordingTest : public QObject {
    Q_OBJECT

private slots:
    void cameraKbps_data();
    void cameraKbps();
    void cameraKbpsRefused_data();
    void cameraKbpsRefused();
    void kbpsOf_data();
    void kbpsOf();
    void eventShare_data();
    void eventShare();
    void twoStreams();
    void uplink_data();
    void uplink();
};

// A row's expected rate is reference × 1024 × codec × frames / 25 × activity, with the
// ten-thousandths divided out and any fraction rounded up. For the 1080P row that is 4 × 1024 ×
// 0.5 × 15 / 25 × 1.4 = 1720.32, so 1721.
void RecordingTest::cameraKbps_data()
{
    QTest::addColumn<quint64>("reference");
    QTest::addColumn<quint64>("codec");
    QTest::addColumn<quint64>("frames");
    QTest::addColumn<quint64>("activity");
    QTest::addColumn<quint64>("expected");
    // The reference in ten-thousandths of a Mbps (8 Mbps is 80000, 8192
    // Kbps) and the factors in ten-thousandths.
    QTest::newRow("4MP H.264, 25 fps, medium: the reference")
        << 80000ull << 10000ull << 25ull << 10000ull << 8192ull;
    QTest::newRow("4MP H.265: half") << 80000ull << 5000ull << 25ull << 10000ull << 4096ull;
    QTest::newRow("4MP smart codec: 2867.2 up")
        << 80000ull << 3500ull << 25ull << 10000ull << 2868ull;
    QTest::newRow("1080P H.265, 15 fps, high: 1720.32 up")
        << 40000ull << 5000ull << 15ull << 14000ull << 1721ull;
    QTest::newRow("CIF, low: 307.2 up") << 5000ull << 10000ull << 25ull << 6000ull << 308ull;
    QTest::newRow("D1 H.265, 30 fps: 921.6 up")
        << 15000ull << 5000ull << 30ull << 10000ull << 922ull;
    QTest::newRow("4K smart, 12 fps, low: 1651.5072 up")
        << 160000ull << 3500ull << 12ull << 6000ull << 1652ull;
    // 1 × 1024 × 0.5 × 50 / 25 is exactly 1024; a rounding that simply added one would give 1025
    // here.
    QTest::newRow("a whole result is not rounded up")
        << 10000ull << 5000ull << 50ull << 10000ull << 1024ull;
    QTest::newRow("0.35 Mbps: 358.4 up") << 3500ull << 10000ull << 25ull << 10000ull << 359ull;
    // The exact rate is 1024 / (25 × 10^12) Kbps, far below 1. It must come out as 1, because 0
    // would mean a camera that needs no storage.
    QTest::newRow("the least: a fraction of a Kbps is 1") << 1ull << 1ull << 1ull << 1ull << 1ull;
    // 2^90 / (25 × 10^12) is about 49,517,601,571,415.2, so one more after rounding up. The result
    // fits in 64 bits, but frames × activity alone is 2^80, which would wrap in a quint64.
    QTest::newRow("frames and activity large, the reference least")
        << 1ull << 1ull << (1ull << 40) << (1ull << 40) << 49517601571416ull;
    // (2^64 − 1) × 0.8192 still fits in 64 bits and is expected to the last digit. A double, with
    // 53 bits of precision, cannot hold this number exactly.
    QTest::newRow("the most reference at a factor of 8")
        << max64 << 80000ull << 25ull << 10000ull << 15111572745182864684ull;
}

void RecordingTest::cameraKbps()
{
    QFETCH(quint64, reference);
    QFETCH(quint64, codec);
    QFETCH(quint64, frames);
    QFETCH(quint64, activity);
    QFETCH(quint64, expected);
    const auto rate =
        sizing::cameraKbps(decimal(reference), decimal(codec), frames, decimal(activity));
    // A failed QVERIFY returns from the function, so the rate below is read only when there is
    // one.
    QVERIFY(rate);
    QCOMPARE(*rate, expected);
}

void RecordingTest::cameraKbpsRefused_data()
{
    QTest::addColumn<quint64>("reference");
    QTest::addColumn<quint64>("codec");
    QTest::addColumn<quint64>("frames");
    QTest::addColumn<quint64>("activity");
    QTest::addColumn<sizing::Refusal>("reason");
    // A zero input is refused with a reason of its own instead of being answered with 0 Kbps.
    QTest::newRow("no frames") << 80000ull << 10000ull << 0ull << 10000ull
                               << sizing::Refusal::NoRate;
    QTest::newRow("no reference") << 0ull << 10000ull << 25ull << 10000ull
                                  << sizing::Refusal::NoRate;
    QTest::newRow("a zero factor")
        << 80000ull << 0ull << 25ull << 10000ull << sizing::Refusal::NoRate;
    // With a factor of 10 instead of 8 the result is (2^64 − 1) × 1.024, just past 64 bits.
    // Together with the accepted row at a factor of 8 it holds the limit from both sides.
    QTest::newRow("the most reference at a factor of 10")
        << max64 << 100000ull << 25ull << 10000ull << sizing::Refusal::TooLarge;
    QTest::newRow("every input at its most")
        << max64 << max64 << max64 << max64 << sizing::Refusal::TooLarge;
    QTest::newRow("frames and activity beyond what any reference keeps")
        << 1ull << 1ull << max64 << max64 << sizing::Refusal::TooLarge;
    // 2^117 / (25 × 10^12) is about 6.6 × 10^21, more than the 1.8 × 10^19 a quint64 holds,
    // although each input fits by itself.
    QTest::newRow("a remainder's part beyond 64 bits")
        << 1ull << 1ull << (1ull << 53) << (1ull << 54) << sizing::Refusal::TooLarge;
}

void RecordingTest::cameraKbpsRefused()
{
    QFETCH(quint64, reference);
    QFETCH(quint64, codec);
    QFETCH(quint64, frames);
    QFETCH(quint64, activity);
    QFETCH(sizing::Refusal, reason);
    const auto rate =
        sizing::cameraKbps(decimal(reference), decimal(codec), frames, decimal(activity));
    QVERIFY(!rate);
    QCOMPARE(rate.refusal(), reason);
}

void RecordingTest::kbpsOf_data()
{
    QTest::addColumn<quint64>("mbps");
    QTest::addColumn<double>("mbpsReal");
    QTest::addColumn<quint64>("kbps");
    QTest::addColumn<quint64>("expected");
    // 1.5 × 1024 = 1536: a Mbps is 1024 Kbps here, not 1000.
    QTest::newRow("1.5 Mbps") << 0ull << 1.5 << 0ull << 1536ull;
    // When both are given the Kbps win: 4 Mbps with 300 Kbps is 300, neither 4096 nor the sum.
    QTest::newRow("Kbps as given") << 4ull << 0.0 << 300ull << 300ull;
    QTest::newRow("4 Mbps") << 4ull << 0.0 << 0ull << 4096ull;
}

void RecordingTest::kbpsOf()
{
    QFETCH(quint64, mbps);
    QFETCH(double, mbpsReal);
    QFETCH(quint64, kbps);
    QFETCH(quint64, expected);
    const auto rate = sizing::kbpsOf({mbps, mbpsReal, kbps});
    QVERIFY(rate);
    QCOMPARE(*rate, expected);
    // The division rounds down to 2^54 − 1, so one more is 2^54 Mbps, and 1024 times that is 2^64:
    // the smallest whole number of Mbps that no longer fits. The leading :: is needed because the
    // fetched column mbps hides the helper of that name. This check uses no column and repeats
    // with each row.
    QCOMPARE(sizing::kbpsOf(::mbps(max64 / 1024 + 1)).refusal(), sizing::Refusal::TooLarge);
}

void RecordingTest::eventShare_data()
{
    QTest::addColumn<double>("mbpsReal");
    QTest::addColumn<quint64>("mbps");
    QTest::addColumn<quint64>("kbps");
    QTest::addColumn<quint64>("channels");
    QTest::addColumn<quint64>("days");
    // In percent of the rate: 100 leaves it as it is, 110 adds a tenth.
    QTest::addColumn<quint64>("cbr");
    QTest::addColumn<quint64>("share");
    QTest::addColumn<quint64>("megabits");
    QTest::addColumn<QString>("terabytes");
    // 4 Mbit/s for 30 days of 86,400 s: 10,368,000 Mbit.
    QTest::newRow("all the time") << 0.0 << 4ull << 0ull << 1ull << 30ull << 100ull << 100ull
                                  << 10368000ull << "1.2360";
    QTest::newRow("30 % of the time")
        << 0.0 << 4ull << 0ull << 1ull << 30ull << 100ull << 30ull << 3110400ull << "0.3708";
    // 512 Kbit/s × 86,400 s × 33 % = 14,598,144 Kbit = 14,256 Mbit.
    QTest::newRow("Kbps, 33 %") << 0.0 << 0ull << 512ull << 1ull << 1ull << 100ull << 33ull
                                << 14256ull << "0.0017";
    // 300 Kbit/s × 86,400 s × 1 % = 259,200 Kbit = 253.125 Mbit, down.
    QTest::newRow("Kbps, 1 %, rounded down")
        << 0.0 << 0ull << 300ull << 1ull << 1ull << 100ull << 1ull << 253ull << "0.0000";
    // 1.5 Mbit/s × 86,400 s × 50 % = 64,800 Mbit.
    QTest::newRow("1.5 Mbps, 50 %")
        << 1.5 << 0ull << 0ull << 1ull << 1ull << 100ull << 50ull << 64800ull << "0.0077";
    // 1.5 Mbit/s × 68 × 124 days × 86,400 s × 110 % × 33 % = 396,681,753.6
    // Mbit, down; its TB are the count's, 47.28815..., not the fraction's
    // 47.28816..., which rounds the other way.
    QTest::newRow("1.5 Mbps, a share that leaves a fraction")
        << 1.5 << 0ull << 0ull << 68ull << 124ull << 110ull << 33ull << 396681753ull << "47.2881";
    // 1536 Kbps is the 1.5 Mbps of the row before, given as a whole number. Both ways of writing
    // the rate must drop the same fraction of a Mbit.
    QTest::newRow("the same as 1536K") << 0.0 << 0ull << 1536ull << 68ull << 124ull << 110ull
                                       << 33ull << 396681753ull << "47.2881";
}

void RecordingTest::eventShare()
{
    QFETCH(double, mbpsReal);
    QFETCH(quint64, mbps);
    QFETCH(quint64, kbps);
    QFETCH(quint64, channels);
    QFETCH(quint64, days);
    QFETCH(quint64, cbr);
    QFETCH(quint64, share);
    QFETCH(quint64, megabits);
    QFETCH(QString, terabytes);
    // The share comes after the hours, so the hours have to be written out; with a full day the
    // share is the only cut in time.
    const auto capacity =
        sizing::capacity({mbps, mbpsReal, kbps}, channels, days, cbr, sizing::fullDayHours, share);
    QVERIFY(capacity);
    QCOMPARE(capacity->megabits, megabits);
    // Compared as text, so the rounding to four decimals is checked along with the figure.
    QCOMPARE(QString::fromStdString(sizing::fourDecimals(capacity->terabytes)), terabytes);
}

// Main stream 4 Mbps kept 30 days and the sub-stream 512 Kbps kept 90, one
// camera: 10,368,000 + 3,888,000 Mbit = 14,256,000 Mbit, 1.6994 TB.
void RecordingTest::twoStreams()
{
    // One call takes a single number of days, so each stream is sized with its own and the results
    // are added afterwards.
    const auto main = sizing::capacity(mbps(4), 1, 30, 100);
    const auto sub = sizing::capacity(kbps(512), 1, 90, 100);
    QVERIFY(main && sub);
    QCOMPARE(sub->megabits, 3888000ull);
    const auto both = sizing::combined(*main, *sub);
    QVERIFY(both);
    QCOMPARE(both->megabits, 14256000ull);
    QCOMPARE(sizing::fourDecimals(both->terabytes), std::string("1.6994"));
    // Whole terabytes are rounded up: 1.6994 needs 2.
    QCOMPARE(both->wholeTerabytes, 2ull);
}

// The number of channels picks the rule. Below 128 the streams are doubled, above 128 the streams
// shown are added to them, and at 128 both are worked out and the larger is taken. For 129
// channels: 528,384 + 16 × 4096 = 593,920.
void RecordingTest::uplink_data()
{
    QTest::addColumn<quint64>("channels");
    QTest::addColumn<quint64>("streams");
    QTest::addColumn<quint64>("shown");
    QTest::addColumn<quint64>("highest");
    QTest::addColumn<quint64>("expected");
    QTest::addColumn<sizing::Uplink::Rule>("rule");
    using Rule = sizing::Uplink::Rule;
    // 4 Mbps is 4096 Kbps; 16 channels shown at once unless told.
    QTest::newRow("127 channels: twice")
        << 127ull << 127ull * 4096 << 16ull << 4096ull << 1040384ull << Rule::Doubled;
    QTest::newRow("128 channels: both, twice the larger")
        << 128ull << 128ull * 4096 << 16ull << 4096ull << 1048576ull << Rule::Both;
    // The shown side wins here: 131,072 + 200 × 8192 = 1,769,472 against 262,144 doubled. In the
    // row before, doubling wins with 1,048,576 against 589,824. The number shown counts in full
    // even though it is above the number of channels.
    QTest::newRow("128 channels: both, the shown the larger")
        << 128ull << 128ull * 1024 << 200ull << 8192ull << 1769472ull << Rule::Both;
    QTest::newRow("129 channels: with those shown")
        << 129ull << 129ull * 4096 << 16ull << 4096ull << 593920ull << Rule::WithShown;
    QTest::newRow("sub-streams count in the streams")
        << 10ull << 10ull * (4096 + 512) << 16ull << 4096ull << 92160ull << Rule::Doubled;
}

void RecordingTest::uplink()
{
    QFETCH(quint64, channels);
    QFETCH(quint64, streams);
    QFETCH(quint64, shown);
    QFETCH(quint64, highest);
    QFETCH(quint64, expected);
    QFETCH(sizing::Uplink::Rule, rule);
    using Rule = sizing::Uplink::Rule;
    const auto bandwidth = sizing::uplink({channels, streams, shown, highest});
    QVERIFY(bandwidth);
    QCOMPARE(bandwidth->kbps, expected);
    QCOMPARE(bandwidth->rule, rule);
    // Twice streams just past half of 2^64 do not fit; with those shown they do.
    const auto most = sizing::uplink({channels, max64 / 2 + 1, shown, highest});
    // At 128 channels the doubled figure is needed for the comparison, so its overflow refuses the
    // whole result even though the other figure would fit.
    QCOMPARE(bool(most), rule == Rule::WithShown);
}

// The tests need no window system, so a core application is enough. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(RecordingTest)
#include "tst_recording.moc"
