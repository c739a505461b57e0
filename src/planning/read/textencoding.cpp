/*
 * Decides which encoding the bytes of a planning text are in, and which delimiter parts its cells.
 * chooseEncoding goes by a byte order mark, then by strict UTF-8 validity, and falls back to
 * GB18030; it also reports when the bytes fit both encodings. chooseReading compares the two
 * decoded texts, first by the header columns each one names, then by the letters each one holds.
 * The functions share no state, and two small checks at the end look for a compound file and for
 * an encryption entry.
 */
#include "textencoding.h"

#include <algorithm>
#include <string>
#include <vector>

#include "headers.h"
#include "rowreader.h"
#include "values.h"

namespace planning {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes without a multi-byte sequence that the end cuts short.
std::string_view withoutCutSequence(std::string_view bytes)
{
    // Steps back over continuation bytes to the last lead and compares the length it announces
    // with the bytes present. E5 8C at the end announces three and has two, so both go; E5 8C BB
    // is whole and stays.
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (continuation(byte))
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

// The code points of UTF-8 text, a malformed byte skipped.
template <typename Visit> void eachCodePoint(std::string_view utf8, Visit visit)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Shifting 7F by the length leaves the lead's payload bits: 1F for two bytes, 0F for
        // three, 07 for four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        std::size_t k = 1;
        for (; k < length && i + k < utf8.size() && continuation(utf8[i + k]); ++k)
            code = (code << 6) | (utf8[i + k] & 0x3F);
        if (k == length && (length > 1 || lead < 0x80))
            visit(code);
        // k is at least 1, so a stray byte cannot stall the loop; after a broken sequence it
        // resumes at the byte that broke it, which may be a lead.
        i += k;
    }
}

bool inRange(char32_t code, char32_t first, char32_t last) { return code >= first && code <= last; }

// Han, kana, hangul, bopomofo, CJK punctuation and full-width forms.
bool isCjk(char32_t c)
{
    return inRange(c, 0x1100, 0x11FF) || inRange(c, 0x2E80, 0x2FFF) || inRange(c, 0x3000, 0x9FFF) ||
           inRange(c, 0xA960, 0xA97F) || inRange(c, 0xAC00, 0xD7FF) || inRange(c, 0xF900, 0xFAFF) ||
           inRange(c, 0xFE30, 0xFE4F) || inRange(c, 0xFF00, 0xFFEF) || inRange(c, 0x20000, 0x3FFFF);
}

// Letters of the alphabets and abjads that a plan does not use: Greek,
// Cyrillic, Armenian, Hebrew, Arabic, Syriac, the Indic scripts, Thai, Lao,
// Myanmar, Georgian, Ethiopic and the like. GB18030 Chinese read as UTF-8
// turns into these (医院 as ҽԺ). Not the Latin letters of pinyin, nor
// punctuation and symbols (× “” — … · °), nor Tibetan and Mongolian, which
// Chinese plans may hold; nor Ω and μ, the ohm and micro of units.
bool isForeignLetter(char32_t c)
{
    if (c == 0x03A9 || c == 0x03BC)
        return false;
    // The first range stops before Tibetan at 0F00 and the third before Mongolian at 1800; the gap
    // from 1100 to 11FF is hangul, which isCjk counts.
    return inRange(c, 0x0370, 0x0EFF) || inRange(c, 0x1000, 0x10FF) || inRange(c, 0x1200, 0x17FF) ||
           inRange(c, 0x1F00, 0x1FFF) || inRange(c, 0x2C00, 0x2C5F) || inRange(c, 0x2C80, 0x2D7F) ||
           inRange(c, 0xA640, 0xA69F);
}

struct Letters {
    std::size_t cjk = 0, foreign = 0;
};

Letters lettersOf(std::string_view utf8)
{
    Letters letters;
    eachCodePoint(utf8, [&letters](char32_t c) {
        letters.cjk += isCjk(c);
        letters.foreign += isForeignLetter(c);
    });
    return letters;
}

// A record's cells split at the delimiter outside quotes, each without
// its quotes.
std::vector<std::string> splitCells(std::string_view record, char delimiter)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        // Must come before the plain quote test, which would toggle twice and lose the character:
        // "a""b" gives a"b.
        if (c == '"' && quoted && i + 1 < record.size() && record[i + 1] == '"')
            cells.back() += c, ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// The most known columns that one of the text's first rows names: the
// rows that hold something, as many as the header is looked for among.
std::size_t columnsNamed(std::string_view text)
{
    std::size_t most = 0;
    int rows = 0;
    for (std::size_t at = 0; at < text.size() && rows < RowReader::headerRows;) {
        // A record ends at a line break outside quotes.
        std::size_t end = at;
        for (bool quoted = false; end < text.size(); ++end) {
            // Flips at each quote, so a doubled one leaves the state as it was. A quote that is
            // never closed makes the rest of the text one record.
            quoted = quoted != (text[end] == '"');
            if (!quoted && (text[end] == '\n' || text[end] == '\r'))
                break;
        }
        const std::string_view record = text.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string> cells = splitCells(record, findDelimiter(record));
        // The empty record between the \r and \n of one line break is dropped here too, so it uses
        // up none of the header rows.
        if (std::all_of(cells.begin(), cells.end(),
                        [](const std::string &cell) { return nameText(cell).empty(); }))
            continue;
        ++rows;
        const HeaderMatch match =
            matchHeader(std::vector<std::string_view>(cells.begin(), cells.end()));
        most =
            std::max(most, std::size_t(std::count_if(match.columnOf.begin(), match.columnOf.end(),
                                                     [](int cell) { return cell >= 0; })));
    }
    return most;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0, least = 0;
        // C0 and C1 could begin only overlong forms, and F5 and above only codes past 10FFFF, so
        // neither is accepted as a lead.
        if (lead >= 0xC2 && lead < 0xE0)
            length = 2, code = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3, code = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead < 0xF5)
            length = 4, code = lead & 0x07, least = 0x10000;
        else
            return false;
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (!continuation(byte))
                return false;
            code = (code << 6) | (byte & 0x3F);
        }
        // E0 80 80 has the right shape but decodes to 0, below the 800 that three bytes must
        // reach; surrogates are refused as well.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

bool isValidGb18030(std::string_view bytes, bool cutAllowed)
{
    const auto in = [](unsigned char byte, unsigned char first, unsigned char last) {
        return byte >= first && byte <= last;
    };
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        if (at(0) < 0x80) {
            ++i;
            continue;
        }
        if (!in(at(0), 0x81, 0xFE))
            return false;
        if (size - i < 2)
            return cutAllowed;
        if (in(at(1), 0x40, 0x7E) || in(at(1), 0x80, 0xFE)) {
            i += 2;
            continue;
        }
        if (!in(at(1), 0x30, 0x39))
            return false;
        // Tested before the length, so a cut sequence whose third byte is already wrong is refused
        // even where a cut is allowed.
        if (size - i > 2 && !in(at(2), 0x81, 0xFE))
            return false;
        if (size - i < 4)
            return cutAllowed;
        if (!in(at(3), 0x30, 0x39))
            return false;
        // Four bytes count on from 81 30 81 30: those up to 84 31 A4 39 are
        // the rest of the BMP, those from 90 30 81 30 the planes above it.
        const unsigned long index = ((unsigned long)(at(0) - 0x81) * 10 + (at(1) - 0x30)) * 1260 +
                                    (at(2) - 0x81) * 10 + (at(3) - 0x30);
        // 84 31 A4 39 comes to 31 * 1260 + 35 * 10 + 9 = 39419, and 90 30 81 30 to 150 * 1260 =
        // 189000, which stands for 10000; FFFFF more reach 10FFFF.
        if (index > 39419 && (index < 189000 || index > 189000 + 0xFFFFF))
            return false;
        i += 4;
    }
    return true;
}

EncodingChoice chooseEncoding(std::string_view start, bool atEnd)
{
    // A mark settles the encoding with no look at the bytes after it; the number returned is the
    // mark's length.
    if (start.substr(0, 3) == "\xEF\xBB\xBF")
        return {Encoding::Utf8, EncodingReason::ByteOrderMark, 3};
    if (start.substr(0, 2) == "\xFF\xFE")
        return {Encoding::Utf16LE, EncodingReason::ByteOrderMark, 2};
    if (start.substr(0, 2) == "\xFE\xFF")
        return {Encoding::Utf16BE, EncodingReason::ByteOrderMark, 2};
    start = start.substr(0, encodingWindow);
    if (!atEnd)
        start = withoutCutSequence(start);
    if (!isValidUtf8(start))
        return {Encoding::Gb18030, EncodingReason::NotValidUtf8, 0};
    const bool aboveAscii = std::any_of(
        start.begin(), start.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Plain ASCII reads the same both ways and raises no doubt. The trim above follows UTF-8
    // characters and may split a GB18030 one, so a cut end is allowed unless the text ends here.
    return {Encoding::Utf8, EncodingReason::ValidUtf8, 0,
            aboveAscii && isValidGb18030(start, !atEnd)};
}

EncodingChoice chooseReading(std::string_view asUtf8, std::string_view asGb18030)
{
    const std::size_t utf8Columns = columnsNamed(asUtf8), gb18030Columns = columnsNamed(asGb18030);
    if (utf8Columns > gb18030Columns)
        return {Encoding::Utf8, EncodingReason::HeaderAsUtf8, 0};
    if (gb18030Columns > utf8Columns)
        return {Encoding::Gb18030, EncodingReason::HeaderAsGb18030, 0};
    const Letters utf8 = lettersOf(asUtf8), gb18030 = lettersOf(asGb18030);
    // With the columns tied, D2 BD D4 BA is 04BD and 053A as UTF-8, two foreign letters, but two
    // Han characters as GB18030, so GB18030 wins.
    if (utf8.foreign > 0 && gb18030.foreign == 0 && gb18030.cjk > 0)
        return {Encoding::Gb18030, EncodingReason::ForeignLetters, 0};
    if (utf8.cjk > 0 && utf8.foreign == 0)
        return {Encoding::Utf8, EncodingReason::ChineseAsUtf8, 0};
    return {Encoding::Utf8, EncodingReason::NeitherTells, 0};
}

const char *encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        break;
    case Encoding::Utf16LE:
        return "UTF-16LE";
    case Encoding::Utf16BE:
        return "UTF-16BE";
    case Encoding::Gb18030:
        return "GB18030";
    }
    return "UTF-8";
}

bool beginsAsCompoundFile(std::string_view start)
{
    // A start shorter than eight bytes compares unequal, so it needs no length test.
    return start.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

bool holdsEncryptionInfo(std::string_view bytes)
{
    // A directory entry's name, in UTF-16LE.
    static constexpr char name[] = "E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0";
    // The length is passed because a view made from the pointer alone would stop at the first NUL,
    // after one letter. Taking off 1 drops only the literal's own terminator and keeps the last
    // character's zero byte.
    return bytes.find(std::string_view(name, sizeof name - 1)) != std::string_view::npos;
}

char findDelimiter(std::string_view line)
{
    int counts[3] = {0, 0, 0};
    static const char delimiters[] = {',', '\t', ';'};
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        for (int d = 0; d < 3 && !quoted; ++d)
            counts[d] += c == delimiters[d];
    }
    // max_element returns the first of equal counts, so a tie goes to the comma, then the tab.
    // a;b;c,d has one comma and two semicolons and gives the semicolon.
    const int *most = std::max_element(counts, counts + 3);
    return *most == 0 ? ',' : delimiters[most - counts];
}

} // namespace planning
