// Batch planning: camera groups and sites from a planning file as people
// keep it (CSV or tab-separated text in any of the usual encodings, or an
// Excel workbook), one row out per group in input order, then one per site
// with its total capacity and hardware, then the project total. Reads and
// writes as it goes, so that memory grows with the sites, not the rows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "headers.h"
#include "merges.h"
#include "project.h"
#include "projectinfo.h"
#include "sizing.h"
#include "sumrows.h"
#include "textinput.h"
#include "xlsxfile.h"

struct csv_parser;

namespace planning {

// The file as a whole is refused: a header that is not right, or bytes that
// are not text in the chosen encoding.
struct BatchFailure {
    QString message;
};

// One row of the answer, valid while the sink that receives it runs. A
// count or capacity the row does not have is empty.
struct BatchRow {
    enum Kind { Group, Site, Total };
    std::uint64_t line = 0; // where the group's record, or the site's first, starts
    Kind kind = Group;
    QByteArrayView siteName, group; // UTF-8
    QByteArrayView capacityTB;      // four decimals, as the window shows it
    std::optional<std::uint64_t> capacityWhole, disks, arrays, heads, shelves;
    QString error;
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
    const std::map<std::uint64_t, std::uint64_t> *disksByGB = nullptr;
    // The plans behind a site row (the site with its sums) and the total
    // row, for a report.
    const SitePlan *plan = nullptr;
    const PlanSite *site = nullptr;
    const ProjectTotal *total = nullptr;
};

// A site row's results from its plan, which has no problem; the capacity's
// text is kept in shown while the row is.
void fillSiteResults(BatchRow &row, const SitePlan &plan, std::string &shown);
// The total row of the project: its numbers, or why there are none.
BatchRow totalRow(const ProjectTotal &total, std::size_t carriedColumns, std::string &shown);

class BatchPlanner {
public:
    using Sink = std::function<void(const BatchRow &)>;
    // Called once the header is found, with the names of the carried columns.
    using HeaderSink = std::function<void(const std::vector<std::string> &carried)>;
    // A note for standard error, such as a skipped sum row.
    using NoteSink = std::function<void(const QString &note)>;

    // encoding: a name that QStringDecoder knows, or empty to find it.
    BatchPlanner(const QString &encoding, Sink sink, HeaderSink header = {}, NoteSink note = {});
    ~BatchPlanner();

    // How to read the headers the user names, before anything is read.
    void setColumnMaps(std::vector<ColumnMap> columnMaps) { maps = std::move(columnMaps); }
    // Whether the rows a workbook hides are left out (noted as skipped) or
    // planned (noted); they are planned unless told.
    void setSkipHidden(bool skip) { skipHidden = skip; }

    // Takes the next bytes of a text file; throws BatchFailure for a refused file.
    void feed(const char *data, std::size_t size);
    // Takes the end of the text file and writes the site rows and the total.
    void finish();
    // Reads a whole workbook (the sheet named, or the first) from a file or
    // from its bytes, and finishes.
    void readWorkbook(const QString &path, const QString &sheet);
    void readWorkbookBytes(QByteArrayView bytes, const QString &sheet);

    // The groups and sites written so far, and how many of them were refused.
    struct Counts {
        std::uint64_t groups = 0, refusedGroups = 0, sites = 0, refusedSites = 0;
    };
    const Counts &counts() const { return tally; }
    // How the file was read, so far.
    const ReadingPlan &readingPlan() const { return reading; }
    // The project's texts a workbook keeps; none for a text file.
    ProjectInfo projectInfo() const { return planning::projectInfo(sheets.properties); }
    // A text file's encoding and delimiter, once found.
    QString encoding() const { return decoder.encoding(); }
    char delimiter() const;

private:
    struct Site;

    static void fieldEnded(void *data, std::size_t size, void *self);
    static void recordEnded(int terminator, void *self);
    void takeText(QByteArrayView text);
    void takeLine(QByteArrayView line);
    bool takePlainLine(std::string_view line);
    std::string_view cellText(std::string_view cell) const;
    void takeRow(std::uint64_t line, const std::vector<std::string_view> &cells, std::size_t used);
    void takeHeader(std::uint64_t line, const std::vector<std::string_view> &cells);
    void takeGroup(std::uint64_t line, const std::vector<std::string_view> &cells,
                   std::size_t used);
    void checkMaps(std::uint64_t line, const std::vector<std::string> &row) const;
    [[noreturn]] void refuseHeader(const HeaderMatch &match, std::uint64_t line,
                                   const std::vector<std::string> &cells);
    void writeSite(std::size_t site);
    void writeTotal();
    void finishRows();
    void readRows(const std::function<void(const XlsxRowSink &)> &read);
    bool takeHidden(std::uint64_t line, bool hidden);
    void closeHidden();

    Sink sink;
    HeaderSink headerSink;
    NoteSink noteSink;
    TextDecoder decoder;
    std::unique_ptr<csv_parser> parser;
    bool delimiterFound = false;
    std::vector<QByteArray> waiting; // lines read before the delimiter is known
    QByteArray pending;              // text after the last line break
    std::uint64_t lineNumber = 0;
    bool started = false;                // the first bytes came
    bool compound = false;               // an OLE compound file, not text
    std::string compoundBytes;           // its first bytes
    std::uint64_t recordLine = 0;        // 0: no record begun
    std::uint64_t lastFieldLine = 0;     // where the record's last field ended
    std::exception_ptr failure;          // thrown in a parser callback, rethrown after it
    std::string shownCapacity;           // a row's capacity, as the row shows it
    std::vector<std::string> shownDates; // a row's dates, as it shows them, by column

    std::string recordBytes;            // the record's fields so far, one after another
    std::vector<std::size_t> fieldEnds; // where each of them ends
    std::vector<std::string_view> cells;
    std::vector<std::uint32_t> cellsSet;       // a workbook row's cells set in cells
    std::vector<const XlsxCell *> cellSources; // those cells, while the row is taken
    bool fromWorkbook = false;                 // whose cells carry no formula guard
    XlsxSheets sheets;                         // the workbook's, and the one read
    XlsxLayout layout;                         // its merged ranges, and whether a row is hidden
    MergedCells merges;                        // those filled below the header
    bool skipHidden = false;
    std::optional<std::size_t> hiddenNote; // the note of the hidden rows just read

    std::vector<ColumnMap> maps;
    ReadingPlan reading;
    HeaderMatch header;
    std::array<std::string, columnCount> withUnits; // cells given the header's unit
    std::size_t headerCells = 0;
    bool haveHeader = false;
    int rowsBeforeHeader = 0;
    std::optional<HeaderMatch> bestCandidate; // the row nearest to a header
    std::uint64_t bestLine = 0;
    std::vector<std::string> bestCells;
    std::string lastSite; // for merged site cells
    SumRows sums;
    std::vector<std::string_view> leftOfSite; // a row's cells left of the site column

    SiteBook book;
    std::vector<Site> sites; // beside the book's, by the same index
    Counts tally;
};

} // namespace planning
