// The row reader's camera groups: a group's row read step by step, its
// cells from their sources, and a sum row told from a group.
#include "rowreader.h"

#include <algorithm>

#include "datecells.h"
#include "presets.h"
#include "rowrules.h"
#include "sitekey.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

using namespace rowrules;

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
        sums.check(label.kind, known, known ? book[*known].key : rowKey, cell(Column::Rate),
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
        sums.add(known, booked.key, cell(Column::Channels));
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

} // namespace planning
