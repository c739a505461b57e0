#include "sitekey.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <utf8proc.h>

namespace planning {

namespace {

// What utf8proc_NFKC_Casefold does, with the length given so that no NUL
// ends the text early.
constexpr auto nfkcCasefold = utf8proc_option_t(
    UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD | UTF8PROC_IGNORE);

struct Free {
    void operator()(utf8proc_uint8_t *text) const { std::free(text); }
};

bool asciiSpace(std::int32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Unicode's white space: the ASCII blanks, U+0085 and the space, line and
// paragraph separators (U+3000 among them; NFKC leaves U+1680 as it is).
bool space(std::int32_t c)
{
    if (c < 0x80)
        return asciiSpace(c);
    if (c == 0x85)
        return true;
    const utf8proc_category_t category = utf8proc_category(c);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

// Written without spaces between words: Han, kana, Hangul, Bopomofo, their
// radicals, strokes, punctuation and compatibility forms, the full-width
// forms NFKC keeps.
bool cjk(std::int32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) ||
           (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// A key as it is written: white space next to CJK left out, other runs of
// it as one space, none around.
class KeyWriter {
public:
    explicit KeyWriter(std::size_t size) { key.reserve(size); }
    void space() { gap = !key.empty(); }
    void add(std::string_view character, bool isCjk)
    {
        if (gap && !afterCjk && !isCjk)
            key += ' ';
        gap = false;
        afterCjk = isCjk;
        key += character;
    }
    void add(char c) { add(std::string_view(&c, 1), false); }
    std::string take() { return std::move(key); }

private:
    std::string key;
    bool gap = false;      // white space since the last character kept
    bool afterCjk = false; // the last character kept is CJK
};

// The key of text made only of what NFKC with case folding leaves as it is
// or maps by a rule: ASCII (letters lowered), the unified Han ideographs,
// the ideographic space and full-width ASCII. Empty for any other text,
// which utf8proc maps: most names in a plan take this way.
std::optional<std::string> plainKey(std::string_view text)
{
    KeyWriter key(text.size());
    const auto ascii = [&key](unsigned c) {
        if (asciiSpace(std::int32_t(c)))
            key.space();
        else
            key.add(char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        if (byte(0) < 0x80) {
            ascii(byte(0));
            ++i;
            continue;
        }
        // Three bytes: U+0800 to U+FFFF, where all of these are.
        if ((byte(0) & 0xF0) != 0xE0 || i + 2 >= text.size() || (byte(1) & 0xC0) != 0x80 ||
            (byte(2) & 0xC0) != 0x80)
            return std::nullopt;
        const unsigned c = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        if (c == 0x3000)
            key.space();
        else if (c >= 0xFF01 && c <= 0xFF5E)
            ascii(c - 0xFEE0);
        else if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF))
            key.add(text.substr(i, 3), true);
        else
            return std::nullopt;
        i += 3;
    }
    return key.take();
}

// The key of text as utf8proc maps it, which is valid UTF-8.
std::string spaced(std::string_view text)
{
    KeyWriter key(text.size());
    const auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(text.data());
    auto left = utf8proc_ssize_t(text.size());
    while (left > 0) {
        std::int32_t c = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes, left, &c);
        if (length <= 0)
            break; // not reached: the text is utf8proc's own
        if (space(c))
            key.space();
        else
            key.add({reinterpret_cast<const char *>(bytes), std::size_t(length)}, cjk(c));
        bytes += length;
        left -= length;
    }
    return key.take();
}

} // namespace

std::string siteKey(std::string_view utf8)
{
    if (auto key = plainKey(utf8))
        return std::move(*key);
    utf8proc_uint8_t *mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t *>(utf8.data()),
                     utf8proc_ssize_t(utf8.size()), &mapped, nfkcCasefold);
    if (length < 0)
        return std::string(utf8);
    const std::unique_ptr<utf8proc_uint8_t, Free> owned(mapped);
    return spaced({reinterpret_cast<const char *>(mapped), std::size_t(length)});
}

} // namespace planning
