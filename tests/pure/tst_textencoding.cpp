// The encoding of a text file found from its first bytes, as a table of
// starts and the choice each gives.
#include <doctest/doctest.h>

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <tuple>

#include "textencoding.h"

using namespace planning;

namespace {

// Text converted by the C library, or nothing when it does not convert.
std::optional<std::string> converted(const std::string &text, const char *from, const char *to)
{
    const iconv_t converter = iconv_open(to, from);
    REQUIRE(converter != iconv_t(-1));
    std::string out(text.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(text.data());
    char *at = out.data();
    std::size_t inLeft = text.size(), outLeft = out.size();
    const bool whole = iconv(converter, &in, &inLeft, &at, &outLeft) != std::size_t(-1) &&
                       iconv(converter, nullptr, nullptr, &at, &outLeft) != std::size_t(-1);
    iconv_close(converter);
    if (!whole)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string gb18030(const std::string &utf8) { return *converted(utf8, "UTF-8", "GB18030"); }

} // namespace

TEST_CASE("the encoding chosen from the first bytes")
{
    const std::string ascii(encodingWindow, 'a');
    const std::string gb18030Site = "\xD5\xBE\xB5\xE3"; // 站点
    struct Case {
        const char *name;
        std::string start;
        bool atEnd;
        Encoding encoding;
        EncodingReason reason;
        std::size_t bomBytes = 0;
    };
    const auto bom = EncodingReason::ByteOrderMark;
    const auto valid = EncodingReason::ValidUtf8, invalid = EncodingReason::NotValidUtf8;
    const Case cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBFsite", true, Encoding::Utf8, bom, 3},
        {"UTF-8 mark before bytes of no UTF-8", "\xEF\xBB\xBF\xD5\xBE", true, Encoding::Utf8, bom,
         3},
        {"UTF-16LE mark", "\xFF\xFEs\0", true, Encoding::Utf16LE, bom, 2},
        {"UTF-16BE mark", std::string("\xFE\xFF\0s", 4), true, Encoding::Utf16BE, bom, 2},
        {"nothing at all", "", true, Encoding::Utf8, valid},
        {"ASCII", "site,rate\r\n", true, Encoding::Utf8, valid},
        {"UTF-8 Chinese", "站点,码流\n", true, Encoding::Utf8, valid},
        {"beyond the BMP", "\xF0\x9F\x98\x80\n", true, Encoding::Utf8, valid},
        {"GB18030 Chinese", gb18030Site + ",rate\n", true, Encoding::Gb18030, invalid},
        {"UTF-16 without a mark, its bytes all ASCII, is UTF-8", std::string("s\0\x59\x7D", 4),
         true, Encoding::Utf8, valid},
        {"a sequence cut short by the window", "site\xE7\xAB", false, Encoding::Utf8, valid},
        {"a sequence cut short by the end", "site\xE7\xAB", true, Encoding::Gb18030, invalid},
        {"a lone continuation byte, not at the end", "site\xAB", false, Encoding::Gb18030, invalid},
        {"overlong", "\xC0\x80", true, Encoding::Gb18030, invalid},
        {"a surrogate", "\xED\xA0\x80", true, Encoding::Gb18030, invalid},
        {"past U+10FFFF", "\xF4\x90\x80\x80", true, Encoding::Gb18030, invalid},
        {"a byte UTF-8 never has",
         "\xFF"
         "a",
         true, Encoding::Gb18030, invalid},
        {"no UTF-8 past the window is not looked at", ascii + gb18030Site, true, Encoding::Utf8,
         valid},
        {"no UTF-8 at the window's last byte", ascii.substr(1) + gb18030Site, true,
         Encoding::Gb18030, invalid},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        const EncodingChoice choice = chooseEncoding(c.start, c.atEnd);
        CHECK(choice.encoding == c.encoding);
        CHECK(choice.reason == c.reason);
        CHECK(choice.bomBytes == c.bomBytes);
    }
}

// A whole file's bytes as the front ends choose: the start's choice, and
// when its bytes read as GB18030 too, the choice between the readings.
TEST_CASE("text that is valid UTF-8 and GB18030 alike")
{
    const std::string header = "site,rate,channels,days\n";
    struct Case {
        const char *name;
        std::string bytes;
        bool bothWays;
        Encoding encoding;
        EncodingReason reason;
    };
    const auto utf8 = Encoding::Utf8, gb = Encoding::Gb18030;
    const Case cases[] = {
        {"plain ASCII", header + "North,2M,4,30\n", false, utf8, EncodingReason::ValidUtf8},
        // Read as UTF-8, 医院 is ҽԺ, 学校 ѧУ and 一楼 һ¥.
        {"GB18030 医院 under an English header", gb18030(header + "医院,2M,4,30\n"), true, gb,
         EncodingReason::ForeignLetters},
        {"GB18030 学校 under an English header", gb18030(header + "学校,2M,4,30\n"), true, gb,
         EncodingReason::ForeignLetters},
        {"GB18030 一楼 under an English header", gb18030(header + "一楼,2M,4,30\n"), true, gb,
         EncodingReason::ForeignLetters},
        {"GB18030 with no header that names a column", gb18030("医院,学校\n"), true, gb,
         EncodingReason::ForeignLetters},
        // 小时 is Сʱ as UTF-8, where no column is named so.
        {"a GB18030 header that names a column only so",
         gb18030("site,rate,channels,days,小时\nNorth,2M,4,30,12\n"), true, gb,
         EncodingReason::HeaderAsGb18030},
        {"a Chinese UTF-8 header over Cyrillic letters", "站点,码流,路数,天数\nМосква,2M,4,30\n",
         true, utf8, EncodingReason::HeaderAsUtf8},
        // A punctuation mark's last byte pairs with a letter in GB18030.
        {"UTF-8 punctuation and symbols", header + "“East”Gate—North…Hall ·°×2,2M,4,30\n", true,
         utf8, EncodingReason::NeitherTells},
        {"a UTF-8 Chinese name under an English header", header + "东门,2M,4,30\n", true, utf8,
         EncodingReason::ChineseAsUtf8},
        {"the ohm of a unit", header + "North 75Ω,2M,4,30\n", true, utf8,
         EncodingReason::NeitherTells},
        // 北 is three bytes, of which GB18030 reads two and is left with one.
        {"UTF-8 that GB18030 leaves cut short", header + "North 北", false, utf8,
         EncodingReason::ValidUtf8},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        EncodingChoice choice = chooseEncoding(c.bytes, true);
        CHECK(choice.gb18030Too == c.bothWays);
        if (choice.gb18030Too) {
            const std::optional<std::string> asGb18030 = converted(c.bytes, "GB18030", "UTF-8");
            REQUIRE(asGb18030);
            choice = chooseReading(c.bytes, *asGb18030);
        }
        CHECK(choice.encoding == c.encoding);
        CHECK(choice.reason == c.reason);
        CHECK(readsBothWays(choice.reason) == c.bothWays);
    }
}

TEST_CASE("well-formed GB18030")
{
    const std::tuple<std::string, bool, bool> cases[] = {
        // bytes, whole, cut short by the end allowed
        {"", true, true},
        {"site,rate", true, true},
        {"\xD2\xBD\xD4\xBA", true, true}, // 医院
        {"\x81\x40", true, true},         // the first of two bytes
        {"\xFE\xFE", true, true},
        {"\x81\x7F", false, false}, // 7F follows no first byte
        {"\x80", false, false},     // a byte GB18030 never has alone
        {"\xFF", false, false},
        {"\xD2", false, true},
        {"\x81\x30\x81\x30", true, true},   // U+0080, the first of four bytes
        {"\x84\x31\xA4\x39", true, true},   // U+FFFF
        {"\x84\x31\xA5\x30", false, false}, // past the BMP's four-byte codes
        {"\x90\x30\x81\x30", true, true},   // U+10000
        {"\xE3\x32\x9A\x35", true, true},   // U+10FFFF
        {"\xE3\x32\x9A\x36", false, false},
        {"\x81\x30", false, true},
        {"\x81\x30\x81", false, true},
        {"\x81\x30\x41\x30", false, false},
        {"\x81\x30\x81\x41", false, false},
        {"\xD2\xBD\x81\x30\x81", false, true},
    };
    for (const auto &[bytes, whole, cut] : cases) {
        CAPTURE(bytes);
        CHECK(isValidGb18030(bytes) == whole);
        CHECK(isValidGb18030(bytes, true) == cut);
    }
    // As the C library finds it, for bytes drawn about the edges.
    const unsigned char edges[] = {0x00, 0x2C, 0x30, 0x39, 0x3A, 0x40, 0x41, 0x7E, 0x7F, 0x80, 0x81,
                                   0x84, 0x8F, 0x90, 0xA1, 0xB0, 0xD2, 0xE3, 0xE4, 0xFE, 0xFF};
    std::mt19937 random(18030);
    for (int n = 0; n < 20000; ++n) {
        std::string bytes(std::size_t(random() % 7), '\0');
        for (char &byte : bytes)
            byte = char(edges[random() % std::size(edges)]);
        CAPTURE(bytes);
        CHECK(isValidGb18030(bytes) == converted(bytes, "GB18030", "UTF-8").has_value());
    }
}

TEST_CASE("well-formed UTF-8")
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain", true},
        {std::string("nul\0inside", 10), true},
        {"\xC2\x80", true},                      // U+0080, the first of two bytes
        {"\xDF\xBF", true},                      // U+07FF
        {"\xE0\xA0\x80", true},                  // U+0800
        {"\xED\x9F\xBF", true},                  // U+D7FF, before the surrogates
        {"\xEE\x80\x80", true},                  // U+E000, after them
        {"\xEF\xBF\xBF", true},                  // U+FFFF, a noncharacter yet UTF-8
        {"\xF0\x90\x80\x80", true},              // U+10000
        {"\xF4\x8F\xBF\xBF", true},              // U+10FFFF
        {"\x80", false},                         // a continuation alone
        {"\xC1\xBF", false},                     // overlong U+007F
        {"\xE0\x9F\xBF", false},                 // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", false},             // overlong U+FFFF
        {"\xED\xA0\x80", false},                 // U+D800
        {"\xED\xBF\xBF", false},                 // U+DFFF
        {"\xF4\x90\x80\x80", false},             // U+110000
        {"\xF5\x80\x80\x80", false},             // a lead past F4
        {"\xC2", false},                         // cut short
        {"\xE4\xB8", false},                     // cut short
        {"\xE4\x41\x80", false},                 // a continuation missing
        {"\xF0\x9F\x98\x80\xF0\x9F\x98", false}, // whole, then cut short
    };
    for (const auto &[bytes, valid] : cases) {
        CAPTURE(bytes);
        CHECK(isValidUtf8(bytes) == valid);
    }
}

TEST_CASE("encoding names as decoders know them")
{
    CHECK(std::string(encodingName(Encoding::Utf8)) == "UTF-8");
    CHECK(std::string(encodingName(Encoding::Utf16LE)) == "UTF-16LE");
    CHECK(std::string(encodingName(Encoding::Utf16BE)) == "UTF-16BE");
    CHECK(std::string(encodingName(Encoding::Gb18030)) == "GB18030");
}
