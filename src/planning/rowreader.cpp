#include "rowreader.h"

#include <algorithm>

#include "datecells.h"
#include "presets.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

namespace {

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
    if (!headerFound)
        return takeHeader(line, cells);
    if (set)
        merges.fill(line, cells, *set);
    if (takeHidden(line, hidden)) {
        // Left out, but the sums the sheet shows below still add it up.
        const auto at = [&](Column c) {
            const int i = match.columnOf[std::size_t(c)];
            return i >= 0 && std::size_t(i) < cells.size() ? cellText(cells[std::size_t(i)])
                                                           : std::string_view();
        };
        if (!isSumLabel(at(Column::Site)) && !isSumLabel(at(Column::Group)))
            sums.add(at(Column::Site).empty() ? std::string_view(lastSite) : at(Column::Site),
                     at(Column::Channels));
        return;
    }
    takeGroup(line, cells, used, sources);
}

void RowReader::takeWorkbookRow(std::uint64_t row, const std::vector<XlsxCell> &present,
                                bool date1904, bool hidden)
{
    if (sheetSkipped)
        return;
    std::size_t used = 0;
    for (auto cell = present.rbegin(); cell != present.rend() && used == 0; ++cell)
        if (!nameText(cell->text).empty())
            used = cell->column + 1;
    if (used == 0)
        return;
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
        cells[cell.column] = shownText(cell, date1904, shownDates[cell.column]);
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

void RowReader::finish()
{
    closeHidden();
    const bool bySheet = sheetOpen;
    endSheet();
    reading.merged = merges.began();
    // Read sheet by sheet, each sheet says why it was skipped.
    if (bySheet && !carriedNames)
        throw ReadRefusal();
    if (!headerFound && !bySheet)
        refuseNoHeader();
    for (std::size_t site = 0; site < book.size(); ++site)
        writeSite(site);
    const ProjectTotal total = book.total();
    BatchRow row = totalRow(total, match.carried.size(), shownCapacity);
    sink(row);
}

void RowReader::refuseNoHeader() const
{
    if (!bestCandidate)
        throw ReadRefusal();
    refuseHeader(*bestCandidate, bestLine, bestCells);
}

// The first row among the first ten that names the required columns is the
// header; rows above it (a title, a date) are skipped.
void RowReader::takeHeader(std::uint64_t line, const std::vector<std::string_view> &row)
{
    const HeaderMatch found = matchRow(row);
    if (!found.namesRequired()) {
        reading.linesAbove.push_back(line);
        if (!bestCandidate || found.requiredFound > bestCandidate->requiredFound) {
            bestCandidate = found;
            bestLine = line;
            bestCells.assign(row.begin(), row.end());
        }
        if (++rowsBeforeHeader >= headerRows)
            refuseHeader(*bestCandidate, bestLine, bestCells);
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
    if (headerSink) {
        std::vector<std::string> names;
        for (std::size_t i : match.carried)
            names.emplace_back(cellText(row[i]));
        headerSink(names);
    }
}

// A map that names no column of the header is a mistake.
void RowReader::checkMaps(std::uint64_t line, const std::vector<std::string> &row) const
{
    for (const ColumnMap &map : maps) {
        bool used = false;
        for (std::size_t i = 0; i < row.size() && !used; ++i)
            used = (!headerKey(row[i]).empty() && headerKey(map.header) == headerKey(row[i])) ||
                   map.header == columnLetters(i);
        if (!used) {
            ReadRefusal refusal(ReadRefusal::MapUnused, line);
            refusal.text = map.header;
            throw refusal;
        }
    }
}

void RowReader::refuseHeader(const HeaderMatch &found, std::uint64_t line,
                             const std::vector<std::string> &row) const
{
    checkMaps(line, row);
    ReadRefusal refusal(ReadRefusal::Header, line);
    refusal.problem = found.problem;
    refusal.column = found.column;
    refusal.text = found.cell < row.size() ? row[found.cell] : std::string();
    throw refusal;
}

void RowReader::takeGroup(std::uint64_t line, const std::vector<std::string_view> &row,
                          std::size_t used, const std::vector<const XlsxCell *> *sources)
{
    BatchRow out;
    out.line = line;
    for (std::size_t c = 0; c < columnCount; ++c) {
        const int at = match.columnOf[c];
        if (at >= 0 && std::size_t(at) < row.size())
            out.inputs[c] = match.unit[c].empty() ? cellText(row[std::size_t(at)])
                                                  : withUnit(cellText(row[std::size_t(at)]),
                                                             match.unit[c], withUnits[c]);
    }
    // "None" written in a cell that may be empty is an empty cell.
    for (std::size_t c = 0; c < columnCount; ++c) {
        const ColumnInfo &info = columnInfo(Column(c));
        if (!info.optional || !info.check || !isPlaceholder(out.inputs[c]))
            continue;
        notePlaceholder(line, Column(c), out.inputs[c]);
        out.inputs[c] = {};
    }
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
    auto known = book.find(cell(Column::Site));
    if (!label.text.empty()) {
        const SumRows::Verdict verdict =
            sums.check(label.kind, cell(Column::Site), cell(Column::Rate), cell(Column::Days),
                       cell(Column::Channels));
        if (verdict.what == SumRows::Verdict::Sum) {
            addNote({line, ReadingPlan::RowNote::SumRow, std::string(label.text)});
            if (noteSink)
                noteSink(ReadNote(ReadNote::SumRow, line, label.text));
            takeSumHardware(line, out, label, verdict.oneSite ? known : std::nullopt);
            return;
        }
        RowReason reason(verdict.what == SumRows::Verdict::Disagrees ? RowReason::SumDisagrees
                                                                     : RowReason::LabelNotSum,
                         verdict.given, verdict.expected);
        reason.text = label.text;
        out.reasons.push_back(std::move(reason));
    }
    if (!known) {
        known = book.site(cell(Column::Site)).first;
        sites.emplace_back().firstLine = line;
        sites.back().firstSheet = sheetIndex();
    } else if (sheetOpen) {
        noteSiteOnSheets(*known, line);
    }
    for (std::size_t i : match.carried)
        out.carried.push_back(i < row.size() ? cellText(row[i]) : std::string_view());
    // A workbook's carried cells keep what they were in it.
    for (std::size_t i = 0; sources && i < match.carried.size(); ++i) {
        const std::size_t c = match.carried[i];
        const XlsxCell *source = c < sources->size() ? (*sources)[c] : nullptr;
        if (!source || source->kind == XlsxCell::Text)
            continue;
        out.carriedTypes.resize(match.carried.size());
        out.carriedTypes[i] = {source->kind == XlsxCell::Number ? CellType::Number
                                                                : CellType::Boolean,
                               source->formatId, std::string(source->format)};
    }
    out.siteName = cell(Column::Site);
    out.group = cell(Column::Group);
    out.sheet = sheet();
    Site &site = sites[*known];
    PlanSite &booked = book[*known];

    for (std::string_view name : {cell(Column::Site), cell(Column::Group)})
        refuseNul(line, name);
    for (std::string_view text : out.inputs)
        refuseLongText(line, text);
    for (std::size_t i = 0; i < out.carried.size(); ++i) {
        if (out.carried[i].empty())
            continue; // a column this sheet has not, too
        refuseNul(line, out.carried[i]);
        refuseLongText(line, out.carried[i], &reading.columns[match.carried[i]].header);
    }

    for (Column c : hardwareColumns)
        if (site.given[std::size_t(c)].empty())
            site.given[std::size_t(c)] = cell(c);

    using Note = ReadingPlan::RowNote;
    // Cells beyond the header's that hold something; rows next to each
    // other with as many make one note.
    // In a text file they may be a name's comma that split it; in a
    // workbook, where nothing can shift a cell, they are cells of a column
    // with no name in the header, left out as every such column is.
    if (used > headerCells) {
        const Note::Why why = fromWorkbook ? Note::Unnamed : Note::ExtraFields;
        if (!fromWorkbook)
            out.reasons.emplace_back(RowReason::ExtraFields, used, headerCells);
        Note *last = reading.rows.empty() ? nullptr : &reading.rows.back();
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
    previousLine = line;
    // One count of cameras merged over rows would count them on each.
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
        takeHardware(*known, line, out);

    const GroupPlan plan = planGroup(out.values());
    if (plan.problem)
        out.reasons.emplace_back(RowReason::Values);
    if (hardwareRefused)
        out.reasons.emplace_back(hardware.problem);
    // The channels a sum row below may add up: a group's, not another sum's.
    if (label.text.empty())
        sums.add(cell(Column::Site), cell(Column::Channels));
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
    sink(out);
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
