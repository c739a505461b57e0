// The value forms of planning files and options, as spreadsheet users write
// them: each text read by its field's reader, shown as what it means.
#include <doctest/doctest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "presets.h"
#include "values.h"

using namespace planning;

namespace {

std::string describe(Misread why)
{
    switch (why) {
    case Misread::NotOfForm:
        return "not of form";
    case Misread::TooLarge:
        return "too large";
    case Misread::BelowStream:
        return "below stream";
    case Misread::NotWholeKbps:
        return "not whole Kbit/s";
    }
    // Reached by a reason no case names. The empty text matches no row of the table below, so such
    // a reason fails its check.
    return {};
}

std::string describe(const sizing::StreamRate &rate)
{
    // Tested first, because 1.5 Mbit/s is kept as a real number and not as 1536 Kbit/s. An exact
    // comparison works, as a double holds 1.5 without rounding.
    if (rate.mbpsReal == 1.5)
        return "1.5 Mbit/s";
    if (rate.kbps != 0)
        return std::to_string(rate.kbps) + " Kbit/s";
    return std::to_string(rate.mbps) + " Mbit/s";
}

std::string describe(const sizing::DiskSize &size)
{
    return size.typedGB ? std::to_string(size.typedGB) + " GB"
                        : std::to_string(size.presetTB) + " TB";
}

std::string describe(sizing::Raid raid)
{
    // Indexed by the enum's own number, so the names must stand in the order of sizing::Raid, and
    // a new level needs its name at the same place.
    static const char *const names[] = {"raid0", "raid10", "raid5", "raid6", "raid6+1"};
    return names[int(raid)];
}

std::string describe(sizing::Head head) { return head == sizing::Head::IpSan ? "ipsan" : "server"; }

std::string describe(std::uint64_t count) { return std::to_string(count); }

// std::visit calls the lambda with the value or the Misread, whichever is held, and overload
// resolution picks the describe for it. Those overloads must stay declared above this template:
// they sit in an unnamed namespace, where lookup by argument type does not find them later, at
// instantiation.
template <typename T> std::string describe(const Reading<T> &reading)
{
    return std::visit([](const auto &value) { return describe(value); }, reading);
}

std::string read(std::string_view field, std::string_view text)
{
    if (field == "rate")
        return describe(readRate(text));
    if (field == "disk")
        return describe(readDiskSize(text));
    if (field == "raid")
        return describe(readRaid(text));
    if (field == "head")
        return describe(readHead(text));
    if (field == "cbr")
        return describe(readCbr(text));
    if (field == "hours")
        return describe(readHours(text));
    // Takes "count" and also any name not matched above, so a misspelt field in a table row would
    // be read as a count.
    return describe(readCount(text));
}

} // namespace

// Commas must part groups of three digits, so 1,20 and 1,2000 are refused. A whole number may have
// a fraction only of zeros, and at least one: 30.000 is 30, but 30. is refused. For cbr, 0 is
// accepted although 99 is below the stream. Hours run from 1 to 24.
TEST_CASE("each field's text reads as what it means")
{
    struct Case {
        const char *field, *text, *meaning;
    };
    // Fractions of M are counted in Kbit/s by 1024: 0.25 gives 256, and 1.2 gives 1228.8, which is
    // refused as not whole. 18014398509481984.5M is too large only after that step, as 2^54 times
    // 1024 is already 2^64. Several names of a raid level or a head meet in one value, but a name
    // cut short, such as RAID6+1热备, is refused.
    const Case cases[] = {
        {"count", "1200", "1200"},
        {"count", "1,200", "1200"},
        {"count", "1,234,567", "1234567"},
        {"count", "30.0", "30"},
        {"count", "30.000", "30"},
        {"count", "１２００", "1200"},                   // full-width digits
        {"count", "\xE3\x80\x80 36 \xE3\x80\x80", "36"}, // ideographic spaces
        {"count", "18446744073709551615", "18446744073709551615"},
        {"count", "18,446,744,073,709,551,616", "too large"},
        {"count", "30.5", "not of form"},
        {"count", "1,20", "not of form"},
        {"count", "1200,", "not of form"},
        {"count", ",120", "not of form"},
        {"count", "1,2000", "not of form"},
        {"count", "12,000,00", "not of form"},
        {"count", "30.", "not of form"},
        {"count", "-3", "not of form"},
        {"count", "", "not of form"},
        {"count", "3 6", "not of form"},
        {"cbr", "110", "110"},
        {"cbr", "110%", "110"},
        {"cbr", "110 %", "110"},
        {"cbr", "１１０％", "110"},
        {"cbr", "110%%", "not of form"},
        {"cbr", "1.1", "not of form"},
        {"cbr", "99%", "below stream"},
        {"cbr", "0%", "0"},
        {"hours", "1", "1"},
        {"hours", "12", "12"},
        {"hours", "24", "24"},
        {"hours", "12.0", "12"},
        {"hours", "0", "not of form"},
        {"hours", "25", "not of form"},
        {"rate", "4M", "4 Mbit/s"},
        {"rate", "4m", "4 Mbit/s"},
        {"rate", "4Mbps", "4 Mbit/s"},
        {"rate", "4 Mbps", "4 Mbit/s"},
        {"rate", "4.0M", "4 Mbit/s"},
        {"rate", "４Ｍ", "4 Mbit/s"},
        {"rate", "4096K", "4096 Kbit/s"},
        {"rate", "4096Kbps", "4096 Kbit/s"},
        {"rate", "4,096 kbps", "4096 Kbit/s"},
        {"rate", "512K", "512 Kbit/s"},
        {"rate", "2.5M", "2560 Kbit/s"},
        {"rate", "0.25Mbps", "256 Kbit/s"},
        {"rate", "1.5M", "1.5 Mbit/s"},
        {"rate", "1.50Mbps", "1.5 Mbit/s"},
        {"rate", "1.2M", "not whole Kbit/s"},
        {"rate", "0.001M", "not whole Kbit/s"},
        {"rate", "1.5K", "not of form"},
        {"rate", "4", "not of form"},
        {"rate", "4Mb", "not of form"},
        {"rate", "M", "not of form"},
        {"rate", "18446744073709551616M", "too large"},
        {"rate", "18014398509481984.5M", "too large"},
        {"disk", "2T", "2 TB"},
        {"disk", "2TB", "2 TB"},
        {"disk", "2 tb", "2 TB"},
        {"disk", "4000G", "4000 GB"},
        {"disk", "4000GB", "4000 GB"},
        {"disk", "4,000 GB", "4000 GB"},
        {"disk", "2", "not of form"},
        {"disk", "1.5T", "1500 GB"}, // a decimal size as sold
        {"raid", "raid6", "raid6"},
        {"raid", "RAID6", "raid6"},
        {"raid", "RAID 6", "raid6"},
        {"raid", "ＲＡＩＤ６", "raid6"},
        {"raid", "raid1", "raid10"},
        {"raid", "raid5+1", "raid6"},
        {"raid", "RAID5+1热备盘/RAID6", "raid6"},
        {"raid", "RAID1/RAID10", "raid10"},
        {"raid", "RAID6+1热备盘", "raid6+1"},
        {"raid", "RAID0或不做RAID", "raid0"},
        {"raid", "RAID3/RAID5", "raid5"},
        {"raid", "raid 7", "not of form"},
        {"raid", "RAID6+1热备", "not of form"},
        {"head", "server", "server"},
        {"head", "Server", "server"},
        {"head", "ipsan", "ipsan"},
        {"head", "IP SAN", "ipsan"},
        {"head", "IPSAN", "ipsan"},
        {"head", "单机头", "server"},
        {"head", "存储服务器", "server"},
        {"head", "带扩展机头", "ipsan"},
        {"head", "机头", "not of form"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.field);
        CAPTURE(c.text);
        CHECK(read(c.field, c.text) == c.meaning);
    }
}

TEST_CASE("a dot and three zeros in a whole number may separate thousands")
{
    struct Case {
        const char *text;
        bool thousands;
    };
    // True marks a text with two readings: 1.000 is read as 1, but where a dot groups digits it
    // means 1000. Exactly three zeros must follow the dot, so 1.00, 1.0000 and 1.200 are clear,
    // and 0.000 is left out because no grouped number starts with a lone zero. A unit or blanks
    // around the number make no difference.
    const Case cases[] = {
        {"1.000", true},    {"12.000", true},    {"1,000.000", true}, {"１.０００", true},
        {"36.000路", true}, {" 7.000 天", true}, {"0.000", false},    {"1.0", false},
        {"1.00", false},    {"1.0000", false},   {"1.200", false},    {"1000", false},
        {"1,000", false},   {"1.000.000", true}, {"", false},
    };
    for (const Case &c : cases) {
        CAPTURE(c.text);
        CHECK(dotThousands(c.text) == c.thousands);
    }
}

TEST_CASE("a rate of no whole Kbit/s names the two around it")
{
    // 1.2 times 1024 is 1228.8, between 1228 and 1229, and 0.001 times 1024 is 1.024, between 1
    // and 2. There is no pair for 2.5M, which is 2560 exactly, nor for 1.2K, where the fraction is
    // one of a Kbit/s itself.
    const std::pair<const char *, const char *> cases[] = {
        {"1.2M", "1228 1229"}, {"0.001 Mbps", "1 2"}, {"2.5M", ""}, {"4M", ""}, {"1.2K", ""}};
    for (const auto &[text, around] : cases) {
        CAPTURE(text);
        const auto pair = kbpsAround(text);
        CHECK((pair ? std::to_string(pair->first) + " " + std::to_string(pair->second)
                    : std::string()) == around);
    }
}

TEST_CASE("a workbook's number as the value readers take it")
{
    struct Case {
        double value;
        bool percent;
        const char *text;
    };
    // A percent cell holds a fraction, and 1.1 times 100 in doubles is 110.00000000000001, which
    // fifteen digits bring back to 110. 9007199254740991, or 2^53 - 1, has sixteen digits and
    // would lose its last one that way, hence whole numbers are written in full. The largest
    // double keeps seventeen digits, as 1.79769313486232e+308 would lie above a double's range.
    const Case cases[] = {{36.0, false, "36"},
                          {4744532940768.0, false, "4744532940768"},
                          {2.5, false, "2.5"},
                          {1.1, true, "110"},
                          {1.2, true, "120"},
                          {1.1, false, "1.1"},
                          // To the fifteen significant digits Excel shows; whole
                          // numbers exactly up to 2^53.
                          {36.00000000000001, false, "36"},
                          {0.1 + 0.2, false, "0.3"},
                          {-2.0 / 3, false, "-0.666666666666667"},
                          {123456789.12345678, false, "123456789.123457"},
                          {1.096, true, "109.6"},
                          {202612345678.0, false, "202612345678"},
                          {9007199254740991.0, false, "9007199254740991"},
                          {1e20, false, "1e+20"},
                          {1e-300, false, "1e-300"},
                          {5e-324, false, "5e-324"},
                          {1.7976931348623157e308, false, "1.7976931348623157e+308"}};
    for (const Case &c : cases) {
        CAPTURE(c.value);
        CAPTURE(c.percent);
        CHECK(numberText(c.value, c.percent) == c.text);
    }
}

TEST_CASE("the shortest decimal without to_chars gives to_chars' digits")
{
    // Among these, 0.30000000000000004 needs all seventeen digits, and 9007199254740993.0, which
    // no double holds, becomes 9007199254740992. to_chars takes the shorter of the plain and the
    // exponent form, so 1e20 is written 1e+20 but 123456789012345680 in full, and the layout has
    // to match as well as the digits.
    const double table[] = {0.1,
                            1.1,
                            2.5,
                            -0.3,
                            1e-5,
                            1e-7,
                            1.5e-4,
                            123.456,
                            1e20,
                            1e21,
                            1e22,
                            1e23,
                            2e-300,
                            5e-324,
                            0.0001,
                            12345.6,
                            1234567.8,
                            4.35e15,
                            1e16 + 2,
                            9007199254740993.0,
                            1.7976931348623157e308,
                            0.30000000000000004,
                            1.0 / 3,
                            -2.0 / 3,
                            123456789012345680.0,
                            HUGE_VAL,
                            -HUGE_VAL,
                            NAN,
                            -NAN};
    std::vector<double> values(std::begin(table), std::end(table));
    // Doubles of every magnitude, from their bits, infinities and NaNs among them.
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps at 2^64, as this step needs, and the fixed start makes the
        // same 20000 values on each run, so a failure can be repeated.
        bits = bits * 6364136223846793005u + 1442695040888963407u;
        double value = 0;
        // Copies the bit pattern. A cast of the number would convert it to a whole double and give
        // no infinity, NaN or fraction.
        std::memcpy(&value, &bits, sizeof value);
        values.push_back(value);
    }
    for (const double value : values) {
        char text[40];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        CAPTURE(value);
        // to_chars writes no closing zero, so the string is made from the two pointers. Texts are
        // compared and not numbers, since a NaN equals nothing, not even itself.
        CHECK(shortestDecimal(value) == std::string(text, end));
    }
}

TEST_CASE("a name without the white space around it")
{
    const std::string site = "北京朝阳园区";
    // White space must be matched as whole UTF-8 characters: the ideographic space is E3 80 80 and
    // the mark 、 is E3 80 81, so taking off single bytes would damage a name that ends in 、. Mixed
    // runs are taken off until none is left, which leaves nothing of a text made of them alone. Of
    // the zero-width characters, U+200B goes and the joiner U+200D stays.
    const std::pair<std::string, std::string> cases[] = {
        {site, site},                                             // as it is
        {site + " ", site},                                       // ASCII space after
        {"\t\r\n\v\f " + site + " \t", site},                     // ASCII blanks around
        {site + "\u3000", site},                                  // ideographic space after
        {"\u3000" + site, site},                                  // ideographic space before
        {site + "\u00A0", site},                                  // no-break space after
        {"\uFEFF" + site, site},                                  // byte order mark before
        {site + "\u200B", site},                                  // zero width space after
        {site + "\u0085", site},                                  // next line after
        {"\u1680" + site + "\u1680", site},                       // ogham space mark
        {"\u2000" + site + "\u200A", site},                       // en quad and hair space
        {"\u2028" + site + "\u2029", site},                       // line, paragraph separators
        {"\u202F" + site + "\u205F", site},                       // narrow no-break, math
        {" \u3000\u00A0\uFEFF" + site + "\u200B \u3000\t", site}, // mixed run on both sides
        {" 北京 朝阳\u3000园区 ", "北京 朝阳\u3000园区"},         // inner spaces kept
        {" \u3000\uFEFF\u00A0 ", ""},                             // only white space
        {"", ""},                                                 // empty
        {site + "\u200D", site + "\u200D"},                       // joiner is kept
        {"\uFF21", "\uFF21"},                                     // full-width letter kept
        {site + "\u3001", site + "\u3001"},                       // CJK ending E3 80 81 kept
        {" Plant 2 ", "Plant 2"},                                 // ASCII name
    };
    for (const auto &[text, name] : cases) {
        CAPTURE(text);
        CHECK(nameText(text) == name);
    }
}

TEST_CASE("a decimal as a workbook writes a number")
{
    // Digits must stand on both sides of a dot and after an e, and the whole text must be the
    // number, so .5, 5., 1e and a leading blank are refused. Hexadecimal, inf and nan, which
    // strtod would take, are refused too, and 1e400 gives no value rather than infinity.
    const std::pair<const char *, const char *> cases[] = {{"36", "36"},
                                                           {"3.6E1", "36"},
                                                           {"1E+20", "1e+20"},
                                                           {"-2.5e-1", "-0.25"},
                                                           {"+7", "7"},
                                                           {"0.1", "0.1"},
                                                           {"1.1000000000000001", "1.1"},
                                                           {"0x24", "-"},
                                                           {"inf", "-"},
                                                           {"nan", "-"},
                                                           {"1e400", "-"},
                                                           {".5", "-"},
                                                           {"5.", "-"},
                                                           {"1e", "-"},
                                                           {"1,5", "-"},
                                                           {" 1", "-"},
                                                           {"", "-"}};
    for (const auto &[text, expected] : cases) {
        CAPTURE(text);
        const auto value = readDecimal(text);
        // Starts as the dash that the refused rows expect and is overwritten only when there is a
        // value. %.15g then drops the last digits, so 1.1000000000000001 shows as 1.1.
        char shown[32] = "-";
        if (value)
            std::snprintf(shown, sizeof shown, "%.15g", *value);
        CHECK(std::string(shown) == expected);
    }
}

// Each preset text reads as the value the calculator starts from.
TEST_CASE("the presets read as the values the calculator starts from")
{
    // Index 0 is the value and not a Misread. The test on it comes first because std::get<0>
    // throws when the Misread is held, and a refused preset should fail its check, not leave the
    // test.
    const auto is = [](const auto &reading, auto equal) {
        return reading.index() == 0 && equal(std::get<0>(reading));
    };
    // Comparing mbps alone would not do, as kbps or mbpsReal set beside it makes it another rate.
    CHECK(is(readRate(preset::rate), [](const sizing::StreamRate &r) {
        return r.mbps == preset::rateMbps && r.kbps == 0 && r.mbpsReal == 0.0;
    }));
    CHECK(is(readDiskSize(preset::disk), [](const sizing::DiskSize &d) {
        return d.presetTB == preset::diskTB && d.typedGB == 0;
    }));
    CHECK(is(readRaid(preset::raid), [](sizing::Raid r) { return r == preset::raidLevel; }));
    CHECK(is(readHead(preset::head), [](sizing::Head h) { return h == preset::headKind; }));
    // every rate listed
    CHECK(std::all_of(std::begin(preset::rates), std::end(preset::rates),
                      [](const char *r) { return readRate(r).index() == 0; }));
    // every raid listed, in the window's order
    for (std::size_t i = 0; i < std::size(preset::raids); ++i)
        CHECK(readRaid(preset::raids[i]) == Reading<sizing::Raid>(sizing::Raid(i)));
}
