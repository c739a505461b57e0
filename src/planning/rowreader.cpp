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
    if (takeHidden(line, hidden))
        return;
    takeGroup(line, cells, used, sources);
}

void RowReader::takeWorkbookRow(std::uint64_t row, const std::vector<XlsxCell> &present,
                                bool date1904, bool hidden)
{
    // A formula without its result holds something where the plan reads it.
    std::size_t used = 0;
    for (auto cell = present.rbegin(); cell != present.rend() && used == 0; ++cell)
        if (!nameText(cell->text).empty() ||
            (cell->kind == XlsxCell::FormulaNoValue && readsCell(cell->column)))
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
        const bool carried = headerFound && match.how[cell.column] == HeaderMatch::How::Carried;
        cells[cell.column] = shownText(cell, date1904, shownDates[cell.column], carried);
        cellSources[cell.column] = &cell;
        cellsSet.push_back(cell.column);
    }
    take(row, cells, used, &cellsSet, &cellSources, hidden);
}

void addReadRow(PlanModel::Contents &contents, const BatchRow &row)
{
    if (row.kind == BatchRow::Site) {
        Texts hardware;
        for (Column column : hardwareColumns)
            hardware[std::size_t(column)] = row.givenHardware[std::size_t(column)];
        contents.hardware.emplace_back(std::string(row.siteName), std::move(hardware));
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
        reading.rows.push_back(
            {line,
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
    if (carriedNoResult && noteSink) {
        const ReadingPlan::RowNote &cells = reading.rows[*carriedNoResult];
        ReadNote note(ReadNote::NoResultCarried, cells.line, cells.text);
        note.rows = &cells;
        noteSink(note);
    }
    reading.merged = merges.began();
    if (!headerFound) {
        if (!bestCandidate)
            throw ReadRefusal();
        refuseHeader(*bestCandidate, bestLine, bestCells);
    }
    for (std::size_t site = 0; site < book.size(); ++site)
        writeSite(site);
    const ProjectTotal total = book.total();
    BatchRow row = totalRow(total, match.carried.size(), shownCapacity);
    sink(row);
}

// The first row among the first ten that names the required columns is the
// header; rows above it (a title, a date) are skipped.
void RowReader::takeHeader(std::uint64_t line, const std::vector<std::string_view> &row)
{
    const HeaderMatch found = matchHeader(row, maps);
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
    for (int i = 0; i < match.columnOf[std::size_t(Column::Site)]; ++i)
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
                noteSink(ReadNote(ReadNote::SumRow, line, label));
            return;
        }
        RowReason reason(RowReason::LabelNotSum);
        reason.text = label;
        out.reasons.push_back(std::move(reason));
    }
    if (!known) {
        known = book.site(cell(Column::Site)).first;
        sites.emplace_back().firstLine = line;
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
    Site &site = sites[*known];
    PlanSite &booked = book[*known];

    for (std::string_view name : {cell(Column::Site), cell(Column::Group)})
        refuseNul(line, name);
    for (std::string_view text : out.inputs)
        refuseLongText(line, text);
    for (std::size_t i = 0; i < out.carried.size(); ++i) {
        refuseNul(line, out.carried[i]);
        refuseLongText(line, out.carried[i], &reading.columns[match.carried[i]].header);
    }

    for (Column c : hardwareColumns)
        if (site.given[std::size_t(c)].empty())
            site.given[std::size_t(c)] = cell(c);

    using Note = ReadingPlan::RowNote;
    // Cells beyond the header's that hold something; rows next to each
    // other with as many make one note.
    if (used > headerCells) {
        out.reasons.emplace_back(RowReason::ExtraFields, used, headerCells);
        Note *last = reading.rows.empty() ? nullptr : &reading.rows.back();
        if (last && last->why == Note::ExtraFields && last->fields == used &&
            last->lastLine == previousLine) {
            last->lastLine = line;
        } else {
            Note &note = reading.rows.emplace_back(line, Note::ExtraFields);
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
        // Ranges over the channels come row by row: a range not yet noted
        // begins after the last one noted.
        if (merged->firstRow > channelsMergeNoted) {
            channelsMergeNoted = merged->firstRow;
            Note &note = reading.rows.emplace_back(merged->firstRow, Note::ChannelsMerged);
            note.lastLine = merged->lastRow;
            note.column = Column::Channels;
        }
    }
    if (sources)
        readSources(out, line, *sources);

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
    if (out.reasons.empty() && !hardwareRefused && !repeated) {
        for (Column c : hardwareColumns) {
            const std::string_view given = cell(c);
            std::string &first = booked.hardware[std::size_t(c)];
            if (given.empty() || given == first)
                continue;
            if (first.empty()) {
                first = std::string(given);
                site.hardwareLine[std::size_t(c)] = line;
            } else if (!sameValue(c, first, given)) {
                if (!site.reason) {
                    site.reason =
                        RowReason(RowReason::Disagrees, line, site.hardwareLine[std::size_t(c)]);
                    site.reason->column = c;
                    site.reason->text = given;
                    site.reason->other = first;
                }
                // The reading notes a column's first disagreement in a site.
                if (!site.disagreed[std::size_t(c)]) {
                    site.disagreed[std::size_t(c)] = true;
                    Note &note =
                        reading.rows.emplace_back(line, Note::Disagrees, std::string(given));
                    note.column = c;
                    note.other = first;
                    note.otherLine = site.hardwareLine[std::size_t(c)];
                }
            }
        }
    }

    const GroupPlan plan = planGroup(out.values());
    if (plan.problem)
        out.reasons.emplace_back(RowReason::Values);
    if (hardwareRefused)
        out.reasons.emplace_back(hardware.problem);
    // The channels a sum row below may add up.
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
        if (!site.reason)
            site.reason = RowReason(RowReason::GroupRefused, line);
    }
    sink(out);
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
        const bool whole = column == Column::Channels || column == Column::Days ||
                           column == Column::Hours || column == Column::Cbr ||
                           column == Column::Bays || column == Column::Shelves;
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
        return (reason.kind == RowReason::NoResult || reason.kind == RowReason::ShownRounded) &&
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
    row.carried.resize(match.carried.size());
    row.siteName = booked.name;
    for (Column c : hardwareColumns) {
        row.hardware[std::size_t(c)] = booked.hardware[std::size_t(c)];
        row.givenHardware[std::size_t(c)] = site.given[std::size_t(c)];
    }
    row.hardware[std::size_t(Column::Site)] = booked.name;
    if (site.reason)
        row.reasons.push_back(*site.reason);
    else if (plan.problem)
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
