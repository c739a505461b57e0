// The two calculations as a user drives them: choices, typed fields, the
// buttons, the results shown and the error boxes with their repairs.
#include <QCheckBox>
#include <QRadioButton>

#include "windowdriver.h"

namespace {
// The names by which the driver reaches the two calculate buttons.
const char *const capacityButton = "C_Volume_B";
const char *const diskButton = "C_Disk_Button";
// The order matters: diskTexts() returns disks, servers, heads and shelves in this sequence, so
// {"29", "2", "", ""} means 29 disks in 2 servers with both IP SAN fields blank.
const char *const diskResultFields[] = {"HardDisk_Number", "Server_Number", "Head_Number",
                                        "Expand_Number"};
} // namespace

// Drives the real window through WindowDriver. A typical test sets choices and fields, calls
// capacity() and then disks(), because the disk calculation works from the capacity result, and
// compares the texts shown. Where a check should fail, errorFrom() takes the place of these
// helpers and gives the message of the box.
class CalculatorTest : public QObject {
    Q_OBJECT

private slots:
    // QTestLib calls init() and cleanup() around each test function and each data row, so each
    // starts with a new window and no earlier results or typed values.
    void init() { d = std::make_unique<WindowDriver>(); }
    void cleanup() { d.reset(); }

    void initialState();
    void defaultsGiveTheWorkedExample();
    void errorBoxLooksAsItShould();
    void capacityFromChoices_data();
    void capacityFromChoices();
    void capacityChecks_data();
    void capacityChecks();
    void checksStopAtTheFirstProblem();
    void cbrZeroKeepsBoxChecked();
    void cbrCheckedAgainShows110();
    void ratePrecedence_data();
    void ratePrecedence();
    void handleWithEmptyFieldKeepsNoRate();
    void typedZeroRateThenPreset();
    void emptiedFieldKeepsCommittedValue();
    void hugeCountParsesAsZero();
    void capacityTooLarge();
    void diskNeedsCapacityFirst();
    void diskResults_data();
    void diskResults();
    void typedDiskSizeThenPreset();
    void typedDiskSizeZero();
    void choiceGroupsAreIndependent_data();
    void choiceGroupsAreIndependent();
    void shelvesCheckedOnlyForIpSan();
    void baysCheck_data();
    void baysCheck();
    void baysBelowRaidOverhead_data();
    void baysBelowRaidOverhead();
    void diskTooLarge_data();
    void diskTooLarge();
    void otherHeadKindLeftUntouched();
    void failedCheckKeepsResults();

private:
    void capacity() const { clickExpectingNoBox(capacityButton); }
    void disks() const { clickExpectingNoBox(diskButton); }
    // A failed QVERIFY2 returns from this helper alone; the calling test is marked as failed but
    // goes on. value(0) gives a default box for an empty list, where first() would not be allowed,
    // since the message may be built even when the check passes.
    void clickExpectingNoBox(const char *button) const
    {
        const auto boxes = d->clickAndCatch(button);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.value(0).text));
    }
    // The first field shows the capacity with four decimals, the second the whole number of TB it
    // is rounded up to, as 44.4946 gives 45.
    void compareCapacity(const char *exact, const char *whole) const
    {
        QCOMPARE(d->text("Total_Capacity_zzz"), QString::fromLatin1(exact));
        QCOMPARE(d->text("Total_Capacity"), QString::fromLatin1(whole));
    }
    QStringList diskTexts() const
    {
        QStringList texts;
        for (const char *name : diskResultFields)
            texts << d->text(name);
        return texts;
    }

    std::unique_ptr<WindowDriver> d;
};

// Many later tests rest on these starting values without setting them: 36 channels, 30 days, 4
// Mbit/s, 2TB disks, 16 bays and RAID5+1/6 on a storage server.
void CalculatorTest::initialState()
{
    for (const char *name : {"P720_4M", "DiskCa_2T", "RAID51_RAID6", "Server"})
        QVERIFY2(d->checked(name), name);
    for (const char *name :
         {"CIF_512K", "D1_15M", "Handle", "DiskCa_1T", "IPSAN", "RAID61", "CBR_Check"})
        QVERIFY2(!d->checked(name), name);
    // These texts are also what a failed check puts back for channels, days, CBR and bays.
    QCOMPARE(d->text("Path_Number"), QStringLiteral("36"));
    QCOMPARE(d->text("Day_Number"), QStringLiteral("30"));
    QCOMPARE(d->text("CBR_Number"), QStringLiteral("100"));
    QCOMPARE(d->text("PanWei"), QStringLiteral("16"));
    QCOMPARE(d->text("Unit_Expand"), QStringLiteral("3"));
    // The typed rate and disk size start empty, as a preset is chosen for each, and the result
    // fields stay empty until a calculation succeeds.
    for (const char *name :
         {"Input_CodStream", "Input_DiskCa", "Total_Capacity", "Total_Capacity_zzz",
          "HardDisk_Number", "Server_Number", "Head_Number", "Expand_Number"})
        QVERIFY2(d->text(name).isEmpty(), name);
}

// 4 Mbit/s is 0.5 MB/s; times 86400 seconds, 30 days and 36 channels that is 46,656,000 MB, or
// 44.4946 TB after dividing by 1024 twice.
void CalculatorTest::defaultsGiveTheWorkedExample()
{
    capacity();
    compareCapacity("44.4946", "45");
    QVERIFY(!d->field("Total_Capacity")->isEnabled());
    QVERIFY(!d->field("Total_Capacity_zzz")->isEnabled());
    disks();
    // 45 TB takes 25 data disks of 2TB. With 14 data disks to a full array of 16 they spread over
    // two arrays, and 2 more disks in each make 29.
    QCOMPARE(diskTexts(), (QStringList{"29", "2", "", ""}));
    d->click("IPSAN");
    QVERIFY(d->field("Unit_Expand")->isEnabled());
    disks();
    // The same two enclosures are now one head and one shelf. The server count stays from the
    // calculation before, since an IP SAN run does not write that field.
    QCOMPARE(diskTexts(), (QStringList{"29", "2", "1", "1"}));
    for (const char *name : diskResultFields)
        QVERIFY2(!d->field(name)->isEnabled(), name);
    // The shelves field takes input for IP SAN and is disabled again for a storage server.
    d->click("Server");
    QVERIFY(!d->field("Unit_Expand")->isEnabled());
}

// Pins the whole look of the box, where the other tests compare its message. Asking for disks in a
// new window is the shortest way to one, as no capacity has been calculated yet.
void CalculatorTest::errorBoxLooksAsItShould()
{
    const QList<SeenBox> boxes = d->clickAndCatch(diskButton);
    QCOMPARE(boxes.size(), 1);
    const SeenBox &box = boxes.first();
    QCOMPARE(box.title, QStringLiteral("错误"));
    QCOMPARE(box.text, QStringLiteral("请先计算总净容量"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Close));
    // With no default button set, the box does not name Close as the answer to the Return key; the
    // driver records this separately from the list of buttons.
    QVERIFY(!box.hasDefaultButton);
    QVERIFY(box.modal);
    QCOMPARE(box.parent, d->window.get());
    QCOMPARE(diskTexts(), (QStringList{"", "", "", ""}));
}

// An empty typedKbps means that a preset rate is used, and an empty cbr leaves the CBR box
// unchecked, which counts as 100 percent.
void CalculatorTest::capacityFromChoices_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("typedKbps");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("cbr");
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("whole");
    // The worked example's 44.4946 TB times 1.10.
    QTest::newRow("4 Mbit/s CBR 110") << "P720_4M"
                                      << ""
                                      << "36"
                                      << "30"
                                      << "110"
                                      << "48.9441"
                                      << "49";
    QTest::newRow("1.5 Mbit/s CBR 110") << "D1_15M"
                                        << ""
                                        << "36"
                                        << "30"
                                        << "110"
                                        << "18.3540"
                                        << "19";
    QTest::newRow("512 Kbit/s") << "CIF_512K"
                                << ""
                                << "36"
                                << "30"
                                << ""
                                << "5.5618"
                                << "6";
    // 300 Kbit/s is 37.5 KB/s; over 10 channels and 15 days, with 110 percent, that is 534,600,000
    // KB or 0.4979 TB, rounded up to 1.
    QTest::newRow("typed 300 Kbit/s") << "Handle"
                                      << "300"
                                      << "10"
                                      << "15"
                                      << "110"
                                      << "0.4979"
                                      << "1";
    QTest::newRow("8 Mbit/s") << "P1080_8M"
                              << ""
                              << "100"
                              << "90"
                              << "110"
                              << "815.7349"
                              << "816";
    // Guards the rounding: 1 Mbit/s x 64 channels x 32 days x 1.28 is 28,311,552 MB, which is 27 x
    // 1024 x 1024 exactly, so the whole number must stay 27 and not become 28.
    QTest::newRow("exactly 27 TB") << "D1_1M"
                                   << ""
                                   << "64"
                                   << "32"
                                   << "128"
                                   << "27.0000"
                                   << "27";
    // One channel for one day at 1 percent is 108 KB. It shows as 0.0000, and the whole number is
    // then 0, not 1.
    QTest::newRow("typed 1 Kbit/s") << "Handle"
                                    << "1"
                                    << "1"
                                    << "1"
                                    << "1"
                                    << "0.0000"
                                    << "0";
}

void CalculatorTest::capacityFromChoices()
{
    QFETCH(QString, rate);
    QFETCH(QString, typedKbps);
    QFETCH(QString, channels);
    QFETCH(QString, days);
    QFETCH(QString, cbr);
    QFETCH(QString, exact);
    QFETCH(QString, whole);
    // The rate comes first because Input_CodStream is enabled by the Handle choice; text for it
    // can be entered after that.
    d->click(rate.toLatin1().constData());
    if (!typedKbps.isEmpty())
        d->enter("Input_CodStream", typedKbps);
    d->enter("Path_Number", channels);
    d->enter("Day_Number", days);
    // Checking the box enables CBR_Number and fills in 110, so the row's own value has to be
    // entered after the click.
    if (!cbr.isEmpty()) {
        d->click("CBR_Check");
        d->enter("CBR_Number", cbr);
    }
    capacity();
    compareCapacity(exact.toLatin1().constData(), whole.toLatin1().constData());
}

// Each row spoils one field and names the message expected and the text the field must hold
// afterwards.
void CalculatorTest::capacityChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("repaired");
    QTest::newRow("channels empty") << "Path_Number"
                                    << ""
                                    << "输入的路数必须大于0"
                                    << "36";
    // Several zeros are still the number 0, so the check goes by value and not by the text "0".
    QTest::newRow("channels zero") << "Path_Number"
                                   << "000"
                                   << "输入的路数必须大于0"
                                   << "36";
    QTest::newRow("days zero") << "Day_Number"
                               << "0"
                               << "存储时间必须大于0"
                               << "30";
    // Twenty nines exceed the largest 64-bit value, 18446744073709551615. The number cannot be
    // read and counts as 0, so the message is the one for zero days.
    QTest::newRow("days too large for 64 bits") << "Day_Number"
                                                << "99999999999999999999"
                                                << "存储时间必须大于0"
                                                << "30";
    QTest::newRow("CBR empty") << "CBR_Number"
                               << ""
                               << "CBR冗余必须大于0"
                               << "100";
    // A typed rate has no starting value to return to, so its repair is an empty field.
    QTest::newRow("typed rate zero") << "Input_CodStream"
                                     << "0"
                                     << "手工输入的码流必须大于0"
                                     << "";
}

// Each failing check shows its box and repairs its field; the next click
// then computes with the starting value.
void CalculatorTest::capacityChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, repaired);
    const QByteArray name = field.toLatin1();
    // Both of these fields are disabled in a new window; the matching choice must be clicked
    // before text can be entered.
    if (name == "CBR_Number")
        d->click("CBR_Check");
    if (name == "Input_CodStream")
        d->click("Handle");
    d->enter(name.constData(), typed);
    QCOMPARE(d->errorFrom(capacityButton), message);
    QCOMPARE(d->text(name.constData()), repaired);
    // A failed check must stop before any result is written.
    QVERIFY(d->text("Total_Capacity").isEmpty());
    if (name == "Input_CodStream")
        return; // the rate kinds are now all zero; see typedZeroRateThenPreset
    // This holds for the CBR row as well, although its box stays checked: the repaired 100 percent
    // gives the same capacity as an unchecked box.
    capacity();
    compareCapacity("44.4946", "45");
}

// Channels are checked before days, and one click reports and repairs one problem. Two empty
// fields therefore take two clicks with a box each before the third computes.
void CalculatorTest::checksStopAtTheFirstProblem()
{
    d->type("Path_Number", QString());
    d->type("Day_Number", QString());
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("输入的路数必须大于0"));
    QCOMPARE(d->text("Path_Number"), QStringLiteral("36"));
    // Days must still be empty here; if the first click repaired it too, the second would compute
    // and show no box.
    QVERIFY(d->text("Day_Number").isEmpty());
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("存储时间必须大于0"));
    capacity();
    compareCapacity("44.4946", "45");
}

// The repair puts back 100, not the 110 that checking the box fills in, and leaves the box checked
// and the field open for another try.
void CalculatorTest::cbrZeroKeepsBoxChecked()
{
    d->click("CBR_Check");
    d->enter("CBR_Number", QStringLiteral("0"));
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("CBR冗余必须大于0"));
    QCOMPARE(d->text("CBR_Number"), QStringLiteral("100"));
    QVERIFY(d->checked("CBR_Check"));
    QVERIFY(d->field("CBR_Number")->isEnabled());
    capacity();
    compareCapacity("44.4946", "45");
}

// Each check of the box starts from 110 and each uncheck returns to 100, so the 120 entered in
// between is not remembered. The three capacities, 53.3936, 44.4946 and 48.9441, are 120, 100 and
// 110 percent of the same amount and show that the calculation follows the field.
void CalculatorTest::cbrCheckedAgainShows110()
{
    d->click("CBR_Check");
    QCOMPARE(d->text("CBR_Number"), QStringLiteral("110"));
    QVERIFY(d->field("CBR_Number")->isEnabled());
    d->enter("CBR_Number", QStringLiteral("120"));
    capacity();
    compareCapacity("53.3936", "54");
    d->click("CBR_Check");
    QCOMPARE(d->text("CBR_Number"), QStringLiteral("100"));
    QVERIFY(!d->field("CBR_Number")->isEnabled());
    capacity();
    compareCapacity("44.4946", "45");
    d->click("CBR_Check");
    QCOMPARE(d->text("CBR_Number"), QStringLiteral("110"));
    capacity();
    compareCapacity("48.9441", "49");
}

// All rows expect the same result: 300 Kbit/s for 36 channels and 30 days is 37.5 KB/s x 86400 x
// 1080, or 3.2589 TB. The 1.5 Mbit/s preset would give 16.6855.
void CalculatorTest::ratePrecedence_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("commitAgain");
    QTest::addColumn<QString>("exact");
    // 300 Kbit/s was typed and committed earlier; then a preset, then the
    // typed-rate choice again with 300 still in the field.
    QTest::newRow("1.5 Mbit/s gives way too") << "D1_15M" << false << "3.2589";
    // Return is pressed in the field again here; committing the same 300 twice must change
    // nothing.
    QTest::newRow("1.5 Mbit/s, field committed") << "D1_15M" << true << "3.2589";
    QTest::newRow("4 Mbit/s gives way") << "P720_4M" << false << "3.2589";
}

// Choosing a preset disables the typed field but keeps its text. Going back to the typed rate must
// bring 300 into force again without retyping, whichever preset came between.
void CalculatorTest::ratePrecedence()
{
    QFETCH(QString, preset);
    QFETCH(bool, commitAgain);
    QFETCH(QString, exact);
    d->click("Handle");
    QVERIFY(d->field("Input_CodStream")->isEnabled());
    d->enter("Input_CodStream", QStringLiteral("300"));
    d->click(preset.toLatin1().constData());
    QVERIFY(!d->field("Input_CodStream")->isEnabled());
    QCOMPARE(d->text("Input_CodStream"), QStringLiteral("300"));
    d->click("Handle");
    if (commitAgain)
        QTest::keyClick(d->field("Input_CodStream"), Qt::Key_Return);
    capacity();
    QCOMPARE(d->text("Total_Capacity_zzz"), exact);
}

// An empty typed rate has its own message, that no rate is set, unlike a typed 0, which is refused
// as not above zero.
void CalculatorTest::handleWithEmptyFieldKeepsNoRate()
{
    d->click("Handle");
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("没有设置码流"));
    QVERIFY(d->text("Total_Capacity").isEmpty());
    // A typed rate in a disabled field does not count once a preset is chosen.
    d->click("Handle");
    d->enter("Input_CodStream", QStringLiteral("300"));
    d->click("D1_2M");
    capacity();
    // 22.2473 TB is the 2 Mbit/s preset, half of the 4 Mbit/s example, so the 300 left in the
    // field had no part in it.
    compareCapacity("22.2473", "23");
}

// A committed 0 is still refused after a preset has been chosen. The box clears the field, and the
// next click uses the preset. In capacityChecks no preset was chosen after the 0, so there is no
// rate left to compute with.
void CalculatorTest::typedZeroRateThenPreset()
{
    d->click("Handle");
    d->enter("Input_CodStream", QStringLiteral("0"));
    d->click("P720_4M");
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("手工输入的码流必须大于0"));
    QVERIFY(d->text("Input_CodStream").isEmpty());
    capacity();
    compareCapacity("44.4946", "45");
}

// Neither Return in the emptied field nor moving the focus away brings back the 64 entered before.
// The repair then writes the starting 36, not that 64.
void CalculatorTest::emptiedFieldKeepsCommittedValue()
{
    d->enter("Path_Number", QStringLiteral("64"));
    d->type("Path_Number", QString());
    QTest::keyClick(d->field("Path_Number"), Qt::Key_Return);
    d->field("Day_Number")->setFocus();
    // The check sees the empty field and puts the default back.
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("输入的路数必须大于0"));
    QCOMPARE(d->text("Path_Number"), QStringLiteral("36"));
}

// Twenty-one nines committed count as 0 channels: the check refuses them.
void CalculatorTest::hugeCountParsesAsZero()
{
    // The largest 64-bit number has twenty digits, so twenty-one nines cannot fit.
    d->enter("Path_Number", QStringLiteral("999999999999999999999"));
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("输入的路数必须大于0"));
    QCOMPARE(d->text("Path_Number"), QStringLiteral("36"));
}

// The two counts lie on either side of the limit. At 8 Mbit/s for 30 days a channel needs about
// 2.4719 TB; 889599926394 channels end 0.43 TB short of 2^41 TB, which is 2^64 Mbit, and one more
// passes it.
void CalculatorTest::capacityTooLarge()
{
    capacity();
    d->click("P1080_8M");
    d->enter("Path_Number", QStringLiteral("889599926395"));
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("输入的数值过大，无法计算"));
    // Being too large is not repaired like a zero: the typed count stays, and the earlier result
    // remains on show.
    compareCapacity("44.4946", "45");
    QCOMPARE(d->text("Path_Number"), QStringLiteral("889599926395"));
    d->enter("Path_Number", QStringLiteral("889599926394"));
    capacity();
    compareCapacity("2199023255551.5747", "2199023255552");
}

// The missing capacity is reported before the bays are looked at, so the wrong 0 neither gives a
// message of its own nor is repaired.
void CalculatorTest::diskNeedsCapacityFirst()
{
    d->enter("PanWei", QStringLiteral("0"));
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("请先计算总净容量"));
    QCOMPARE(d->text("PanWei"), QStringLiteral("0"));
    QCOMPARE(diskTexts(), (QStringList{"", "", "", ""}));
}

// serverResults holds disks and servers, ipSanResults holds disks, heads and shelves. The disk
// count must agree between the two, because the kind of head changes how enclosures are named and
// not how many disks are needed.
void CalculatorTest::diskResults_data()
{
    QTest::addColumn<QString>("diskSize");
    QTest::addColumn<QString>("bays");
    QTest::addColumn<QString>("raid");
    QTest::addColumn<QString>("shelves");
    QTest::addColumn<QStringList>("serverResults");
    QTest::addColumn<QStringList>("ipSanResults");
    // All with the default capacity of 45 TB.
    QTest::newRow("1TB") << "DiskCa_1T"
                         << "16"
                         << "RAID51_RAID6"
                         << "3" << QStringList{"58", "4"} << QStringList{"58", "1", "3"};
    // 13 data disks and 2 more fit one enclosure. For IP SAN that is a head alone, and the shelves
    // then show "0" and not an empty text.
    QTest::newRow("typed 4000 GB") << "4000"
                                   << "16"
                                   << "RAID51_RAID6"
                                   << "3" << QStringList{"15", "1"} << QStringList{"15", "1", "0"};
    // Nine bays are 4 mirrored pairs and a spare. 25 data disks make 6 full arrays and one pair
    // with its own spare: 54 + 3 = 57 disks. Seven enclosures at 4 to a head, itself and 3
    // shelves, need 2 heads and 5 shelves.
    QTest::newRow("9 bays RAID1/10")
        << "DiskCa_2T"
        << "9"
        << "RAID1_RAID10"
        << "3" << QStringList{"57", "7"} << QStringList{"57", "2", "5"};
    QTest::newRow("RAID0") << "DiskCa_2T"
                           << "16"
                           << "RAID0_NORAID"
                           << "3" << QStringList{"25", "2"} << QStringList{"25", "1", "1"};
    // One disk per array is lost: 15 + 1 in the full array and 10 + 1 in the partial one.
    QTest::newRow("RAID3/5") << "DiskCa_2T"
                             << "16"
                             << "RAID3_RAID5"
                             << "3" << QStringList{"27", "2"} << QStringList{"27", "1", "1"};
    // Three disks per array are lost: 13 + 3 in the full array and 12 + 3 in the partial one.
    QTest::newRow("RAID6+1") << "DiskCa_2T"
                             << "16"
                             << "RAID61"
                             << "3" << QStringList{"31", "2"} << QStringList{"31", "1", "1"};
    // Five is what a head may carry, not what it gets; two enclosures still need one shelf.
    QTest::newRow("5 shelves per head")
        << "DiskCa_2T"
        << "16"
        << "RAID51_RAID6"
        << "5" << QStringList{"29", "2"} << QStringList{"29", "1", "1"};
}

// Runs each row for a storage server and then for IP SAN in the same window, so the second half
// also shows that switching the head kind keeps disk size, bays and RAID.
void CalculatorTest::diskResults()
{
    QFETCH(QString, diskSize);
    QFETCH(QString, bays);
    QFETCH(QString, raid);
    QFETCH(QString, shelves);
    QFETCH(QStringList, serverResults);
    QFETCH(QStringList, ipSanResults);
    capacity();
    // A name starting with DiskCa is a preset to click; other text is a size in GB to type.
    if (diskSize.startsWith(QLatin1String("DiskCa")))
        d->click(diskSize.toLatin1().constData());
    else
        d->enter("Input_DiskCa", diskSize);
    d->enter("PanWei", bays); // before the RAID choice: the bays re-derive the data disks
    d->click(raid.toLatin1().constData());
    disks();
    QCOMPARE(d->text("HardDisk_Number"), serverResults[0]);
    QCOMPARE(d->text("Server_Number"), serverResults[1]);
    // IP SAN has to be chosen before the shelves are entered, as the field is disabled for a
    // storage server.
    d->click("IPSAN");
    d->enter("Unit_Expand", shelves);
    disks();
    QCOMPARE(d->text("HardDisk_Number"), ipSanResults[0]);
    QCOMPARE(d->text("Head_Number"), ipSanResults[1]);
    QCOMPARE(d->text("Expand_Number"), ipSanResults[2]);
}

// A typed size leaves both presets unchecked, a state an exclusive pair of Qt buttons does not
// reach by clicks. The test goes on to see that a preset takes over again, with 4000 still in the
// field, and that the pair then excludes each other as before.
void CalculatorTest::typedDiskSizeThenPreset()
{
    capacity();
    d->enter("Input_DiskCa", QStringLiteral("4000"));
    QVERIFY(!d->checked("DiskCa_1T"));
    QVERIFY(!d->checked("DiskCa_2T"));
    disks();
    QCOMPARE(d->text("HardDisk_Number"), QStringLiteral("15"));
    d->click("DiskCa_1T");
    QVERIFY(d->checked("DiskCa_1T"));
    QCOMPARE(d->text("Input_DiskCa"), QStringLiteral("4000"));
    disks();
    QCOMPARE(d->text("HardDisk_Number"), QStringLiteral("58"));
    // The pair is exclusive again after the typed size.
    d->click("DiskCa_2T");
    QVERIFY(!d->checked("DiskCa_1T"));
    disks();
    QCOMPARE(d->text("HardDisk_Number"), QStringLiteral("29"));
}

// Entering a size unchecks the presets, so once the repair has emptied the field no size is left
// at all. The second click therefore gives a different message, and a preset must be clicked to go
// on.
void CalculatorTest::typedDiskSizeZero()
{
    capacity();
    d->enter("Input_DiskCa", QStringLiteral("0"));
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("输入硬盘容量必须大于0"));
    QVERIFY(d->text("Input_DiskCa").isEmpty());
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("没有设置硬盘容量"));
    QCOMPARE(diskTexts(), (QStringList{"", "", "", ""}));
    d->click("DiskCa_2T");
    disks();
    QCOMPARE(d->text("HardDisk_Number"), QStringLiteral("29"));
}

// The word "typed" in clicks stands for entering 4000 GB; the other entries are buttons. Where
// checkedAfter names no DiskCa button, both presets must be off.
void CalculatorTest::choiceGroupsAreIndependent_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("checkedAfter");
    QTest::newRow("checked 2TB clicked again")
        << QStringList{"DiskCa_2T"} << QStringList{"DiskCa_2T", "Server", "RAID51_RAID6"};
    QTest::newRow("1TB then 2TB") << QStringList{"DiskCa_1T", "DiskCa_2T"}
                                  << QStringList{"DiskCa_2T", "Server", "RAID51_RAID6"};
    QTest::newRow("typed size then 1TB")
        << QStringList{"typed", "DiskCa_1T"} << QStringList{"DiskCa_1T", "Server", "RAID51_RAID6"};
    QTest::newRow("typed size then IP SAN and RAID0")
        << QStringList{"typed", "IPSAN", "RAID0_NORAID"} << QStringList{"IPSAN", "RAID0_NORAID"};
    QTest::newRow("head kind and RAID leave the disk size")
        << QStringList{"IPSAN", "RAID61", "Server"} << QStringList{"DiskCa_2T", "Server", "RAID61"};
}

// Clicking one of the three disk-panel choices never changes the other two.
void CalculatorTest::choiceGroupsAreIndependent()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, checkedAfter);
    for (const QString &click : clicks) {
        if (click == QLatin1String("typed"))
            d->enter("Input_DiskCa", QStringLiteral("4000"));
        else
            d->click(click.toLatin1().constData());
    }
    // Each button is compared in both directions: a listed one must be checked and an unlisted one
    // must not be.
    for (const char *name : {"DiskCa_2T", "DiskCa_1T", "Server", "IPSAN", "RAID0_NORAID",
                             "RAID1_RAID10", "RAID3_RAID5", "RAID51_RAID6", "RAID61"})
        QVERIFY2(d->checked(name) == checkedAfter.contains(QLatin1String(name)), name);
}

// The repair of this field writes 0, not the starting 3, so a second click is refused with the
// same message until a number is entered or the storage server is chosen.
void CalculatorTest::shelvesCheckedOnlyForIpSan()
{
    capacity();
    d->click("IPSAN");
    d->type("Unit_Expand", QString());
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("每机头能连接的扩展柜数必须大于0"));
    QCOMPARE(d->text("Unit_Expand"), QStringLiteral("0"));
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("每机头能连接的扩展柜数必须大于0"));
    QCOMPARE(diskTexts(), (QStringList{"", "", "", ""}));
    // The storage server neither checks nor uses the shelves.
    d->click("Server");
    disks();
    QCOMPARE(diskTexts(), (QStringList{"29", "2", "", ""}));
    // Back to IP SAN: the value committed last (3) is still in the state.
    d->click("IPSAN");
    d->enter("Unit_Expand", QStringLiteral("3"));
    disks();
    QCOMPARE(diskTexts(), (QStringList{"29", "2", "1", "1"}));
}

// Two ways to reach zero bays: a plain 0, and a number above the 64-bit range that counts as 0.
void CalculatorTest::baysCheck_data()
{
    QTest::addColumn<QString>("bays");
    QTest::newRow("zero") << "0";
    QTest::newRow("twenty digits") << "99999999999999999999";
}

void CalculatorTest::baysCheck()
{
    QFETCH(QString, bays);
    capacity();
    d->enter("PanWei", bays);
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("输入的盘阵盘位数必须大于0"));
    QCOMPARE(d->text("PanWei"), QStringLiteral("16"));
    QCOMPARE(diskTexts(), (QStringList{"", "", "", ""}));
    // The repaired 16 must be in force and not just on show, so the next click gives the usual 29
    // disks in 2 servers.
    disks();
    QCOMPARE(diskTexts(), (QStringList{"29", "2", "", ""}));
}

// In these rows the RAID level leaves no bay for data: it takes 1 disk of an array for RAID3/5, 2
// for RAID5+1/6 and 3 for RAID6+1, and a mirrored pair needs 2 bays. raid0Servers is 25 disks
// divided by the bays and rounded up, as 25 / 2 gives 13.
void CalculatorTest::baysBelowRaidOverhead_data()
{
    QTest::addColumn<QString>("raid");
    QTest::addColumn<QString>("bays");
    QTest::addColumn<QString>("raid0Servers");
    QTest::newRow("1 bay, RAID1/10") << "RAID1_RAID10"
                                     << "1"
                                     << "25";
    QTest::newRow("1 bay, RAID3/5") << "RAID3_RAID5"
                                    << "1"
                                    << "25";
    QTest::newRow("2 bays, RAID5+1/6") << "RAID51_RAID6"
                                       << "2"
                                       << "13";
    QTest::newRow("2 bays, RAID6+1") << "RAID61"
                                     << "2"
                                     << "13";
    QTest::newRow("3 bays, RAID6+1") << "RAID61"
                                     << "3"
                                     << "9";
}

void CalculatorTest::baysBelowRaidOverhead()
{
    QFETCH(QString, raid);
    QFETCH(QString, bays);
    QFETCH(QString, raid0Servers);
    capacity();
    // A successful run first, so that the failed one below has results it could wrongly clear.
    disks();
    d->click(raid.toLatin1().constData());
    d->enter("PanWei", bays);
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("盘阵盘位数不足以组成所选的RAID级别"));
    QCOMPARE(diskTexts(), (QStringList{"29", "2", "", ""}));
    // The bay count is kept, since it is a fair number for another level: the same bays work once
    // RAID0 is chosen.
    QCOMPARE(d->text("PanWei"), bays);
    d->click("RAID0_NORAID");
    disks();
    // Without overhead the same bays hold 25 disks for 45 TB.
    QCOMPARE(d->text("HardDisk_Number"), QStringLiteral("25"));
    QCOMPARE(d->text("Server_Number"), raid0Servers);
}

// Each row makes a different product or sum leave the 64-bit range. An empty column keeps the
// preset disk size or the storage server.
void CalculatorTest::diskTooLarge_data()
{
    QTest::addColumn<QString>("typedGB");
    QTest::addColumn<QString>("bays");
    QTest::addColumn<QString>("shelves");
    // 9223372036854775808 is 2^63, and times the 4 data disks of an array it is 2^65.
    QTest::newRow("typed size x data disks") << "9223372036854775808"
                                             << "4"
                                             << "";
    // 18446744073709551615 is 2^64 - 1, so adding the head to its shelves gives 2^64, which is 0
    // in 64 bits and could not be divided by.
    QTest::newRow("shelves + 1 wraps to 0") << ""
                                            << "16"
                                            << "18446744073709551615";
    // Both numbers fit by themselves, and so does shelves + 1 = 2^32; it is 2^32 enclosures times
    // 2^32 bays that reaches 2^64.
    QTest::newRow("bays of one head") << ""
                                      << "4294967296"
                                      << "4294967295";
}

void CalculatorTest::diskTooLarge()
{
    QFETCH(QString, typedGB);
    QFETCH(QString, bays);
    QFETCH(QString, shelves);
    capacity();
    // Under RAID0 all bays of an array hold data, so the products use the full bay count and the
    // check for too few bays cannot come first.
    d->click("RAID0_NORAID");
    d->enter("PanWei", bays);
    if (!typedGB.isEmpty())
        d->enter("Input_DiskCa", typedGB);
    if (!shelves.isEmpty()) {
        d->click("IPSAN");
        d->enter("Unit_Expand", shelves);
    }
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("输入的数值过大，无法计算"));
    QCOMPARE(diskTexts(), (QStringList{"", "", "", ""}));
}

// Each run writes the fields of its own head kind. The servers stay empty after the IP SAN run,
// and the later server run leaves 1 head and 1 shelf from before, though they belong to the
// smaller site.
void CalculatorTest::otherHeadKindLeftUntouched()
{
    capacity();
    d->click("IPSAN");
    disks();
    QCOMPARE(diskTexts(), (QStringList{"29", "", "1", "1"}));
    d->enter("Path_Number", QStringLiteral("100"));
    capacity();
    d->click("Server");
    disks();
    // 100 channels need 123.596 TB, so 124, which takes 69 data disks: four full arrays of 14 + 2
    // and a partial one of 13 + 2, or 79 disks in 5 servers.
    QCOMPARE(diskTexts(), (QStringList{"79", "5", "1", "1"}));
}

// For both buttons a refused input leaves the last good numbers on show. The disk check also still
// runs after the failed capacity click, because the earlier capacity remains usable.
void CalculatorTest::failedCheckKeepsResults()
{
    capacity();
    disks();
    d->enter("Day_Number", QStringLiteral("0"));
    QCOMPARE(d->errorFrom(capacityButton), QStringLiteral("存储时间必须大于0"));
    compareCapacity("44.4946", "45");
    d->enter("PanWei", QStringLiteral("0"));
    QCOMPARE(d->errorFrom(diskButton), QStringLiteral("输入的盘阵盘位数必须大于0"));
    QCOMPARE(diskTexts(), (QStringList{"29", "2", "", ""}));
}

// The tests click real widgets, so they need the QApplication that this macro creates.
QTEST_MAIN(CalculatorTest)
#include "tst_calculator.moc"
