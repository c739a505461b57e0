// Text split into rows: a planning file's CSV or tab-separated text, and the
// tab-separated text a spreadsheet puts on the clipboard, both ways. libcsv
// reads the quotes; this file counts the lines, finds the delimiter and
// trims the blanks, once for every front end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace planning {

// The records of a planning file's UTF-8 text, fed in pieces of any size,
// each handed on as it ends with the physical line it begins on (LF, CR and
// CR LF each end a line, in quoted cells as well). Blanks and tabs around
// unquoted cells are left out, a blank line is no record, and used counts
// the cells up to the last that holds more than blanks. The delimiter is the
// one the first line that shows a comma, tab or semicolon holds most of, or
// the header rows' last line when none does. A record of more cells than a
// sheet has columns, or a quoted cell still open at the end, is refused with
// ReadRefusal; what the sinks throw comes out of feed and finish.
class TextRows {
public:
    using RecordSink = std::function<void(std::uint64_t line, std::vector<std::string_view> &cells,
                                          std::size_t used)>;
    using DelimiterSink = std::function<void(char delimiter)>;

    explicit TextRows(RecordSink records, DelimiterSink delimiterFound = {});
    ~TextRows();
    TextRows(const TextRows &) = delete;
    TextRows &operator=(const TextRows &) = delete;

    void feed(std::string_view utf8);
    void finish();
    // The delimiter, once found; a comma before.
    char delimiter() const;

private:
    static void fieldEnded(void *data, std::size_t size, void *self);
    static void recordEnded(int terminator, void *self);
    void takeLine(std::string_view line);
    void parseLine(std::string_view line);
    bool takePlainLine(std::string_view line);
    void takeRecord(std::uint64_t line);
    void rethrow();

    RecordSink records;
    DelimiterSink delimiterFound;
    std::unique_ptr<csv_parser> parser;
    bool delimiterKnown = false;
    std::vector<std::string> waiting; // lines read before the delimiter is known
    std::string pending;              // text after the last line break
    std::uint64_t lineNumber = 0;
    std::uint64_t recordLine = 0;       // 0: no record begun
    std::uint64_t lastFieldLine = 0;    // where the record's last field ended
    std::exception_ptr failure;         // thrown in a parser callback, rethrown after it
    std::string recordBytes;            // the record's fields so far, one after another
    std::vector<std::size_t> fieldEnds; // where each of them ends
    std::vector<std::string_view> cells;
};

// The cells of tab-separated text as Excel and WPS put it on the clipboard:
// a row a line (LF, CR or CR LF; the last line's break ends no row of its
// own, and a blank line is a row of one empty cell), a cell quoted when it
// begins with a quote, its quotes doubled. Blanks are kept as they are.
std::vector<std::vector<std::string>> clipboardCells(std::string_view text);

// Cells as such text: tabs between them, a line break after each row, and a
// cell that holds a tab, a line break or a quote quoted, its quotes doubled.
std::string clipboardText(const std::vector<std::vector<std::string>> &rows);

} // namespace planning
