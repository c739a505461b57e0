#include "batch.h"

#include "planmodel.h"
#include "textencoding.h"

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

// The rows among which the header must be.
constexpr int headerRows = 10;

QString acceptedColumns()
{
    QStringList names;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).part != ColumnInfo::Output)
            names << QStringLiteral("%1 (%2)").arg(QLatin1String(columnName(Column(c))),
                                                   QString::fromUtf8(chineseColumnName(Column(c))));
    return names.join(QLatin1String(", "));
}

QString text(std::string_view cell)
{
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

std::string_view asText(QByteArrayView bytes) { return {bytes.data(), std::size_t(bytes.size())}; }
QByteArrayView asView(std::string_view text) { return {text.data(), qsizetype(text.size())}; }

const std::vector<Column> hardwareColumns = columnsOf(ColumnInfo::Hardware);

// Whether two texts of a hardware column give the same value: 2T and 2000G
// are one disk size. Two texts that are no value alike count as the same.
bool sameValue(Column column, std::string_view a, std::string_view b)
{
    const auto same = [](const auto &x, const auto &y, auto equal) {
        if (x.index() != 0 || y.index() != 0)
            return x.index() == y.index();
        return equal(std::get<0>(x), std::get<0>(y));
    };
    const auto equal = [](const auto &x, const auto &y) { return x == y; };
    switch (column) {
    case Column::Disk:
        return same(readDiskSize(a), readDiskSize(b), sameSize);
    case Column::Raid:
        return same(readRaid(a), readRaid(b), equal);
    case Column::Head:
        return same(readHead(a), readHead(b), equal);
    default:
        return same(readCount(a), readCount(b), equal);
    }
}

// The cells up to the last that holds more than blanks.
std::size_t usedFields(const std::vector<std::string_view> &row)
{
    std::size_t used = row.size();
    while (used > 0 && nameText(row[used - 1]).empty())
        --used;
    return used;
}

// What no spreadsheet cell could hold refuses the file, so that no output
// loses it or cuts it: a NUL in a name (none in a workbook, a report or a C
// string), and a text longer than a cell, which Excel cuts when it opens CSV.
void refuseNul(std::uint64_t line, std::string_view name)
{
    if (name.find('\0') != name.npos)
        throw BatchFailure{
            tr("line %1: a name holds a NUL character, which no workbook or report can hold")
                .arg(line)};
}
// A carried cell names its column.
void refuseLongText(std::uint64_t line, std::string_view text, const std::string &column = {})
{
    if (text.size() <= cellCharacterLimit || utf16Length(text) <= cellCharacterLimit)
        return;
    if (!column.empty())
        throw BatchFailure{tr("line %1, column '%2': a text holds more than %3 characters, the "
                              "most a spreadsheet cell holds")
                               .arg(line)
                               .arg(QString::fromStdString(column))
                               .arg(cellCharacterLimit)};
    throw BatchFailure{
        tr("line %1: a name holds more than %2 characters, the most a spreadsheet cell holds")
            .arg(line)
            .arg(cellCharacterLimit)};
}
void refuseUnkeepableName(std::uint64_t line, std::string_view name)
{
    refuseNul(line, name);
    refuseLongText(line, name);
}

} // namespace

// What the file says of a site beyond its sums, which the site book keeps
// (with the first text of each hardware column as its hardware).
struct BatchPlanner::Site {
    std::uint64_t firstLine = 0;
    QString error; // the first reason the site is refused
    std::array<std::uint64_t, columnCount> hardwareLine{};
};

BatchPlanner::BatchPlanner(const QString &encoding, Sink sink, HeaderSink header, NoteSink note)
    : sink(std::move(sink)), headerSink(std::move(header)), noteSink(std::move(note)),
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
        takeText(decoder.feed(QByteArrayView(data, qsizetype(size))));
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
        takeText(decoder.finish());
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
        throw BatchFailure{tr("line %1: a quoted field begins here and is not closed")
                               .arg(fieldEnds.empty() ? recordLine : lastFieldLine)};
    if (failure)
        std::rethrow_exception(failure);
    finishRows();
}

void BatchPlanner::readWorkbook(const QString &path, const QString &sheet)
{
    readRows(
        [&](const XlsxRowSink &rows) { readXlsxFile(path, sheet, rows, {}, &sheets, &layout); });
}

void BatchPlanner::readWorkbookBytes(QByteArrayView bytes, const QString &sheet)
{
    const QByteArray name = sheet.toUtf8();
    readRows([&](const XlsxRowSink &rows) {
        readXlsx(std::string_view(bytes.data(), std::size_t(bytes.size())),
                 std::string_view(name.constData(), std::size_t(name.size())), rows, {}, &sheets,
                 &layout);
    });
}

// A cell as the planner takes it, white space around it off as around a
// name. In a text file, then the apostrophe of a formula guard and the white
// space it may have kept; a workbook's cells are text as they stand, with no
// guard to take off.
std::string_view BatchPlanner::cellText(std::string_view cell) const
{
    cell = nameText(cell);
    return fromWorkbook ? cell : nameText(withoutFormulaGuard(cell));
}

void BatchPlanner::readRows(const std::function<void(const XlsxRowSink &)> &read)
{
    fromWorkbook = true;
    try {
        read([this](std::uint64_t row, const std::vector<XlsxCell> &present) {
            std::size_t used = 0;
            for (auto cell = present.rbegin(); cell != present.rend() && used == 0; ++cell)
                if (!nameText(cell->text).empty())
                    used = cell->column + 1;
            if (used == 0)
                return;
            // A row costs what it holds, not how far its last cell is: the
            // cells are laid out only as far as the header reaches, and
            // only the ones the last row set are cleared.
            const std::size_t width = haveHeader ? headerCells : used;
            if (cells.size() != width || cellSources.size() != width) {
                cells.assign(width, {});
                cellSources.assign(width, nullptr);
            } else {
                for (std::uint32_t c : cellsSet)
                    cells[c] = {}, cellSources[c] = nullptr;
            }
            cellsSet.clear();
            shownDates.resize(width);
            for (const XlsxCell &cell : present) {
                if (cell.column >= width)
                    break;
                cells[cell.column] = shownText(cell, sheets.date1904, shownDates[cell.column]);
                cellSources[cell.column] = &cell;
                cellsSet.push_back(cell.column);
            }
            if (haveHeader) {
                merges.fill(row, cells, cellsSet);
                if (takeHidden(row, layout.hidden))
                    return;
            }
            takeRow(row, cells, used);
        });
    } catch (const XlsxRefusal &refusal) {
        throw BatchFailure{xlsxMessage(refusal)};
    }
    finishRows();
}

// Notes a row below the header that the sheet hides, joined to the hidden
// rows just before it, and says whether it is left out. A row shown ends
// the note.
bool BatchPlanner::takeHidden(std::uint64_t line, bool hidden)
{
    if (!hidden) {
        closeHidden();
        return false;
    }
    if (!hiddenNote) {
        hiddenNote = reading.rows.size();
        reading.rows.push_back(
            {line,
             skipHidden ? ReadingPlan::RowNote::HiddenSkipped : ReadingPlan::RowNote::Hidden,
             {}});
    }
    reading.rows[*hiddenNote].lastLine = line;
    return skipHidden;
}

void BatchPlanner::closeHidden()
{
    if (!hiddenNote)
        return;
    const ReadingPlan::RowNote &note = reading.rows[*std::exchange(hiddenNote, std::nullopt)];
    if (noteSink)
        noteSink(hiddenRowsNote(note));
}

void BatchPlanner::finishRows()
{
    closeHidden();
    reading.merged = merges.began();
    if (!haveHeader) {
        try {
            if (!bestCandidate)
                throw BatchFailure{tr("no header row; the columns are %1").arg(acceptedColumns())};
            refuseHeader(*bestCandidate, bestLine, bestCells);
        } catch (BatchFailure &failure) {
            // The header may be on another sheet of the workbook.
            if (sheets.all.size() > 1) {
                QStringList others;
                for (const std::string &name : sheets.all)
                    if (name != sheets.read)
                        others << QString::fromStdString(name);
                failure.message +=
                    tr(" (in the sheet '%1'; the workbook's other sheets are %2: "
                       "name one with --sheet)")
                        .arg(QString::fromStdString(sheets.read), others.join(QLatin1String(", ")));
            }
            throw;
        }
    }
    for (std::size_t site = 0; site < book.size(); ++site)
        writeSite(site);
    writeTotal();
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
        if (!shows && waiting.size() < std::size_t(headerRows))
            return;
        csv_set_delim(parser.get(), findDelimiter(line));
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
    takeRow(lineNumber, cells, usedFields(cells));
    return true;
}

void BatchPlanner::fieldEnded(void *data, std::size_t size, void *self)
{
    auto *planner = static_cast<BatchPlanner *>(self);
    if (planner->recordLine == 0)
        planner->recordLine = planner->lineNumber;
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
            planner->takeRow(planner->recordLine, cells, usedFields(cells));
        } catch (...) {
            planner->failure = std::current_exception();
        }
    }
    planner->recordBytes.clear();
    planner->fieldEnds.clear();
    planner->recordLine = 0;
}

// used: the cells up to the last that holds more than blanks.
void BatchPlanner::takeRow(std::uint64_t line, const std::vector<std::string_view> &row,
                           std::size_t used)
{
    if (used == 0)
        return; // a row of empty cells, as spreadsheets write after the data
    if (haveHeader)
        takeGroup(line, row, used);
    else
        takeHeader(line, row);
}

// The first row among the first ten that names the required columns is the
// header; rows above it (a title, a date) are skipped.
void BatchPlanner::takeHeader(std::uint64_t line, const std::vector<std::string_view> &row)
{
    const HeaderMatch match = matchHeader(row, maps);
    if (!match.namesRequired()) {
        reading.linesAbove.push_back(line);
        if (!bestCandidate || match.requiredFound > bestCandidate->requiredFound) {
            bestCandidate = match;
            bestLine = line;
            bestCells.assign(row.begin(), row.end());
        }
        if (++rowsBeforeHeader >= headerRows)
            refuseHeader(*bestCandidate, bestLine, bestCells);
        return;
    }
    checkMaps(line, std::vector<std::string>(row.begin(), row.end()));
    if (match.problem != HeaderMatch::Problem::None)
        refuseHeader(match, line, std::vector<std::string>(row.begin(), row.end()));
    header = match;
    headerCells = row.size();
    reading.headerLine = line;
    for (std::size_t i = 0; i < row.size() && noteSink; ++i)
        for (std::size_t c = 0; c < columnCount; ++c)
            if (match.how[i] == HeaderMatch::How::Unit && match.columnOf[c] == int(i))
                noteSink(tr("line %1: column '%2' is read as %3 (%4) by its unit")
                             .arg(line)
                             .arg(text(row[i]), QLatin1String(columnName(Column(c))),
                                  QString::fromUtf8(chineseColumnName(Column(c)))));
    std::vector<std::string> headers;
    for (const std::string_view cell : row)
        headers.emplace_back(cellText(cell));
    reading.columns = columnNotes(match, std::move(headers));
    for (std::size_t i : header.carried)
        refuseUnkeepableName(line, row[i]);
    haveHeader = true;
    std::vector<bool> read(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        read[i] =
            match.how[i] != HeaderMatch::How::Result && match.how[i] != HeaderMatch::How::Empty;
    merges = MergedCells(std::move(layout.merges), line, read);
    if (headerSink) {
        std::vector<std::string> names;
        for (std::size_t i : header.carried)
            names.emplace_back(cellText(row[i]));
        headerSink(names);
    }
}

// A map that names no column of the header is a mistake.
void BatchPlanner::checkMaps(std::uint64_t line, const std::vector<std::string> &row) const
{
    for (const ColumnMap &map : maps) {
        bool used = false;
        for (std::size_t i = 0; i < row.size() && !used; ++i)
            used = (!headerKey(row[i]).empty() && headerKey(map.header) == headerKey(row[i])) ||
                   map.header == columnLetters(i);
        if (!used)
            throw BatchFailure{tr("line %1: --map names no column '%2'")
                                   .arg(line)
                                   .arg(QString::fromStdString(map.header))};
    }
}

void BatchPlanner::refuseHeader(const HeaderMatch &match, std::uint64_t line,
                                const std::vector<std::string> &row)
{
    checkMaps(line, row);
    const QString cell =
        match.cell < row.size() ? QString::fromStdString(row[match.cell]) : QString();
    const QLatin1String column(columnName(match.column));
    switch (match.problem) {
    case HeaderMatch::Problem::Twice:
        throw BatchFailure{tr("line %1: column '%2' appears twice").arg(line).arg(cell)};
    case HeaderMatch::Problem::NearMiss:
        throw BatchFailure{
            tr("line %1: unknown column '%2'; did you mean %3 (%4)?")
                .arg(line)
                .arg(cell, column, QString::fromUtf8(chineseColumnName(match.column)))};
    case HeaderMatch::Problem::Keyword:
        throw BatchFailure{
            tr("line %1: column '%2' may mean %3 (%4); if it does, give --map "
               "'%2=%3', or --map '%2=-' to carry it as your own")
                .arg(line)
                .arg(cell, column, QString::fromUtf8(chineseColumnName(match.column)))};
    case HeaderMatch::Problem::ForeignUnit:
        throw BatchFailure{
            tr("line %1: column '%2' names %3 (%4) with a unit of another column")
                .arg(line)
                .arg(cell, column, QString::fromUtf8(chineseColumnName(match.column)))};
    case HeaderMatch::Problem::ByteUnit:
        throw BatchFailure{
            tr("line %1: column '%2' gives a rate in bytes; write Mbps or M for megabits")
                .arg(line)
                .arg(cell)};
    default:
        throw BatchFailure{tr("line %1: the column '%2' is missing; the columns are %3")
                               .arg(line)
                               .arg(column, acceptedColumns())};
    }
}

void BatchPlanner::takeGroup(std::uint64_t line, const std::vector<std::string_view> &row,
                             std::size_t used)
{
    BatchRow out;
    out.line = line;
    for (std::size_t c = 0; c < columnCount; ++c) {
        const int at = header.columnOf[c];
        if (at >= 0 && std::size_t(at) < row.size())
            out.inputs[c] = header.unit[c].empty() ? cellText(row[std::size_t(at)])
                                                   : withUnit(cellText(row[std::size_t(at)]),
                                                              header.unit[c], withUnits[c]);
    }
    const auto cell = [&out](Column c) { return out.inputs[std::size_t(c)]; };
    // The program's own site and total rows, read back.
    const std::string_view kind = cell(Column::Kind);
    if (kind == "site" || kind == "total") {
        reading.rows.push_back({line, ReadingPlan::RowNote::OwnRow, {}});
        return;
    }
    // A row labelled as a sum (in its site or group cell, or left of the site
    // column) belongs to the site above; it is skipped when it is one: its
    // rate or days left empty, or its channels those of the site's rows since
    // the site began or since its last sum row.
    leftOfSite.clear();
    for (int i = 0; i < header.columnOf[std::size_t(Column::Site)]; ++i)
        if (std::size_t(i) < row.size())
            leftOfSite.push_back(cellText(row[std::size_t(i)]));
    const std::string_view label =
        SumRows::label(cell(Column::Site), cell(Column::Group), leftOfSite);
    if (!label.empty() && (label == cell(Column::Site) || cell(Column::Site).empty()))
        out.inputs[std::size_t(Column::Site)] = lastSite;
    else if (cell(Column::Site).empty())
        out.inputs[std::size_t(Column::Site)] = lastSite; // the merged cell above
    else
        lastSite.assign(cell(Column::Site));
    auto known = book.find(cell(Column::Site));
    if (!label.empty()) {
        if (sums.isSum(cell(Column::Site), cell(Column::Rate), cell(Column::Days),
                       cell(Column::Channels))) {
            reading.rows.push_back({line, ReadingPlan::RowNote::SumRow, std::string(label)});
            if (noteSink)
                noteSink(tr("line %1: skipped '%2', a row of sums").arg(line).arg(text(label)));
            return;
        }
        out.error = tr("a row labelled '%1' that is no sum of the rows above it").arg(text(label));
    }
    if (!known) {
        known = book.site(cell(Column::Site)).first;
        sites.emplace_back().firstLine = line;
    }
    for (std::size_t i : header.carried)
        out.carried.push_back(i < row.size() ? cellText(row[i]) : std::string_view());
    // A workbook's carried cells keep what they were in it.
    for (std::size_t i = 0; fromWorkbook && i < header.carried.size(); ++i) {
        const std::size_t c = header.carried[i];
        const XlsxCell *source = c < cellSources.size() ? cellSources[c] : nullptr;
        if (!source || source->kind == XlsxCell::Text)
            continue;
        out.carriedTypes.resize(header.carried.size());
        out.carriedTypes[i] = {source->kind == XlsxCell::Number ? CellType::Number
                                                                : CellType::Boolean,
                               source->formatId, std::string(source->format)};
    }
    out.siteName = asView(cell(Column::Site));
    out.group = asView(cell(Column::Group));
    Site &site = sites[*known];
    PlanSite &booked = book[*known];
    const auto valueOf = [&](Field f) { return text(cell(columnOf(f))); };

    for (std::string_view name : {cell(Column::Site), cell(Column::Group)})
        refuseNul(line, name);
    for (std::string_view text : out.inputs)
        refuseLongText(line, text);
    for (std::size_t i = 0; i < out.carried.size(); ++i) {
        refuseNul(line, out.carried[i]);
        refuseLongText(line, out.carried[i], reading.columns[header.carried[i]].header);
    }

    // Every problem of the row, in one message.
    QStringList problems;
    if (!out.error.isEmpty())
        problems << out.error;
    // Cells beyond the header's that hold something.
    if (used > headerCells)
        problems << tr("%1 fields where the header has %2").arg(used).arg(headerCells);
    // One count of cameras merged over rows would count them on each.
    const int channelsAt = header.columnOf[std::size_t(Column::Channels)];
    if (const XlsxMerge *merged = channelsAt < 0 ? nullptr : merges.over(std::uint32_t(channelsAt));
        merged && merged->lastRow > merged->firstRow)
        problems << channelsMerged(merged->firstRow, merged->lastRow);

    // The site's hardware, which any of its rows may give and all must agree
    // on. Cells that are the very texts the site took from rows already read
    // are not read again: with the hardware on every row, most are.
    const bool repeated =
        std::all_of(hardwareColumns.begin(), hardwareColumns.end(),
                    [&](Column c) { return cell(c) == booked.hardware[std::size_t(c)]; });
    const HardwareReading hardware =
        repeated ? HardwareReading()
                 : readHardware({cell(Column::Disk), cell(Column::Bays), cell(Column::Raid),
                                 cell(Column::Head), cell(Column::Shelves)});
    const bool hardwareRefused =
        hardware.problem && hardware.problem.kind != Problem::HeadWithoutArray;
    if (problems.isEmpty() && !hardwareRefused && !repeated) {
        for (Column c : hardwareColumns) {
            const std::string_view given = cell(c);
            std::string &first = booked.hardware[std::size_t(c)];
            if (given.empty() || given == first)
                continue;
            if (first.empty()) {
                first = std::string(given);
                site.hardwareLine[std::size_t(c)] = line;
            } else if (!sameValue(c, first, given) && site.error.isEmpty()) {
                site.error = tr("%1 '%2' on line %3 disagrees with '%4' on line %5")
                                 .arg(QLatin1String(columnName(c)), text(given))
                                 .arg(line)
                                 .arg(QString::fromStdString(first))
                                 .arg(site.hardwareLine[std::size_t(c)]);
            }
        }
    }

    const GroupPlan plan = planGroup({cell(Column::Rate), cell(Column::Channels),
                                      cell(Column::Days), cell(Column::Cbr), cell(Column::Hours)});
    const GroupText values{cell(Column::Rate), cell(Column::Channels), cell(Column::Days),
                           cell(Column::Cbr), cell(Column::Hours)};
    const auto names = [&](Field f) {
        const Column c = columnOf(f);
        const int at = header.columnOf[std::size_t(c)];
        if (at < 0 || columnInfo(c).option != f)
            return nameOf(f, Naming::Column);
        return fieldInCell(f, reading.columns[std::size_t(at)].header, fromWorkbook, line,
                           std::size_t(at));
    };
    if (const QString error =
            rowError(plan.problem ? std::optional(values) : std::nullopt,
                     hardwareRefused ? hardware.problem : Problem(), valueOf, names);
        !error.isEmpty())
        problems << error;
    out.error = problems.join(tr("; "));
    // The channels a sum row below may add up.
    sums.add(cell(Column::Site), cell(Column::Channels));
    ++tally.groups;
    if (out.error.isEmpty()) {
        shownCapacity = sizing::fourDecimals(plan.capacity.terabytes);
        out.capacityTB = asView(shownCapacity);
        out.capacityWhole = plan.capacity.wholeTerabytes;
        booked.sum.add(plan);
    } else {
        ++tally.refusedGroups;
        GroupPlan refusedPlan;
        refusedPlan.problem.kind = Problem::Refused;
        booked.sum.add(refusedPlan);
        if (site.error.isEmpty())
            site.error = tr("the group on line %1 is refused").arg(line);
    }
    sink(out);
}

// The site's hardware, or why it cannot be computed; empty when the site
// gives none.
void BatchPlanner::writeSite(std::size_t index)
{
    const Site &site = sites[index];
    book.plan(index, !site.error.isEmpty());
    PlanSite &booked = book[index];
    SitePlan &plan = booked.plan;
    BatchRow row;
    row.kind = BatchRow::Site;
    row.line = site.firstLine;
    row.carried.resize(header.carried.size());
    row.siteName = asView(booked.name);
    for (Column c : hardwareColumns)
        row.hardware[std::size_t(c)] = booked.hardware[std::size_t(c)];
    row.hardware[std::size_t(Column::Site)] = booked.name;
    const auto text = [&](Column c) {
        return QString::fromStdString(booked.hardware[std::size_t(c)]);
    };
    row.error = site.error;
    if (row.error.isEmpty() && plan.problem)
        row.error = problemMessage(plan.problem, Naming::Column, [&](Field f) {
            const Column c = columnOf(f);
            return c == Column::Shelves && text(c).isEmpty()
                       ? QString::number(preset::shelvesPerHead)
                       : text(c);
        });
    if (row.error.isEmpty())
        fillSiteResults(row, plan, shownCapacity);
    ++tally.sites;
    if (!row.error.isEmpty()) {
        ++tally.refusedSites;
        if (!plan.problem)
            plan.problem.kind = Problem::GroupRefused;
    }
    row.plan = &plan;
    row.site = &booked;
    sink(row);
}

// The project: every site's capacity added exactly, rounded up once; no
// numbers while any site is refused.
void BatchPlanner::writeTotal()
{
    const ProjectTotal total = book.total();
    sink(totalRow(total, header.carried.size(), shownCapacity));
}

void fillSiteResults(BatchRow &row, const SitePlan &plan, std::string &shown)
{
    shown = sizing::fourDecimals(plan.total.terabytes);
    row.capacityTB = QByteArrayView(shown.data(), qsizetype(shown.size()));
    row.capacityWhole = plan.total.wholeTerabytes;
    if (!plan.hardware)
        return;
    row.disks = plan.hardware->disks;
    if (plan.hardware->head == sizing::Head::IpSan) {
        row.heads = plan.hardware->heads;
        row.shelves = plan.hardware->shelves;
    } else {
        row.arrays = plan.hardware->servers;
    }
}

BatchRow totalRow(const ProjectTotal &total, std::size_t carried, std::string &shown)
{
    BatchRow row;
    row.kind = BatchRow::Total;
    row.carried.resize(carried);
    row.total = &total;
    if (total.refusedSites != 0) {
        row.error = sitesRefused(total.refusedSites);
    } else if (total.tooLarge) {
        row.error = totalTooLarge();
    } else {
        shown = sizing::fourDecimals(total.capacity.terabytes);
        row.capacityTB = QByteArrayView(shown.data(), qsizetype(shown.size()));
        row.capacityWhole = total.capacity.wholeTerabytes;
        const auto counted = [](std::uint64_t n) {
            return n != 0 ? std::optional(n) : std::nullopt;
        };
        row.disks = counted(total.disks);
        row.arrays = counted(total.servers);
        row.heads = counted(total.heads);
        row.shelves = counted(total.shelves);
        row.disksByGB = &total.disksByGB;
    }
    return row;
}

} // namespace planning
