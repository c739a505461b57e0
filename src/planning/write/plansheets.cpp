/*
 * Lays a plan out as the rows of two sheets. Group rows go to the writer as they come, while site
 * rows are held as finished cells until the total arrives, which alone begins the second sheet.
 * Each sheet's header and rows walk the same column list and then the same order of results, and
 * that agreement is what keeps a value under its heading. Carried columns, given to start, stand
 * between the inputs and the results of the first sheet.
 */
#include "plansheets.h"

#include <algorithm>

#include "values.h"

namespace planning {

namespace {

// The input columns in the order of a planning file, and a site's.
std::vector<Column> inputColumns(bool groups)
{
    // A site's columns are the group list without the group's own, so hardware follows the site
    // name directly.
    std::vector<Column> columns = {Column::Site};
    if (groups) {
        columns.push_back(Column::Group);
        for (Column c : columnsOf(ColumnInfo::Group))
            columns.push_back(c);
    }
    for (Column c : columnsOf(ColumnInfo::Hardware))
        columns.push_back(c);
    return columns;
}
const std::vector<Column> groupColumns = inputColumns(true);
const std::vector<Column> siteColumns = inputColumns(false);

// A cell of an input column: counts as numbers, other values as given.
SheetCell inputCell(Column column, std::string_view text)
{
    if (text.empty())
        return {};
    // Begins as a misread, so a column that is no count, and a count that cannot be read, both
    // fall through to the text as given.
    Reading<std::uint64_t> count = Misread::NotOfForm;
    if (column == Column::Cbr)
        count = readCbr(text);
    else if (column == Column::Hours)
        count = readHours(text);
    else if (column == Column::Channels || column == Column::Days || column == Column::Bays ||
             column == Column::Shelves)
        count = readCount(text);
    if (const auto *value = std::get_if<std::uint64_t>(&count))
        return SheetCell::ofCount(*value);
    return SheetCell::ofText(std::string(text));
}

// No count leaves the cell blank, which keeps it apart from a count of 0.
SheetCell countCell(const std::optional<std::uint64_t> &count)
{
    return count ? SheetCell::ofCount(*count) : SheetCell{};
}

// Gives three cells, or seven with hardware, in the order the two header functions name the
// results; a change here needs the same change there.
std::vector<SheetCell> results(const BatchRow &row, bool hardware)
{
    std::vector<SheetCell> cells;
    cells.push_back(row.capacityTB.empty()
                        ? SheetCell{}
                        : SheetCell::ofCapacity(readDecimal(row.capacityTB).value_or(0.0)));
    cells.push_back(countCell(row.capacityWhole));
    if (hardware)
        for (const auto *count : {&row.disks, &row.arrays, &row.heads, &row.shelves})
            cells.push_back(countCell(*count));
    cells.push_back(row.error.empty() ? SheetCell{} : SheetCell::ofText(row.error));
    return cells;
}

} // namespace

const char *groupsSheetName(bool chinese) { return chinese ? "摄像机分组" : "camera groups"; }

// The ownership check tells the sites sheet by these names and checks any other sheet as groups,
// so renaming one changes how workbooks already saved are judged.
const char *sitesSheetName(bool chinese) { return chinese ? "站点" : "sites"; }

std::vector<std::string> groupsHeader(bool chinese, const std::vector<std::string> &carried)
{
    std::vector<std::string> header;
    for (Column c : groupColumns)
        header.emplace_back(chinese ? chineseColumnName(c) : columnName(c));
    header.insert(header.end(), carried.begin(), carried.end());
    for (Result r : {Result::CapacityTB, Result::CapacityWhole, Result::Error})
        header.emplace_back(chinese ? resultNames[std::size_t(r)].chinese : resultName(r));
    return header;
}

std::vector<std::string> sitesHeader(bool chinese)
{
    std::vector<std::string> header;
    // The shelves input gets a heading of its own, since this sheet also has a shelves result.
    for (Column c : siteColumns)
        header.emplace_back(c == Column::Shelves ? (chinese ? "每机头扩展柜" : "shelves per head")
                            : chinese            ? chineseColumnName(c)
                                                 : columnName(c));
    for (Result r : {Result::CapacityTB, Result::CapacityWhole, Result::Disks, Result::Arrays,
                     Result::Heads, Result::Shelves, Result::Error})
        header.emplace_back(chinese ? resultNames[std::size_t(r)].chinese : resultName(r));
    return header;
}

// Has to come before the first add when there are carried columns, as add otherwise starts the
// sheet without them.
void PlanSheets::start(const std::vector<std::string> &carried)
{
    writer.addSheet(groupsSheetName(chinese), groupsHeader(chinese, carried));
    started = true;
}

void PlanSheets::add(const BatchRow &row)
{
    if (!started)
        start({});
    const std::string_view site(row.siteName.data(), std::size_t(row.siteName.size()));
    if (row.kind == BatchRow::Group) {
        // Counted before the test, so row number sheetGroups is still written and the next one
        // throws.
        if (++groups > sheetGroups)
            throw XlsxWriteRefusal(XlsxWriteRefusal::TooManyGroups);
        // A count whose dot may separate thousands stays the text it was:
        // as a number it would be read back as the smaller.
        const auto unsettled = [&row](Column c) {
            return std::any_of(row.reasons.begin(), row.reasons.end(), [c](const RowReason &r) {
                return r.kind == RowReason::DotThousands && r.column == c;
            });
        };
        std::vector<SheetCell> cells;
        for (Column c : groupColumns)
            cells.push_back(unsettled(c)
                                ? SheetCell::ofText(std::string(row.inputs[std::size_t(c)]))
                                : inputCell(c, row.inputs[std::size_t(c)]));
        // Nothing pads this part: a row with fewer carried values than start was given names would
        // shift its results left, under the wrong headings.
        for (std::size_t i = 0; i < row.carried.size(); ++i)
            cells.push_back(carriedCell(
                row.carried[i], i < row.carriedTypes.size() ? &row.carriedTypes[i] : nullptr));
        for (SheetCell &cell : results(row, false))
            cells.push_back(std::move(cell));
        writer.addRow(cells);
        return;
    }
    std::vector<SheetCell> cells;
    if (row.kind == BatchRow::Site) {
        for (Column c : siteColumns)
            cells.push_back(c == Column::Site ? SheetCell::ofText(std::string(site))
                                              : inputCell(c, row.hardware[std::size_t(c)]));
    } else {
        cells.push_back(SheetCell::ofText(chinese ? "项目合计" : "project total"));
        // Blank cells fill the other inputs, so that the total's results begin in the same column
        // as a site's.
        cells.resize(siteColumns.size());
    }
    for (SheetCell &cell : results(row, true))
        cells.push_back(std::move(cell));
    sites.push_back(std::move(cells));
    // The total has to come last: it is already among the held rows here, and a site added later
    // would stay unwritten.
    if (row.kind == BatchRow::Total)
        writeSites(row);
}

void PlanSheets::writeSites(const BatchRow &total)
{
    writer.addSheet(sitesSheetName(chinese), sitesHeader(chinese));
    for (const std::vector<SheetCell> &cells : sites)
        writer.addRow(cells);
    if (total.disksByGB) {
        for (const auto &[gb, disks] : *total.disksByGB) {
            // The blanks cover the inputs and both capacity results, so the count pushed next
            // falls under disks: with 6 input columns, cells 0 to 7 come first and the count is
            // cell 8.
            std::vector<SheetCell> bySize(siteColumns.size() + 2);
            bySize[0] = SheetCell::ofText((chinese ? "其中硬盘 " : "disks of ") + diskName(gb));
            bySize[1] = SheetCell::ofText(diskName(gb));
            bySize.push_back(SheetCell::ofCount(disks));
            writer.addRow(bySize);
        }
    }
}

} // namespace planning
