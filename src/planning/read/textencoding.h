// The encoding of a text file as spreadsheet programs save it, found from
// its first bytes: a byte-order mark, else UTF-8 when the first 64 KiB are
// valid UTF-8, else GB18030, which Excel and WPS write as "CSV" on Chinese
// Windows. Bytes that are valid UTF-8 and GB18030 alike are read the way
// whose header names more known columns, else as UTF-8 unless that shows
// letters of scripts a plan does not use where GB18030 shows Chinese. Only
// the choice is made here; the decoding is the caller's.
#pragma once

#include <cstddef>
#include <string_view>

namespace planning {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Gb18030 };

// Why the encoding was chosen. The reasons from HeaderAsUtf8 on are those
// of a start that reads as both UTF-8 and GB18030: the header names more
// known columns in one reading; letters of scripts a plan does not use
// (Cyrillic, Greek, Arabic, ...) as UTF-8 where GB18030 reads Chinese;
// Chinese and no such letters as UTF-8; or none of these, and UTF-8 is
// taken.
enum class EncodingReason {
    ByteOrderMark,
    ValidUtf8,
    NotValidUtf8,
    HeaderAsUtf8,
    HeaderAsGb18030,
    ForeignLetters,
    ChineseAsUtf8,
    NeitherTells,
};

// Whether the reason is that of a start that reads as both.
inline bool readsBothWays(EncodingReason reason) { return reason >= EncodingReason::HeaderAsUtf8; }

// Whether the user should hear of the other reading: GB18030 was taken
// over valid UTF-8, or UTF-8 with nothing to tell for it. Small UTF-8 files
// with a few Chinese names are often valid GB18030 too; those whose header
// or Chinese text tells UTF-8 need no word.
inline bool worthNoting(EncodingReason reason)
{
    return reason == EncodingReason::HeaderAsGb18030 || reason == EncodingReason::ForeignLetters ||
           reason == EncodingReason::NeitherTells;
}

struct EncodingChoice {
    Encoding encoding;
    EncodingReason reason;
    std::size_t bomBytes; // the byte-order mark's, to skip; 0 for none
    // UTF-8 for its validity alone, while its bytes above ASCII are valid
    // GB18030 too: the caller decodes the start as GB18030 and, when that
    // decodes, lets chooseReading choose.
    bool gb18030Too = false;
};

// How much of the start decides the encoding.
constexpr std::size_t encodingWindow = 64 * 1024;

// The encoding of a text that begins with start, of which the first
// encodingWindow bytes are looked at. atEnd: start is the whole text, so
// that a multi-byte sequence cut short at its end is a fault, not a
// sequence that the next bytes complete.
EncodingChoice chooseEncoding(std::string_view start, bool atEnd);

// The choice between the readings of a start that is valid UTF-8 and
// GB18030 alike, both as UTF-8 text: asUtf8 is the start itself (up to
// encodingWindow bytes), asGb18030 the same bytes decoded as GB18030.
EncodingChoice chooseReading(std::string_view asUtf8, std::string_view asGb18030);

// The encoding's name: "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030".
const char *encodingName(Encoding encoding);

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate,
// nothing past U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view bytes);

// Whether the bytes are well-formed GB18030: one byte up to 7F, two of 81-FE
// and 40-7E or 80-FE, or four of 81-FE, 30-39, 81-FE, 30-39 that map to a
// code point. cutAllowed: a sequence that the end cuts short is no fault.
bool isValidGb18030(std::string_view bytes, bool cutAllowed = false);

// Files people take for spreadsheets that are none of the forms read here:
// an OLE compound file (Excel 97-2003 .xls, WPS .et) begins so; one that
// holds an EncryptionInfo stream is a workbook saved with a password.
bool beginsAsCompoundFile(std::string_view start);
bool holdsEncryptionInfo(std::string_view bytes);

// Comma, tab or semicolon: the one the line holds most of outside quotes
// (comma when none).
char findDelimiter(std::string_view line);

} // namespace planning
