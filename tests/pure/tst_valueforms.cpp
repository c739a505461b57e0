// Values as Chinese designers write them in their cells: counts with their
// units, 兆 for mega, and disk sizes as sold in decimal TB.
#include <doctest/doctest.h>

#include <string>
#include <variant>

#include "values.h"

using namespace planning;

namespace {

// A reading as text: the value, or "misread" with why.
template <typename T> std::string shown(const Reading<T> &reading, std::string (*value)(const T &))
{
    // Each reason but TooLarge comes out as misread, so the tables tell a number that overflows
    // from a refused form, but not one refusal from another.
    if (const auto *why = std::get_if<Misread>(&reading))
        return *why == Misread::TooLarge ? "too large" : "misread";
    return value(std::get<T>(reading));
}

std::string count(const std::uint64_t &n) { return std::to_string(n); }
std::string rate(const sizing::StreamRate &r)
{
    // kbps decides when it is not zero, otherwise the rate is whole mbps. mbpsReal is not shown,
    // so a rate held in it, such as 1.5M, needs a form of its own before it can join the table.
    return r.kbps ? std::to_string(r.kbps) + "K" : std::to_string(r.mbps) + "M";
}
std::string disk(const sizing::DiskSize &d)
{
    return d.typedGB ? std::to_string(d.typedGB) + "G" : std::to_string(d.presetTB) + "T";
}

} // namespace

TEST_CASE("counts with their units")
{
    struct Case {
        Reading<std::uint64_t> (*read)(std::string_view);
        const char *text, *expected;
    };
    // A unit belongs to its reader, so 天 is refused for channels and 路 for a plain count.
    // 9999999999999999999, the largest number of 19 digits, is below 2^64, so up to that length
    // nothing can overflow. With 20 digits it can, and 18446744073709551615, which is 2^64 - 1, is
    // the last one accepted.
    const Case cases[] = {
        {readChannels, "36路", "36"},
        {readChannels, "36 路", "36"},
        {readChannels, "１２个", "12"},
        {readChannels, "8台", "8"},
        {readChannels, "1,200路", "1200"},
        {readChannels, "36天", "misread"},
        {readChannels, "路", "misread"},
        {readChannels, "36路路", "misread"},
        {readDays, "30天", "30"},
        {readDays, "30 D", "30"},
        {readDays, "30小时", "misread"},
        {readHours, "12小时", "12"},
        {readHours, "12h", "12"},
        {readHours, "12 h/天", "12"},
        {readHours, "25小时", "misread"},
        {readHours, "12天", "misread"},
        {readCount, "16路", "misread"},
        {readChannels, "99999999999999999999路", "too large"},
        // Digits alone, read at once up to 19 digits and scanned beyond.
        {readChannels, "007", "7"},
        {readChannels, "9999999999999999999", "9999999999999999999"},
        {readCount, "18446744073709551615", "18446744073709551615"},
        {readCount, "18446744073709551616", "too large"},
        {readDays, "18446744073709551616", "too large"},
        {readDays, "0030", "30"},
        {readCbr, "099", "misread"},
        {readHours, "24", "24"},
        {readHours, "25", "misread"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.text);
        CHECK(shown(c.read(c.text), count) == c.expected);
    }
}

TEST_CASE("rates with 兆 and b/s")
{
    // 兆 and M count 1024 Kbit/s, so 2.5 becomes 2560K, while a whole number stays in the unit it
    // was typed in. bps and b/s may follow, but a capital B alone is refused.
    const std::pair<const char *, const char *> cases[] = {
        {"4兆", "4M"},
        {"4 兆bps", "4M"},
        {"4Mb/s", "4M"},
        {"512kb/s", "512K"},
        {"2.5兆", "2560K"},
        {"4兆b", "misread"},
        {"4MB", "misread"},
        {"4", "misread"},
        // Digits and one letter, read at once up to 19 digits.
        {"4m", "4M"},
        {"512K", "512K"},
        {"M", "misread"},
        {"4N", "misread"},
        {"-4M", "misread"},
        {"9999999999999999999M", "9999999999999999999M"},
        {"18446744073709551615K", "18446744073709551615K"},
        {"18446744073709551616M", "too large"},
    };
    for (const auto &[text, expected] : cases) {
        CAPTURE(text);
        CHECK(shown(readRate(text), rate) == expected);
    }
}

TEST_CASE("disk sizes as sold: decimal TB as whole GB")
{
    // Disks count by 1000 where rates count by 1024: 2.4T is 2400 GB. A whole number of TB, 2.0T
    // included, stays in presetTB. 1.2345T would be 1234.5 GB and is refused as no whole number.
    // 18446744073709551.615T is 2^64 - 1 GB, the most that fits, and one GB more is too large.
    const std::pair<const char *, const char *> cases[] = {
        {"2T", "2T"},
        {"2.0T", "2T"},
        {"2.4T", "2400G"},
        {"3.84T", "3840G"},
        {"3.84 TB", "3840G"},
        {"0.5T", "500G"},
        {"1.2345T", "misread"},
        {"2.5G", "misread"},
        {"4500G", "4500G"},
        {"18446744073709551.615T", "18446744073709551615G"},
        {"18446744073709551.616T", "too large"},
    };
    for (const auto &[text, expected] : cases) {
        CAPTURE(text);
        CHECK(shown(readDiskSize(text), disk) == expected);
    }
    // A decimal size is the same size as the GB it names.
    CHECK(sameSize(std::get<sizing::DiskSize>(readDiskSize("2.0T")),
                   std::get<sizing::DiskSize>(readDiskSize("2000G"))));
}
