// The bay layout of a site: every bay of every enclosure visited, its roles
// counted and held against the plan's own counts.
#include <QTest>

#include "baylayout.h"
#include "sizing.h"

using planning::BayLayout;
using planning::BayRole;
using planning::Enclosure;
using sizing::Head;
using sizing::Raid;

// Test columns carry their values as Qt meta types, so both enums are declared here, at global
// scope, before addColumn and QFETCH name them.
Q_DECLARE_METATYPE(Raid)
Q_DECLARE_METATYPE(Head)

class TestBayLayout : public QObject {
    Q_OBJECT

private slots:
    void rolesMatchThePlan_data();
    void rolesMatchThePlan();
    void partialArrayFillsTheLastEnclosureFromItsFirstBay();
    void absurdSitesAreNotDrawn();
};

// The figures fit a 2T disk of 2 x 10^12 bytes, about 1.819 TB of 2^40 bytes. For 46 TB that is
// 25.3 disks, so 26 data disks; the two RAID5+1/6 arrays add 2 each for 30 disks, and 2 of the 32
// bays stay empty.
void TestBayLayout::rolesMatchThePlan_data()
{
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<quint64>("bays");
    QTest::addColumn<quint64>("diskTB");
    QTest::addColumn<quint64>("capacity");
    QTest::addColumn<Head>("head");
    QTest::addColumn<quint64>("shelvesPerHead");
    QTest::addColumn<quint64>("disks");
    QTest::addColumn<quint64>("enclosures");
    // Bays of each role: data, parity, mirror, hot spare, parity or spare, empty.
    QTest::addColumn<QList<quint64>>("roles");

    const auto server = Head::StorageServer;
    const auto ipsan = Head::IpSan;
    using L = QList<quint64>;
    // clang-format off
    QTest::newRow("raid0 partial only") << Raid::Raid0 << 8ull << 2ull << 10ull << server << 3ull << 6ull << 1ull << L{6, 0, 0, 0, 0, 2};
    // With 15 bays an array is 7 mirrored pairs and a hot spare. 55 data disks make 7 full arrays
    // and 6 pairs over, so 7 x 15 + 13 = 118 disks.
    QTest::newRow("raid1/10 odd bays") << Raid::Raid1_10 << 15ull << 2ull << 100ull << server << 3ull << 118ull << 8ull << L{55, 0, 55, 8, 0, 2};
    // An even bay count leaves no odd bay for a hot spare. 25 data disks fill three arrays of 8
    // pairs, and the last pair sits alone in a fourth enclosure with 14 empty bays.
    QTest::newRow("raid1/10 one mirrored pair left") << Raid::Raid1_10 << 16ull << 2ull << 45ull << server << 3ull << 50ull << 4ull << L{25, 0, 25, 0, 0, 14};
    QTest::newRow("raid1/10 ipsan one shelf") << Raid::Raid1_10 << 15ull << 2ull << 100ull << ipsan << 1ull << 118ull << 8ull << L{55, 0, 55, 8, 0, 2};
    QTest::newRow("raid3/5 partial only") << Raid::Raid3_5 << 12ull << 4ull << 30ull << server << 3ull << 10ull << 1ull << L{9, 1, 0, 0, 0, 2};
    QTest::newRow("raid3/5 partial fills its enclosure") << Raid::Raid3_5 << 16ull << 2ull << 27ull << server << 3ull << 16ull << 1ull << L{15, 1, 0, 0, 0, 0};
    QTest::newRow("raid5+1/6 full and partial") << Raid::Raid5_1_6 << 16ull << 2ull << 46ull << server << 3ull << 30ull << 2ull << L{26, 0, 0, 0, 4, 2};
    // Each array gives up 2 parity disks and 1 hot spare, leaving 21 of 24 bays for data: 42 data
    // disks in two full arrays and 13 in the partial one.
    QTest::newRow("raid6+1 head and two shelves") << Raid::Raid6_1 << 24ull << 4ull << 200ull << ipsan << 2ull << 64ull << 3ull << L{55, 6, 0, 3, 0, 8};
    QTest::newRow("raid0 ipsan exact fill") << Raid::Raid0 << 8ull << 2ull << 29ull << ipsan << 1ull << 16ull << 2ull << L{16, 0, 0, 0, 0, 0};
    // Four enclosures make up the first head with its 3 shelves, so the fifth is a second head
    // with no shelf behind it.
    QTest::newRow("raid0 second head without shelves") << Raid::Raid0 << 8ull << 2ull << 70ull << ipsan << 3ull << 39ull << 5ull << L{39, 0, 0, 0, 0, 1};
    QTest::newRow("nothing to hold") << Raid::Raid6_1 << 24ull << 4ull << 0ull << ipsan << 2ull << 0ull << 0ull << L{0, 0, 0, 0, 0, 0};
    // clang-format on
}

// Derives the roles twice, by asking for each bay in turn and by the layout's own counts(), and
// holds both against the table and the hardware plan.
void TestBayLayout::rolesMatchThePlan()
{
    QFETCH(Raid, raid);
    QFETCH(quint64, bays);
    QFETCH(quint64, diskTB);
    QFETCH(quint64, capacity);
    QFETCH(Head, head);
    QFETCH(quint64, shelvesPerHead);
    QFETCH(quint64, disks);
    QFETCH(quint64, enclosures);
    QFETCH(QList<quint64>, roles);

    const sizing::HardwareChoice choice{{diskTB, 0}, bays, raid, head, shelvesPerHead};
    const auto hardware = sizing::hardware(capacity, choice);
    QVERIFY(hardware);
    QCOMPARE(hardware->disks, disks);
    const BayLayout layout(choice, *hardware);
    QCOMPARE(layout.enclosureCount(), enclosures);

    // Indexed by the numeric value of BayRole, so the role lists in the data table must keep the
    // enum's order.
    QList<quint64> counted(planning::bayRoleCount, 0);
    quint64 heads = 0, shelves = 0;
    for (quint64 e = 0; e < layout.enclosureCount(); ++e) {
        const Enclosure enclosure = layout.enclosure(e);
        // The comparison adds 1 or 0. Servers have no counter of their own: with heads and shelves
        // matched below, the check on the total settles their number.
        heads += enclosure.kind == Enclosure::Head;
        shelves += enclosure.kind == Enclosure::Shelf;
        QVERIFY(enclosure.shelf <= shelvesPerHead);
        for (quint64 bay = 0; bay < layout.baysPerEnclosure(); ++bay)
            ++counted[int(layout.role(e, bay))];
    }
    QCOMPARE(counted, roles);
    const auto counts = layout.counts();
    QCOMPARE(QList<quint64>(counts.begin(), counts.end()), roles);

    // The plan's own counts: every disk has a bay, and the data disks are the
    // full arrays' and the partial array's.
    const quint64 empty = roles.last();
    QCOMPARE(enclosures * bays - empty, hardware->disks);
    QCOMPARE(roles[int(BayRole::Data)],
             hardware->fullArrays * hardware->dataDisksPerArray + hardware->partialDataDisks);
    QCOMPARE(heads, hardware->heads);
    QCOMPARE(shelves, hardware->shelves);
    QCOMPARE(enclosures, hardware->servers + hardware->heads + hardware->shelves);
}

void TestBayLayout::partialArrayFillsTheLastEnclosureFromItsFirstBay()
{
    // 100 TB on 2T disks in 15 bays under RAID1/RAID10: seven full arrays,
    // then six mirrored pairs and the hot spare, and two empty bays.
    const sizing::HardwareChoice choice{{2, 0}, 15, Raid::Raid1_10, Head::StorageServer, 3};
    const auto hardware = sizing::hardware(100, choice);
    QVERIFY(hardware);
    const BayLayout layout(choice, *hardware);
    QList<BayRole> last;
    for (quint64 bay = 0; bay < 15; ++bay)
        last << layout.role(7, bay);
    const auto D = BayRole::Data, M = BayRole::Mirror, S = BayRole::HotSpare, E = BayRole::Empty;
    QCOMPARE(last, (QList<BayRole>{D, M, D, M, D, M, D, M, D, M, D, M, S, E, E}));
    // In a full array the 7 pairs take bays 0 to 13 and the spare takes bay 14; in the partial one
    // the spare follows directly after the last pair, in bay 12.
    QCOMPARE(layout.role(0, 14), S);
}

// The site has far too many enclosures to visit one by one, so building the layout and asking for
// a role must work by arithmetic, not by a list of bays.
void TestBayLayout::absurdSitesAreNotDrawn()
{
    const sizing::HardwareChoice choice{{1, 0}, 8, Raid::Raid0, Head::StorageServer, 3};
    const auto huge = sizing::hardware(1'000'000'000'000ull, choice);
    QVERIFY(huge);
    const BayLayout layout(choice, *huge);
    QCOMPARE(layout.tooLargeToDraw(), planning::TooLargeToDraw::Enclosures);
    // Asking for a bay far out costs nothing.
    QCOMPARE(layout.role(layout.enclosureCount() - 1, 0), BayRole::Data);
    const auto small = sizing::hardware(10, choice);
    QVERIFY(small);
    QCOMPARE(BayLayout(choice, *small).tooLargeToDraw(), std::nullopt);
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestBayLayout)
#include "tst_baylayout.moc"
