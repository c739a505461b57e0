// The value forms of planning files and options, as spreadsheet users write
// them: each text read by its field's reader, shown as what it means.
#include <QTest>

#include "presets.h"
#include "values.h"

using namespace planning;

namespace {

// The describe overloads turn each kind of reading into text, so that one string column can hold
// values and refusals alike. The switch has no default, which lets compilers warn when a new
// reason has no text.
QString describe(Misread why)
{
    switch (why) {
    case Misread::NotOfForm:
        return QStringLiteral("not of form");
    case Misread::TooLarge:
        return QStringLiteral("too large");
    case Misread::BelowStream:
        return QStringLiteral("below stream");
    case Misread::NotWholeKbps:
        return QStringLiteral("not whole Kbit/s");
    }
    return {};
}

// Shows which field of the rate was filled, as well as its size. 1.5 has an exact binary form, so
// comparing with == is sound. The order matters: megabits come last, for when neither of the other
// fields is set.
QString describe(const sizing::StreamRate &rate)
{
    if (rate.mbpsReal == 1.5)
        return QStringLiteral("1.5 Mbit/s");
    if (rate.kbps != 0)
        return QStringLiteral("%1 Kbit/s").arg(rate.kbps);
    return QStringLiteral("%1 Mbit/s").arg(rate.mbps);
}

QString describe(const sizing::DiskSize &size)
{
    // A typed size of 0 stands for none, and the preset terabytes are shown instead.
    return size.typedGB ? QStringLiteral("%1 GB").arg(size.typedGB)
                        : QStringLiteral("%1 TB").arg(size.presetTB);
}

QString describe(sizing::Raid raid)
{
    // Indexed by the enum's value, so the names must stay in the order of sizing::Raid and grow
    // with it.
    static const char *const names[] = {"raid0", "raid10", "raid5", "raid6", "raid6+1"};
    return QLatin1String(names[int(raid)]);
}

QString describe(sizing::Head head)
{
    return QLatin1String(head == sizing::Head::IpSan ? "ipsan" : "server");
}

QString describe(std::uint64_t count) { return QString::number(count); }

// Visits whichever alternative the reading holds and picks the overload for its type. The
// overloads must stay above this template: they sit in an unnamed namespace that
// argument-dependent lookup does not search, so one declared later would not be found.
template <typename T> QString describe(const Reading<T> &reading)
{
    return std::visit([](const auto &value) { return describe(value); }, reading);
}

// Picks the reader by the field's name. A name that matches none of these is read as a count, so a
// misspelt field in a row does not fail by itself.
QString read(const QString &field, const QByteArray &text)
{
    const std::string_view view(text.data(), std::size_t(text.size()));
    if (field == QLatin1String("rate"))
        return describe(readRate(view));
    if (field == QLatin1String("disk"))
        return describe(readDiskSize(view));
    if (field == QLatin1String("raid"))
        return describe(readRaid(view));
    if (field == QLatin1String("head"))
        return describe(readHead(view));
    if (field == QLatin1String("cbr"))
        return describe(readCbr(view));
    if (field == QLatin1String("hours"))
        return describe(readHours(view));
    return describe(readCount(view));
}

} // namespace

// Each test runs once per row of its _data function. Most rows pair a text with the expected
// result, refusals included, while presets works its answers out in the data function and passes
// on only a bool.
class ValuesTest : public QObject {
    Q_OBJECT

private slots:
    void presets_data();
    void presets();
    void forms_data();
    void forms();
    void kbpsAround_data();
    void kbpsAround();
    void numberText_data();
    void numberText();
    void decimal_data();
    void decimal();
    void nameText_data();
    void nameText();
};

void ValuesTest::forms_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("meaning");
    // The tag is made of field and text, so a failure shows which input it was. The meaning is
    // decoded as UTF-8.
    const auto row = [](const char *field, const char *text, const char *meaning) {
        QTest::addRow("%s %s", field, text)
            << QString::fromLatin1(field) << QByteArray(text) << QString::fromUtf8(meaning);
    };
    row("count", "1200", "1200");
    row("count", "1,200", "1200");
    row("count", "1,234,567", "1234567");
    row("count", "30.0", "30");
    // A point is a decimal point and not a thousands mark: this is 30, not 30000. Zeros after it
    // are accepted, while 30.5 is not a count.
    row("count", "30.000", "30");
    row("count", "１２００", "1200");                   // full-width digits
    row("count", "\xE3\x80\x80 36 \xE3\x80\x80", "36"); // ideographic spaces
    // The largest 64-bit value is still read. The next row is one more, well grouped, and so is
    // refused for its size and not for its form.
    row("count", "18446744073709551615", "18446744073709551615");
    row("count", "18,446,744,073,709,551,616", "too large");
    row("count", "30.5", "not of form");
    // Commas must part whole groups: one to three digits first, then exactly three each time. This
    // row and the four after it each break that in a different place.
    row("count", "1,20", "not of form");
    row("count", "1200,", "not of form");
    row("count", ",120", "not of form");
    row("count", "1,2000", "not of form");
    row("count", "12,000,00", "not of form");
    row("count", "30.", "not of form");
    row("count", "-3", "not of form");
    row("count", "", "not of form");
    row("count", "3 6", "not of form");
    row("cbr", "110", "110");
    row("cbr", "110%", "110");
    row("cbr", "110 %", "110");
    row("cbr", "１１０％", "110");
    row("cbr", "110%%", "not of form");
    // The field is a percentage, so a factor such as 1.1 is refused instead of being taken for
    // 110.
    row("cbr", "1.1", "not of form");
    // Below 100 the reading has a reason of its own, but 0 is let through as a value, as the next
    // row shows.
    row("cbr", "99%", "below stream");
    row("cbr", "0%", "0");
    row("hours", "1", "1");
    row("hours", "12", "12");
    row("hours", "24", "24");
    row("hours", "12.0", "12");
    // The hours run from 1 to 24, and these two rows sit just outside both ends.
    row("hours", "0", "not of form");
    row("hours", "25", "not of form");
    row("rate", "4M", "4 Mbit/s");
    row("rate", "4m", "4 Mbit/s");
    row("rate", "4Mbps", "4 Mbit/s");
    row("rate", "4 Mbps", "4 Mbit/s");
    row("rate", "4.0M", "4 Mbit/s");
    row("rate", "４Ｍ", "4 Mbit/s");
    row("rate", "4096K", "4096 Kbit/s");
    row("rate", "4096Kbps", "4096 Kbit/s");
    row("rate", "4,096 kbps", "4096 Kbit/s");
    row("rate", "512K", "512 Kbit/s");
    // A fraction of a megabit becomes kilobits at 1024 each: 2.5 gives 2560 and 0.25 gives 256.
    row("rate", "2.5M", "2560 Kbit/s");
    row("rate", "0.25Mbps", "256 Kbit/s");
    // 1.5 is the exception: it stays a real number of megabits and does not become 1536 Kbit/s,
    // however many zeros follow it.
    row("rate", "1.5M", "1.5 Mbit/s");
    row("rate", "1.50Mbps", "1.5 Mbit/s");
    // 1.2 times 1024 is 1228.8, which no whole number of kilobits can hold. A fraction of a
    // kilobit, two rows on, is refused as a form instead.
    row("rate", "1.2M", "not whole Kbit/s");
    row("rate", "0.001M", "not whole Kbit/s");
    row("rate", "1.5K", "not of form");
    row("rate", "4", "not of form");
    row("rate", "4Mb", "not of form");
    row("rate", "M", "not of form");
    row("rate", "18446744073709551616M", "too large");
    // The megabits alone would fit in 64 bits, but times 1024 they come to 2^64 + 512, so the
    // limit has to hold after the conversion too.
    row("rate", "18014398509481984.5M", "too large");
    row("disk", "2T", "2 TB");
    row("disk", "2TB", "2 TB");
    row("disk", "2 tb", "2 TB");
    row("disk", "4000G", "4000 GB");
    row("disk", "4000GB", "4000 GB");
    row("disk", "4,000 GB", "4000 GB");
    row("disk", "2", "not of form");
    // Disk sizes convert at 1000, not at the 1024 of the rates, and a fraction of a terabyte turns
    // into typed gigabytes where whole ones stay terabytes.
    row("disk", "1.5T", "1500 GB"); // a decimal size as sold
    row("raid", "raid6", "raid6");
    row("raid", "RAID6", "raid6");
    row("raid", "RAID 6", "raid6");
    row("raid", "ＲＡＩＤ６", "raid6");
    // Some names stand for another level: raid1 reads as raid10, and raid5+1 as raid6. Labels that
    // name two levels at once read as one of them.
    row("raid", "raid1", "raid10");
    row("raid", "raid5+1", "raid6");
    row("raid", "RAID5+1热备盘/RAID6", "raid6");
    row("raid", "RAID1/RAID10", "raid10");
    row("raid", "RAID6+1热备盘", "raid6+1");
    row("raid", "RAID0或不做RAID", "raid0");
    row("raid", "RAID3/RAID5", "raid5");
    row("raid", "raid 7", "not of form");
    // One character short of the accepted label above, so a label must match to its end and not
    // just by how it begins.
    row("raid", "RAID6+1热备", "not of form");
    row("head", "server", "server");
    row("head", "Server", "server");
    row("head", "ipsan", "ipsan");
    row("head", "IP SAN", "ipsan");
    row("head", "IPSAN", "ipsan");
    row("head", "单机头", "server");
    row("head", "存储服务器", "server");
    row("head", "带扩展机头", "ipsan");
    // The word shared by two of the labels above does not say which kind is meant, so it is
    // refused.
    row("head", "机头", "not of form");
}

void ValuesTest::forms()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, text);
    QFETCH(QString, meaning);
    QCOMPARE(read(field, text), meaning);
}

// For a rate that falls between two whole kilobit values, the pair on either side: 1.2M is 1228.8,
// so 1228 and 1229. An empty text means that no pair is expected, as for a rate that is already
// whole or a fraction of a kilobit.
void ValuesTest::kbpsAround_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("around");
    QTest::newRow("1.2M") << QByteArray("1.2M") << QStringLiteral("1228 1229");
    QTest::newRow("0.001 Mbps") << QByteArray("0.001 Mbps") << QStringLiteral("1 2");
    QTest::newRow("2.5M is whole") << QByteArray("2.5M") << QString();
    QTest::newRow("4M") << QByteArray("4M") << QString();
    QTest::newRow("1.2K") << QByteArray("1.2K") << QString();
}

void ValuesTest::kbpsAround()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, around);
    const auto pair = planning::kbpsAround(std::string_view(text.data(), std::size_t(text.size())));
    QCOMPARE(pair ? QStringLiteral("%1 %2").arg(pair->first).arg(pair->second) : QString(), around);
}

void ValuesTest::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 36.0 << false << "36";
    // All thirteen digits must show; the usual six significant digits would turn this into
    // 4.74453e+12.
    QTest::newRow("large whole") << 4744532940768.0 << false << "4744532940768";
    QTest::newRow("fraction") << 2.5 << false << "2.5";
    // In binary, 1.1 times 100 comes out slightly above 110, and that excess must not reach the
    // text.
    QTest::newRow("percent 1.1") << 1.1 << true << "110";
    QTest::newRow("percent 1.2") << 1.2 << true << "120";
    QTest::newRow("not percent 1.1") << 1.1 << false << "1.1";
}

void ValuesTest::numberText()
{
    QFETCH(double, value);
    QFETCH(bool, percent);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(planning::numberText(value, percent)), text);
}

// Only the ends of a name are trimmed, and of Unicode blanks as well as ASCII ones. The later rows
// guard what must stay: inner spaces, and characters whose bytes are close to those of a blank.
void ValuesTest::nameText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    const QString site = QStringLiteral("北京朝阳园区");
    QTest::newRow("as it is") << site << site;
    QTest::newRow("ASCII space after") << site + " " << site;
    QTest::newRow("ASCII blanks around") << "\t\r\n\v\f " + site + " \t" << site;
    QTest::newRow("ideographic space after") << site + u'\u3000' << site;
    QTest::newRow("ideographic space before") << u'\u3000' + site << site;
    QTest::newRow("no-break space after") << site + u'\u00A0' << site;
    QTest::newRow("byte order mark before") << u'\uFEFF' + site << site;
    QTest::newRow("zero width space after") << site + u'\u200B' << site;
    QTest::newRow("next line after") << site + u'\u0085' << site;
    QTest::newRow("ogham space mark") << u'\u1680' + site + u'\u1680' << site;
    QTest::newRow("en quad and hair space") << QString(u'\u2000') + site + u'\u200A' << site;
    QTest::newRow("line and paragraph separators") << QString(u'\u2028') + site + u'\u2029' << site;
    QTest::newRow("narrow no-break and math spaces")
        << QString(u'\u202F') + site + u'\u205F' << site;
    // Blanks of one, two and three bytes are mixed, so trimming one kind after another in a single
    // pass would leave some behind.
    QTest::newRow("mixed run on both sides")
        << QString(" \u3000\u00A0\uFEFF") + site + QString("\u200B \u3000\t") << site;
    QTest::newRow("inner spaces kept")
        << QString(" 北京 朝阳\u3000园区 ") << QString("北京 朝阳\u3000园区");
    QTest::newRow("only white space") << QString(" \u3000\uFEFF\u00A0 ") << QString();
    QTest::newRow("empty") << QString() << QString();
    // In UTF-8 the joiner differs from the zero width space, which is trimmed, only in its last
    // byte.
    QTest::newRow("joiner is kept") << site + u'\u200D' << site + u'\u200D';
    // Names keep their full-width letters, unlike counts and RAID levels, which are read as if
    // typed in ASCII.
    QTest::newRow("full-width letter is kept") << QString("\uFF21") << QString("\uFF21");
    QTest::newRow("CJK ending E3 80 81 is kept") << site + u'\u3001' << site + u'\u3001';
    QTest::newRow("ASCII name") << QString(" Plant 2 ") << QString("Plant 2");
}

void ValuesTest::nameText()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    // Held in a variable because the view passed on points into these bytes, and a temporary would
    // be gone before the comparison.
    const QByteArray bytes = text.toUtf8();
    const std::string_view taken =
        planning::nameText(std::string_view(bytes.data(), std::size_t(bytes.size())));
    QCOMPARE(QString::fromUtf8(taken.data(), qsizetype(taken.size())), name);
}

void ValuesTest::decimal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("read"); // the value, or "-" for none
    const auto row = [](const char *text, const char *read) {
        QTest::newRow(text) << QByteArray(text) << QString::fromLatin1(read);
    };
    row("36", "36");
    row("3.6E1", "36");
    row("1E+20", "1e+20");
    row("-2.5e-1", "-0.25");
    row("+7", "7");
    row("0.1", "0.1");
    // Fifteen digits are shown, so differences in the last place of a double drop out and this
    // reads as 1.1.
    row("1.1000000000000001", "1.1");
    // Forms that C's own number parsing would take, such as hexadecimal, inf and nan, count as no
    // number here.
    row("0x24", "-");
    row("inf", "-");
    row("nan", "-");
    // Beyond the largest double, about 1.8e308, so there is no value rather than infinity.
    row("1e400", "-");
    // A point needs digits on both sides and an exponent needs digits after it. Blanks are not
    // skipped either, unlike in a count.
    row(".5", "-");
    row("5.", "-");
    row("1e", "-");
    row("1,5", "-");
    row(" 1", "-");
    row("", "-");
}

void ValuesTest::decimal()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, read);
    const auto value = readDecimal(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(value ? QString::number(*value, 'g', 15) : QStringLiteral("-"), read);
}

// Each preset text reads as the value the calculator starts from.
void ValuesTest::presets_data()
{
    using namespace planning;
    QTest::addColumn<bool>("readsAsValue");
    // Index 0 is the value and not the refusal. The test must come first: std::get on a variant
    // that holds the other alternative throws.
    const auto is = [](const auto &reading, auto equal) {
        return reading.index() == 0 && equal(std::get<0>(reading));
    };
    QTest::newRow("rate") << is(readRate(preset::rate), [](const sizing::StreamRate &r) {
        // The unused fields are checked too, since a preset rate read as kilobits would be a
        // different value to start from.
        return r.mbps == preset::rateMbps && r.kbps == 0 && r.mbpsReal == 0.0;
    });
    QTest::newRow("disk") << is(readDiskSize(preset::disk), [](const sizing::DiskSize &d) {
        return d.presetTB == preset::diskTB && d.typedGB == 0;
    });
    QTest::newRow("raid") << is(readRaid(preset::raid),
                                [](sizing::Raid r) { return r == preset::raidLevel; });
    QTest::newRow("head") << is(readHead(preset::head),
                                [](sizing::Head h) { return h == preset::headKind; });
    QTest::newRow("every rate listed")
        << std::all_of(std::begin(preset::rates), std::end(preset::rates),
                       [](const char *r) { return readRate(r).index() == 0; });
    QTest::newRow("every raid listed, in the window's order") << [] {
        // Position i in the list must read as the enum's value i, so reordering either one without
        // the other fails here.
        for (std::size_t i = 0; i < std::size(preset::raids); ++i)
            if (readRaid(preset::raids[i]) != Reading<sizing::Raid>(sizing::Raid(i)))
                return false;
        return true;
    }();
}

void ValuesTest::presets()
{
    // The readings have different types, which one column could not hold, so only the verdict
    // arrives and the row's tag tells which preset failed.
    QFETCH(bool, readsAsValue);
    QVERIFY(readsAsValue);
}

QTEST_APPLESS_MAIN(ValuesTest)
#include "tst_values.moc"
