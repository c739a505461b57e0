// The rows of a planning file, however they were split into cells (a CSV
// parser, a workbook's sheet): the header found among the first rows, each
// row below it read as a camera group of a site, the site's hardware that
// its rows must agree on, rows of sums, the program's own rows and hidden
// rows set aside; then each site with its plan, and the project total. Plain
// C++: a refusal is a code with what its message names, and each front end
// words it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "headers.h"
#include "merges.h"
#include "planmodel.h"
#include "project.h"
#include "rowreason.h"
#include "sizing.h"
#include "sumrows.h"
#include "workbookwriter.h"

namespace planning {

// One row of the answer, valid while the sink that receives it runs. A
// count or capacity the row does not have is empty.
struct BatchRow {
    enum Kind { Group, Site, Total };
    std::uint64_t line = 0; // where the group's record, or the site's first, starts
    // The sheet of line, where a workbook is read sheet by sheet; empty
    // otherwise.
    std::string_view sheet;
    Kind kind = Group;
    std::string_view siteName, group; // UTF-8
    // Group and site rows: the site's index, the sites counted in the order
    // of their first rows. A group row's site name is as the row writes it,
    // which may be another spelling of the site's (１号楼 for 1号楼).
    std::size_t siteIndex = 0;
    std::string_view capacityTB; // four decimals, as the window shows it
    std::optional<std::uint64_t> capacityWhole, disks, arrays, heads, shelves;
    // Why the row has no numbers, and those reasons as the front end words
    // them (UTF-8); both empty when it has them.
    std::vector<RowReason> reasons;
    std::string error;
    // Group rows: the input cells by column (trimmed, empty when not given),
    // and the carried cells in the order of carriedColumns().
    std::array<std::string_view, columnCount> inputs{};
    std::vector<std::string_view> carried;
    // What the carried cells were in a workbook, by the same index; none
    // (or fewer) for text.
    std::vector<CellType> carriedTypes;
    // Site rows: the hardware as the site's rows give it; the total row: the
    // disks of each size as sold, in GB.
    std::array<std::string_view, columnCount> hardware{};
    // Site rows: each hardware cell as the site's first row to give it has
    // it, refused or not: the hardware a plan opened from the file shows.
    std::array<std::string_view, columnCount> givenHardware{};
    const std::map<std::uint64_t, std::uint64_t> *disksByGB = nullptr;
    // The plans behind a site row (the site with its sums) and the total
    // row, for a report.
    const SitePlan *plan = nullptr;
    const PlanSite *site = nullptr;
    const ProjectTotal *total = nullptr;
    // Group rows made from a plan (eachBatchRow): the group they stand for.
    const PlanGroup *planned = nullptr;

    bool refused() const { return !reasons.empty(); }
    // Whether a problem of the row's values is said already by a reason that
    // names its cell: a value misread where the cell holds a formula without
    // its result, a number the sheet shows rounded, or one whose dot may
    // separate thousands.
    bool saidByCell(const Problem &problem) const;
    // The text a row's message gives for a field: a group row's cell, a site
    // row's hardware (the shelves a head takes when none are given).
    std::string valueOf(Field field) const;
    // A group row's values, as planGroup takes them.
    GroupText values() const;
};

// A site row's results from its plan, which has no problem; the capacity's
// text is kept in shown while the row is.
void fillSiteResults(BatchRow &row, const SitePlan &plan, std::string &shown);
// The total row of the project: its numbers, or why there are none.
BatchRow totalRow(const ProjectTotal &total, std::size_t carriedColumns, std::string &shown);

// Adds a row the reader answers with to a plan's contents, as the planner
// and the page open a file: a group with its cells, or a site with its
// hardware as its rows give it. A channels cell merged over rows gives its
// count to its first row only, so that the rows below are refused until
// each has its own rather than counting the cameras again; a range over
// rows that begins left of the channels gives none.
void addReadRow(PlanModel::Contents &contents, const BatchRow &row);

// The file as a whole is refused, with what its message names.
struct ReadRefusal {
    enum Kind {
        NoHeader,        // no row among the first names the columns
        Header,          // problem of the header on line (cell, column)
        MapUnused,       // text: a map's header that names no column
        NulInName,       // on line
        LongName,        // on line
        LongCarried,     // on line, in the carried column text
        UnclosedQuote,   // a text file's quoted field that begins on line and is not closed
        HeaderRowEmpty,  // the row named as the header's, line, holds nothing
        MapTwice,        // two maps (HEADER=FIELD), text and otherText, for the column of cell
        SummarySheet,    // read sheet by sheet: a cover or summary sheet, by its name
        TooManyFields,   // a text file's line with more fields than a sheet has columns
        RowTextTooLarge, // a workbook's row on line, with the text merged cells repeat into
                         // it, holds more than limit bytes
        TextTooLarge,    // by line, the workbook's rows and the text their merged cells repeat
                         // down the rows they cover hold more than limit bytes
    };
    explicit ReadRefusal(Kind kind = NoHeader, std::uint64_t line = 0) : kind(kind), line(line) {}

    Kind kind = NoHeader;
    std::uint64_t line = 0;
    HeaderMatch::Problem problem = HeaderMatch::Problem::None;
    Column column = Column::Site;
    std::string text;
    // The remedy's data, for each front end to word as its own: the cell at
    // fault (its letters with columnLetters), and for a column named twice
    // the other cell and its text; the rows searched for a header (0 when
    // its row was named).
    std::size_t cell = 0, otherCell = 0;
    std::string otherText;
    bool ownColumn = false; // the column twice is one of the user's own
    std::uint64_t searched = 0;
    std::string sheet; // of line, where a workbook is read sheet by sheet
    std::uint64_t limit = 0;
};

// The most fields a line of a text file may have: the columns of a sheet,
// as Excel has them.
constexpr std::size_t fieldLimit = 16384;

// A note of how a row or a column was read, as it is read; the carried
// cells that are formulas without their results once the rows are read.
struct ReadNote {
    enum Kind { ByUnit, SumRow, Hidden, Row, SiteSpelling, NoResultCarried };
    ReadNote(Kind kind, std::uint64_t line, std::string_view text = {},
             Column column = Column::Site)
        : kind(kind), line(line), text(text), column(column)
    {
    }

    Kind kind = SumRow;
    std::uint64_t line = 0;
    std::string_view text; // the header or the label
    Column column = Column::Site;
    // Hidden, SiteSpelling, NoResultCarried: the rows; Row: the note
    const ReadingPlan::RowNote *rows = nullptr;
    std::string_view sheet; // of line, where a workbook is read sheet by sheet
};

// Whether a sheet's name says it is a workbook's cover or summary (汇总,
// 总表, 封面, 目录, Summary, Cover, Contents), which need have no header
// where the other sheets are read.
bool coverSheetName(std::string_view name);

class RowReader {
public:
    // A row ready for the front end's words; the reasons are set.
    using Sink = std::function<void(BatchRow &)>;
    // Called once the header is found, with the names of the carried columns.
    using HeaderSink = std::function<void(const std::vector<std::string> &carried)>;
    using NoteSink = std::function<void(const ReadNote &)>;

    // The rows that hold something among which the header must be.
    static constexpr int headerRows = 30;

    RowReader(Sink sink, HeaderSink header = {}, NoteSink note = {});
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    void setColumnMaps(std::vector<ColumnMap> columnMaps) { maps = std::move(columnMaps); }
    // The header's row (a sheet's row, a text file's line), as the user
    // names it; 0 to find it.
    void setHeaderRow(std::uint64_t line) { headerRow = line; }
    // Whether the rows a workbook hides are left out or planned (noted).
    void setSkipHidden(bool skip) { skipHidden = skip; }
    // The rows are a text file's split at this delimiter. In one of
    // semicolons or tabs, as spreadsheet programs save it where a comma is
    // the decimal point, a whole number written with a dot and three zeros
    // (1.000) may be a thousand: its row is refused naming the cell.
    void setTextDelimiter(char delimiter) { decimalComma = delimiter == ';' || delimiter == '\t'; }
    // The rows are a workbook's, whose merged ranges these are: its cells
    // carry no formula guard, and messages name them as D7.
    void setWorkbook(std::vector<XlsxMerge> merges);

    // The cells of a row (a workbook's laid out to the header's width once
    // it is found, merged ranges filling them, set listing those given, the
    // cells they came from in sources), up to the last that holds more than
    // blanks. Throws ReadRefusal.
    void take(std::uint64_t line, std::vector<std::string_view> &cells, std::size_t used,
              std::vector<std::uint32_t> *set = nullptr,
              const std::vector<const XlsxCell *> *sources = nullptr, bool hidden = false);
    // A row of a workbook's sheet, its cells as the reader gives them (dates
    // as they show in a workbook of the 1904 system or not); a row the sheet
    // hides when hidden.
    void takeWorkbookRow(std::uint64_t row, const std::vector<XlsxCell> &present, bool date1904,
                         bool hidden);
    // Reading a workbook sheet by sheet into one plan: the rows that follow
    // are the named sheet's, read by a header of their own, and the sites
    // and sums go on across sheets. A sheet whose header is refused is
    // skipped, its refusal kept in the reading. A sheet with no site column
    // is one site named by the sheet; so are the rows above the first that
    // names a site on a sheet with one. Notes, rows and refusals name their
    // sheet.
    void beginSheet(std::string name);
    // The sheet whose rows are read, or empty.
    std::string_view sheet() const;

    // The end of the rows: every site, then the total. Throws ReadRefusal
    // when no header was found: on no sheet, when read sheet by sheet.
    void finish();

    bool haveHeader() const { return headerFound; }
    std::size_t headerWidth() const { return headerCells; }
    bool workbook() const { return fromWorkbook; }
    // The header's cell that a field of a row is read from, when the field
    // is its column's own; messages name it with its cell.
    std::optional<std::size_t> cellOf(Field field) const;

    struct Counts {
        std::uint64_t groups = 0, refusedGroups = 0, sites = 0, refusedSites = 0;
    };
    const Counts &counts() const { return tally; }
    const ReadingPlan &readingPlan() const { return reading; }
    // A text file's encoding and why it was chosen, for the reading to tell.
    void setEncoding(std::string name, std::optional<EncodingReason> reason)
    {
        reading.encoding = std::move(name);
        reading.encodingReason = reason;
    }

private:
    struct Site {
        std::uint64_t firstLine = 0;
        // Reading sheet by sheet, by index in the reading's sheets: that of
        // the first line, of each hardware line, and the last sheet that a
        // note said the site is on too.
        std::size_t firstSheet = 0, notedSheet = 0;
        std::array<std::size_t, columnCount> hardwareSheet{};
        std::optional<RowReason> reason;       // the first reason the site is refused
        std::optional<RowReason> disagreement; // the first hardware cell that disagrees
        std::array<std::uint64_t, columnCount> hardwareLine{};
        std::array<std::string, columnCount> given;
        std::array<bool, columnCount> disagreed{};
    };

    std::string_view cellText(std::string_view cell) const;
    void disagree(Site &site, Column c, std::uint64_t line, std::string_view given,
                  const std::string &first);
    HeaderMatch matchRow(const std::vector<std::string_view> &cells) const;
    void takeHeader(std::uint64_t line, const std::vector<std::string_view> &cells);
    std::vector<std::string> withMergedAbove(std::uint64_t line,
                                             const std::vector<std::string_view> &cells) const;
    bool takeUnitsRow(std::uint64_t line, const std::vector<std::string_view> &cells);
    void takeGroup(std::uint64_t line, const std::vector<std::string_view> &cells, std::size_t used,
                   const std::vector<const XlsxCell *> *sources);
    // The steps of a group's row.
    void readInputs(std::uint64_t line, const std::vector<std::string_view> &row, BatchRow &out);
    SumRows::Label sumLabel(const std::vector<std::string_view> &row, BatchRow &out);
    bool takeSumRow(std::uint64_t line, BatchRow &out, const SumRows::Label &label,
                    std::optional<std::size_t> known);
    void readCarried(const std::vector<std::string_view> &row,
                     const std::vector<const XlsxCell *> *sources, BatchRow &out);
    void refuseLongCells(std::uint64_t line, const BatchRow &out) const;
    void noteChannelsMerged(BatchRow &out);
    void noteDotThousands(const std::vector<const XlsxCell *> *sources, BatchRow &out) const;
    void planGroupRow(std::uint64_t line, std::size_t known, const SumRows::Label &label,
                      BatchRow &out);
    bool readsCell(std::size_t cell) const;
    void readSources(BatchRow &out, std::uint64_t line,
                     const std::vector<const XlsxCell *> &sources);
    void checkMaps(std::uint64_t line, const std::vector<std::string> &row) const;
    [[noreturn]] void refuseHeader(const HeaderMatch &match, std::uint64_t line,
                                   const std::vector<std::string> &cells,
                                   std::uint64_t searched = 0) const;
    bool takeHidden(std::uint64_t line, bool hidden);
    void closeHidden();
    void fillMerged(std::uint64_t line, std::vector<std::string_view> &cells,
                    std::vector<std::uint32_t> &set);
    void noteLongFormat(std::uint64_t line, std::uint32_t column);
    void noteBeyondHeader(std::uint64_t line, std::size_t used, bool fromWorkbook);
    // A site's other spellings: one each, with the rows that write them.
    struct Spelling {
        std::size_t site = 0;
        std::optional<std::size_t> note; // in reading.rows; none for the site's own name
    };
    using Spellings = std::unordered_map<std::string_view, Spelling>;
    void noteSpelling(Spellings::iterator spelt, std::string_view name, std::size_t site,
                      std::uint64_t line);
    void writeSite(std::size_t site);
    [[noreturn]] void refuseNoHeader() const;
    void endSheet();
    void placeCarried();
    void noteSiteOnSheets(std::size_t site, std::uint64_t line);
    // The sheet whose rows are read, by index in the reading's sheets (past
    // them when none is), and a sheet's name by index (empty past them).
    std::size_t sheetIndex() const;
    std::string_view sheetName(std::size_t index) const;
    // Adds a note to the reading, naming the sheet it is on.
    ReadingPlan::RowNote &addNote(ReadingPlan::RowNote note);
    // Adds a note of a row to the reading, and hands it to the note sink.
    ReadingPlan::RowNote &noteRow(ReadingPlan::RowNote note);
    void notePlaceholder(std::uint64_t line, Column column, std::string_view text);
    bool takeHardware(std::size_t site, std::uint64_t line, const BatchRow &row);
    void takeSumHardware(std::uint64_t line, const BatchRow &row, const SumRows::Label &label,
                         std::optional<std::size_t> site);

    Sink sink;
    HeaderSink headerSink;
    NoteSink noteSink;
    std::vector<ColumnMap> maps;
    std::uint64_t headerRow = 0;
    // A workbook's rows above the header, by row, for the cells merged down
    // over it from them; and whether the row under the header may be its
    // units.
    std::map<std::uint64_t, std::vector<std::string>> rowsAbove;
    bool unitsRowNext = false;
    bool skipHidden = false;
    bool fromWorkbook = false;
    bool decimalComma = false; // a text file where a dot may separate thousands
    std::vector<XlsxMerge> sheetMerges;
    MergedCells merges;
    std::optional<std::size_t> hiddenNote; // the note of the hidden rows just read

    ReadingPlan reading;
    HeaderMatch match;
    std::array<std::string, columnCount> withUnits; // cells given the header's unit
    std::size_t headerCells = 0;
    bool headerFound = false;
    int rowsBeforeHeader = 0;
    std::optional<HeaderMatch> bestCandidate; // the row nearest to a header
    std::uint64_t bestLine = 0;
    std::vector<std::string> bestCells;
    std::string lastSite;                 // for merged site cells
    std::uint64_t previousLine = 0;       // of the last group row
    std::uint64_t channelsMergeNoted = 0; // the first row of the last range noted
    bool unnamedNoted = false;            // cells past a workbook's header
    // By column, the note of the placeholders last read as empty cells.
    std::array<std::optional<std::size_t>, columnCount> placeholderNote{};
    // The notes of formulas without results: the last of the columns read,
    // and the one of the carried columns.
    std::optional<std::size_t> noResultNote, carriedNoResult, longFormatNote;
    std::uint64_t textRead = 0; // the workbook rows' own text, all sheets together
    FormatCodes formatCodes;
    SumRows sums;
    std::vector<std::string_view> leftOfSite;
    std::string shownCapacity;
    // A workbook row's cells: all of them, those the last row set, where
    // they came from, and its dates as shown.
    std::vector<std::string_view> cells;
    std::vector<std::uint32_t> cellsSet;
    std::vector<const XlsxCell *> cellSources;
    std::vector<std::string> shownDates;

    SiteBook book;
    std::vector<Site> sites; // beside the book's, by the same index
    // Each way a site name was written, viewing spellingTexts (a deque: its
    // texts stay where they are); the key of the row read.
    Spellings spellings;
    std::deque<std::string> spellingTexts;
    std::string rowKey;
    Counts tally;

    // Reading sheet by sheet: whether a sheet is open, and whether it is
    // skipped; the carried columns of the first sheet read, once known,
    // and that sheet.
    bool sheetOpen = false, sheetSkipped = false;
    std::optional<std::vector<std::string>> carriedNames;
    std::size_t carriedSheet = 0;
};

} // namespace planning
