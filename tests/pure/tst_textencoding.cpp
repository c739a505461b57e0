// The encoding of a text file found from its first bytes, as a table of
// starts and the choice each gives.
#include <doctest/doctest.h>

#include <string>

#include "textencoding.h"

using namespace planning;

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
