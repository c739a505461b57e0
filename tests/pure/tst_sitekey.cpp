// When two site names are one site: as designers write the same building in
// different widths, cases and spacings, and names that only look alike.
#include <doctest/doctest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "sitekey.h"

using planning::siteKey;

TEST_CASE("site names that are one site, and names that stay apart")
{
    struct Case {
        const char *name, *a, *b;
        bool same;
    };
    const Case cases[] = {
        {"full-width digit", "1号楼", "１号楼", true},
        {"space before CJK", "1号楼", "1 号楼", true},
        {"ideographic space before CJK", "1号楼", "1\u3000号楼", true},
        {"space between CJK", "综合楼", "综合 楼", true},
        {"tab and spaces between CJK", "综合楼", "综合\t  楼", true},
        {"space after a Latin letter, before CJK", "A区", "A 区", true},
        {"full-width letters and case", "a区", "Ａ区", true},
        {"case", "Block A", "BLOCK a", true},
        {"runs of spaces collapse", "Block A", "Block \t A", true},
        {"no-break space", "Block A", "Block\u00A0A", true},
        {"spaces around", "东区", " 东区\u3000", true},
        {"left-to-right mark", "北京", "北京\u200E", true},
        {"word joiner", "北京", "北\u2060京", true},
        {"zero width space", "Gate 2", "Gate\u200B 2", true},
        {"sharp s folds", "STRASSE", "straße", true},
        {"half-width katakana", "ビル", "ﾋﾞﾙ", true},
        {"spaces between digits stay", "5 12室", "51 2室", false},
        {"a space between Latin letters is kept", "A1", "A 1", false},
        {"different digits", "1号楼", "2号楼", false},
        {"simplified and traditional", "东区", "東區", false},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK((siteKey(c.a) == siteKey(c.b)) == c.same);
    }
}

TEST_CASE("a site's key")
{
    struct Case {
        std::string name, key;
    };
    const Case cases[] = {
        {"Site-7", "site-7"},
        {"  North   Gate\t", "north gate"},
        {"1 号楼", "1号楼"},
        {"Ａ 区 2", "a区2"},
        {"5 12室", "5 12室"},
        {"综合　楼 B 座", "综合楼b座"},
        {"", ""},
        {"\u3000\u2060", ""},
        {std::string("A\0B", 3), std::string("a\0b", 3)},
        // Not UTF-8: the bytes as they are.
        {"Bad\xff name", "Bad\xff name"},
        {"\xe5\x8f", "\xe5\x8f"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(siteKey(c.name) == c.key);
    }
}

// Most names take a shorter way than utf8proc's; a mark that does not show
// sends a name utf8proc's way, and must not change its key.
TEST_CASE("names of ASCII, Han and full-width forms: the same key either way")
{
    const char *const pieces[] = {"A",  "z",  "7",  " ",  "\t", "-",      "号",  "楼",
                                  "㐀", "１", "Ｂ", "ｑ", "（", "\u3000", "\x7f"};
    std::uint32_t state = 1;
    for (int n = 0; n < 5000; ++n) {
        std::string name;
        for (int length = 0; length < 6; ++length) {
            state = state * 1103515245u + 12345u;
            name += pieces[(state >> 16) % std::size(pieces)];
        }
        CAPTURE(name);
        CHECK(siteKey(name) == siteKey(name + "\u200B"));
    }
}
