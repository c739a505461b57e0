// Camera groups, sites and the project total, from the texts of their cells.
#include <QTest>

#include "project.h"

using planning::Field;
using planning::Problem;

// Runs the planning functions on the text of table cells and compares the results with figures
// worked out beforehand. planGroup turns a camera group's cells into a capacity, SiteSum adds
// capacities up, planSite joins such a sum with the hardware from readHardware, and ProjectSum
// collects groups and sites into a total. Each test builds its own sums, so the tests share no
// state and can run in any order. Both enums are registered as metatypes because test table
// columns hold them.
Q_DECLARE_METATYPE(Problem::Kind)
Q_DECLARE_METATYPE(Field)

class ProjectTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name
    // once per row, so the two names must stay in step.
    void group_data();
    void group();
    void hardware_data();
    void hardware();
    void usableAndSpare_data();
    void usableAndSpare();
    void projectTotal();
    void refusedSiteWithholdsTheTotal();
    void siteSumTakesGroupsOutAgain();
    void siteByItsSumCountsItsGroups();
};

namespace {
// The view borrows the bytes, so the QByteArray must outlive it; the tests pass fetched locals,
// which last until the slot returns.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}
} // namespace

void ProjectTest::group_data()
{
    QTest::addColumn<QByteArray>("rate");
    QTest::addColumn<QByteArray>("channels");
    QTest::addColumn<QByteArray>("days");
    QTest::addColumn<QByteArray>("cbr");
    QTest::addColumn<QByteArray>("hours");
    QTest::addColumn<QString>("terabytes");
    QTest::addColumn<Problem::Kind>("kind");
    QTest::addColumn<Field>("field");
    // Hours come last here, behind the defaults, though their column stands before the terabytes.
    // Most rows can then leave them out, and the streamed order must follow the columns, not these
    // parameters.
    const auto row = [](const char *name, const char *rate, const char *channels, const char *days,
                        const char *cbr, const char *tb, Problem::Kind kind = Problem::None,
                        Field field = Field::Rate, const char *hours = "") {
        QTest::newRow(name) << QByteArray(rate) << QByteArray(channels) << QByteArray(days)
                            << QByteArray(cbr) << QByteArray(hours) << QString::fromLatin1(tb)
                            << kind << field;
    };
    // 4 Mbit/s x 36 channels x 86400 s x 30 days is 373248000 Mbit, or 46656000 MB; divided by
    // 1024 twice, that is 44.4946.
    row("the window's example", "4M", "36", "30", "", "44.4946");
    row("redundancy 110", "4M", "36", "30", "110", "48.9441");
    row("1.5 Mbit/s", "1.5M", "36", "30", " 110 ", "18.3540");
    row("rate not understood", "4X", "36", "30", "", "", Problem::Misread, Field::Rate);
    row("days not a count", "4M", "36", "thirty", "", "", Problem::Misread, Field::Days);
    // The redundancy is a percentage of the stream itself, so 110 adds a tenth, while 10 would
    // store less than the cameras send.
    row("redundancy below the stream", "4M", "36", "30", "10", "", Problem::Misread, Field::Cbr);
    row("no channels", "4M", "0", "30", "", "", Problem::Refused);
    // The count itself is readable, being 2^64 - 1, but multiplying it by rate and time no longer
    // fits in 64 bits. Hence Refused and not Misread.
    row("capacity too large", "4M", "18446744073709551615", "30", "", "", Problem::Refused);
    row("12 hours a day", "4M", "36", "30", "110%", "24.4720", Problem::None, Field::Rate, "12");
    // Same figure as the row without hours: a blank cell means recording all day.
    row("24 hours a day", "4M", "36", "30", "110", "48.9441", Problem::None, Field::Rate, "24");
    row("no hour", "4M", "36", "30", "", "", Problem::Misread, Field::Hours, "0");
    row("25 hours", "4M", "36", "30", "", "", Problem::Misread, Field::Hours, "25");
}

void ProjectTest::group()
{
    QFETCH(QByteArray, rate);
    QFETCH(QByteArray, channels);
    QFETCH(QByteArray, days);
    QFETCH(QByteArray, cbr);
    QFETCH(QByteArray, hours);
    QFETCH(QString, terabytes);
    QFETCH(Problem::Kind, kind);
    QFETCH(Field, field);
    const auto plan =
        planning::planGroup({view(rate), view(channels), view(days), view(cbr), view(hours)});
    QCOMPARE(plan.problem.kind, kind);
    // The field is compared only for a misread cell; in the Refused rows the column just holds its
    // default, Field::Rate.
    if (kind == Problem::Misread)
        QCOMPARE(plan.problem.field, field);
    if (kind == Problem::None) {
        QCOMPARE(QString::fromStdString(sizing::fourDecimals(plan.capacity.terabytes)), terabytes);
        QCOMPARE(plan.channels, channels.trimmed().toULongLong());
    }
}

// No choice can mean two things, which the kind tells apart: all cells blank is no problem, while
// cells filled in part or unreadable report one.
void ProjectTest::hardware_data()
{
    QTest::addColumn<QByteArrayList>("cells"); // disk, bays, raid, head, shelves
    QTest::addColumn<bool>("choice");
    QTest::addColumn<Problem::Kind>("kind");
    QTest::newRow("none") << QByteArrayList{"", "", "", "", ""} << false << Problem::None;
    QTest::newRow("servers") << QByteArrayList{"2T", "16", "raid6", "", ""} << true
                             << Problem::None;
    QTest::newRow("IP SAN") << QByteArrayList{"4000G", "24", "raid5", "ipsan", "2"} << true
                            << Problem::None;
    QTest::newRow("disk without bays and raid")
        << QByteArrayList{"2T", "", "", "", ""} << false << Problem::HardwarePartial;
    QTest::newRow("head without an array")
        << QByteArrayList{"", "", "", "ipsan", ""} << false << Problem::HeadWithoutArray;
    QTest::newRow("disk not understood")
        << QByteArrayList{"2X", "16", "raid6", "", ""} << false << Problem::Misread;
}

void ProjectTest::hardware()
{
    QFETCH(QByteArrayList, cells);
    QFETCH(bool, choice);
    QFETCH(Problem::Kind, kind);
    const auto reading = planning::readHardware(
        {view(cells[0]), view(cells[1]), view(cells[2]), view(cells[3]), view(cells[4])});
    QCOMPARE(reading.choice.has_value(), choice);
    QCOMPARE(reading.problem.kind, kind);
}

void ProjectTest::usableAndSpare_data()
{
    QTest::addColumn<QByteArrayList>("cells"); // rate, channels, days, disk, bays, raid
    QTest::addColumn<quint64>("disks");
    QTest::addColumn<QString>("usable");
    QTest::addColumn<QString>("spare");
    // 29 disks, of which 25 hold data: 2 full arrays of 14 and a partial of 1.
    QTest::newRow("the window's example")
        << QByteArrayList{"4M", "36", "30", "2T", "16", "raid6"} << 29ull << "45.4747"
        << "0.9801";
    // A partial mirrored array: 3 full arrays of 8 data disks and 1 more.
    QTest::newRow("RAID10, odd data disks")
        << QByteArrayList{"4M", "36", "30", "2T", "16", "raid10"} << 50ull << "45.4747"
        << "0.9801";
}

void ProjectTest::usableAndSpare()
{
    QFETCH(QByteArrayList, cells);
    QFETCH(quint64, disks);
    QFETCH(QString, usable);
    QFETCH(QString, spare);
    const auto group = planning::planGroup({view(cells[0]), view(cells[1]), view(cells[2]), {}});
    QVERIFY(!group.problem);
    planning::SiteSum sum;
    sum.add(group.capacity);
    const auto site = planning::planSite(
        sum.capacity(),
        planning::readHardware({view(cells[3]), view(cells[4]), view(cells[5]), {}, {}}));
    QVERIFY(!site.problem);
    // Must come before the lines that dereference the hardware: a failed QVERIFY returns from the
    // test.
    QVERIFY(site.hardware);
    QCOMPARE(site.hardware->disks, disks);
    QCOMPARE(QString::fromStdString(sizing::fourDecimals(site.usableTB)), usable);
    QCOMPARE(QString::fromStdString(sizing::fourDecimals(site.spareTB)), spare);
}

void ProjectTest::projectTotal()
{
    planning::ProjectSum project;
    const auto group = planning::planGroup({"4M", "36", "30", "110"}); // 48.9441 TB each
    const auto servers = planning::readHardware({"2T", "16", "raid6", "", ""});
    const auto ipSan = planning::readHardware({"2000G", "16", "raid6", "ipsan", "1"});
    // The default reading stands for a site with no hardware chosen, which adds to the capacity
    // and the cameras but not to the disks.
    for (const auto &hardware : {servers, ipSan, planning::HardwareReading{}}) {
        planning::SiteSum sum;
        sum.add(group.capacity);
        project.addGroup(group);
        project.addSite(planning::planSite(sum.capacity(), hardware));
    }
    const auto total = project.total();
    QVERIFY(total.complete());
    QCOMPARE(total.sites, 3u);
    QCOMPARE(total.cameras, 108u);
    // The exact sum, rounded once: 3 x 48.9441 TB would show 146.8323.
    QCOMPARE(QString::fromStdString(sizing::fourDecimals(total.capacity.terabytes)),
             QStringLiteral("146.8323"));
    QCOMPARE(total.capacity.wholeTerabytes, 147u);
    QCOMPARE(total.disks, 62u); // 31 disks a site, 2T and 2000G alike
    // 31 disks need two enclosures of 16 bays: two servers at the first site, a head and one shelf
    // at the second.
    QCOMPARE(total.servers, 2u);
    QCOMPARE(total.heads, 1u);
    QCOMPARE(total.shelves, 1u);
    // Disks are keyed by size in GB, so 2T and 2000G fall under one key.
    QCOMPARE(total.disksByGB, (std::map<std::uint64_t, std::uint64_t>{{2000, 62}}));
}

void ProjectTest::refusedSiteWithholdsTheTotal()
{
    planning::ProjectSum project;
    const auto good = planning::planGroup({"4M", "36", "30", ""});
    const auto bad = planning::planGroup({"4M", "0", "30", ""});
    project.addGroup(good);
    project.addGroup(bad);
    planning::SiteSum sum;
    sum.add(good.capacity);
    project.addSite(planning::planSite(sum.capacity(), {}));
    // A site without a capacity, as the refused group gives none to sum.
    project.addSite(planning::planSite(std::nullopt, {}, true));
    const auto total = project.total();
    QVERIFY(!total.complete());
    QCOMPARE(total.refusedSites, 1u);
    QCOMPARE(total.sites, 2u);
    // The good site alone would give 373248000 Mbit; one refused site withholds even that, so that
    // no partial sum passes for the total.
    QCOMPARE(total.capacity.megabits, 0u);
    QCOMPARE(total.disks, 0u);
}

// Passing the limit must not be final: the sum has to keep enough to become valid again once a
// group is taken out.
void ProjectTest::siteSumTakesGroupsOutAgain()
{
    // 0.6 x 2^64 Mbit: one fits, two do not.
    const auto big = planning::planGroup({"1M", "128102389400760", "1", ""});
    QVERIFY(!big.problem);
    planning::SiteSum sum;
    sum.add(big.capacity);
    sum.add(big.capacity);
    QVERIFY(!sum.capacity()); // past 2^64 - 1 Mbit
    sum.remove(big.capacity);
    // Checked first because the next line dereferences the optional.
    QVERIFY(sum.capacity());
    QCOMPARE(sum.capacity()->megabits, big.capacity.megabits);
}

// Summing site by site, as the planner window does after an edit, gives what
// summing every group gives.
void ProjectTest::siteByItsSumCountsItsGroups()
{
    const auto good = planning::planGroup({"4M", "36", "30", "110"});
    const auto other = planning::planGroup({"2M", "12", "7", ""});
    const auto bad = planning::planGroup({"4M", "36", "30", "90"});
    planning::SiteSum site;
    // Adding the whole group, not just its capacity, lets the sum count groups, cameras and
    // refusals too.
    site.add(good);
    site.add(bad);
    site.add(other);
    QCOMPARE(site.refusedGroups(), 1u);
    // Removal has to be given the same group that was added, so that the refusal it caused is
    // taken back and the capacity is available again.
    site.remove(bad);
    QCOMPARE(site.groups(), 2u);
    QCOMPARE(site.refusedGroups(), 0u);

    planning::ProjectSum bySite, byGroup;
    // No addGroup on this path: the second argument brings the site's groups and cameras, 36 + 12
    // = 48.
    bySite.addSite(planning::planSite(site.capacity(), {}), site);
    planning::SiteSum capacity;
    for (const auto &group : {good, other}) {
        byGroup.addGroup(group);
        capacity.add(group.capacity);
    }
    byGroup.addSite(planning::planSite(capacity.capacity(), {}));
    const auto a = bySite.total(), b = byGroup.total();
    QCOMPARE(a.groups, 2u);
    QCOMPARE(a.cameras, 48u);
    QCOMPARE(a.cameras, b.cameras);
    QCOMPARE(a.capacity.megabits, b.capacity.megabits);
    QVERIFY(a.complete());
}

// No application object is created, as these tests need neither an event loop nor a window.
QTEST_APPLESS_MAIN(ProjectTest)
#include "tst_project.moc"
