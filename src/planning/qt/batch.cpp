#include "batch.h"

#include "planmodel.h"
#include "textencoding.h"

#include <algorithm>
#include <csv.h>

#include <cstring>

#include "datecells.h"
#include "messages.h"
#include "presets.h"
#include "sumrows.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

namespace {

std::string_view asText(QByteArrayView bytes) { return {bytes.data(), std::size_t(bytes.size())}; }

// The cells up to the last that holds more than blanks.
std::size_t usedFields(const std::vector<std::string_view> &row)
{
    std::size_t used = row.size();
    while (used > 0 && nameText(row[used - 1]).empty())
        --used;
    return used;
}

} // namespace

BatchPlanner::BatchPlanner(const QString &encoding, Sink sink, HeaderSink header, NoteSink note)
    : sink(std::move(sink)), noteSink(std::move(note)),
      reader([this](BatchRow &row) { word(row), this->sink(row); }, std::move(header),
             [this](const ReadNote &note) {
                 if (noteSink)
                     noteSink(noteMessage(note));
             }),
      decoder(encoding), parser(std::make_unique<csv_parser>())
{
    csv_init(parser.get(), 0);
    // libcsv grows a field's buffer by this much at a time, 128 bytes unless
    // told: a quoted field of 40 MB took 6 s.
    csv_set_blk_size(parser.get(), std::size_t(1) << 20);
}

BatchPlanner::~BatchPlanner() { csv_free(parser.get()); }

void BatchPlanner::feed(const char *data, std::size_t size)
{
    // An Excel 97-2003 or WPS file is no text: it is kept (up to a limit) to
    // find out whether it holds a password, and refused at its end.
    if (!started) {
        started = true;
        compound = beginsAsCompoundFile(std::string_view(data, size));
    }
    if (compound) {
        if (compoundBytes.size() < (std::size_t(16) << 20))
            compoundBytes.append(data, size);
        return;
    }
    try {
        const QByteArray text = decoder.feed(QByteArrayView(data, qsizetype(size)));
        noteEncoding();
        takeText(text);
    } catch (const TextFailure &failure) {
        throw BatchFailure{failure.message};
    }
}

void BatchPlanner::finish()
{
    if (compound)
        throw BatchFailure{holdsEncryptionInfo(compoundBytes)
                               ? tr("the workbook is saved with a password; save it without one "
                                    "and try again")
                               : tr("an Excel 97-2003 or WPS workbook (.xls, .et) is not read "
                                    "here; save it as an Excel workbook (.xlsx)")};
    try {
        const QByteArray text = decoder.finish();
        noteEncoding();
        takeText(text);
    } catch (const TextFailure &failure) {
        throw BatchFailure{failure.message};
    }
    if (!pending.isEmpty())
        takeLine(std::exchange(pending, {}));
    if (!delimiterFound) {
        delimiterFound = true;
        for (const QByteArray &line : std::exchange(waiting, {}))
            takeLine(line);
    }
    // Strict only now: a quoted field that is still open is an error.
    csv_set_opts(parser.get(), CSV_STRICT | CSV_STRICT_FINI);
    if (csv_fini(parser.get(), fieldEnded, recordEnded, this) != 0)
        throw BatchFailure{readMessage(ReadRefusal(
            ReadRefusal::UnclosedQuote, fieldEnds.empty() ? recordLine : lastFieldLine))};
    if (failure)
        std::rethrow_exception(failure);
    finishRows();
}

// The encoding, once chosen, for the reading; and a note when the file
// reads as both UTF-8 and GB18030 and the choice is worth a word, ahead of
// any about its rows.
void BatchPlanner::noteEncoding()
{
    if (encodingNoted || decoder.encoding().isEmpty())
        return;
    encodingNoted = true;
    reader.setEncoding(decoder.encoding().toStdString(), decoder.reasonCode());
    if (noteSink && decoder.reasonCode() && worthNoting(*decoder.reasonCode()))
        noteSink(tr("read as %1 (%2)").arg(decoder.encoding(), decoder.reason()));
}

void BatchPlanner::readWorkbook(const QString &path, const QString &sheet)
{
    readRows([&](const XlsxRowSink &rows, const XlsxSheetSink &every) {
        readXlsxFile(path, sheet, rows, {}, &sheets, &layout, every);
    });
}

void BatchPlanner::readWorkbookBytes(QByteArrayView bytes, const QString &sheet)
{
    const QByteArray name = sheet.toUtf8();
    readRows([&](const XlsxRowSink &rows, const XlsxSheetSink &every) {
        readXlsx(std::string_view(bytes.data(), std::size_t(bytes.size())),
                 std::string_view(name.constData(), std::size_t(name.size())), rows, {}, &sheets,
                 &layout, every);
    });
}

void BatchPlanner::readRows(
    const std::function<void(const XlsxRowSink &, const XlsxSheetSink &)> &read)
{
    bool merged = false;
    XlsxSheetSink every;
    if (allSheets)
        every = [&](const std::string &name) {
            merged = false;
            reader.beginSheet(name);
        };
    try {
        read(
            [&](std::uint64_t row, const std::vector<XlsxCell> &present) {
                if (!merged) {
                    // The ranges are known once the sheet's rows begin.
                    reader.setWorkbook(std::move(layout.merges));
                    merged = true;
                }
                try {
                    reader.takeWorkbookRow(row, present, sheets.date1904, layout.hidden);
                } catch (const ReadRefusal &refusal) {
                    throw BatchFailure{readMessage(refusal, withOptions)};
                }
            },
            every);
    } catch (const XlsxRefusal &refusal) {
        throw BatchFailure{xlsxMessage(refusal)};
    }
    finishRows();
    // Once some sheet is read; else the refusal names every sheet.
    for (const ReadingPlan::Sheet &sheet : reader.readingPlan().sheets)
        if (sheet.skipped && noteSink)
            noteSink(skippedSheetNote(sheet));
}

std::uint64_t BatchPlanner::skippedSheets() const
{
    const auto &all = reader.readingPlan().sheets;
    std::uint64_t skipped = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        skipped += all[i].skipped && !(i == 0 && coverSheetName(all[i].name)) &&
                   all[i].skipped->kind != ReadRefusal::SummarySheet;
    return skipped;
}

void BatchPlanner::takeRow(std::uint64_t line, std::size_t used)
{
    try {
        reader.take(line, cells, used);
    } catch (const ReadRefusal &refusal) {
        throw BatchFailure{readMessage(refusal, withOptions)};
    }
}

void BatchPlanner::finishRows()
{
    try {
        reader.finish();
    } catch (const ReadRefusal &refusal) {
        // Read sheet by sheet, each sheet says why it was skipped.
        if (const auto &all = reader.readingPlan().sheets; !all.empty()) {
            QString message = tr("no sheet of the workbook has a header to plan by:");
            for (const ReadingPlan::Sheet &sheet : all)
                message += QLatin1String("\n  ") + skippedSheetNote(sheet);
            throw BatchFailure{message};
        }
        BatchFailure failure{readMessage(refusal, withOptions)};
        // The header may be on another sheet of the workbook.
        if (const std::string others = otherSheets(sheets); !reader.haveHeader() && !others.empty())
            failure.message +=
                (withOptions ? tr(" (in the sheet '%1'; the workbook's other sheets are %2: "
                                  "name one with --sheet)")
                             : tr(" (in the sheet '%1'; the workbook's other sheets are %2)"))
                    .arg(QString::fromStdString(sheets.read), QString::fromStdString(others));
        throw failure;
    }
}

void BatchPlanner::word(BatchRow &row) const
{
    if (!row.refused())
        return;
    FieldNames names;
    if (row.kind == BatchRow::Group)
        names = [&](Field f) {
            const std::optional<std::size_t> at = reader.cellOf(f);
            if (!at)
                return nameOf(f, Naming::Column);
            return fieldInCell(f, reader.readingPlan().columns[*at].header, reader.workbook(),
                               row.line, *at, row.sheet);
        };
    row.error = rowMessage(row, names).toStdString();
}

// Decoded text, in whole lines as far as it goes. A line ends with LF, CR or
// CRLF; a CR that ends the text waits for the next, which may begin with LF.
// Each of LF and CR is searched for once, wherever the lines end.
void BatchPlanner::takeText(QByteArrayView text)
{
    if (text.isEmpty())
        return; // and no null pointer for memchr
    qsizetype start = 0;
    if (pending.endsWith('\r')) {
        if (text.front() == '\n') {
            pending.append('\n');
            start = 1;
        }
        takeLine(std::exchange(pending, {}));
    }
    const auto next = [&](char c) {
        const void *at = std::memchr(text.data() + start, c, std::size_t(text.size() - start));
        return at ? static_cast<const char *>(at) - text.data() : text.size();
    };
    for (qsizetype lf = -1, cr = -1;;) {
        lf = lf < start ? next('\n') : lf;
        cr = cr < start ? next('\r') : cr;
        qsizetype end = std::min(lf, cr);
        if (end == text.size() || (end == cr && end + 1 == text.size()))
            break;
        end += end == cr && text[end + 1] == '\n';
        const QByteArrayView line = text.sliced(start, end + 1 - start);
        start = end + 1;
        if (pending.isEmpty()) {
            takeLine(line);
        } else {
            pending.append(line);
            takeLine(std::exchange(pending, {}));
        }
    }
    pending.append(text.sliced(start));
}

char BatchPlanner::delimiter() const { return char(csv_get_delim(parser.get())); }

// One line of UTF-8 text, its line break included, to the CSV parser; held
// back until a line shows the delimiter.
void BatchPlanner::takeLine(QByteArrayView line)
{
    if (!delimiterFound) {
        const bool shows = std::any_of(line.begin(), line.end(),
                                       [](char c) { return c == ',' || c == '\t' || c == ';'; });
        waiting.push_back(line.toByteArray());
        if (!shows && waiting.size() < std::size_t(RowReader::headerRows))
            return;
        csv_set_delim(parser.get(), findDelimiter(asText(line)));
        reader.setTextDelimiter(delimiter());
        delimiterFound = true;
        for (const QByteArray &held : std::exchange(waiting, {}))
            takeLine(held);
        return;
    }
    ++lineNumber;
    if (takePlainLine(asText(line)))
        return;
    if (recordLine == 0 && !trimmed(asText(line)).empty())
        recordLine = lineNumber;
    const auto size = static_cast<std::size_t>(line.size());
    if (csv_parse(parser.get(), line.data(), size, fieldEnded, recordEnded, this) != size)
        throw BatchFailure{QString::fromLatin1(csv_strerror(csv_error(parser.get())))};
    if (failure)
        std::rethrow_exception(failure);
}

// Most lines of a planning file hold no quotes. Such a line, read between
// records, is split here at the delimiter, as libcsv splits it (blanks and
// tabs around unquoted fields dropped, a blank line no record), with no
// copy of a field; libcsv reads every other line.
bool BatchPlanner::takePlainLine(std::string_view line)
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
    const char delimiter = char(csv_get_delim(parser.get()));
    if (std::size_t(std::count(line.begin(), line.end(), delimiter)) >= fieldLimit)
        throw BatchFailure{readMessage(ReadRefusal(ReadRefusal::TooManyFields, lineNumber))};
    const auto space = [delimiter](char c) { return (c == ' ' || c == '\t') && c != delimiter; };
    if (std::all_of(line.begin(), line.end(), space))
        return true;
    cells.clear();
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(delimiter, start);
        std::string_view field = line.substr(start, end - start);
        while (!field.empty() && space(field.front()))
            field.remove_prefix(1);
        while (!field.empty() && space(field.back()))
            field.remove_suffix(1);
        cells.push_back(field);
        if (end == line.npos)
            break;
        start = end + 1;
    }
    takeRow(lineNumber, usedFields(cells));
    return true;
}

void BatchPlanner::fieldEnded(void *data, std::size_t size, void *self)
{
    auto *planner = static_cast<BatchPlanner *>(self);
    if (planner->recordLine == 0)
        planner->recordLine = planner->lineNumber;
    // A record of more fields than a sheet has columns is refused, and its
    // fields are kept no more: nothing may be thrown through libcsv.
    if (planner->failure)
        return;
    if (planner->fieldEnds.size() >= fieldLimit) {
        planner->failure = std::make_exception_ptr(BatchFailure{
            readMessage(ReadRefusal(ReadRefusal::TooManyFields, planner->recordLine))});
        return;
    }
    planner->recordBytes.append(static_cast<const char *>(data), size);
    planner->fieldEnds.push_back(planner->recordBytes.size());
    planner->lastFieldLine = planner->lineNumber;
}

void BatchPlanner::recordEnded(int, void *self)
{
    auto *planner = static_cast<BatchPlanner *>(self);
    if (!planner->failure) {
        auto &cells = planner->cells;
        cells.clear();
        std::size_t start = 0;
        for (std::size_t end : planner->fieldEnds) {
            cells.emplace_back(planner->recordBytes.data() + start, end - start);
            start = end;
        }
        // Nothing may be thrown through libcsv.
        try {
            planner->takeRow(planner->recordLine, usedFields(cells));
        } catch (...) {
            planner->failure = std::current_exception();
        }
    }
    planner->recordBytes.clear();
    planner->fieldEnds.clear();
    planner->recordLine = 0;
}

} // namespace planning
