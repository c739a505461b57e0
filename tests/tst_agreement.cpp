// The window and storage-plan agree: for seeded random inputs, the overflow
// edges among them, the window driven as a user drives it and
// `storage-plan hardware --json` show the same numbers or refuse for the same
// reason.
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "plandriver.h"
#include "windowdriver.h"

namespace {

// Checks that two programs give one answer. Each seed becomes one set of inputs held in two
// spellings, widget names for the window and option values for the command line, filled side by
// side so that both describe the same plan. windowAnswer and planAnswer then reduce what their
// program says to the same kind of map: numbers by key, or a single entry with the reason of a
// refusal. sameAnswers compares the two maps, so a new number or reason has to be known to both
// sides.
constexpr quint64 max64 = ~quint64{0};

// One planner's choice, as the window's widgets and as the command line.
struct Inputs {
    const char *rateButton = "P720_4M";
    QString rate = QStringLiteral("4M");
    // Drawn for every seed, but typed only when rateButton is "Handle"; rate then spells the same
    // number, as 300 gives "300K".
    quint64 typedKbps = 0; // with the "Handle" choice
    // A cbr of 100 stands for the window's box left unticked.
    quint64 channels = 36, days = 30, cbr = 100;
    // Null when the disk size is typed; disk then spells typedGB, as 500 gives "500G".
    const char *diskButton = "DiskCa_2T";
    QString disk = QStringLiteral("2T");
    quint64 typedGB = 0; // when no preset is chosen
    quint64 bays = 16;
    const char *raidButton = "RAID51_RAID6";
    QString raid = QStringLiteral("raid6");
    bool ipSan = false;
    quint64 shelves = 3;
};

// One draw in three is an edge value, the others run from 1 to 200, so zero comes only from the
// edges.
quint64 someCount(QRandomGenerator &random)
{
    // The edges lie at 32 bits, at 2^53 where doubles stop holding every whole number, at the sign
    // bit and at the largest 64-bit value.
    static const quint64 edges[] = {
        0,          1,          2,    3, 4, 16, 24, 100, 110, 1000, 4294967295ull, 4294967296ull,
        1ull << 53, 1ull << 63, max64};
    if (random.bounded(3) == 0)
        return edges[random.bounded(int(std::size(edges)))];
    return 1 + random.bounded(200);
}

Inputs randomInputs(quint32 seed)
{
    // The same seed gives the same draws in the same order; a draw added, dropped or moved changes
    // what the existing seeds stand for.
    QRandomGenerator random(seed);
    Inputs in;
    static const struct {
        const char *button, *rate;
    } rates[] = {{"CIF_512K", "512K"}, {"D1_1M", "1M"},    {"D1_15M", "1.5M"}, {"D1_2M", "2M"},
                 {"P720_3M", "3M"},    {"P720_4M", "4M"},  {"P1080_5M", "5M"}, {"P1080_6M", "6M"},
                 {"P1080_8M", "8M"},   {"Handle", nullptr}};
    const auto &rate = rates[random.bounded(int(std::size(rates)))];
    in.rateButton = rate.button;
    in.typedKbps = someCount(random);
    in.rate = rate.rate ? QLatin1String(rate.rate) : QStringLiteral("%1K").arg(in.typedKbps);
    in.channels = someCount(random);
    in.days = someCount(random);
    // The planner refuses a redundancy from 1 to 99, which the window takes.
    if (random.bounded(2)) {
        const quint64 cbr = someCount(random);
        // A draw from 1 to 99 is dropped and the default of 100 stays.
        if (cbr == 0 || cbr >= 100)
            in.cbr = cbr;
    }
    switch (random.bounded(3)) {
    case 0:
        break;
    case 1:
        in.diskButton = "DiskCa_1T";
        in.disk = QStringLiteral("1T");
        break;
    default:
        in.diskButton = nullptr;
        in.typedGB = someCount(random);
        in.disk = QStringLiteral("%1G").arg(in.typedGB);
    }
    in.bays = someCount(random);
    static const struct {
        const char *button, *raid;
    } levels[] = {{"RAID0_NORAID", "raid0"},
                  {"RAID1_RAID10", "raid10"},
                  {"RAID3_RAID5", "raid5"},
                  {"RAID51_RAID6", "raid6"},
                  {"RAID61", "raid6+1"}};
    const auto &level = levels[random.bounded(int(std::size(levels)))];
    in.raidButton = level.button;
    in.raid = QLatin1String(level.raid);
    in.ipSan = random.bounded(2);
    in.shelves = someCount(random);
    return in;
}

// What either program answered: its numbers by JSON key, or the reason it
// refused, by the input it names.
using Answer = QMap<QString, QString>;

QString reasonOfBox(const QString &text)
{
    static const QMap<QString, QString> reasons{
        {QStringLiteral("输入的路数必须大于0"), QStringLiteral("channels")},
        {QStringLiteral("存储时间必须大于0"), QStringLiteral("days")},
        {QStringLiteral("CBR冗余必须大于0"), QStringLiteral("cbr")},
        {QStringLiteral("手工输入的码流必须大于0"), QStringLiteral("rate")},
        {QStringLiteral("没有设置码流"), QStringLiteral("rate")},
        {QStringLiteral("输入硬盘容量必须大于0"), QStringLiteral("disk")},
        {QStringLiteral("没有设置硬盘容量"), QStringLiteral("disk")},
        {QStringLiteral("每机头能连接的扩展柜数必须大于0"), QStringLiteral("shelves")},
        {QStringLiteral("输入的盘阵盘位数必须大于0"), QStringLiteral("bays")},
        {QStringLiteral("盘阵盘位数不足以组成所选的RAID级别"), QStringLiteral("raid_bays")},
        {QStringLiteral("输入的数值过大，无法计算"), QStringLiteral("too_large")}};
    // A text the table lacks is kept behind a prefix, so that it equals no reason of the other
    // side and shows up in the failure.
    return reasons.value(text, QStringLiteral("box: ") + text);
}

QString reasonOfMessage(const QString &message)
{
    // The two phrases are looked for first, so a message that holds one is sorted by it even if it
    // begins with an option.
    if (message.contains(QLatin1String("do not fit the RAID level")))
        return QStringLiteral("raid_bays");
    if (message.contains(QLatin1String("too large to compute")))
        return QStringLiteral("too_large");
    static const QRegularExpression option(QStringLiteral("^storage-plan: --([a-z]+) "));
    // A message that begins "storage-plan: --days " gives "days".
    const auto match = option.match(message);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("message: ") + message;
}

Answer refusal(const QString &reason) { return {{QStringLiteral("refused"), reason}}; }

Answer windowAnswer(const Inputs &in)
{
    WindowDriver d;
    const auto number = [](quint64 n) { return QString::number(n); };
    d.click(in.rateButton);
    if (QLatin1String(in.rateButton) == QLatin1String("Handle"))
        d.enter("Input_CodStream", number(in.typedKbps));
    d.enter("Path_Number", number(in.channels));
    d.enter("Day_Number", number(in.days));
    if (in.cbr != 100) {
        d.click("CBR_Check");
        d.enter("CBR_Number", number(in.cbr));
    }
    // Capacity comes first and a refusal ends the run here, so with bad inputs in both steps the
    // window names the capacity one, and the command line has to name the same.
    QList<SeenBox> boxes = d.clickAndCatch("C_Volume_B");
    if (!boxes.isEmpty())
        return refusal(reasonOfBox(boxes.first().text));

    if (in.diskButton)
        d.click(in.diskButton);
    else
        d.enter("Input_DiskCa", number(in.typedGB));
    d.enter("PanWei", number(in.bays));
    d.click(in.raidButton);
    d.click(in.ipSan ? "IPSAN" : "Server");
    if (in.ipSan)
        d.enter("Unit_Expand", number(in.shelves));
    boxes = d.clickAndCatch("C_Disk_Button");
    if (!boxes.isEmpty())
        return refusal(reasonOfBox(boxes.first().text));

    Answer answer{{QStringLiteral("capacity_tb"), d.text("Total_Capacity_zzz")},
                  {QStringLiteral("capacity_tb_whole"), d.text("Total_Capacity")},
                  {QStringLiteral("disks"), d.text("HardDisk_Number")}};
    // Only the keys of the chosen head are added, so the other program must give no number for the
    // rest.
    if (in.ipSan) {
        answer.insert(QStringLiteral("heads"), d.text("Head_Number"));
        answer.insert(QStringLiteral("shelves"), d.text("Expand_Number"));
    } else {
        answer.insert(QStringLiteral("arrays"), d.text("Server_Number"));
    }
    return answer;
}

Answer planAnswer(const Inputs &in)
{
    const auto number = [](quint64 n) { return QString::number(n); };
    const PlanRun run =
        runPlan({QStringLiteral("hardware"),   QStringLiteral("--json"),
                 QStringLiteral("--rate"),     in.rate,
                 QStringLiteral("--channels"), number(in.channels),
                 QStringLiteral("--days"),     number(in.days),
                 QStringLiteral("--cbr"),      number(in.cbr),
                 QStringLiteral("--disk"),     in.disk,
                 QStringLiteral("--bays"),     number(in.bays),
                 QStringLiteral("--raid"),     in.raid,
                 QStringLiteral("--head"),     QLatin1String(in.ipSan ? "ipsan" : "server"),
                 QStringLiteral("--shelves"),  number(in.shelves)});
    if (run.status != 0) {
        // A proper refusal has status 1 and an empty standard output; another outcome becomes a
        // text that no box gives.
        if (run.status != 1 || !run.out.isEmpty())
            return refusal(QStringLiteral("status %1: %2").arg(run.status).arg(run.err));
        return refusal(reasonOfMessage(run.err.trimmed()));
    }
    // The digits as written, not as a JSON reader's doubles would hold them.
    Answer answer;
    // Takes only values written as bare digits: a null or a quoted value leaves its key out of the
    // answer.
    static const QRegularExpression pair(QStringLiteral("\"([a-z_]+)\":([0-9.]+)"));
    for (const auto &match : pair.globalMatch(run.out))
        answer.insert(match.captured(1), match.captured(2));
    return answer;
}

} // namespace

class AgreementTest : public QObject {
    Q_OBJECT

private slots:
    void sameAnswers_data();
    void sameAnswers();
};

void AgreementTest::sameAnswers_data()
{
    QTest::addColumn<quint32>("seed");
    // The seeds are fixed, so a failing row can be run again by its name.
    for (quint32 seed = 1; seed <= 60; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void AgreementTest::sameAnswers()
{
    QFETCH(quint32, seed);
    const Inputs in = randomInputs(seed);
    const Answer window = windowAnswer(in);
    const Answer plan = planAnswer(in);
    // JSON writes the capacity as the number that the window's four decimals
    // stand for, in its shortest form (18.3540 as 18.354).
    const auto asNumber = [](Answer answer) {
        auto capacity = answer.find(QStringLiteral("capacity_tb"));
        // A refusal has no capacity and passes unchanged.
        if (capacity != answer.end())
            *capacity = QString::number(capacity->toDouble(), 'g', 17);
        return answer;
    };
    QCOMPARE(asNumber(plan), asNumber(window));
}

// Widgets need an application object, which this main creates before the tests run.
QTEST_MAIN(AgreementTest)
#include "tst_agreement.moc"
