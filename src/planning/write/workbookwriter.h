// Writing an Excel workbook (.xlsx) with libxlsxwriter: sheets of a bold,
// frozen header row and rows of text, counts and capacities, numbers stored
// as numbers and columns wide enough for their Chinese names. Written to the
// file the caller names; a failure is a code with the system's or the
// library's reason, not a worded message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project.h"
#include "projectinfo.h"
#include "xlsxreader.h"

namespace planning {

struct SheetCell {
    // Number: a carried number with its format, as its workbook had it
    // (dates and times are numbers so formatted); Boolean: count 1 or 0.
    enum Kind { Empty, Text, Count, Capacity, Number, Boolean };
    Kind kind = Empty;
    std::string text; // UTF-8; a number's as the plan shows it
    std::uint64_t count = 0;
    double capacity = 0.0; // shown with four decimals; a number's value
    std::uint32_t formatId = 0;
    std::string format;
    // Text: a carried number whose format's code is longer than the writer
    // keeps, written as the text its workbook showed.
    bool shownForFormat = false;

    static SheetCell ofText(std::string text)
    {
        return {Text, std::move(text), 0, 0.0, 0, {}, false};
    }
    static SheetCell ofCount(std::uint64_t count) { return {Count, {}, count, 0.0, 0, {}, false}; }
    static SheetCell ofCapacity(double tb) { return {Capacity, {}, 0, tb, 0, {}, false}; }
};

// A carried cell as its workbook had it, while its text still reads as that:
// a number with its format (a percentage's text counts a hundred times its
// value, 25% or 25; a number's may have its format's text, 36路; a date's or
// time's is ISO text), TRUE or FALSE; otherwise, and with
// no type, text, so that phone numbers, long identifiers and leading zeros
// stay as typed.
SheetCell carriedCell(std::string_view text, const CellType *type);

// Text as a workbook keeps it: control characters (but tab and line feed),
// U+FFFE and U+FFFF as the format's escapes _xHHHH_, and the underscore of
// a literal _x and four hex digits escaped too, so that the reader, which
// decodes them, gives back the very text.
std::string workbookText(std::string_view text);

// Why a workbook was not written.
struct XlsxWriteRefusal {
    enum Code {
        TextTooLong,   // row, column: a text longer than cellCharacterLimit
        TooManyRows,   // a row past the sheet's last, 1048576
        CannotCreate,  // the workbook could not be begun
        CannotWrite,   // systemError, or else reason
        Library,       // reason: what libxlsxwriter says
        TooManyGroups, // more camera groups than a sheet holds below its header
        InvalidText,   // row, column: a text whose bytes are no UTF-8
        NotReadBack,   // reason: the part of the workbook written that does not read back
        NotUtf8,       // projectText: a project text not well-formed UTF-8
    };
    explicit XlsxWriteRefusal(Code code, int systemError = 0, std::string reason = {})
        : code(code), systemError(systemError), reason(std::move(reason))
    {
    }

    Code code;
    int systemError; // errno, 0 for none
    std::string reason;
    std::uint64_t row = 0; // the sheet's row, from 1
    std::string column;    // the name in the sheet's header
    ProjectText projectText = ProjectText::Name;
};

// Whether the writer writes the property again with its name and value:
// both at most 255 characters, the most libxlsxwriter writes (Excel's limit
// too); a value of a kind it has no form for is written as its text.
bool keepsProperty(const XlsxProperty &property);

// The carried numbers written as the text they showed, as their format's
// code is longer than the writer keeps: how many, and the first one's row
// (from 1) and column name.
struct ShownForFormat {
    std::uint64_t cells = 0;
    std::uint64_t row = 0;
    std::string column;
};

// The most bytes of a number format's code the writer keeps.
std::size_t writtenFormatBytes();

// Whether a sheet's rows, as libxlsxwriter keeps them in its temporary
// until it zips them (<row> elements one after another), are well-formed
// XML: read with pread from the descriptor, so that the writer's own use
// of the file is left alone.
bool sheetRowsWellFormed(int descriptor);

class WorkbookWriter {
public:
    // Begins the workbook at path (as the system names files), which must be
    // a regular file the writer may seek in; libxlsxwriter's own temporaries
    // go into temporaryDirectory (the system's when empty). Throws
    // XlsxWriteRefusal.
    explicit WorkbookWriter(const std::string &path, const std::string &temporaryDirectory = {});
    // Unless finished, the workbook is abandoned: nothing more is written
    // and every temporary is closed.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Starts a sheet (its name UTF-8) with its header row; sheets come in
    // the order added.
    void addSheet(std::string_view name, const std::vector<std::string> &header);
    // Adds a row to the last sheet; throws XlsxWriteRefusal for a text
    // longer than a cell holds, or a row past the sheet's last.
    void addRow(const std::vector<SheetCell> &cells);
    // Writes the whole workbook and checks it, so that nothing is handed on
    // that the program could not read again: each sheet's rows as
    // well-formed XML while they are zipped (sheetRowsWellFormed), then the
    // styles, shared strings and first row through the workbook reader and
    // the document property parts as XML. Throws XlsxWriteRefusal, and
    // writes nothing when a project text is not UTF-8.
    void finish();
    const ShownForFormat &shownForFormat() const;
    // The project's name, customer, designer and date, kept with the
    // workbook; none unless set.
    void setProjectInfo(const ProjectInfo &info);
    // Other programs' custom properties of the workbook written over, kept
    // with the workbook as they were; those it does not keep
    // (keepsProperty) and those of the program's own names are left out.
    void keepProperties(std::vector<XlsxProperty> properties);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace planning
