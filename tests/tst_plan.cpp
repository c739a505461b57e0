// The storage-plan command line as a user runs it: arguments in, the exact
// answer or message out, and the exit status.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "plandriver.h"

// Runs storage-plan through runPlan and compares standard output, standard error and the exit
// status with expected text. Qt Test pairs each test slot with the slot of the same name ending in
// _data, which fills a table; the test then runs once per row and picks its cells up with QFETCH
// by column name. Most rows are plain command lines, so a new case is one more row. The last test
// is different: it builds real files, flags, devices and FIFOs in a temporary directory, runs
// batch on them and checks what is left behind. Tests that need privileges skip themselves where
// these are lacking.
class PlanTest : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void helpAndVersion_data();
    void helpAndVersion();
    void writeErrorIsReported_data();
    void writeErrorIsReported();
    void columns_data();
    void columns();
    void outputsCommittedTogether_data();
    void outputsCommittedTogether();
};

namespace {
// The hint is compared with endsWith, newline included, so it must be the very last thing on
// standard error. It is the English text, which is why commandLine demands it only for rows in the
// C locale.
const QString tryHelp = QStringLiteral("Try 'storage-plan --help' for more information.\n");
// These three numbers give 4 Mbit/s x 36 = 144 Mbit/s, over 30 x 86,400 seconds 373,248,000 Mbit,
// or 46,656,000 MB. Divided by 2^20 that is the 44.4946 TB that many rows expect, so changing one
// number here changes all of them.
const char *const defaultStream = "--rate 4M --channels 36 --days 30";
// With raid6 two of the 16 bays go to redundancy, which leaves 14 data disks per array. The
// expected disk and array counts of the rows that use this string rest on that.
const char *const defaultArray = "--disk 2T --bays 16 --raid raid6";
} // namespace

void PlanTest::commandLine_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // the first line, after "storage-plan: "

    // Fills the cells in the order of the addColumn calls above, which the stream operators must
    // match in number and type. The texts are read as UTF-8 because some rows expect Chinese. A
    // row without its last two arguments expects a silent standard error in the C locale.
    const auto row = [](const char *name, const QString &arguments, int status, const char *out,
                        const char *err = "", const char *language = "C") {
        QTest::newRow(name) << arguments << QString::fromLatin1(language) << status
                            << QString::fromUtf8(out) << QString::fromUtf8(err);
    };
    // Joins up to three parts with blanks. An absent part leaves its blank behind, so the result
    // can end in spaces, and commandLine has to drop empty parts when it splits the string.
    const auto args = [](const char *a, const char *b = "", const char *c = "") {
        return QStringLiteral("%1 %2 %3").arg(QLatin1String(a), QLatin1String(b), QLatin1String(c));
    };

    // The window's worked examples.
    row("defaults, capacity", args("capacity", defaultStream, "--json"), 0,
        "{\"capacity_tb\":44.4946,\"capacity_tb_whole\":45}\n");
    row("defaults, capacity for people", args("capacity", defaultStream), 0,
        "net capacity: 44.4946 TB\nrounded up: 45 TB\n");
    // All three places of args are taken here, so --json is appended with its own leading blank.
    row("defaults, hardware", args("hardware", defaultStream, defaultArray) + " --json", 0,
        "{\"arrays\":2,\"capacity_tb\":44.4946,\"capacity_tb_whole\":45,\"disks\":29}\n");
    // The capacity is given and not worked out from a stream, so the answer starts with the
    // rounded figure and has no net capacity line.
    row("defaults, IP SAN for people", args("hardware --capacity 45 --head ipsan", defaultArray), 0,
        "rounded up: 45 TB\ndisks: 29\nIP SAN heads: 1\nexpansion shelves: 1\n");
    row("4M CBR 110", "capacity --rate 4M --channels 36 --days 30 --cbr 110 --json", 0,
        "{\"capacity_tb\":48.9441,\"capacity_tb_whole\":49}\n");
    row("1.5M CBR 110", "capacity --rate 1.5M --channels 36 --days 30 --cbr 110 --json", 0,
        "{\"capacity_tb\":18.354,\"capacity_tb_whole\":19}\n");
    row("8M, 100 channels, 90 days", "capacity --rate 8M --channels 100 --days 90 --cbr 110", 0,
        "net capacity: 815.7349 TB\nrounded up: 816 TB\n");
    // Guards the rounding at a whole number: 64 Mbit/s over 32 days is 22,118,400 MB, times 1.28
    // is 28,311,552 MB, which is 27 x 2^20 exactly. Any upward error in the arithmetic would turn
    // the answer into 28.
    row("exactly 27 TB", "capacity --rate 1M --channels 64 --days 32 --cbr 128", 0,
        "net capacity: 27.0000 TB\nrounded up: 27 TB\n");

    // Makes two rows from one set of hardware: one for servers, whose answer counts arrays, and
    // one for IP SAN, whose answer counts heads and shelves. Both must give the same number of
    // disks.
    const auto hardwareRow = [&row](const char *name, const char *capacity, const char *disk,
                                    const char *bays, const char *raid, const char *servers,
                                    const char *shelvesPerHead, const char *ipSan) {
        const QString base = QStringLiteral("hardware --capacity %1 --disk %2 --bays %3 --raid %4")
                                 .arg(QLatin1String(capacity), QLatin1String(disk),
                                      QLatin1String(bays), QLatin1String(raid));
        // The buffer behind qPrintable lives until the end of the full expression, so the name
        // stays valid during the call of row. Keeping the pointer in a variable for a later
        // statement would leave it dangling.
        row(qPrintable(QStringLiteral("%1, server").arg(QLatin1String(name))), base + " --json", 0,
            servers);
        row(qPrintable(QStringLiteral("%1, IP SAN").arg(QLatin1String(name))),
            base + " --head ipsan --shelves " + QLatin1String(shelvesPerHead) + " --json", 0,
            ipSan);
    };
    // The figures fit a 2T disk of 2 x 10^12 bytes, about 1.819 TB of 2^40 bytes. 100 TB then
    // needs 54.98, so 55 data disks; at 14 per array that is 4 arrays, and 55 + 4 x 2 = 63 disks.
    // One head with 3 shelves houses the 4 arrays.
    hardwareRow("100 TB", "100", "2T", "16", "raid6",
                "{\"arrays\":4,\"capacity_tb_whole\":100,\"disks\":63}\n", "3",
                "{\"capacity_tb_whole\":100,\"disks\":63,\"heads\":1,\"shelves\":3}\n");
    hardwareRow("1 TB", "1", "2T", "16", "raid6",
                "{\"arrays\":1,\"capacity_tb_whole\":1,\"disks\":3}\n", "3",
                "{\"capacity_tb_whole\":1,\"disks\":3,\"heads\":1,\"shelves\":0}\n");
    // The largest whole capacity that one array holds: 25 TB needs 13.74, so 14 data disks, which
    // with two more fill the 16 bays.
    hardwareRow("25 TB", "25", "2T", "16", "raid6",
                "{\"arrays\":1,\"capacity_tb_whole\":25,\"disks\":16}\n", "3",
                "{\"capacity_tb_whole\":25,\"disks\":16,\"heads\":1,\"shelves\":0}\n");
    // One TB more needs 15 data disks and so a second array with its own two redundancy disks: 15
    // + 4 = 19. The IP SAN answer gains its first shelf at the same step.
    hardwareRow("26 TB", "26", "2T", "16", "raid6",
                "{\"arrays\":2,\"capacity_tb_whole\":26,\"disks\":19}\n", "3",
                "{\"capacity_tb_whole\":26,\"disks\":19,\"heads\":1,\"shelves\":1}\n");
    hardwareRow("1000 TB", "1000", "2T", "16", "raid6",
                "{\"arrays\":40,\"capacity_tb_whole\":1000,\"disks\":630}\n", "3",
                "{\"capacity_tb_whole\":1000,\"disks\":630,\"heads\":10,\"shelves\":30}\n");
    hardwareRow("4000 GB typed", "100", "4000G", "16", "raid5",
                "{\"arrays\":2,\"capacity_tb_whole\":100,\"disks\":30}\n", "3",
                "{\"capacity_tb_whole\":100,\"disks\":30,\"heads\":1,\"shelves\":1}\n");
    // RAID0 has no redundancy disks, so the 110 data disks are the total and 12 bays give 10
    // arrays. A head with 2 shelves houses 3 arrays, so 4 heads are needed, and the other 6 arrays
    // sit in shelves.
    hardwareRow("1TB RAID0", "100", "1T", "12", "raid0",
                "{\"arrays\":10,\"capacity_tb_whole\":100,\"disks\":110}\n", "2",
                "{\"capacity_tb_whole\":100,\"disks\":110,\"heads\":4,\"shelves\":6}\n");
    // With an odd number of bays only 7 pairs fit, so 55 data disks take 8 arrays. The total is
    // 110 mirrored disks plus one more for each array, 118.
    hardwareRow("RAID10", "100", "2T", "15", "raid10",
                "{\"arrays\":8,\"capacity_tb_whole\":100,\"disks\":118}\n", "1",
                "{\"capacity_tb_whole\":100,\"disks\":118,\"heads\":4,\"shelves\":4}\n");
    // 45 TB needs 25 data disks, an odd number. Three arrays of 8 pairs hold 24 of them and the
    // fourth holds a single pair, so the total is exactly twice 25.
    hardwareRow("RAID10, odd data disks", "45", "2T", "16", "raid10",
                "{\"arrays\":4,\"capacity_tb_whole\":45,\"disks\":50}\n", "3",
                "{\"capacity_tb_whole\":45,\"disks\":50,\"heads\":1,\"shelves\":3}\n");
    // Three of the 24 bays go to redundancy, which leaves 21. 500 TB needs 275 data disks, so 14
    // arrays and 275 + 42 = 317 disks. At 5 arrays per head that is 3 heads, and 14 - 3 = 11
    // shelves.
    hardwareRow("RAID6+1", "500", "2T", "24", "raid6+1",
                "{\"arrays\":14,\"capacity_tb_whole\":500,\"disks\":317}\n", "4",
                "{\"capacity_tb_whole\":500,\"disks\":317,\"heads\":3,\"shelves\":11}\n");
    row("typed 2000 GB is the 2TB preset",
        "hardware --capacity 100 --disk 2000G --bays 16 --raid "
        "raid6 --json",
        0, "{\"arrays\":4,\"capacity_tb_whole\":100,\"disks\":63}\n");

    // The reverse question.
    row("retention of 45 TB", args("retention --rate 4M --channels 36 --capacity 45"), 0,
        "days: 30\n");
    // Two arrays hold 28 data disks, about 50.93 TB, and the stream takes 1.4832 TB a day, so they
    // last 34.3 days. Days are rounded down, whereas capacity is rounded up, so that the answer
    // never promises more than fits.
    row("retention of 2 arrays", args("retention --rate 4M --channels 36 --arrays 2", defaultArray),
        0, "days: 34\n");
    // These streams fill about 82.4 TB a day, so 1 TB does not last one day. Zero days is a valid
    // answer with status 0, not a refusal.
    row("retention, not one day", "retention --rate 8M --channels 1000 --capacity 1 --json", 0,
        "{\"days\":0}\n");
    // A capacity of zero is accepted here, unlike zero channels, days or disks, which the refusals
    // below expect to fail with status 1.
    row("retention of 0 TB", "retention --rate 4M --channels 1 --capacity 0 --json", 0,
        "{\"days\":0}\n");

    // Each form of rate, size and RAID level.
    const auto capacityOf = [&row](const char *name, const char *rate, const char *json) {
        // Channels and days stay fixed, so the results differ by the rate alone and can be scaled
        // from the 44.4946 TB that 4M gives.
        row(name,
            QStringLiteral("capacity --rate %1 --channels 36 --days 30 --json")
                .arg(QLatin1String(rate)),
            0, json);
    };
    // An M counts as 1024 K, so 512K is an eighth of 4M: 44.4946 / 8 = 5.5618. Two spellings of
    // the same rate must give the same bytes of output.
    capacityOf("512K preset", "512K", "{\"capacity_tb\":5.5618,\"capacity_tb_whole\":6}\n");
    capacityOf("512kbps", "512kbps", "{\"capacity_tb\":5.5618,\"capacity_tb_whole\":6}\n");
    capacityOf("1.5Mbps", "1.5Mbps", "{\"capacity_tb\":16.6855,\"capacity_tb_whole\":17}\n");
    capacityOf("1m", "1m", "{\"capacity_tb\":11.1237,\"capacity_tb_whole\":12}\n");
    capacityOf("7M, not a preset", "7M", "{\"capacity_tb\":77.8656,\"capacity_tb_whole\":78}\n");
    capacityOf("typed 1536K", "1536K", "{\"capacity_tb\":16.6855,\"capacity_tb_whole\":17}\n");
    // 300/4096 of 44.4946 is 3.2589. Had an M been 1000 K, the result would be 3.3371.
    capacityOf("typed 300 Kbps", "300Kbps", "{\"capacity_tb\":3.2589,\"capacity_tb_whole\":4}\n");
    // Keeps 100 TB and 16 bays fixed, so that only the disk size and the RAID level move the
    // counts. With 2T disks the need is 55 data disks each time, and the rows show what each level
    // adds to that.
    const auto raidOf = [&row](const char *name, const char *disk, const char *raid,
                               const char *disks) {
        row(name,
            QStringLiteral("hardware --capacity 100 --disk %1 --bays 16 --raid %2")
                .arg(QLatin1String(disk), QLatin1String(raid)),
            0, disks);
    };
    raidOf("2TB", "2TB", "raid6", "rounded up: 100 TB\ndisks: 63\narrays: 4\n");
    // The need is 36.65, so 37 data disks; at 14 per array that is 3 arrays, and 37 + 6 = 43.
    raidOf("3T, not a preset", "3t", "raid6", "rounded up: 100 TB\ndisks: 43\narrays: 3\n");
    raidOf("4000gb", "4000gb", "RAID5", "rounded up: 100 TB\ndisks: 30\narrays: 2\n");
    raidOf("raid0", "2T", "raid0", "rounded up: 100 TB\ndisks: 55\narrays: 4\n");
    raidOf("raid1 is raid10", "2T", "raid1", "rounded up: 100 TB\ndisks: 110\narrays: 7\n");
    raidOf("raid10", "2T", "raid10", "rounded up: 100 TB\ndisks: 110\narrays: 7\n");
    raidOf("raid3 is raid5", "2T", "raid3", "rounded up: 100 TB\ndisks: 59\narrays: 4\n");
    raidOf("raid5+1 is raid6", "2T", "raid5+1", "rounded up: 100 TB\ndisks: 63\narrays: 4\n");
    // Three bays of each array are overhead, which leaves 13 for data. 55 data disks then take 5
    // arrays, and 55 + 15 = 70.
    raidOf("raid6+1", "2T", "raid6+1", "rounded up: 100 TB\ndisks: 70\narrays: 5\n");

    // Usage errors: exit 2, nothing on standard output.
    row("no command", "", 2, "",
        "missing command; use one of capacity, hardware, retention, batch, columns");
    row("unknown command", "size", 2, "",
        "unknown command 'size'; use one of capacity, hardware, retention, batch, columns");
    // This sentence and the one about a missing value are worded by Qt's QCommandLineParser, which
    // names an unknown option without its dashes. A change of wording in Qt would fail these rows.
    row("unknown option", args("capacity", defaultStream, "--cbrr 110"), 2, "",
        "Unknown option 'cbrr'.");
    row("missing option", "capacity --rate 4M --channels 36", 2, "", "missing option --days");
    row("missing value", args("capacity", defaultStream, "--cbr"), 2, "",
        "Missing value after '--cbr'.");
    row("unexpected argument", args("capacity", defaultStream, "now"), 2, "",
        "unexpected argument 'now'");
    row("rate of another form", "capacity --rate 4X --channels 36 --days 30", 2, "",
        "--rate '4X': not accepted; expected a stream rate: 512K, 1.5M, a number of Mbit/s "
        "such as 4M or 2.5M, or a whole number of Kbit/s such as 300K");
    // Twelve hours a day halve the 48.9441 TB that the same command gives for a full day.
    row("recording 12 hours a day",
        "capacity --rate 4M --channels 36 --days 30 --cbr 110 --hours 12", 0,
        "net capacity: 24.4720 TB\nrounded up: 25 TB\n");
    // Half the daily volume doubles the retention before rounding: 45 TB lasts 60.68 days, so 60.
    row("retention at 12 hours a day", "retention --rate 4M --channels 36 --capacity 45 --hours 12",
        0, "days: 60\n");
    row("hours beyond a day", "capacity --rate 4M --channels 36 --days 30 --hours 25", 2, "",
        "--hours '25': not accepted; expected whole hours from 1 to 24");
    // 2.5 x 1024 is 2560, a whole number of Kbit/s, so the decimal form is taken.
    row("decimal rate of whole Kbit/s", "capacity --rate 2.5M --channels 36 --days 30", 0,
        "net capacity: 27.8091 TB\nrounded up: 28 TB\n");
    // 1.2 x 1024 is 1228.8, so the message offers the whole numbers on either side. The form is
    // right and only the value is refused, hence status 1 and not 2.
    row("decimal rate of no whole Kbit/s", "capacity --rate 1.2M --channels 36 --days 30", 1, "",
        "--rate '1.2M': not a whole number of Kbit/s; did you mean 1228K or 1229K?");
    row("size of another form", "hardware --capacity 45 --disk 2P --bays 16 --raid raid6", 2, "",
        "--disk '2P': not accepted; expected a disk size in TB such as 2T or 2.4T, or in GB "
        "such as 4000G");
    row("unknown RAID level", "hardware --capacity 45 --disk 2T --bays 16 --raid raid7", 2, "",
        "--raid 'raid7': not accepted; expected a RAID level: raid0, raid10, raid5, raid6 or "
        "raid6+1 (raid1, raid3 and raid5+1 are taken as raid10, raid5 and raid6)");
    row("unknown head", args("hardware --capacity 45 --head nas", defaultArray), 2, "",
        "--head 'nas': not accepted; expected a kind of head: server (单机头) or ipsan "
        "(带扩展机头)");
    row("count of another form", "capacity --rate 4M --channels -3 --days 30", 2, "",
        "--channels '-3': not accepted; expected a whole number such as 1200 or 1,200");
    row("capacity and stream together", args("hardware --capacity 45", defaultStream, defaultArray),
        2, "", "--capacity and --rate exclude each other");
    // One stream option is enough for the conflict, and the message names the option that was
    // given.
    row("capacity and channels together",
        args("hardware --capacity 45 --channels 36", defaultArray), 2, "",
        "--capacity and --channels exclude each other");
    row("capacity and a disk together", "retention --rate 4M --channels 36 --capacity 45 --disk 2T",
        2, "", "--capacity and --disk exclude each other");
    row("neither capacity nor arrays", "retention --rate 4M --channels 36", 2, "",
        "missing option --capacity or --arrays");

    // Refusals: exit 1.
    row("zero channels", "capacity --rate 4M --channels 0 --days 30", 1, "",
        "--channels 0: the number of channels must be greater than 0");
    // The message repeats the number as it was typed, here 00, and not the value it was read as.
    row("zero days", "capacity --rate 4M --channels 36 --days 00", 1, "",
        "--days 00: the days to keep must be greater than 0");
    row("zero CBR", args("capacity", defaultStream, "--cbr 0"), 1, "",
        "--cbr 0: the CBR redundancy must be greater than 0");
    row("CBR below 100", args("capacity", defaultStream, "--cbr 10"), 1, "",
        "--cbr '10': below 100; the CBR redundancy is the share of the stream that is stored, in "
        "percent: 100 stores the stream as it is, 110 adds 10 % headroom");
    // 99 is the largest whole number below the limit. The check applies to retention as well as to
    // capacity.
    row("CBR 99 with a budget", "retention --rate 4M --channels 36 --capacity 45 --cbr 99", 1, "",
        "--cbr '99': below 100; the CBR redundancy is the share of the stream that is stored, in "
        "percent: 100 stores the stream as it is, 110 adds 10 % headroom");
    row("zero rate", "capacity --rate 0K --channels 36 --days 30", 1, "",
        "--rate 0K: the stream rate must be greater than 0");
    row("zero disk size", "hardware --capacity 45 --disk 0G --bays 16 --raid raid6", 1, "",
        "--disk 0G: the disk size must be greater than 0");
    row("zero bays", "hardware --capacity 45 --disk 2T --bays 0 --raid raid6", 1, "",
        "--bays 0: the bays of one array must be greater than 0");
    row("zero shelves", args("hardware --capacity 45 --head ipsan --shelves 0", defaultArray), 1,
        "", "--shelves 0: the shelves per IP SAN head must be greater than 0");
    // The same zero is refused with --head ipsan. Without that option no shelves are counted, so
    // the value has no effect and the usual server answer comes out.
    row("zero shelves unused by servers",
        args("hardware --capacity 45 --shelves 0", defaultArray, "--json"), 0,
        "{\"arrays\":2,\"capacity_tb_whole\":45,\"disks\":29}\n");
    row("zero arrays", args("retention --rate 4M --channels 36 --arrays 0", defaultArray), 1, "",
        "--arrays 0: the number of arrays must be greater than 0");
    // 2^64 is one more than an unsigned 64-bit number can hold, so it is refused while being read,
    // and the message names the option.
    row("number above 2^64 - 1", "capacity --rate 4M --channels 18446744073709551616 --days 30", 1,
        "",
        "--channels '18446744073709551616': too large; the largest number is "
        "18446744073709551615");
    // 2^64 - 1 can still be read, so here it is the calculation that must notice the overflow. The
    // message names no option, since no single number is at fault.
    row("capacity too large", "capacity --rate 8M --channels 18446744073709551615 --days 30", 1, "",
        "the numbers are too large to compute");
    row("disks too large",
        "hardware --capacity 18446744073709551615 --disk 1G --bays 16 --raid "
        "raid0",
        1, "", "the numbers are too large to compute");
    // Each bay count and RAID level is valid by itself; raid6+1 needs three bays for redundancy,
    // so with 3 bays none is left for data. The message therefore names both options.
    row("bays below the RAID overhead", "hardware --capacity 45 --disk 2T --bays 3 --raid raid6+1",
        1, "",
        "--bays 3, --raid raid6+1: the bays do not fit the RAID level; no data disk is left");

    // Chinese under a Chinese locale.
    row("Chinese answer", args("capacity", defaultStream), 0,
        "总净容量为：44.4946 TB\n总净容量向上取整后为：45 TB\n", "", "zh_CN.UTF-8");
    row("Chinese refusal", "capacity --rate 4M --channels 0 --days 30", 1, "",
        "--channels 0：输入的路数必须大于0", "zh_CN.UTF-8");
    row("Chinese CBR below 100", args("capacity", defaultStream, "--cbr 10"), 1, "",
        "--cbr '10'：低于100；CBR冗余是码流被存储的比例（百分数）：100 按码流原样存储，110 多留 "
        "10% 余量",
        "zh_CN.UTF-8");
    // Qt's own parser message is translated too, so the Chinese text depends on a Qt translation
    // as well as on the program's.
    row("Chinese usage error", "capacity --rate 4M --channels 36 --days 30 --x", 2, "",
        "未知的选项“x”。", "zh_CN.UTF-8");
    // --lang sets the language of every subcommand, whatever the locale.
    row("--lang zh", args("capacity", defaultStream, "--lang zh"), 0,
        "总净容量为：44.4946 TB\n总净容量向上取整后为：45 TB\n");
    // The locale is Chinese here, so English output shows that --lang wins over it; the row before
    // shows the same the other way round.
    row("--lang en", args("capacity", defaultStream, "--lang en"), 0,
        "net capacity: 44.4946 TB\nrounded up: 45 TB\n", "", "zh_CN.UTF-8");
    row("--lang of no catalogue", args("capacity", defaultStream, "--lang fr"), 2, "",
        "--lang 'fr': use zh or en");
}

// Compares the texts before the status, since QCOMPARE leaves the function at the first mismatch
// and the texts tell more about a failure. Only the first line of standard error is matched,
// because a usage error adds the hint after it. A Chinese usage error takes the else branch: it
// has status 2, but must not contain the English hint.
void PlanTest::commandLine()
{
    QFETCH(QString, arguments);
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Skipping empty parts removes the blanks that args leaves, and turns the empty string of the
    // row "no command" into an empty argument list instead of one empty argument.
    const PlanRun run = runPlan(arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts), language);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0),
             err.isEmpty() ? QString() : QStringLiteral("storage-plan: ") + err);
    // A usage error points at --help, in the same language.
    if (status == 2 && language == QLatin1String("C"))
        QVERIFY(run.err.endsWith(tryHelp));
    else
        QVERIFY(!run.err.contains(tryHelp)); // a refused calculation is no usage error
    QCOMPARE(run.status, status);
}

void PlanTest::helpAndVersion_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("begins");
    QTest::addColumn<QString>("contains");
    QTest::newRow("help") << "--help"
                          << "Usage: "
                          << "storage-plan retention";
    QTest::newRow("help says the units") << "--help"
                                         << "Usage: "
                                         << "a TB is 2^40 bytes";
    QTest::newRow("help of a command says the units") << "capacity --help"
                                                      << "Usage: "
                                                      << "An Mbit is 2^20";
    QTest::newRow("help of a command") << "hardware --help"
                                       << "Usage: "
                                       << "--shelves <N>";
    // Required options are missing from this command, so the row also shows that --version is
    // answered before they are checked. The empty last cell is found in any text, which leaves the
    // start of the output as the real check.
    QTest::newRow("version after a command") << "retention --rate 4M --version"
                                             << "storage-plan 1.0.0\n"
                                             << "";
    QTest::newRow("version") << "--version"
                             << "storage-plan 1.0.0\n"
                             << "";
}

void PlanTest::helpAndVersion()
{
    QFETCH(QString, arguments);
    QFETCH(QString, begins);
    QFETCH(QString, contains);
    // Empty parts are kept in this split, so the rows of this table must separate their arguments
    // by exactly one blank.
    const PlanRun run = runPlan(arguments.split(QLatin1Char(' ')));
    QVERIFY2(run.out.startsWith(begins), qPrintable(run.out));
    QVERIFY(run.out.contains(contains));
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
}

// An answer that cannot be written (a full disk) is an error, not a success.
void PlanTest::writeErrorIsReported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("capacity") << QStringList{"capacity", "--rate", "4M", "--channels",
                                             "36",       "--days", "30", "--json"};
    // EXAMPLE_SITES must be defined by the build as a string literal, since QStringLiteral accepts
    // nothing else.
    QTest::newRow("batch") << QStringList{"batch", QStringLiteral(EXAMPLE_SITES)};
}

void PlanTest::writeErrorIsReported()
{
    QFETCH(QStringList, arguments);
    // A device of our own that is always full, as /dev/full is: the real
    // one is left alone.
    QTemporaryDir dir;
    const QByteArray full = QFile::encodeName(dir.filePath(QStringLiteral("full")));
    // Making a device node needs privileges that an ordinary user lacks, so the test is then
    // skipped rather than failed. On Linux the device number 1, 7 is that of /dev/full, where each
    // write fails with ENOSPC.
    if (::mknod(full.constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        QSKIP("no device node can be made here");
    // The last argument sends standard output to the device. The C locale is fixed because the
    // system's own error text is part of the expected message.
    const PlanRun run = runPlan(arguments, QStringLiteral("C"), {}, QFile::decodeName(full));
    QCOMPARE(run.err, QStringLiteral("storage-plan: cannot write standard output: No space left on "
                                     "device\n"));
    QCOMPARE(run.status, 2);
}

// storage-plan columns shows how batch reads a file, without planning it.
void PlanTest::columns_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // the first line, after "storage-plan: "
    const QByteArray designer =
        "XX项目摄像机存储表\n\n"
        "站点,码流(Mbps),摄像机数量,录像时长(天),录像时长(小时),备注,净容量(TB),,"
        "硬盘(TB)\nA,4,36,30,12,x,,,4\n合计,,36,,,,,,\n";
    QTest::newRow("a designer's file")
        << "columns -" << designer << "C" << 0
        << "encoding: UTF-8 (its first 64 KiB are valid UTF-8)\n"
           "header: line 3\n"
           "line 1: above the header, skipped\n"
           "A\t站点\tsite (站点), by its name\n"
           "B\t码流(Mbps)\trate (码流), by its name; plain numbers in M\n"
           "C\t摄像机数量\tchannels (路数), by another name for it\n"
           "D\t录像时长(天)\tdays (天数), by the unit in its header\n"
           "E\t录像时长(小时)\thours (小时), by the unit in its header\n"
           "F\t备注\tcarried as your own column\n"
           "G\t净容量(TB)\tignored: a result of this program\n"
           "H\t\tignored: no header\n"
           "I\t硬盘(TB)\tdisk (硬盘), by its name; plain numbers in T\n"
           "line 5: skipped '合计', a row of sums\n"
        << "";
    QTest::newRow("in Chinese")
        << "columns -" << QByteArray("站点,码流,路数,天数\n合计,,1,\n") << "zh_CN.UTF-8" << 0
        << "编码：UTF-8（文件前 64 KiB 也是有效的 GB18030，但按 UTF-8 读出的表头认出的列更多）\n"
           "表头：第 1 行\nA\t站点\tsite (站点)，按列名\n"
           "B\t码流\trate (码流)，按列名\nC\t路数\tchannels (路数)，按列名\n"
           "D\t天数\tdays (天数)，按列名\n第 2 行：跳过合计行“合计”\n"
        << "";
    // The header 时长 is ambiguous. The next two rows read these same bytes, first without --map,
    // which is refused with nothing on standard output, and then with it, which settles the column
    // as hours.
    const QByteArray keyword = "站点,码流,路数,天数,时长\nA,4M,36,30,12\n";
    QTest::newRow("a keyword refused")
        << "columns -" << keyword << "C" << 2 << ""
        << "line 1: column '时长' may mean hours (小时); if it does, "
           "give --map '时长=hours', or --map '时长=-' to carry it "
           "as your own";
    QTest::newRow("settled by --map") << "columns - --map 时长=hours" << keyword << "C" << 0
                                      << "encoding: UTF-8 (its first 64 KiB are valid GB18030 "
                                         "too, but its header names more known columns as "
                                         "UTF-8)\n"
                                         "header: line 1\nA\t站点\tsite (站点), by its name\n"
                                         "B\t码流\trate (码流), by its name\n"
                                         "C\t路数\tchannels (路数), by its name\n"
                                         "D\t天数\tdays (天数), by its name\n"
                                         "E\t时长\thours (小时), as --map says\n"
                                      << "";
    // The value has no equals sign, so it names a header but no field.
    QTest::newRow("a bad --map") << "columns - --map 时长" << keyword << "C" << 2 << ""
                                 << "--map '时长': write HEADER=FIELD with a field such as rate or "
                                    "码流, or HEADER=- to carry the column";
    QTest::newRow("no file") << "columns" << QByteArray() << "C" << 2 << ""
                             << "name the planning file";
}

void PlanTest::columns()
{
    QFETCH(QString, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The file name '-' in the rows makes the program read the bytes passed here as its input; the
    // row without a file name passes none.
    const PlanRun run = runPlan(arguments.split(QLatin1Char(' ')), language, input);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0),
             err.isEmpty() ? QString() : QStringLiteral("storage-plan: ") + err);
    QCOMPARE(run.status, status);
}

// The targets of batch --output and --report that the next test makes, by
// what each is: a file holding "old output" or "old report", one that is
// immutable or append-only, one in an immutable directory, one another user
// owns in a sticky directory (the program run as that user), a private
// device that refuses every write, and a FIFO.
void PlanTest::outputsCommittedTogether_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("report");
    // The cell holds a role, "output" or "report", and not a path, because the paths exist only
    // once the test has made its directory.
    QTest::addColumn<QString>("failed"); // which target the message names; empty: none
    QTest::addColumn<QString>("reason");
    const QString notPermitted = QStringLiteral("Operation not permitted");
    const QString full = QStringLiteral("No space left on device");
    QTest::newRow("report immutable") << "file"
                                      << "immutable"
                                      << "report" << notPermitted;
    QTest::newRow("output immutable") << "immutable"
                                      << "file"
                                      << "output" << notPermitted;
    QTest::newRow("report append-only") << "file"
                                        << "append-only"
                                        << "report" << notPermitted;
    QTest::newRow("report in an immutable directory") << "file"
                                                      << "locked directory"
                                                      << "report" << notPermitted;
    // In a sticky directory a file can be renamed or removed only by its owner, the directory's
    // owner or a privileged process. The output belongs to the user who runs the program and could
    // be replaced; the report stays root's and cannot, so the output must be left alone too.
    QTest::newRow("report another user's in a sticky directory") << "own in sticky directory"
                                                                 << "another's in sticky directory"
                                                                 << "report" << notPermitted;
    // Written in place after the file is put in its place, which is then
    // taken back.
    QTest::newRow("report on a device that fails") << "file"
                                                   << "full device"
                                                   << "report" << full;
    QTest::newRow("output on a device that fails") << "full device"
                                                   << "file"
                                                   << "output" << full;
    QTest::newRow("output to a FIFO, report immutable") << "fifo"
                                                        << "immutable"
                                                        << "report" << notPermitted;
    QTest::newRow("output to a FIFO, report written") << "fifo"
                                                      << "file"
                                                      << ""
                                                      << "";
}

// The output and the report are put in place together: when either cannot
// be, storage-plan exits 2 naming it, both old files stay byte for byte,
// no temporary is left, and a FIFO gets nothing; a FIFO is written only
// once the report is in its place.
void PlanTest::outputsCommittedTogether()
{
    QFETCH(QString, output);
    QFETCH(QString, report);
    QFETCH(QString, failed);
    QFETCH(QString, reason);
    if (::geteuid() != 0)
        QSKIP("immutable files, device nodes and another user's files need root");
    // The same number appears as text in the setpriv arguments below. Both must agree, or the file
    // given to this user would not belong to the user who runs the program.
    constexpr uid_t nobody = 65534;
    // Decided by the report's kind alone, so a row that needs the other user must have "sticky" in
    // its report cell.
    const bool asNobody = report.contains(QLatin1String("sticky"));
    if (asNobody && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv, to run the program as another user, is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Open to the other user, who reads the input and writes in the sticky
    // directory.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // A file that cannot be opened yields "(none)", which differs from each of the old contents,
    // so a lost file fails the comparison.
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    // QProcess::execute returns a negative number when chattr cannot be started, so a system
    // without it counts as unsupported and the test is skipped.
    const auto attribute = [](const QString &path, const char *flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QLatin1String(flag), path}) == 0;
    };
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    QVERIFY(write(input, "site,rate,channels,days\nA,4M,36,30\nB,2M,8,7\n"));
    QVERIFY(::chmod(QFile::encodeName(input).constData(), 0644) == 0);

    // Each target, and the files whose old bytes must stay.
    QMap<QString, QByteArray> old;
    QStringList flagged; // given a flag, taken off again at the end
    // Declared after dir, so it runs before dir's destructor; otherwise the flagged files could
    // not be deleted and the directory would stay. It also runs when QCOMPARE, QVERIFY or QSKIP
    // returns early. Removing both flags at once is fine for a path that has just one.
    auto cleanUp = qScopeGuard([&] {
        for (const QString &path : flagged)
            attribute(path, "-ia");
    });
    bool unsupported = false;
    // Creates the target of the given kind and returns its path. Only regular files enter old:
    // reading the full device back would never end, and opening a FIFO to read would wait for a
    // writer. The old bytes must be written before the flag is set, since an immutable file takes
    // no more writes.
    const auto make = [&](const QString &kind, const QString &role) -> QString {
        const QByteArray bytes = "old " + role.toUtf8();
        QString path = dir.filePath(role);
        if (kind == QLatin1String("full device")) {
            if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
                unsupported = true;
            return path;
        }
        if (kind == QLatin1String("fifo")) {
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                unsupported = true;
            return path;
        }
        if (kind.contains(QLatin1String("directory"))) {
            const QString sub = dir.filePath(role + QLatin1String("-dir"));
            QDir().mkdir(sub);
            // mkdir is subject to the umask, so the mode that lets the other user create files
            // here has to be set by chmod afterwards.
            if (kind.contains(QLatin1String("sticky")))
                ::chmod(QFile::encodeName(sub).constData(), 01777);
            path = sub + QLatin1Char('/') + role;
        }
        if (!write(path, bytes))
            return path;
        old.insert(path, bytes);
        if (kind == QLatin1String("own in sticky directory"))
            ::chown(QFile::encodeName(path).constData(), nobody, nobody);
        const char *flag = kind == QLatin1String("immutable")          ? "+i"
                           : kind == QLatin1String("append-only")      ? "+a"
                           : kind == QLatin1String("locked directory") ? "+i"
                                                                       : nullptr;
        // For a locked directory the flag goes on the parent. The file itself could still be
        // written, but no entry beside it can be created, renamed or removed.
        const QString flaggedPath =
            kind == QLatin1String("locked directory") ? QFileInfo(path).path() : path;
        // Only a flag that was really set is remembered for cleanUp.
        if (flag && !attribute(flaggedPath, flag))
            unsupported = true;
        else if (flag)
            flagged << flaggedPath;
        return path;
    };
    const QString outputPath = make(output, QStringLiteral("output"));
    const QString reportPath = make(report, QStringLiteral("report"));
    if (unsupported)
        QSKIP("the file system here takes no immutable or append-only flag, or no device node "
              "or FIFO can be made");
    // Hidden and System make the list include dot files, device nodes and FIFOs, so a temporary
    // file is seen whatever its name. Sorting is needed because the order of directory entries is
    // not defined.
    const auto allFiles = [&] {
        QStringList files;
        for (QDirIterator it(dir.path(),
                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
        files.sort();
        return files;
    };
    // Taken after the targets exist and before the program runs, so after a failure any difference
    // is something the program left or removed.
    const QStringList before = allFiles();

    // The FIFO's reader, with a time limit: the first line it gets, then
    // the report's first bytes as they are at that moment.
    QProcess reader;
    if (output == QLatin1String("fifo")) {
        // The shell gets the FIFO as $0 and the report as $1. Opening the FIFO waits for a writer;
        // if none comes, timeout ends the wait after 20 seconds with nothing printed. Reading the
        // report straight after the first line shows what was in its place at that time: "%PDF-"
        // if it was committed, "old r" if not. The reader starts first because a writer would
        // otherwise wait for it.
        reader.start(QStringLiteral("timeout"),
                     {QStringLiteral("20"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("if IFS= read -r line; then printf '%s\\n' \"$line\"; "
                                     "head -c 5 \"$1\"; fi < \"$0\""),
                      outputPath, reportPath});
        QVERIFY(reader.waitForStarted());
    }
    const QStringList arguments{QStringLiteral("batch"),    input,
                                QStringLiteral("--output"), outputPath,
                                QStringLiteral("--report"), reportPath};
    // As the other user, setpriv is the program that gets started; it drops root's ids and groups
    // and then runs env, which removes root's runtime directory, sets another home and starts
    // storage-plan. The batch arguments come last, so both branches give the program the same
    // command line.
    const PlanRun run =
        asNobody
            ? runPlan(QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), QStringLiteral("env"),
                                  QStringLiteral("-u"), QStringLiteral("XDG_RUNTIME_DIR"),
                                  QStringLiteral("HOME=/tmp"), QStringLiteral(STORAGE_PLAN)} +
                          arguments,
                      QStringLiteral("C"), {}, {}, QStringLiteral("setpriv"))
            : runPlan(arguments);
    QStringList said = run.err.split(QLatin1Char('\n'));
    // Lines without the program's own prefix, such as warnings from libraries, are dropped, so the
    // comparisons below see its messages alone. They also require that there is just one message
    // on failure and none on success.
    said.removeIf(
        [](const QString &line) { return !line.startsWith(QLatin1String("storage-plan:")); });
    if (failed.isEmpty()) {
        QCOMPARE(said.join(QLatin1Char('\n')), QString());
        QCOMPARE(run.status, 0);
    } else {
        QCOMPARE(said.join(QLatin1Char('\n')),
                 QStringLiteral("storage-plan: cannot write %1: %2")
                     .arg(failed == QLatin1String("output") ? outputPath : reportPath, reason));
        QCOMPARE(run.status, 2);
        // Checks both targets, not just the one that failed: with a full device as the report, old
        // holds the output, which must have its former bytes again.
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            QCOMPARE(contents(it.key()), it.value());
        QCOMPARE(allFiles(), before);
    }
    if (output == QLatin1String("fifo")) {
        // The 30 seconds are longer than the reader's own limit of 20, so a reader that never gets
        // a writer still finishes in time and the test goes on to compare its empty output.
        QVERIFY(reader.waitForFinished(30000));
        const QByteArray got = reader.readAllStandardOutput();
        if (failed.isEmpty()) {
            // The output starts with the UTF-8 byte order mark. The letter l after \xBF is no
            // hexadecimal digit, so the escape ends there; a text starting with a to f would be
            // swallowed by it.
            QVERIFY2(got.startsWith("\xEF\xBB\xBFline,kind,site,"), got.constData());
            QVERIFY2(got.endsWith("\n%PDF-"), got.constData()); // the report was in place
        } else {
            QCOMPARE(got, QByteArray());
        }
    }
}

// Makes a main without an application object, so no event loop runs; the processes started in this
// file are waited for with blocking calls. The moc file is included below because a class with
// Q_OBJECT is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(PlanTest)
#include "tst_plan.moc"
