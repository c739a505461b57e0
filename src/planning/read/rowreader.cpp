#include "rowreader.h"

#include <algorithm>

#include "datecells.h"
#include "presets.h"
#include "sitekey.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

namespace {

const std::vector<Column> hardwareColumns = columnsOf(ColumnInfo::Hardware);
// The columns whose empty cell has a meaning (a default, no hardware).
const std::vector<Column> mayBeEmpty = [] {
    std::vector<Column> columns;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).optional && columnInfo(Column(c)).check)
            columns.push_back(Column(c));
    return columns;
}();

// The columns that hold whole numbers.
constexpr Column wholeNumberColumns[] = {Column::Channels, Column::Days, Column::Hours,
                                         Column::Cbr,      Column::Bays, Column::Shelves};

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
void refuseLongText(std::uint64_t line, std::string_view text, const std::string *column = nullptr)
{
    if (text.size() <= cellCharacterLimit || utf16Length(text) <= cellCharacterLimit)
        return;
    ReadRefusal refusal(column ? ReadRefusal::LongCarried : ReadRefusal::LongName, line);
    if (column)
        refusal.text = *column;
    throw refusal;
}

} // namespace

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
    return fromWorkbook ? cell : nameText(withoutFormulaGuard(cell));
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
        if (!isSumLabel(at(Column::Site)) && !isSumLabel(at(Column::Group)))
            sums.add(
                siteKey(at(Column::Site).empty() ? std::string_view(lastSite) : at(Column::Site)),
                at(Column::Channels));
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

// The header's row named, or the row nearest to a header among those read,
// refused for what it lacks.
void RowReader::refuseNoHeader() const
{
    if (headerRow != 0)
        throw ReadRefusal(ReadRefusal::HeaderRowEmpty, headerRow);
    if (!bestCandidate)
        throw ReadRefusal();
    refuseHeader(*bestCandidate, bestLine, bestCells, std::uint64_t(rowsBeforeHeader));
}

// The first row among the first that hold something that names the
// required columns is the header, or the row the user names; rows above it
// (a title, a date, a band over some of its columns) are skipped.
void RowReader::takeHeader(std::uint64_t line, const std::vector<std::string_view> &given)
{
    if (headerRow != 0 && line < headerRow) {
        reading.linesAbove.push_back(line);
        if (fromWorkbook && !sheetMerges.empty())
            rowsAbove[line].assign(given.begin(), given.end());
        return;
    }
    const std::vector<std::string> cells = withMergedAbove(line, given);
    const std::vector<std::string_view> row(cells.begin(), cells.end());
    const HeaderMatch found = matchRow(row);
    if (!found.namesRequired()) {
        if (headerRow != 0)
            refuseHeader(found, line, cells);
        reading.linesAbove.push_back(line);
        if (fromWorkbook && !sheetMerges.empty())
            rowsAbove[line] = cells;
        if (!bestCandidate || found.requiredFound > bestCandidate->requiredFound) {
            bestCandidate = found;
            bestLine = line;
            bestCells = cells;
        }
        if (++rowsBeforeHeader >= headerRows)
            refuseHeader(*bestCandidate, bestLine, bestCells, headerRows);
        return;
    }
    checkMaps(line, std::vector<std::string>(row.begin(), row.end()));
    if (found.problem != HeaderMatch::Problem::None)
        refuseHeader(found, line, std::vector<std::string>(row.begin(), row.end()));
    match = found;
    headerCells = row.size();
    reading.headerLine = line;
    for (std::size_t i = 0; i < row.size() && noteSink; ++i)
        for (std::size_t c = 0; c < columnCount; ++c)
            if (match.how[i] == HeaderMatch::How::Unit && match.columnOf[c] == int(i))
                noteSink(ReadNote(ReadNote::ByUnit, line, row[i], Column(c)));
    std::vector<std::string> headers;
    for (const std::string_view cell : row)
        headers.emplace_back(cellText(cell));
    reading.columns = columnNotes(match, std::move(headers));
    for (std::size_t i : match.carried)
        refuseNul(line, row[i]), refuseLongText(line, row[i]);
    headerFound = true;
    std::vector<bool> read(row.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        read[i] =
            match.how[i] != HeaderMatch::How::Result && match.how[i] != HeaderMatch::How::Empty;
    merges = MergedCells(std::move(sheetMerges), line, read);
    rowsAbove.clear();
    unitsRowNext = true;
    if (headerSink) {
        std::vector<std::string> names;
        for (std::size_t i : match.carried)
            names.emplace_back(cellText(row[i]));
        headerSink(names);
    }
}

// A map that names no column of the header is a mistake.
// So is a second map for a column one names already, by its header or its
// letters: one of them would be set aside in silence.
void RowReader::checkMaps(std::uint64_t line, const std::vector<std::string> &row) const
{
    const auto names = [&](const ColumnMap &map, std::size_t i) {
        return (!headerKey(row[i]).empty() && headerKey(map.header) == headerKey(row[i])) ||
               map.header == columnLetters(i);
    };
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const ColumnMap &map = maps[m];
        bool used = false;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!names(map, i))
                continue;
            used = true;
            for (std::size_t earlier = 0; earlier < m; ++earlier)
                if (names(maps[earlier], i)) {
                    ReadRefusal refusal(ReadRefusal::MapTwice, line);
                    const auto written = [](const ColumnMap &given) {
                        return given.header + '=' +
                               (given.column ? columnName(*given.column) : "-");
                    };
                    refusal.text = written(maps[earlier]);
                    refusal.otherText = written(map);
                    refusal.cell = i;
                    throw refusal;
                }
        }
        if (!used) {
            ReadRefusal refusal(ReadRefusal::MapUnused, line);
            refusal.text = map.header;
            throw refusal;
        }
    }
}

void RowReader::refuseHeader(const HeaderMatch &found, std::uint64_t line,
                             const std::vector<std::string> &row, std::uint64_t searched) const
{
    checkMaps(line, row);
    ReadRefusal refusal(ReadRefusal::Header, line);
    refusal.problem = found.problem;
    refusal.column = found.column;
    refusal.cell = found.cell;
    refusal.text = found.cell < row.size() ? row[found.cell] : std::string();
    if (found.problem == HeaderMatch::Problem::Twice) {
        refusal.otherCell = found.otherCell;
        refusal.otherText = found.otherCell < row.size() ? row[found.otherCell] : std::string();
        refusal.ownColumn = found.ownColumn;
    }
    refusal.searched = searched;
    throw refusal;
}

// The header's row with the cells merged down over it from a row above
// (序号, 站点 and 备注 over two rows of a header, under a band such as 存储参数
// over others) read as their top-left cell.
std::vector<std::string> RowReader::withMergedAbove(std::uint64_t line,
                                                    const std::vector<std::string_view> &row) const
{
    std::vector<std::string> cells(row.begin(), row.end());
    for (const XlsxMerge &range : sheetMerges) {
        if (range.firstRow >= line || range.lastRow < line)
            continue;
        const auto above = rowsAbove.find(range.firstRow);
        if (above == rowsAbove.end() || range.firstColumn >= above->second.size())
            continue;
        if (cells.size() <= range.firstColumn)
            cells.resize(range.firstColumn + 1);
        if (nameText(cells[range.firstColumn]).empty())
            cells[range.firstColumn] = above->second[range.firstColumn];
    }
    return cells;
}

// The first row under the header that holds something, when its cells are
// all units (Mbps, 路, 天) or empty, gives the header's columns their units;
// it is no group.
bool RowReader::takeUnitsRow(std::uint64_t line, const std::vector<std::string_view> &row)
{
    std::vector<std::string> units(row.size());
    bool any = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::string_view text = cellText(row[i]);
        if (text.empty())
            continue;
        units[i] = unitOf(text);
        if (units[i].empty())
            return false;
        any = true;
    }
    if (!any)
        return false;
    for (std::size_t c = 0; c < columnCount; ++c) {
        const int at = match.columnOf[c];
        if (at < 0 || std::size_t(at) >= units.size() || units[std::size_t(at)].empty())
            continue;
        const auto suffix = unitSuffix(Column(c), units[std::size_t(at)]);
        if (!suffix) {
            ReadRefusal refusal(ReadRefusal::Header, line);
            refusal.problem = HeaderMatch::Problem::ForeignUnit;
            refusal.column = Column(c);
            refusal.cell = std::size_t(at);
            refusal.text = std::string(cellText(row[std::size_t(at)]));
            throw refusal;
        }
        if (!match.unit[c].empty())
            continue; // the header's own unit
        match.unit[c] = *suffix;
        ReadingPlan::ColumnNote &note = reading.columns[std::size_t(at)];
        note.unit = *suffix;
        if (Column(c) == Column::Days)
            note.daysEach = daysPerUnit(*suffix).value_or(0);
    }
    noteRow(ReadingPlan::RowNote(line, ReadingPlan::RowNote::UnitsRow));
    return true;
}

void RowReader::takeGroup(std::uint64_t line, const std::vector<std::string_view> &row,
                          std::size_t used, const std::vector<const XlsxCell *> *sources)
{
    BatchRow out;
    out.line = line;
    readInputs(line, row, out);
    const auto cell = [&out](Column c) { return out.inputs[std::size_t(c)]; };
    // The program's own site and total rows, read back.
    const std::string_view kind = cell(Column::Kind);
    if (kind == "site" || kind == "total") {
        addNote({line, ReadingPlan::RowNote::OwnRow, {}});
        return;
    }
    // A row labelled as a sum (in its site or group cell, or left of the site
    // column) belongs to the site above; it is skipped when it is one, and
    // refused when its channels sum something else.
    const SumRows::Label label = sumLabel(row, out);
    // The site as the row writes it: a spelling read before, or by its key.
    // A name no cell could hold refuses the file before it is normalized.
    const std::string_view name = cell(Column::Site);
    refuseNul(line, name);
    refuseLongText(line, name);
    const auto spelt = spellings.find(name);
    if (spelt == spellings.end())
        rowKey = siteKey(name);
    std::optional<std::size_t> known =
        spelt != spellings.end() ? std::optional(spelt->second.site) : book.findKey(rowKey);
    if (!label.text.empty() && takeSumRow(line, out, label, known))
        return;
    if (!known) {
        known = book.site(name, rowKey).first;
        sites.emplace_back().firstLine = line;
        sites.back().firstSheet = sheetIndex();
    } else if (sheetOpen) {
        noteSiteOnSheets(*known, line);
    }
    noteSpelling(spelt, name, *known, line);
    readCarried(row, sources, out);
    out.siteName = cell(Column::Site);
    out.siteIndex = *known;
    out.group = cell(Column::Group);
    out.sheet = sheet();
    refuseLongCells(line, out);

    Site &site = sites[*known];
    for (Column c : hardwareColumns)
        if (site.given[std::size_t(c)].empty())
            site.given[std::size_t(c)] = cell(c);

    if (used > headerCells) {
        if (!fromWorkbook)
            out.reasons.emplace_back(RowReason::ExtraFields, used, headerCells);
        noteBeyondHeader(line, used, fromWorkbook);
    }
    previousLine = line;
    noteChannelsMerged(out);
    if (sources)
        readSources(out, line, *sources);
    noteDotThousands(sources, out);
    planGroupRow(line, *known, label, out);
    sink(out);
}

// The row's inputs from its cells, with the units the header gives; "None"
// written in a cell that may be empty is an empty cell.
void RowReader::readInputs(std::uint64_t line, const std::vector<std::string_view> &row,
                           BatchRow &out)
{
    for (std::size_t c = 0; c < columnCount; ++c) {
        const int at = match.columnOf[c];
        if (at >= 0 && std::size_t(at) < row.size())
            out.inputs[c] = match.unit[c].empty() ? cellText(row[std::size_t(at)])
                                                  : withUnit(cellText(row[std::size_t(at)]),
                                                             match.unit[c], withUnits[c]);
    }
    for (Column c : mayBeEmpty) {
        std::string_view &input = out.inputs[std::size_t(c)];
        if (!mayBePlaceholder(input) || !isPlaceholder(input))
            continue;
        notePlaceholder(line, c, input);
        input = {};
    }
}

// The row's sum label, if any, and its site: the site above when the row
// is a sum of it or leaves its site cell empty (the merged cell above).
SumRows::Label RowReader::sumLabel(const std::vector<std::string_view> &row, BatchRow &out)
{
    const auto cell = [&out](Column c) { return out.inputs[std::size_t(c)]; };
    leftOfSite.clear();
    // On a sheet with no site column, left of the first column read.
    int siteAt = match.columnOf[std::size_t(Column::Site)];
    for (std::size_t c = 0; c < columnCount && siteAt < 0; ++c)
        if (match.columnOf[c] >= 0 && (siteAt < 0 || match.columnOf[c] < siteAt))
            siteAt = match.columnOf[c];
    for (int i = 0; i < siteAt; ++i)
        if (std::size_t(i) < row.size())
            leftOfSite.push_back(cellText(row[std::size_t(i)]));
    const SumRows::Label label =
        SumRows::label(cell(Column::Site), cell(Column::Group), leftOfSite);
    if (!label.text.empty() && (label.text == cell(Column::Site) || cell(Column::Site).empty()))
        out.inputs[std::size_t(Column::Site)] = lastSite;
    else if (cell(Column::Site).empty())
        out.inputs[std::size_t(Column::Site)] = lastSite; // the merged cell above
    else
        lastSite.assign(cell(Column::Site));
    return label;
}

// A row labelled as a sum: skipped, its hardware taken, when it is one
// (true); else it is refused as a group, saying why.
bool RowReader::takeSumRow(std::uint64_t line, BatchRow &out, const SumRows::Label &label,
                           std::optional<std::size_t> known)
{
    const auto cell = [&out](Column c) { return out.inputs[std::size_t(c)]; };
    const SumRows::Verdict verdict =
        sums.check(label.kind, known ? book[*known].key : rowKey, cell(Column::Rate),
                   cell(Column::Days), cell(Column::Channels));
    if (verdict.what == SumRows::Verdict::Sum) {
        addNote({line, ReadingPlan::RowNote::SumRow, std::string(label.text)});
        if (noteSink)
            noteSink(ReadNote(ReadNote::SumRow, line, label.text));
        takeSumHardware(line, out, label, verdict.oneSite ? known : std::nullopt);
        return true;
    }
    RowReason reason(verdict.what == SumRows::Verdict::Disagrees ? RowReason::SumDisagrees
                                                                 : RowReason::LabelNotSum,
                     verdict.given, verdict.expected);
    reason.text = label.text;
    out.reasons.push_back(std::move(reason));
    return false;
}

// The carried cells as the row gives them; a workbook's keep what they
// were in it.
void RowReader::readCarried(const std::vector<std::string_view> &row,
                            const std::vector<const XlsxCell *> *sources, BatchRow &out)
{
    for (std::size_t i : match.carried)
        out.carried.push_back(i < row.size() ? cellText(row[i]) : std::string_view());
    for (std::size_t i = 0; sources && i < match.carried.size(); ++i) {
        const std::size_t c = match.carried[i];
        const XlsxCell *source = c < sources->size() ? (*sources)[c] : nullptr;
        if (!source || source->kind == XlsxCell::Text)
            continue;
        out.carriedTypes.resize(match.carried.size());
        out.carriedTypes[i] = {source->kind == XlsxCell::Number ? CellType::Number
                                                                : CellType::Boolean,
                               source->formatId, formatCodes(source->format)};
    }
}

// A group, or a carried cell, that no cell could hold refuses the file.
void RowReader::refuseLongCells(std::uint64_t line, const BatchRow &out) const
{
    refuseNul(line, out.inputs[std::size_t(Column::Group)]);
    for (std::string_view text : out.inputs)
        refuseLongText(line, text);
    for (std::size_t i = 0; i < out.carried.size(); ++i) {
        if (out.carried[i].empty())
            continue; // a column this sheet has not, too
        refuseNul(line, out.carried[i]);
        refuseLongText(line, out.carried[i], &reading.columns[match.carried[i]].header);
    }
}

// One count of cameras merged over rows would count them on each.
void RowReader::noteChannelsMerged(BatchRow &out)
{
    using Note = ReadingPlan::RowNote;
    const int channelsAt = match.columnOf[std::size_t(Column::Channels)];
    if (const XlsxMerge *merged = channelsAt < 0 ? nullptr : merges.over(std::uint32_t(channelsAt));
        merged && merged->lastRow > merged->firstRow) {
        out.reasons.emplace_back(RowReason::ChannelsMerged, merged->firstRow, merged->lastRow)
            .column =
            merged->firstColumn == std::uint32_t(channelsAt) ? Column::Channels : Column::Site;
        out.reasons.back().sheet = sheet();
        // Ranges over the channels come row by row: a range not yet noted
        // begins after the last one noted.
        if (merged->firstRow > channelsMergeNoted) {
            channelsMergeNoted = merged->firstRow;
            Note &note = addNote(Note(merged->firstRow, Note::ChannelsMerged));
            note.lastLine = merged->lastRow;
            note.column = Column::Channels;
        }
    }
}

// 1.000 in a file where a dot may separate thousands, or kept as text in a
// workbook (as a workbook written from such a file keeps it): one, or a
// thousand.
void RowReader::noteDotThousands(const std::vector<const XlsxCell *> *sources, BatchRow &out) const
{
    const auto cell = [&out](Column c) { return out.inputs[std::size_t(c)]; };
    const auto keptAsText = [&](Column c) {
        const int at = match.columnOf[std::size_t(c)];
        const XlsxCell *given = sources && at >= 0 && std::size_t(at) < sources->size()
                                    ? (*sources)[std::size_t(at)]
                                    : nullptr;
        return given && given->kind == XlsxCell::Text;
    };
    for (Column c : wholeNumberColumns)
        if ((decimalComma || keptAsText(c)) && dotThousands(cell(c))) {
            RowReason &reason = out.reasons.emplace_back(RowReason::DotThousands);
            reason.column = c;
            reason.text = cell(c);
        }
}

// The group's plan, added to its site's sum, and its site's hardware; a
// refused group refuses its site.
void RowReader::planGroupRow(std::uint64_t line, std::size_t known, const SumRows::Label &label,
                             BatchRow &out)
{
    const auto cell = [&out](Column c) { return out.inputs[std::size_t(c)]; };
    Site &site = sites[known];
    PlanSite &booked = book[known];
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
    if (out.reasons.empty() && !hardwareRefused && !repeated)
        takeHardware(known, line, out);

    const GroupPlan plan = planGroup(out.values());
    if (plan.problem)
        out.reasons.emplace_back(RowReason::Values);
    if (hardwareRefused)
        out.reasons.emplace_back(hardware.problem);
    // The channels a sum row below may add up: a group's, not another sum's.
    if (label.text.empty())
        sums.add(booked.key, cell(Column::Channels));
    ++tally.groups;
    if (out.reasons.empty()) {
        shownCapacity = sizing::fourDecimals(plan.capacity.terabytes);
        out.capacityTB = shownCapacity;
        out.capacityWhole = plan.capacity.wholeTerabytes;
        booked.sum.add(plan);
    } else {
        ++tally.refusedGroups;
        GroupPlan refusedPlan;
        refusedPlan.problem.kind = Problem::Refused;
        booked.sum.add(refusedPlan);
        if (!site.reason) {
            site.reason = RowReason(RowReason::GroupRefused, line);
            site.reason->sheet = sheet();
        }
    }
}

// The hardware written on a row of sums. On the sum of one site it is the
// site's: taken where the site gives none, and refusing the site where it
// gives other; on a total, or a sum of several sites, it is no site's (bays
// added up, as often as not) and is left out. Either way the reading says so.
void RowReader::takeSumHardware(std::uint64_t line, const BatchRow &row,
                                const SumRows::Label &label, std::optional<std::size_t> site)
{
    const auto cell = [&row](Column c) { return row.inputs[std::size_t(c)]; };
    if (std::all_of(hardwareColumns.begin(), hardwareColumns.end(),
                    [&](Column c) { return cell(c).empty(); }))
        return;
    using Note = ReadingPlan::RowNote;
    if (!site) {
        noteRow(Note(line, Note::SumHardwareIgnored, std::string(label.text)));
        return;
    }
    if (takeHardware(*site, line, row)) {
        Note note(line, Note::SumHardware, std::string(label.text));
        note.other = book[*site].name;
        noteRow(std::move(note));
    }
}

// The hardware cells of a row for its site: taken where the site has none
// yet, a disagreement where it has another value; whether any was taken.
bool RowReader::takeHardware(std::size_t index, std::uint64_t line, const BatchRow &row)
{
    Site &site = sites[index];
    PlanSite &booked = book[index];
    bool taken = false;
    for (Column c : hardwareColumns) {
        const std::string_view given = row.inputs[std::size_t(c)];
        std::string &first = booked.hardware[std::size_t(c)];
        if (given.empty() || given == first)
            continue;
        if (first.empty()) {
            first = std::string(given);
            site.hardwareLine[std::size_t(c)] = line;
            site.hardwareSheet[std::size_t(c)] = sheetIndex();
            if (site.given[std::size_t(c)].empty())
                site.given[std::size_t(c)] = std::string(given);
            taken = true;
        } else if (!sameValue(c, first, given)) {
            disagree(site, c, line, given, first);
        }
    }
    return taken;
}

// One site named on a later sheet than its first is one site, which the
// reading says once for each sheet it is on.
void RowReader::noteSiteOnSheets(std::size_t index, std::uint64_t line)
{
    Site &site = sites[index];
    const std::size_t now = sheetIndex();
    if (site.firstSheet == now || site.notedSheet == now)
        return;
    site.notedSheet = now;
    ReadingPlan::RowNote note(line, ReadingPlan::RowNote::SiteOnSheets, book[index].name);
    note.otherLine = site.firstLine;
    note.otherSheet = sheetName(site.firstSheet);
    noteRow(std::move(note));
}

// A placeholder read as an empty cell; rows next to each other with the
// same one in the same column make one note, said once on the way.
void RowReader::notePlaceholder(std::uint64_t line, Column column, std::string_view text)
{
    using Note = ReadingPlan::RowNote;
    std::optional<std::size_t> &last = placeholderNote[std::size_t(column)];
    if (last && reading.rows[*last].text == text && reading.rows[*last].lastLine + 1 >= line) {
        reading.rows[*last].lastLine = line;
        return;
    }
    Note note(line, Note::Placeholder, std::string(text));
    note.column = column;
    if (last) {
        addNote(std::move(note));
    } else {
        noteRow(std::move(note));
    }
    last = reading.rows.size() - 1;
}

ReadingPlan::RowNote &RowReader::addNote(ReadingPlan::RowNote note)
{
    note.sheet = sheet();
    return reading.rows.emplace_back(std::move(note));
}

ReadingPlan::RowNote &RowReader::noteRow(ReadingPlan::RowNote note)
{
    ReadingPlan::RowNote &kept = addNote(std::move(note));
    if (noteSink) {
        ReadNote out(ReadNote::Row, kept.line);
        out.rows = &kept;
        noteSink(out);
    }
    return kept;
}

// A hardware cell of the site that disagrees with the one it took first:
// the site is refused, and the reading notes a column's first
// disagreement in a site.
void RowReader::disagree(Site &site, Column c, std::uint64_t line, std::string_view given,
                         const std::string &first)
{
    if (!site.disagreement) {
        site.disagreement =
            RowReason(RowReason::Disagrees, line, site.hardwareLine[std::size_t(c)]);
        site.disagreement->column = c;
        site.disagreement->text = given;
        site.disagreement->other = first;
        site.disagreement->sheet = sheet();
        site.disagreement->otherSheet = sheetName(site.hardwareSheet[std::size_t(c)]);
        if (!site.reason)
            site.reason = site.disagreement;
    }
    if (site.disagreed[std::size_t(c)])
        return;
    site.disagreed[std::size_t(c)] = true;
    ReadingPlan::RowNote &note =
        addNote(ReadingPlan::RowNote(line, ReadingPlan::RowNote::Disagrees, std::string(given)));
    note.column = c;
    note.other = first;
    note.otherLine = site.hardwareLine[std::size_t(c)];
    note.otherSheet = sheetName(site.hardwareSheet[std::size_t(c)]);
}

// Notes the first row of each other spelling of a site (１号楼 in the site
// 1号楼), and how far its rows go; the later rows of a spelling noted only
// move its last line.
void RowReader::noteSpelling(Spellings::iterator spelt, std::string_view name, std::size_t site,
                             std::uint64_t line)
{
    using Note = ReadingPlan::RowNote;
    if (spelt != spellings.end()) {
        if (spelt->second.note)
            reading.rows[*spelt->second.note].lastLine = line;
        return;
    }
    Spelling spelling{site, std::nullopt};
    if (name != book[site].name) {
        spelling.note = reading.rows.size();
        Note &note = reading.rows.emplace_back(line, Note::SiteSpelling, std::string(name));
        note.other = book[site].name;
        note.otherLine = sites[site].firstLine;
    }
    spellings.emplace(spellingTexts.emplace_back(name), spelling);
}

// Whether the cell of the header is one of a column the plan reads.
bool RowReader::readsCell(std::size_t cell) const
{
    return headerFound && std::find(match.columnOf.begin(), match.columnOf.end(), int(cell)) !=
                              match.columnOf.end();
}

// What a workbook's cells hold beyond their text. A formula whose result the
// workbook does not hold reads as empty: in a column the plan reads, that
// would be the default (100 % CBR, 24 hours) where the sheet means another
// value, so that the row is refused naming the cell, and noted for a plan
// opened from the file; a carried one is carried as empty, noted once for
// the sheet. A count that the sheet shows rounded refuses its row naming
// both numbers, as the user sees only the rounded one.
void RowReader::readSources(BatchRow &out, std::uint64_t line,
                            const std::vector<const XlsxCell *> &sources)
{
    const auto source = [&sources](std::size_t cell) {
        return cell < sources.size() ? sources[cell] : nullptr;
    };
    const auto name = [line](std::size_t cell) {
        return columnLetters(cell) + std::to_string(line);
    };
    std::vector<std::pair<std::size_t, Column>> read; // in the sheet's order
    for (std::size_t c = 0; c < columnCount; ++c)
        if (match.columnOf[c] >= 0)
            read.emplace_back(std::size_t(match.columnOf[c]), Column(c));
    std::sort(read.begin(), read.end());
    std::string letters;
    for (const auto &[cell, column] : read) {
        const XlsxCell *given = source(cell);
        if (!given)
            continue;
        if (given->kind == XlsxCell::FormulaNoValue) {
            out.reasons.emplace_back(RowReason::NoResult).column = column;
            out.reasons.back().text = name(cell);
            letters.append(letters.empty() ? "" : ", ").append(columnLetters(cell));
            continue;
        }
        const bool whole = std::find(std::begin(wholeNumberColumns), std::end(wholeNumberColumns),
                                     column) != std::end(wholeNumberColumns);
        if (const auto rounded = whole ? roundedNumber(*given) : std::nullopt) {
            RowReason &reason = out.reasons.emplace_back(RowReason::ShownRounded);
            reason.column = column;
            reason.text = rounded->first;
            reason.other = rounded->second;
        }
    }
    using Note = ReadingPlan::RowNote;
    // Rows next to each other with such cells in the same columns make one note.
    if (!letters.empty()) {
        Note *last = noResultNote ? &reading.rows[*noResultNote] : nullptr;
        if (last && last->text == letters && last->lastLine + 1 == line) {
            last->lastLine = line;
        } else {
            noResultNote = reading.rows.size();
            reading.rows.emplace_back(line, Note::NoResult, letters);
        }
    }
    for (const std::size_t cell : match.carried) {
        const XlsxCell *given = source(cell);
        if (!given || given->kind != XlsxCell::FormulaNoValue)
            continue;
        if (!carriedNoResult) {
            carriedNoResult = reading.rows.size();
            reading.rows.emplace_back(line, Note::NoResultCarried, name(cell));
        }
        ++reading.rows[*carriedNoResult].fields;
    }
}

bool BatchRow::saidByCell(const Problem &problem) const
{
    if (problem.kind != Problem::Misread)
        return false;
    return std::any_of(reasons.begin(), reasons.end(), [&](const RowReason &reason) {
        return (reason.kind == RowReason::NoResult || reason.kind == RowReason::ShownRounded ||
                reason.kind == RowReason::DotThousands) &&
               columnInfo(reason.column).option == problem.field;
    });
}

// The site's hardware, or why it cannot be computed; empty when the site
// gives none.
void RowReader::writeSite(std::size_t index)
{
    const Site &site = sites[index];
    book.plan(index, site.reason.has_value());
    PlanSite &booked = book[index];
    SitePlan &plan = booked.plan;
    BatchRow row;
    row.kind = BatchRow::Site;
    row.line = site.firstLine;
    row.sheet = sheetName(site.firstSheet);
    row.carried.resize(match.carried.size());
    row.siteName = booked.name;
    row.siteIndex = index;
    for (Column c : hardwareColumns) {
        row.hardware[std::size_t(c)] = booked.hardware[std::size_t(c)];
        row.givenHardware[std::size_t(c)] = site.given[std::size_t(c)];
    }
    row.hardware[std::size_t(Column::Site)] = booked.name;
    if (site.reason)
        row.reasons.push_back(*site.reason);
    // A plan opened from the file keeps the site refused for it.
    if (site.disagreement && site.reason->kind != RowReason::Disagrees)
        row.reasons.push_back(*site.disagreement);
    if (row.reasons.empty() && plan.problem)
        row.reasons.emplace_back(plan.problem);
    if (row.reasons.empty())
        fillSiteResults(row, plan, shownCapacity);
    ++tally.sites;
    if (row.refused()) {
        ++tally.refusedSites;
        if (!plan.problem)
            plan.problem.kind = Problem::GroupRefused;
    }
    row.plan = &plan;
    row.site = &booked;
    sink(row);
}

void fillSiteResults(BatchRow &row, const SitePlan &plan, std::string &shown)
{
    shown = sizing::fourDecimals(plan.total.terabytes);
    row.capacityTB = shown;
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

// The project: every site's capacity added exactly, rounded up once; no
// numbers while any site is refused.
BatchRow totalRow(const ProjectTotal &total, std::size_t carried, std::string &shown)
{
    BatchRow row;
    row.kind = BatchRow::Total;
    row.carried.resize(carried);
    row.total = &total;
    if (total.refusedSites != 0) {
        row.reasons.emplace_back(RowReason::SitesRefused, total.refusedSites);
    } else if (total.tooLarge) {
        row.reasons.emplace_back(RowReason::TotalTooLarge);
    } else {
        shown = sizing::fourDecimals(total.capacity.terabytes);
        row.capacityTB = shown;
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
