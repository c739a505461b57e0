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
#include "rowreader.h"
#include "sizing.h"
#include "sumrows.h"
#include "textinput.h"
#include "textrows.h"
#include "xlsxfile.h"

namespace planning {

// The file as a whole is refused: a header that is not right, or bytes that
// are not text in the chosen encoding.
struct BatchFailure {
    QString message;
};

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
    void setColumnMaps(std::vector<ColumnMap> columnMaps)
    {
        reader.setColumnMaps(std::move(columnMaps));
    }
    // Whether the rows a workbook hides are left out (noted as skipped) or
    // planned (noted); they are planned unless told.
    void setSkipHidden(bool skip) { reader.setSkipHidden(skip); }
    void setHeaderRow(std::uint64_t line) { reader.setHeaderRow(line); }
    // Whether a refusal names storage-plan's options as its remedy (--map,
    // --header-row, --sheet); the planner names its own.
    void setRemedyOptions(bool with) { withOptions = with; }
    // Whether a workbook is read sheet by sheet into one plan, every sheet
    // with a header the reader takes (RowReader::beginSheet), rather than
    // the one named; a text file is read as ever. Each sheet skipped is
    // said in a note at the end; the file is refused when no sheet is read,
    // naming each sheet's reason.
    void setAllSheets(bool all) { allSheets = all; }
    // The sheets skipped that count against the file: all but a first
    // sheet whose name says it is a cover or summary (coverSheetName).
    std::uint64_t skippedSheets() const;

    // Takes the next bytes of a text file; throws BatchFailure for a refused file.
    void feed(const char *data, std::size_t size);
    // Takes the end of the text file and writes the site rows and the total.
    void finish();
    // Reads a whole workbook (the sheet named, or the first) from a file or
    // from its bytes, and finishes.
    void readWorkbook(const QString &path, const QString &sheet);
    void readWorkbookBytes(QByteArrayView bytes, const QString &sheet);

    // The groups and sites written so far, and how many of them were refused.
    using Counts = RowReader::Counts;
    const Counts &counts() const { return reader.counts(); }
    // How the file was read, so far.
    const ReadingPlan &readingPlan() const { return reader.readingPlan(); }
    // The project's texts a workbook keeps; none for a text file.
    ProjectInfo projectInfo() const { return planning::projectInfo(sheets.properties); }
    // Other programs' custom properties a workbook keeps; none for a text file.
    const std::vector<XlsxProperty> &otherProperties() const { return sheets.otherProperties; }
    // A text file's encoding and delimiter, once found.
    QString encoding() const { return decoder.encoding(); }
    char delimiter() const { return rows.delimiter(); }

private:
    void noteEncoding();
    void takeText(QByteArrayView text);
    void takeRow(std::uint64_t line, std::vector<std::string_view> &cells, std::size_t used);
    void finishRows();
    // Reads the rows that read hands to the row sink, every sheet in turn
    // (named to the sheet sink) when all are read.
    void readRows(const std::function<void(const XlsxRowSink &, const XlsxSheetSink &)> &read);
    // The row's reasons in the user's language; its fields named by their
    // cells.
    void word(BatchRow &row) const;

    Sink sink;
    NoteSink noteSink;
    RowReader reader;
    bool withOptions = true;
    TextDecoder decoder;
    TextRows rows;
    bool encodingNoted = false;
    bool allSheets = false;
    bool started = false;      // the first bytes came
    bool compound = false;     // an OLE compound file, not text
    std::string compoundBytes; // its first bytes
    XlsxSheets sheets;         // the workbook's, and the one read
    XlsxLayout layout;         // its merged ranges, and whether a row is hidden
};

} // namespace planning
