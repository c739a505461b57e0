// Reading an Excel workbook (.xlsx) as rows of text cells: one worksheet,
// streamed from the archive, shared and inline strings as text, numbers in
// the forms the value readers take (a percent-formatted 1.1 as 110), formula
// cells through their cached values. Bounded by what it inflates and by what
// it hands out: a workbook past a limit is refused, never read in part, and
// nothing is allocated in proportion to what the archive only claims.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace planning {

struct XlsxFailure {
    QString message;
};

struct XlsxLimits {
    std::int64_t inflatedBytes = std::int64_t{256} << 20; // all parts read, inflated
    std::uint64_t rows = 1048576;                         // Excel's own limit
    std::size_t cellCharacters = 32767;                   // UTF-16 units, as every spreadsheet
    std::size_t rowTextBytes = std::size_t{4} << 20;      // all cells of one row, UTF-8
    std::int64_t markupBytes = std::int64_t{1} << 20;     // one tag with its attributes
};

// The most characters (UTF-16 units) a spreadsheet cell holds.
constexpr std::size_t cellCharacterLimit = 32767;

// The length of UTF-8 text in UTF-16 units, as spreadsheets count characters.
std::size_t utf16Length(std::string_view utf8);

// Whether the text begins as the format's escape of a character does: _x
// and four hex digits (the escape then ends with _).
bool beginsEscape(std::string_view text);

// A cell that holds text: its column from 0 (A) and its text as UTF-8,
// valid while the sink runs.
struct XlsxCell {
    std::uint32_t column;
    std::string_view text;
};

// A row's number in the sheet (from 1, rising) and the cells of it that hold
// text, in rising column order; a row of none is not handed out.
using XlsxRowSink = std::function<void(std::uint64_t row, const std::vector<XlsxCell> &cells)>;

// Reads the worksheet named sheet, or the first one when sheet is empty,
// handing each row that holds a cell to the sink; throws XlsxFailure, and
// passes on what the sink throws.
void readXlsx(QByteArrayView bytes, const QString &sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits = {});
void readXlsxFile(const QString &path, const QString &sheet, const XlsxRowSink &sink,
                  const XlsxLimits &limits = {});

// Whether a planning file is read as a workbook: its bytes begin as a zip
// archive does, as every .xlsx does, or its name says .xlsx, so that a
// damaged or renamed file is refused as not a workbook rather than read as
// text.
bool isWorkbook(const QString &fileName, QByteArrayView start);

} // namespace planning
