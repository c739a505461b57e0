// The row reader's header: finding it, checking the maps given for it, a
// header over two merged rows, and a units row below it.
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

} // namespace planning
