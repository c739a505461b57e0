// The header row of a planning file: which cell names which of the planner's
// columns, in English or Chinese and as people write them, which cells are
// the program's own results (skipped when its files are read back) and which
// are the user's own columns, carried into the output. Plain C++ over UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "columns.h"
#include "textencoding.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

// The columns a planning file must have.
constexpr Column requiredColumns[] = {Column::Site, Column::Rate, Column::Channels, Column::Days};

// The English name (site, rate, ...) and the Chinese one (站点, 码流, ...).
const char *columnName(Column column);
const char *chineseColumnName(Column column);
// The columns a planning file may have, as a message lists them:
// "site (站点), group (分组), ...".
std::string acceptedColumns();

// The header text as it is compared: without blanks (U+3000 too), a trailing
// colon or bracketed unit, full-width letters as ASCII, in lower case.
std::string headerKey(std::string_view header);
// The bracketed unit that headerKey leaves out, in the same form; empty when
// there is none.
std::string headerUnit(std::string_view header);

// A cell of a row of units under the header (Mbps, 路, 天, (TB)), in the
// form headerUnit gives; empty when it is no unit any column takes.
std::string unitOf(std::string_view cell);
// What plain numbers of the column take after them under that unit; empty
// when the column has no such unit.
std::optional<std::string_view> unitSuffix(Column column, std::string_view unit);

// A column by its letters in a spreadsheet: A, B, ... Z, AA, ...
std::string columnLetters(std::size_t index);

// A header the user says how to read: by its text (as headerKey compares it)
// or by its column letters; an empty column carries it as the user's own.
struct ColumnMap {
    std::string header;
    std::optional<Column> column;
};

// The column a field name gives (site, 站点, ...; as headerKey compares it).
std::optional<Column> columnNamed(std::string_view name);

// The result columns of the program's own output, as the writers name them:
// English and Chinese.
struct ResultName {
    const char *english;
    const char *chinese;
};
extern const std::array<ResultName, 8> resultNames;

// The results, in the order of resultNames; their English names are the
// keys of every output (capacity_tb, disks, ...).
enum class Result { Line, CapacityTB, CapacityWhole, Disks, Arrays, Heads, Error, Shelves };
inline const char *resultName(Result result) { return resultNames[std::size_t(result)].english; }

// The column a field is read from (Capacity and Arrays are options only and
// have none).
Column columnOf(Field field);

struct HeaderMatch {
    // Keyword: a header that holds a column's keyword but is none of its
    // names and has no unit that settles it; ForeignUnit: a column's name
    // with another column's unit; ByteUnit: a rate in bytes (码流(MB)).
    enum class Problem { None, Missing, Twice, NearMiss, Keyword, ForeignUnit, ByteUnit };
    // How a cell of the header was read.
    enum class How { Name, Alias, Unit, Mapped, Carried, Result, Empty };

    std::array<int, columnCount> columnOf; // cell index of each column, -1 when absent
    std::vector<std::size_t> carried;      // cells of the user's own columns, in order
    Problem problem = Problem::None;
    std::size_t cell = 0;          // the cell at fault (Twice, NearMiss)
    std::size_t otherCell = 0;     // Twice: the cell that named the column first
    bool ownColumn = false;        // Twice: two of the user's own columns under one header
    Column column = Column::Site;  // the column missing, twice, or meant
    std::size_t requiredFound = 0; // how many required columns the row names
    std::vector<How> how;          // of each cell
    // What plain numbers of a column take after them, from its header's
    // unit: M or K for rates, T or G for disks; empty for none.
    std::array<std::string_view, columnCount> unit{};

    bool namesRequired() const { return requiredFound == std::size(requiredColumns); }
};

// Matches a header row. Problems, the first kept: a column named twice (a
// user's column too) or a near miss of a column the row lacks (one edit or
// one swap of neighbours away from an English name, or a known name with more
// around it), in the order of the cells; then a missing required column.
// A header that holds a keyword is read by its unit when that fits exactly
// one column (录像时长(小时) is hours), and refused otherwise; a name or an
// alias beats a keyword, and the maps beat both.
HeaderMatch matchHeader(const std::vector<std::string_view> &cells,
                        const std::vector<ColumnMap> &maps = {});

// The cell with the unit after it when it is a plain number (4 and M give
// 4M), in the buffer; any other cell, its own unit with it, as it is.
std::string_view withUnit(std::string_view cell, std::string_view unit, std::string &buffer);

struct ReadRefusal;

// How a file was read, to show before anything is planned from it: a text
// file's encoding, the header row and the rows above it, how each column of
// the header was read, and the rows set aside.
struct ReadingPlan {
    struct ColumnNote {
        std::string header;
        HeaderMatch::How how = HeaderMatch::How::Carried;
        std::optional<Column> column;
        std::string_view unit;      // what plain numbers take after them
        std::uint64_t daysEach = 0; // the days that unit counts, for weeks, months and years
    };
    // A row set aside, or rows hidden in the sheet (planned, or skipped
    // when asked), from line to lastLine. And rows that storage-plan refuses
    // where a plan opened from the file takes what it can: a site's
    // hardware cell that disagrees with the one its site took (text, and
    // other on otherLine, in column); one channels cell merged over the
    // rows; more fields than the header's (fields, and the header's). And a
    // site written another way (text, from line to lastLine) that is the site
    // other of otherLine.
    // Cells of the columns read that are formulas whose results the workbook
    // does not hold (the letters of their columns in text), read as empty. And
    // once for the whole sheet, the carried cells that are such formulas,
    // carried as empty: the first (as D7) in text, how many in fields.
    struct RowNote {
        enum Why {
            SumRow,
            OwnRow,
            Hidden,
            HiddenSkipped,
            Disagrees,
            ChannelsMerged,
            ExtraFields,
            SumHardware,        // the site (other) takes the hardware of the sum (text)
            SumHardwareIgnored, // the hardware of a total or a sum of several sites (text)
            Unnamed,            // cells past the header, where no column is named
            Placeholder,        // text (/, 无, N/A) in column read as an empty cell
            SiteSpelling,       // text: another spelling of the site other, first on otherLine
            NoResult,
            NoResultCarried,
            UnitsRow,       // a row of units under the header, read as the header's
            SiteOnSheets,   // the site (text) is on otherLine of otherSheet too: one site
            CarriedLeftOut, // a carried column (text) that the sheet read first (other) has not
            LongFormat,     // numbers whose format code is too long to keep: the first cell (text)
                            // and how many (fields), read as General
        };
        RowNote(std::uint64_t line = 0, Why why = SumRow, std::string text = {})
            : line(line), why(why), text(std::move(text)), lastLine(line)
        {
        }

        std::uint64_t line = 0;
        Why why = SumRow;
        std::string text; // the label of a sum row, the spelling of a site
        std::uint64_t lastLine = line;
        std::string other;
        std::uint64_t otherLine = 0;
        Column column = Column::Site;
        std::uint64_t fields = 0, headerFields = 0;
        // Where a workbook is read sheet by sheet: the sheet of line and
        // lastLine, and that of otherLine; empty otherwise.
        std::string sheet, otherSheet;
    };
    // A text file's encoding as a decoder names it (empty for a workbook),
    // and why it was chosen (none when the user named it).
    std::string encoding;
    std::optional<EncodingReason> encodingReason;
    std::uint64_t headerLine = 0;
    std::vector<std::uint64_t> linesAbove; // rows above the header that held something
    std::vector<ColumnNote> columns;
    std::vector<RowNote> rows;
    std::vector<XlsxMerge> merged; // ranges whose cells were read as their top-left one
    // A workbook read sheet by sheet, every sheet into one plan: each sheet
    // in the workbook's order, with its header line, the rows above it, its
    // columns and its ranges as the fields above give them for one sheet
    // (which are then empty), or why it was skipped. The rows set aside are
    // all in rows, each naming its sheet.
    struct Sheet {
        std::string name;
        std::uint64_t headerLine = 0;
        std::vector<std::uint64_t> linesAbove;
        std::vector<ColumnNote> columns;
        std::vector<XlsxMerge> merged;
        std::shared_ptr<const ReadRefusal> skipped; // the refusal of its header
    };
    std::vector<Sheet> sheets;
};

// How each cell of a header row was read, from its match: its text as
// shown (headers, by cell), how it matched, and the column it feeds with
// that column's unit.
std::vector<ReadingPlan::ColumnNote> columnNotes(const HeaderMatch &match,
                                                 std::vector<std::string> headers);

// The label of a row that a spreadsheet added up: 合计, 总计, 小计, 汇总,
// Total, Grand Total, Subtotal or Sum, standing alone or beside the name of
// what it sums (A区小计, 小计（B区）, C区 合计, A Total), with any white space
// (合　计 too), full-width forms and a trailing colon, in any case; inside a
// word (综合计划部, 总计量室) it is none. A total (合计, 总计, Total) sums
// the whole table or a part of it; the others a site or a region.
enum class SumKind { None, Sub, Total };
SumKind sumLabel(std::string_view cell);
inline bool isSumLabel(std::string_view cell) { return sumLabel(cell) != SumKind::None; }

} // namespace planning
