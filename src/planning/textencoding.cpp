/*
 * Chooses how a text's bytes are to be decoded and answers a few questions about its start:
 * whether it looks like a compound file and which delimiter a line uses. chooseEncoding tries
 * byte-order marks first, then drops a sequence that more bytes may complete and asks isValidUtf8.
 * What fails is taken as GB18030 without being checked as such. No state is kept between calls.
 */
#include "textencoding.h"

#include <algorithm>

namespace planning {

namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes without a multi-byte sequence that the end cuts short.
std::string_view withoutCutSequence(std::string_view bytes)
{
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (continuation(byte))
            continue;
        // The lead byte tells the length: a text ending in E5 90 meets E5 at back 2, needs 3 bytes
        // and loses both.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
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
        // C0 and C1 could lead just overlong forms, and F5 and above just codes past the last one,
        // so they are refused as leads.
        if (lead >= 0xC2 && lead < 0xE0)
            length = 2, code = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3, code = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead < 0xF5)
            length = 4, code = lead & 0x07, least = 0x10000;
        else
            return false;
        // Subtracting cannot wrap, as i is below size here.
        if (size - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (!continuation(byte))
                return false;
            code = (code << 6) | (byte & 0x3F);
        }
        // E0 80 AF has the right shape but decodes to 0x2F, below the 0x800 that three bytes are
        // for: overlong.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

EncodingChoice chooseEncoding(std::string_view start, bool atEnd)
{
    if (start.substr(0, 3) == "\xEF\xBB\xBF")
        return {Encoding::Utf8, EncodingReason::ByteOrderMark, 3};
    if (start.substr(0, 2) == "\xFF\xFE")
        return {Encoding::Utf16LE, EncodingReason::ByteOrderMark, 2};
    if (start.substr(0, 2) == "\xFE\xFF")
        return {Encoding::Utf16BE, EncodingReason::ByteOrderMark, 2};
    start = start.substr(0, encodingWindow);
    if (!atEnd)
        start = withoutCutSequence(start);
    if (isValidUtf8(start))
        return {Encoding::Utf8, EncodingReason::ValidUtf8, 0};
    return {Encoding::Gb18030, EncodingReason::NotValidUtf8, 0};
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
    return start.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

bool holdsEncryptionInfo(std::string_view bytes)
{
    // A directory entry's name, in UTF-16LE.
    static constexpr char name[] = "E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0";
    // The size less one drops the literal's own terminator but keeps the zero byte of the last
    // letter.
    return bytes.find(std::string_view(name, sizeof name - 1)) != std::string_view::npos;
}

char findDelimiter(std::string_view line)
{
    int counts[3] = {0, 0, 0};
    static const char delimiters[] = {',', '\t', ';'};
    bool quoted = false;
    for (char c : line) {
        // A doubled quote inside a quoted field flips the state twice and so changes nothing.
        if (c == '"')
            quoted = !quoted;
        for (int d = 0; d < 3 && !quoted; ++d)
            counts[d] += c == delimiters[d];
    }
    // The first of equal counts is taken, so a tie goes to the comma, then the tab.
    const int *most = std::max_element(counts, counts + 3);
    return *most == 0 ? ',' : delimiters[most - counts];
}

} // namespace planning
