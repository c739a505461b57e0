#include "rowreader.h"

#include <algorithm>

#include "datecells.h"
#include "presets.h"
#include "rowrules.h"
#include "sitekey.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

namespace rowrules {

const std::vector<Column> hardwareColumns = columnsOf(ColumnInfo::Hardware);
// The columns whose empty cell has a meaning (a default, no hardware).
const std::vector<Column> mayBeEmpty = [] {
    std::vector<Column> columns;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).optional && columnInfo(Column(c)).check)
            columns.push_back(Column(c));
    return columns;
}();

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

// What no spreadsheet cell could hold refuses the file, so that no output
// loses it or cuts it: a NUL in a name (none in a workbook, a report or a C
// string), and a text longer than a cell, which Excel cuts when it opens CSV.
void refuseNul(std::uint64_t line, std::string_view name)
{
    if (name.find('\0') != name.npos)
        throw ReadRefusal(ReadRefusal::NulInName, line);
}
// A carried cell names its column.
void refuseLongText(std::uint64_t line, std::string_view text, const std::string *column)
{
    if (text.size() <= cellCharacterLimit || utf16Length(text) <= cellCharacterLimit)
        return;
    ReadRefusal refusal(column ? ReadRefusal::LongCarried : ReadRefusal::LongName, line);
    if (column)
        refusal.text = *column;
    throw refusal;
}

} // namespace rowrules

using namespace rowrules;

// Read sheet by sheet, a header may lack the site column, as the sheet names
// the site; it still needs the other required columns.
HeaderMatch RowReader::matchRow(const std::vector<std::string_view> &row) const
{
    HeaderMatch found = matchHeader(row, maps);
    if (!sheetOpen || found.columnOf[std::size_t(Column::Site)] >= 0)
        return found;
    ++found.requiredFound;
    if (found.problem != HeaderMatch::Problem::Missing || found.column != Column::Site)
        return found;
    found.problem = HeaderMatch::Problem::None;
    for (Column column : requiredColumns)
        if (found.columnOf[std::size_t(column)] < 0 && column != Column::Site &&
            found.problem == HeaderMatch::Problem::None) {
            found.problem = HeaderMatch::Problem::Missing;
            found.column = column;
        }
    return found;
}

std::string BatchRow::valueOf(Field field) const
{
    const Column column = columnOf(field);
    if (kind == Group)
        return std::string(inputs[std::size_t(column)]);
    const std::string_view given = hardware[std::size_t(column)];
    return column == Column::Shelves && given.empty() ? std::to_string(preset::shelvesPerHead)
                                                      : std::string(given);
}

GroupText BatchRow::values() const
{
    const auto cell = [this](Column c) { return inputs[std::size_t(c)]; };
    return {cell(Column::Rate), cell(Column::Channels), cell(Column::Days), cell(Column::Cbr),
            cell(Column::Hours)};
}

RowReader::RowReader(Sink sink, HeaderSink header, NoteSink note)
    : sink(std::move(sink)), headerSink(std::move(header)), noteSink(std::move(note))
{
    // Reading sheet by sheet, a note names the sheet it is on.
    if (noteSink)
        noteSink = [this, told = std::move(noteSink)](const ReadNote &note) {
            ReadNote placed = note;
            placed.sheet = sheet();
            told(placed);
        };
}

bool coverSheetName(std::string_view name)
{
    std::string buffer, key;
    for (char c : plainText(nameText(name), buffer))
        key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    for (std::string_view cover :
         {"汇总", "汇总表", "总表", "封面", "目录", "summary", "cover", "contents"})
        if (key == cover)
            return true;
    return false;
}

std::string_view RowReader::sheet() const { return sheetName(sheetIndex()); }

std::size_t RowReader::sheetIndex() const
{
    return sheetOpen ? reading.sheets.size() - 1 : reading.sheets.size();
}

std::string_view RowReader::sheetName(std::size_t index) const
{
    return index < reading.sheets.size() ? std::string_view(reading.sheets[index].name)
                                         : std::string_view();
}

void RowReader::beginSheet(std::string name)
{
    endSheet();
    reading.sheets.emplace_back().name = std::move(name);
    sheetOpen = true;
    sheetSkipped = false;
    // A cover or a summary (汇总, 项目汇总, 合计) adds up the other sheets or
    // lists them: read, it would count their cameras again.
    const std::string &named = reading.sheets.back().name;
    if (coverSheetName(named) || isSumLabel(named)) {
        ReadRefusal refusal(ReadRefusal::SummarySheet);
        refusal.sheet = named;
        reading.sheets.back().skipped = std::make_shared<const ReadRefusal>(std::move(refusal));
        sheetSkipped = true;
    }
    // The sheet's header is found anew, and what its rows were read by
    // starts again; the sites, their sums and the counts go on. The match
    // is kept, as the last header read lays out the site and total rows.
    headerFound = false;
    headerCells = 0;
    rowsBeforeHeader = 0;
    bestCandidate.reset();
    bestLine = 0;
    bestCells.clear();
    sheetMerges.clear();
    merges = MergedCells();
    lastSite = reading.sheets.back().name;
    previousLine = 0;
    channelsMergeNoted = 0;
    placeholderNote = {};
    sums = SumRows();
    rowsAbove.clear();
    unitsRowNext = false;
    noResultNote.reset();
    cells.clear();
    cellsSet.clear();
    cellSources.clear();
}

// The sheet begun last ends: its hidden rows, its header refused when none
// was found, and its reading kept under its name.
void RowReader::endSheet()
{
    if (!sheetOpen)
        return;
    closeHidden();
    sheetOpen = false;
    ReadingPlan::Sheet &ended = reading.sheets.back();
    if (!headerFound && !ended.skipped) {
        try {
            refuseNoHeader();
        } catch (ReadRefusal &refusal) {
            refusal.sheet = ended.name;
            ended.skipped = std::make_shared<const ReadRefusal>(std::move(refusal));
        }
    }
    ended.headerLine = std::exchange(reading.headerLine, 0);
    ended.linesAbove = std::exchange(reading.linesAbove, {});
    ended.columns = std::exchange(reading.columns, {});
    ended.merged = merges.began();
    // What its ranges repeated counts on, against the sheets after it.
    textRead += std::min(merges.repeated(), XlsxLimits().textBytes);
    merges = MergedCells();
}

// Reading sheet by sheet, the carried columns are those of the first sheet
// read, which the header sink hears of once. A later sheet's carried cells
// go to the column of the same name: one that the first sheet has not is
// left out (noted), one that it has and this sheet has not stays empty.
void RowReader::placeCarried()
{
    std::vector<std::string> names;
    for (std::size_t i : match.carried)
        names.push_back(reading.columns[i].header);
    if (!carriedNames) {
        carriedNames = std::move(names);
        carriedSheet = reading.sheets.size() - 1;
        headerSink = {};
        return;
    }
    const std::size_t none = std::size_t(-1); // past any row: an empty cell
    std::vector<std::size_t> placed(carriedNames->size(), none);
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::size_t at = 0;
        while (at < placed.size() &&
               (placed[at] != none || headerKey((*carriedNames)[at]) != headerKey(names[k])))
            ++at;
        if (at < placed.size()) {
            placed[at] = match.carried[k];
            continue;
        }
        ReadingPlan::RowNote note(reading.headerLine, ReadingPlan::RowNote::CarriedLeftOut,
                                  names[k]);
        note.other = reading.sheets[carriedSheet].name;
        noteRow(std::move(note));
    }
    match.carried = std::move(placed);
}

void RowReader::setWorkbook(std::vector<XlsxMerge> merges)
{
    fromWorkbook = true;
    sheetMerges = std::move(merges);
}

// A cell as the planner takes it, white space around it off as around a
// name. In a text file, then the apostrophe of a formula guard and the white
// space it may have kept; a workbook's cells are text as they stand, with no
// guard to take off.
std::string_view RowReader::cellText(std::string_view cell) const
{
    cell = nameText(cell);
    if (fromWorkbook)
        return cell;
    const std::string_view unguarded = withoutFormulaGuard(cell);
    return unguarded.size() == cell.size() ? cell : nameText(unguarded);
}

std::optional<std::size_t> RowReader::cellOf(Field field) const
{
    const Column c = columnOf(field);
    const int at = match.columnOf[std::size_t(c)];
    if (at < 0 || columnInfo(c).option != field)
        return std::nullopt;
    return std::size_t(at);
}

void RowReader::take(std::uint64_t line, std::vector<std::string_view> &cells, std::size_t used,
                     std::vector<std::uint32_t> *set, const std::vector<const XlsxCell *> *sources,
                     bool hidden)
{
    if (used == 0)
        return; // a row of empty cells, as spreadsheets write after the data
    if (!headerFound) {
        if (headerRow != 0 && line > headerRow)
            throw ReadRefusal(ReadRefusal::HeaderRowEmpty, headerRow);
        return takeHeader(line, cells);
    }
    if (set)
        fillMerged(line, cells, *set);
    if (std::exchange(unitsRowNext, false) && takeUnitsRow(line, cells))
        return;
    if (takeHidden(line, hidden)) {
        // Left out, but the sums the sheet shows below still add it up.
        const auto at = [&](Column c) {
            const int i = match.columnOf[std::size_t(c)];
            return i >= 0 && std::size_t(i) < cells.size() ? cellText(cells[std::size_t(i)])
                                                           : std::string_view();
        };
        if (!isSumLabel(at(Column::Site)) && !isSumLabel(at(Column::Group))) {
            const std::string key =
                siteKey(at(Column::Site).empty() ? std::string_view(lastSite) : at(Column::Site));
            sums.add(book.findKey(key), key, at(Column::Channels));
        }
        return;
    }
    takeGroup(line, cells, used, sources);
}

// Cells beyond the header's that hold something; rows next to each other
// with as many make one note. In a text file they may be a name's comma that
// split it; in a workbook, where nothing can shift a cell, they are cells of
// a column with no name in the header, left out as every such column is.
void RowReader::noteBeyondHeader(std::uint64_t line, std::size_t used, bool fromWorkbook)
{
    using Note = ReadingPlan::RowNote;
    const Note::Why why = fromWorkbook ? Note::Unnamed : Note::ExtraFields;
    std::size_t before = reading.rows.size(); // a spelling noted on this row comes between
    if (before > 0 && reading.rows[before - 1].why == Note::SiteSpelling &&
        reading.rows[before - 1].line == line)
        --before;
    Note *last = before > 0 ? &reading.rows[before - 1] : nullptr;
    if (last && last->why == why && (fromWorkbook || last->fields == used) &&
        last->lastLine == previousLine) {
        last->lastLine = line;
    } else {
        // Said once on the way: the reading lists every run.
        const bool first = fromWorkbook && !std::exchange(unnamedNoted, true);
        Note &note = first ? noteRow(Note(line, why)) : addNote(Note(line, why));
        note.fields = used;
        note.headerFields = headerCells;
    }
}

// A workbook's row with the cells that merged ranges give their value,
// bounded by what it then holds, and the rows read so far by what they and
// their ranges hand out: a few KiB of markup may merge a long text down a
// whole sheet.
void RowReader::fillMerged(std::uint64_t line, std::vector<std::string_view> &cells,
                           std::vector<std::uint32_t> &set)
{
    std::uint64_t own = 0;
    for (std::uint32_t c : set)
        own += cells[c].size();
    const std::size_t given = set.size();
    merges.fill(line, cells, set);
    // A range's own first cell is set again; the cells set are in rising
    // columns.
    std::uint64_t filled = 0;
    for (std::size_t i = given; i < set.size(); ++i)
        if (!std::binary_search(set.begin(), set.begin() + std::ptrdiff_t(given), set[i]))
            filled += cells[set[i]].size();
    const XlsxLimits limits;
    const auto refuse = [line](ReadRefusal::Kind kind, std::uint64_t limit) {
        ReadRefusal refusal(kind, line);
        refusal.limit = limit;
        throw refusal;
    };
    if (own + filled > limits.rowTextBytes)
        refuse(ReadRefusal::RowTextTooLarge, limits.rowTextBytes);
    textRead += own;
    if (textRead > limits.textBytes || merges.repeated() > limits.textBytes - textRead)
        refuse(ReadRefusal::TextTooLarge, limits.textBytes);
}

void RowReader::takeWorkbookRow(std::uint64_t row, const std::vector<XlsxCell> &present,
                                bool date1904, bool hidden)
{
    if (sheetSkipped)
        return;
    // A formula without its result holds something where the plan reads it.
    std::size_t used = 0;
    for (auto cell = present.rbegin(); cell != present.rend() && used == 0; ++cell)
        if (!nameText(cell->text).empty() ||
            (cell->kind == XlsxCell::FormulaNoValue && readsCell(cell->column)))
            used = cell->column + 1;
    if (used == 0)
        return;
    // A row whose cells are all right of the header holds nothing the plan
    // reads or carries, as an empty row: those cells are noted, and left out.
    if (headerFound && used > headerCells &&
        std::none_of(present.begin(), present.end(), [&](const XlsxCell &cell) {
            return cell.column < headerCells &&
                   (!nameText(cell.text).empty() ||
                    (cell.kind == XlsxCell::FormulaNoValue && readsCell(cell.column)));
        })) {
        noteBeyondHeader(row, used, true);
        previousLine = row;
        return;
    }
    // A row costs what it holds, not how far its last cell is: the cells
    // are laid out only as far as the header reaches, and only the ones the
    // last row set are cleared.
    const std::size_t width = headerFound ? headerCells : used;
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
        if (headerFound && cell.style && cell.style->tooLong && cell.kind == XlsxCell::Number)
            noteLongFormat(row, cell.column);
        const bool carried = headerFound && match.how[cell.column] == HeaderMatch::How::Carried;
        cells[cell.column] = shownText(cell, date1904, shownDates[cell.column], carried);
        cellSources[cell.column] = &cell;
        cellsSet.push_back(cell.column);
    }
    const bool found = headerFound;
    try {
        take(row, cells, used, &cellsSet, &cellSources, hidden);
    } catch (ReadRefusal &refusal) {
        refusal.sheet = sheet();
        // Read sheet by sheet, a sheet whose header is refused is skipped.
        if (!sheetOpen || headerFound)
            throw;
        reading.sheets.back().skipped = std::make_shared<const ReadRefusal>(std::move(refusal));
        sheetSkipped = true;
        return;
    }
    if (sheetOpen && !found && headerFound)
        placeCarried();
}

void addReadRow(PlanModel::Contents &contents, const BatchRow &row)
{
    if (row.kind == BatchRow::Site) {
        Texts hardware;
        for (Column column : hardwareColumns)
            hardware[std::size_t(column)] = row.givenHardware[std::size_t(column)];
        contents.hardware.emplace_back(std::string(row.siteName), std::move(hardware));
        for (const RowReason &reason : row.reasons)
            if (reason.kind == RowReason::Disagrees)
                contents.heldSites.emplace_back(std::string(row.siteName), reason);
    }
    if (row.kind != BatchRow::Group)
        return;
    GroupInput &group = contents.groups.emplace_back();
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).part == ColumnInfo::Name ||
            columnInfo(Column(c)).part == ColumnInfo::Group)
            group.text[c] = row.inputs[c];
    // A range that begins in another column gives no row a count.
    for (const RowReason &reason : row.reasons)
        if (reason.kind == RowReason::ChannelsMerged &&
            (row.line > reason.first || reason.column != Column::Channels))
            group.text[std::size_t(Column::Channels)].clear();
    group.carried.assign(row.carried.begin(), row.carried.end());
    group.carriedTypes = row.carriedTypes;
    for (const RowReason &reason : row.reasons)
        if (readingReason(reason))
            group.held.push_back(reason);
}

// Notes a row below the header that the sheet hides, joined to the hidden
// rows just before it, and says whether it is left out. A row shown ends
// the note.
bool RowReader::takeHidden(std::uint64_t line, bool hidden)
{
    if (!hidden) {
        closeHidden();
        return false;
    }
    if (!hiddenNote) {
        hiddenNote = reading.rows.size();
        addNote({line,
                 skipHidden ? ReadingPlan::RowNote::HiddenSkipped : ReadingPlan::RowNote::Hidden,
                 {}});
    }
    reading.rows[*hiddenNote].lastLine = line;
    return skipHidden;
}

void RowReader::closeHidden()
{
    if (!hiddenNote)
        return;
    const ReadingPlan::RowNote &rows = reading.rows[*std::exchange(hiddenNote, std::nullopt)];
    if (noteSink) {
        ReadNote note(ReadNote::Hidden, rows.line);
        note.rows = &rows;
        noteSink(note);
    }
}

// Numbers whose format code is longer than a workbook may hold, read as
// General: noted once, at the first, with how many there are.
void RowReader::noteLongFormat(std::uint64_t line, std::uint32_t column)
{
    if (!longFormatNote) {
        longFormatNote = reading.rows.size();
        ReadingPlan::RowNote &note = reading.rows.emplace_back(
            line, ReadingPlan::RowNote::LongFormat, columnLetters(column) + std::to_string(line));
        note.sheet = std::string(sheet());
    }
    ++reading.rows[*longFormatNote].fields;
}

void RowReader::finish()
{
    closeHidden();
    if (carriedNoResult && noteSink) {
        const ReadingPlan::RowNote &cells = reading.rows[*carriedNoResult];
        ReadNote note(ReadNote::NoResultCarried, cells.line, cells.text);
        note.rows = &cells;
        noteSink(note);
    }
    if (longFormatNote && noteSink) {
        const ReadingPlan::RowNote &cells = reading.rows[*longFormatNote];
        ReadNote note(ReadNote::Row, cells.line);
        note.rows = &cells;
        noteSink(note);
    }
    const bool bySheet = sheetOpen;
    endSheet();
    reading.merged = merges.began();
    // Read sheet by sheet, each sheet says why it was skipped.
    if (bySheet && !carriedNames)
        throw ReadRefusal();
    if (!headerFound && !bySheet)
        refuseNoHeader();
    // The other spellings of sites, each with its lines now that all are read.
    for (const ReadingPlan::RowNote &spelling : reading.rows)
        if (spelling.why == ReadingPlan::RowNote::SiteSpelling && noteSink) {
            ReadNote note(ReadNote::SiteSpelling, spelling.line);
            note.rows = &spelling;
            noteSink(note);
        }
    for (std::size_t site = 0; site < book.size(); ++site)
        writeSite(site);
    const ProjectTotal total = book.total();
    BatchRow row = totalRow(total, match.carried.size(), shownCapacity);
    sink(row);
}

} // namespace planning
