#include "textrows.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "rowreader.h"
#include "textencoding.h"
#include "values.h"

namespace planning {

namespace {

// The cells up to the last that holds more than blanks.
std::size_t usedFields(const std::vector<std::string_view> &row)
{
    std::size_t used = row.size();
    while (used > 0 && nameText(row[used - 1]).empty())
        --used;
    return used;
}

} // namespace

TextRows::TextRows(RecordSink records, DelimiterSink delimiterFound)
    : records(std::move(records)), delimiterFound(std::move(delimiterFound)),
      parser(std::make_unique<csv_parser>())
{
    csv_init(parser.get(), 0);
    // libcsv grows a field's buffer by this much at a time, 128 bytes unless
    // told: a quoted field of 40 MB took 6 s.
    csv_set_blk_size(parser.get(), std::size_t(1) << 20);
}

TextRows::~TextRows() { csv_free(parser.get()); }

char TextRows::delimiter() const { return char(csv_get_delim(parser.get())); }

// Text in whole lines as far as it goes. A line ends with LF, CR or CR LF; a
// CR that ends the text waits for the next, which may begin with LF. Each of
// LF and CR is searched for once, wherever the lines end.
void TextRows::feed(std::string_view text)
{
    if (text.empty())
        return; // and no null pointer for memchr
    std::size_t start = 0;
    if (!pending.empty() && pending.back() == '\r') {
        if (text.front() == '\n') {
            pending += '\n';
            start = 1;
        }
        takeLine(std::exchange(pending, {}));
    }
    const auto next = [&](char c) {
        const void *at = std::memchr(text.data() + start, c, text.size() - start);
        return at ? std::size_t(static_cast<const char *>(at) - text.data()) : text.size();
    };
    std::size_t lf = next('\n'), cr = next('\r');
    for (;;) {
        std::size_t end = std::min(lf, cr);
        if (end == text.size() || (end == cr && end + 1 == text.size()))
            break;
        end += end == cr && text[end + 1] == '\n';
        const std::string_view line = text.substr(start, end + 1 - start);
        start = end + 1;
        if (pending.empty()) {
            takeLine(line);
        } else {
            pending += line;
            takeLine(std::exchange(pending, {}));
        }
        lf = lf < start ? next('\n') : lf;
        cr = cr < start ? next('\r') : cr;
    }
    pending += text.substr(start);
}

void TextRows::finish()
{
    if (!pending.empty())
        takeLine(std::exchange(pending, {}));
    if (!delimiterKnown) {
        delimiterKnown = true;
        for (const std::string &line : std::exchange(waiting, {}))
            takeLine(line);
    }
    // Strict only now: a quoted field that is still open is an error.
    csv_set_opts(parser.get(), CSV_STRICT | CSV_STRICT_FINI);
    if (csv_fini(parser.get(), fieldEnded, recordEnded, this) != 0)
        throw ReadRefusal(ReadRefusal::UnclosedQuote,
                          fieldEnds.empty() ? recordLine : lastFieldLine);
    rethrow();
}

// One line, its line break included, to the CSV parser; held back until a
// line shows the delimiter.
void TextRows::takeLine(std::string_view line)
{
    if (!delimiterKnown) {
        const bool shows = line.find_first_of(",\t;") != line.npos;
        waiting.emplace_back(line);
        if (!shows && waiting.size() < std::size_t(RowReader::headerRows))
            return;
        csv_set_delim(parser.get(), static_cast<unsigned char>(findDelimiter(line)));
        if (delimiterFound)
            delimiterFound(delimiter());
        delimiterKnown = true;
        for (const std::string &held : std::exchange(waiting, {}))
            takeLine(held);
        return;
    }
    ++lineNumber;
    if (!takePlainLine(line))
        parseLine(line);
}

void TextRows::parseLine(std::string_view line)
{
    if (recordLine == 0 && !trimmed(line).empty())
        recordLine = lineNumber;
    if (csv_parse(parser.get(), line.data(), line.size(), fieldEnded, recordEnded, this) !=
        line.size())
        throw std::runtime_error(csv_strerror(csv_error(parser.get())));
    rethrow();
}

void TextRows::rethrow()
{
    if (failure)
        std::rethrow_exception(std::exchange(failure, {}));
}

// Most lines of a planning file hold no quotes. Such a line, read between
// records, is split here at the delimiter, as libcsv splits it (blanks and
// tabs around unquoted fields dropped, a blank line no record), with no
// copy of a field; libcsv reads every other line.
bool TextRows::takePlainLine(std::string_view line)
{
    constexpr int rowNotBegun = 0; // libcsv's state between records
    if (parser->pstate != rowNotBegun || line.empty() ||
        (line.back() != '\n' && line.back() != '\r'))
        return false;
    if (line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (std::memchr(line.data(), '"', line.size()))
        return false;
    const char delimiter = this->delimiter();
    const auto space = [delimiter](char c) { return (c == ' ' || c == '\t') && c != delimiter; };
    const char *at = line.data();
    const char *const end = at + line.size();
    cells.clear();
    for (;;) {
        const char *first = at;
        while (at != end && *at != delimiter) // fields are short: no call for each
            ++at;
        const char *last = at;
        while (first != last && space(*first))
            ++first;
        while (last != first && space(last[-1]))
            --last;
        cells.emplace_back(first, std::size_t(last - first));
        if (at == end)
            break;
        ++at;
        if (cells.size() == fieldLimit)
            throw ReadRefusal(ReadRefusal::TooManyFields, lineNumber);
    }
    if (cells.size() == 1 && cells.front().empty())
        return true; // a blank line
    records(lineNumber, cells, usedFields(cells));
    return true;
}

void TextRows::fieldEnded(void *data, std::size_t size, void *self)
{
    auto *rows = static_cast<TextRows *>(self);
    if (rows->recordLine == 0)
        rows->recordLine = rows->lineNumber;
    // A record of more fields than a sheet has columns is refused, and its
    // fields are kept no more: nothing may be thrown through libcsv.
    if (rows->failure)
        return;
    if (rows->fieldEnds.size() >= fieldLimit) {
        rows->failure =
            std::make_exception_ptr(ReadRefusal(ReadRefusal::TooManyFields, rows->recordLine));
        return;
    }
    rows->recordBytes.append(static_cast<const char *>(data), size);
    rows->fieldEnds.push_back(rows->recordBytes.size());
    rows->lastFieldLine = rows->lineNumber;
}

void TextRows::recordEnded(int, void *self)
{
    auto *rows = static_cast<TextRows *>(self);
    if (!rows->failure) {
        rows->cells.clear();
        std::size_t start = 0;
        for (std::size_t end : rows->fieldEnds) {
            rows->cells.emplace_back(rows->recordBytes.data() + start, end - start);
            start = end;
        }
        // Nothing may be thrown through libcsv.
        try {
            rows->records(rows->recordLine, rows->cells, usedFields(rows->cells));
        } catch (...) {
            rows->failure = std::current_exception();
        }
    }
    rows->recordBytes.clear();
    rows->fieldEnds.clear();
    rows->recordLine = 0;
}

std::vector<std::vector<std::string>> clipboardCells(std::string_view text)
{
    struct Reading {
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> row;
        bool afterCr = false;
    } reading;
    const auto field = [](void *data, std::size_t size, void *self) {
        static_cast<Reading *>(self)->row.emplace_back(static_cast<const char *>(data), size);
    };
    const auto record = [](int end, void *self) {
        auto &r = *static_cast<Reading *>(self);
        // Every line break ends a row, a CR LF pair one.
        const bool secondHalf = end == '\n' && r.afterCr && r.row.empty();
        r.afterCr = end == '\r';
        if (secondHalf)
            return;
        if (r.row.empty())
            r.row.emplace_back();
        r.rows.push_back(std::exchange(r.row, {}));
    };
    csv_parser parser;
    csv_init(&parser, CSV_REPALL_NL);
    csv_set_delim(&parser, '\t');
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    const std::size_t parsed =
        csv_parse(&parser, text.data(), text.size(), field, record, &reading);
    const int error = csv_error(&parser);
    csv_fini(&parser, field, record, &reading);
    csv_free(&parser);
    if (parsed != text.size())
        throw std::runtime_error(csv_strerror(error));
    return std::move(reading.rows);
}

std::string clipboardText(const std::vector<std::vector<std::string>> &rows)
{
    std::string text;
    for (const std::vector<std::string> &row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += '\t';
            const std::string &cell = row[i];
            if (cell.find_first_of("\t\r\n\"") == cell.npos) {
                text += cell;
                continue;
            }
            text += '"';
            for (const char c : cell)
                text.append(c == '"' ? 2 : 1, c);
            text += '"';
        }
        text += '\n';
    }
    return text;
}

} // namespace planning
