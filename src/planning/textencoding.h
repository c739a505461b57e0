// The encoding of a text file as spreadsheet programs save it, found from
// its first bytes: a byte-order mark, else UTF-8 when the first 64 KiB are
// valid UTF-8, else GB18030, which Excel and WPS write as "CSV" on Chinese
// Windows. Only the choice is made here; the decoding is the caller's.
#pragma once

#include <cstddef>
#include <string_view>

namespace planning {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Gb18030 };

// Why the encoding was chosen.
enum class EncodingReason { ByteOrderMark, ValidUtf8, NotValidUtf8 };

struct EncodingChoice {
    Encoding encoding;
    EncodingReason reason;
    std::size_t bomBytes; // the byte-order mark's, to skip; 0 for none
};

// How much of the start decides the encoding.
constexpr std::size_t encodingWindow = 64 * 1024;

// The encoding of a text that begins with start, of which the first
// encodingWindow bytes are looked at. atEnd: start is the whole text, so
// that a multi-byte sequence cut short at its end is a fault, not a
// sequence that the next bytes complete.
EncodingChoice chooseEncoding(std::string_view start, bool atEnd);

// The encoding's name: "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030".
const char *encodingName(Encoding encoding);

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate,
// nothing past U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view bytes);

// Files people take for spreadsheets that are none of the forms read here:
// an OLE compound file (Excel 97-2003 .xls, WPS .et) begins so; one that
// holds an EncryptionInfo stream is a workbook saved with a password.
bool beginsAsCompoundFile(std::string_view start);
bool holdsEncryptionInfo(std::string_view bytes);

// Comma, tab or semicolon: the one the line holds most of outside quotes
// (comma when none).
char findDelimiter(std::string_view line);

} // namespace planning
