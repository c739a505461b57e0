// Reading an Excel workbook (.xlsx) as rows of text cells: one worksheet,
// streamed from the archive, shared and inline strings as text, numbers in
// the forms the value readers take (a percent-formatted 1.1 as 110, to the
// 15 significant digits Excel shows), formula cells through their cached
// values, and those without one handed out as such. Bounded by what it inflates and by what
// it hands out: a workbook past a limit is refused, never read in part, and
// nothing is allocated in proportion to what the archive only claims. The
// bytes of the whole file in; no file is opened here, and no text is worded:
// a refusal is a code with what the message names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace planning {

struct XlsxLimits {
    std::int64_t inflatedBytes = std::int64_t{256} << 20; // all parts read, inflated
    std::uint64_t rows = 1048576;                         // Excel's own limit
    std::size_t cellCharacters = 32767;                   // UTF-16 units, as every spreadsheet
    std::size_t rowTextBytes = std::size_t{4} << 20;      // all cells of one row, UTF-8
    std::int64_t markupBytes = std::int64_t{1} << 20;     // one tag with its attributes
    std::size_t mergedRanges = std::size_t{1} << 20;      // merged ranges a sheet may have
    std::size_t properties = 256;       // custom document properties kept; those past it are not
    std::size_t styles = 64000;         // cell styles and number formats, as Excel keeps at most
    std::size_t formatCharacters = 255; // a number format's code; a longer one reads as General
    // All text a workbook's rows hand out, what merged ranges repeat down
    // their rows included: what reading the workbook makes others read.
    std::uint64_t textBytes = std::uint64_t{512} << 20;
};

// Why a workbook is not read.
struct XlsxRefusal {
    enum Code {
        NotWorkbook,       // no zip archive, or one with no xl/workbook.xml
        OpenDocument,      // an OpenDocument spreadsheet (.ods)
        BinaryWorkbook,    // an Excel binary workbook (.xlsb)
        CompoundFile,      // an Excel 97-2003 or WPS workbook (.xls, .et)
        Encrypted,         // a workbook saved with a password
        PartUnreadable,    // part: cannot be inflated or is not XML
        TooLarge,          // limit: the bytes it may inflate to
        NoWorksheet,       // the workbook names no sheet
        NoSuchSheet,       // sheet: the one asked for; sheets: those there are
        TagTooLong,        // part: a tag longer than limits.markupBytes
        Misplaced,         // part: a row, cell or value where a sheet cannot have one
        RowNotNumber,      // part
        RowOutOfOrder,     // part: a row number 0 or not above the last
        CellNotA1,         // part: a cell reference not written as A1
        CellOutOfRange,    // part: a column past XFD
        CellOutOfOrder,    // part
        NoSharedString,    // part: an index past the shared strings
        TooManyRows,       // limit: the rows a sheet may have
        SharedTextTooLong, // limit: the characters a cell holds
        CellTooLong,       // row; limit: the characters a cell holds
        RowTooLong,        // row; limit: the bytes of text a row holds
        TooManyMerges,     // limit: the merged ranges a sheet may have
        TooManyStyles,     // limit: the cell styles or number formats a workbook may have
    };
    explicit XlsxRefusal(Code code) : code(code) {}

    Code code;
    std::string part;                // the archive's part, as xl/worksheets/sheet1.xml
    std::uint64_t row = 0;           // the sheet's row, from 1
    std::uint64_t limit = 0;         // the limit passed, in its own unit
    std::string sheet;               // the sheet asked for; a row's, when every sheet is read
    std::vector<std::string> sheets; // the workbook's sheets, in order
};

// Whether the refusal holds what its code says it names: the part of a
// damaged part, the limit passed (limits above 0), the row of a row's
// refusal, the sheets of a workbook without the one asked for.
bool refusalComplete(const XlsxRefusal &refusal);

// The most characters (UTF-16 units) a spreadsheet cell holds.
constexpr std::size_t cellCharacterLimit = 32767;

// The length of UTF-8 text in UTF-16 units, as spreadsheets count characters.
std::size_t utf16Length(std::string_view utf8);

// Whether the text begins as the format's escape of a character does: _x
// and four hex digits (the escape then ends with _).
bool beginsEscape(std::string_view text);

enum class DateForm : std::uint8_t;

// A number format of a workbook, as its cells share it: its id (0: General;
// 1 to 163 Excel's built-in ones, 14 to 22 dates and times), its code when
// the workbook defines it, and what it shows, worked out once. A code
// longer than a workbook may hold reads as General, with tooLong set.
struct XlsxFormat {
    std::uint32_t id = 0;
    std::string code;
    bool percent = false;
    DateForm date{};
    bool tooLong = false;
};

// A cell that holds text: its column from 0 (A) and its text as UTF-8,
// valid while the sink runs; and what the cell is in the workbook: a
// number (a date too) with its number format, a boolean, or text. And a
// formula whose result the workbook does not hold, as a program that
// computes nothing writes it (a script's library): no text, as nothing is
// known of what the sheet would show.
struct XlsxCell {
    std::uint32_t column;
    std::string_view text;
    enum Kind { Text, Number, Boolean, FormulaNoValue } kind = Text;
    // A number's format: the id of the cell's format (0: General; 1 to 163
    // Excel's built-in ones, 14 to 22 dates and times), and its code when
    // the workbook defines it.
    std::uint32_t formatId = 0;
    std::string_view format = {};
    // The format as the workbook's styles give it, the same for every cell
    // of the style, while the sink runs; null for a cell made otherwise.
    const XlsxFormat *style = nullptr;
};

// A row's number in the sheet (from 1, rising) and the cells of it that hold
// text or a formula without its result, in rising column order; a row of
// none is not handed out.
using XlsxRowSink = std::function<void(std::uint64_t row, const std::vector<XlsxCell> &cells)>;

// The names of the program's own custom document properties begin so.
constexpr std::string_view ownPropertyPrefix = "storage-planner";

// A custom document property of another program's (WPS notes its own on
// every save, Office its labels) or the user's: its name, the kind of its
// value and the value as the workbook writes it (a date as
// 2024-05-01T08:00:00Z, a boolean true or false).
struct XlsxProperty {
    enum Kind { Text, Integer, Number, Boolean, Date };
    std::string name;
    Kind kind = Text;
    std::string value;
    bool operator==(const XlsxProperty &o) const
    {
        return name == o.name && kind == o.kind && value == o.value;
    }
};

// The sheet a workbook was read from, and all its sheets in their order.
// And the program's own custom document properties that hold text, name
// and value, as many as limits.properties; a damaged properties part gives
// none, and the sheet is read all the same. And, apart, the custom
// properties of other names, as many again, with the number of those not
// kept: of a kind other than text, a number, a boolean or a date (a list,
// bytes), of a text longer than a cell's, or past the limit.
struct XlsxSheets {
    std::string read;
    std::vector<std::string> all;
    bool date1904 = false; // its dates count from 1904, as Excel for the Mac once counted them
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<XlsxProperty> otherProperties;
    std::size_t otherPropertiesLeftOut = 0;
};

// The workbook's sheets but the one read, joined with ", ".
std::string otherSheets(const XlsxSheets &sheets);

// A merged range of a sheet: rows from 1, columns from 0 (A), first <= last.
struct XlsxMerge {
    std::uint32_t firstRow, lastRow, firstColumn, lastColumn;
    bool operator==(const XlsxMerge &o) const
    {
        return firstRow == o.firstRow && lastRow == o.lastRow && firstColumn == o.firstColumn &&
               lastColumn == o.lastColumn;
    }
};

// What a sheet shows beside its cells, when the caller asks for it: its
// merged ranges of more than one cell, in the sheet's order, known before
// the first row is handed out, and whether the row handed out is hidden
// (hidden="1", as a filter hides rows too). A range that is not A1:B2
// within XFD1048576, first cell first, is left out; more than
// limits.mergedRanges refuse the sheet.
struct XlsxLayout {
    std::vector<XlsxMerge> merges;
    bool hidden = false;
};

// Reads a cell's reference as the sheet writes it, B7: its column from 0
// (A) and its row from 1; false for any other text.
bool cellAt(std::string_view reference, std::uint32_t &column, std::uint64_t &row);

// Reads a merged range as the sheet writes it, A1:B2; false for any other
// text, a single cell, a reversed range or one past XFD1048576.
bool mergedRange(std::string_view reference, XlsxMerge &merge);

// Handed a sheet's name (UTF-8) before its rows, when every sheet is read.
using XlsxSheetSink = std::function<void(const std::string &sheet)>;

// Thrown by a row sink, when every sheet is read, to leave the rest of the
// sheet unread: the reader goes on with the next one.
struct XlsxSheetDone {};

// Reads the worksheet named sheet (UTF-8), or the first one when sheet is
// empty, from the bytes of a whole workbook, handing each row that holds a
// cell to the sink; throws XlsxRefusal, and passes on what the sink throws.
// The bytes must stay as they are until it returns. With every, each sheet
// is read in turn, in the workbook's order, and named to every before its
// rows (the layout's merged ranges are then its own), sheet not used; all
// of them are bounded together as one is, and the refusal of a row names
// its sheet in sheet.
void readXlsx(std::string_view bytes, std::string_view sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits = {}, XlsxSheets *sheets = nullptr,
              XlsxLayout *layout = nullptr, const XlsxSheetSink &every = {});
// The same from an open file, read as the reader needs it; the reader closes
// the file, also when it refuses.
void readXlsx(std::FILE *file, std::string_view sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits = {}, XlsxSheets *sheets = nullptr,
              XlsxLayout *layout = nullptr, const XlsxSheetSink &every = {});

// Whether a number format shows percentages: a code with % outside quotes,
// or with no code of the workbook's own, built-in 9 (0%) and 10 (0.00%). The
// text of such a cell counts a hundred times its value.
bool percentFormat(std::uint32_t id, std::string_view code);

// The parts of a workbook other than a sheet's rows, for what only the
// markup tells: the choice picks parts by name, to be parsed or read as
// bytes. The element sink is handed each element's start of a parsed part
// (the part, the element's local name, expat's attributes as name, value,
// ..., null) and may return a string to take the element's own text,
// bounded as a cell's, or null; the bytes sink is handed a part's bytes as
// they inflate, the last time none. Bounded as readXlsx is, all parts
// together; throws XlsxRefusal.
enum class XlsxPartRead { Skip, Elements, Bytes };
using XlsxPartChoice = std::function<XlsxPartRead(std::string_view part)>;
using XlsxElementSink = std::function<std::string *(std::string_view part, std::string_view element,
                                                    const char **attributes)>;
using XlsxBytesSink = std::function<void(std::string_view part, std::string_view bytes)>;
void readXlsxParts(std::string_view bytes, const XlsxPartChoice &wanted,
                   const XlsxElementSink &sink, const XlsxBytesSink &raw,
                   const XlsxLimits &limits = {});
// The same from an open file, which the reader closes.
void readXlsxParts(std::FILE *file, const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                   const XlsxBytesSink &raw, const XlsxLimits &limits = {});
// The value of the attribute of that local name, or null.
const char *xlsxAttribute(const char **attributes, std::string_view name);

// Whether the bytes begin as a zip archive does, as every .xlsx does.
bool beginsAsZip(std::string_view start);
// Whether a file is read as a workbook: it begins as a zip archive, or its
// name says it is one (and a file that is not is refused as none).
bool isWorkbookFile(std::string_view fileName, std::string_view start);

} // namespace planning
