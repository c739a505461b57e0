#include "ownworkbook.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "plansheets.h"
#include "workbookwriter.h"

namespace planning {

std::string workbookMark(const std::vector<std::string> &sheets)
{
    std::string mark;
    for (const std::string &sheet : sheets)
        mark.append(mark.empty() ? "" : "/").append(sheet);
    return mark;
}

namespace {

using PartReader =
    std::function<void(const XlsxPartChoice &, const XlsxElementSink &, const XlsxBytesSink &)>;
using RowReader = std::function<void(const XlsxRowSink &, XlsxSheets &, const XlsxSheetSink &)>;

// What the program never writes into a sheet, by the element that holds it
// in the sheet's markup (x14: extensions have the same local names).
constexpr std::pair<std::string_view, WorkbookOwner> sheetElements[] = {
    {"f", WorkbookOwner::Formulas},
    {"mergeCell", WorkbookOwner::MergedCells},
    {"legacyDrawing", WorkbookOwner::Comments}, // a note's box
    {"hyperlink", WorkbookOwner::Hyperlinks},
    {"drawing", WorkbookOwner::Drawings},
    {"legacyDrawingHF", WorkbookOwner::Drawings}, // a picture in the header or footer
    {"picture", WorkbookOwner::Drawings},         // the sheet's background
    {"oleObject", WorkbookOwner::Drawings},
    {"control", WorkbookOwner::Drawings},
    {"sparklineGroup", WorkbookOwner::Drawings},
    {"dataValidations", WorkbookOwner::DataValidations},
    {"conditionalFormatting", WorkbookOwner::ConditionalFormats},
    {"tablePart", WorkbookOwner::Tables},
    {"autoFilter", WorkbookOwner::Tables},
};

// Finds elements begun in a sheet's markup, <name or <prefix:name then
// white space, / or >, across the chunks it is read in; scanned as bytes,
// as a sheet is large and only these are wanted. Text holds no <, which XML
// escapes; a comment or CDATA that names one counts, on the safe side. And
// the columns of the sheet's cells, by their references: the program writes
// none past its header, on the first row (a header cell written empty, as a
// carried column without a name, counts for none); a cell without a
// reference counts as one past it, on the safe side.
class ElementScan {
public:
    explicit ElementScan(std::set<WorkbookOwner> &found) : found(found) {}

    // Takes the next chunk of a part, none at its end.
    void take(std::string_view chunk)
    {
        held.append(chunk.data(), chunk.size());
        std::size_t at = 0;
        for (; (at = held.find('<', at)) != held.npos; ++at) {
            if (!chunk.empty() && held.size() - at < longestName)
                break; // the name may go on in the next chunk
            std::string_view name = std::string_view(held).substr(at + 1, longestName);
            const std::size_t end = name.find_first_of(" \t\r\n/>");
            if (end == name.npos)
                continue;
            name = name.substr(0, end);
            const std::size_t colon = name.find(':');
            const std::size_t tagEnd = held.find('>', at);
            if (name.substr(colon == name.npos ? 0 : colon + 1) == "c" && tagEnd == held.npos &&
                !chunk.empty() && held.size() - at < longestCell)
                break; // the cell's tag goes on in the next chunk
            element(name.substr(colon == name.npos ? 0 : colon + 1),
                    std::string_view(held).substr(at + 1 + end,
                                                  tagEnd == held.npos ? 0 : tagEnd - at - 1 - end));
        }
        held.erase(0, chunk.empty() || at == held.npos ? held.size() : at);
        if (!chunk.empty())
            return;
        if (dataWidth > headerWidth)
            found.insert(WorkbookOwner::OtherColumns);
        headerWidth = dataWidth = 0;
    }

private:
    // An element begun, by its local name, and its attributes as written.
    void element(std::string_view name, std::string_view attributes)
    {
        for (const auto &[element, owner] : sheetElements)
            if (name == element)
                found.insert(owner);
        if (name != "c")
            return;
        std::uint32_t column = 0;
        std::uint64_t row = 0;
        if (!cellAt(attribute(attributes, "r"), column, row)) {
            found.insert(WorkbookOwner::OtherColumns);
        } else if (row != 1) {
            dataWidth = std::max(dataWidth, column + 1);
        } else if (attributes.empty() || attributes.back() != '/') {
            headerWidth = std::max(headerWidth, column + 1);
        }
    }

    // The value of the attribute of that local name in a tag's attributes,
    // name="value" or name='value'; empty when it has none.
    static std::string_view attribute(std::string_view attributes, std::string_view wanted)
    {
        for (std::size_t at = 0;;) {
            const std::size_t equals = attributes.find('=', at);
            if (equals == attributes.npos)
                return {};
            std::string_view name = attributes.substr(at, equals - at);
            name = name.substr(std::min(name.size(), name.find_first_not_of(" \t\r\n")));
            name = name.substr(0, name.find_last_not_of(" \t\r\n") + 1);
            name = name.substr(name.find(':') == name.npos ? 0 : name.find(':') + 1);
            const std::size_t open = attributes.find_first_of("\"'", equals);
            const std::size_t close =
                open == attributes.npos ? open : attributes.find(attributes[open], open + 1);
            if (close == attributes.npos)
                return {};
            if (name == wanted)
                return attributes.substr(open + 1, close - open - 1);
            at = close + 1;
        }
    }

    static constexpr std::size_t longestName = 64;  // a prefix, a colon and the name
    static constexpr std::size_t longestCell = 512; // a cell's tag with its attributes
    std::set<WorkbookOwner> &found;
    std::string held;
    std::uint32_t headerWidth = 0, dataWidth = 0; // of the part being read
};

// What the program never writes into a workbook, by its parts: comments
// (threaded ones too), drawings and charts, tables.
std::optional<WorkbookOwner> partAdded(std::string_view part)
{
    const auto begins = [&](std::string_view start) {
        return part.substr(0, start.size()) == start;
    };
    if (begins("xl/comments") || begins("xl/threadedComments/"))
        return WorkbookOwner::Comments;
    if ((begins("xl/drawings/") && part.size() > 4 && part.substr(part.size() - 4) != ".vml") ||
        begins("xl/charts/"))
        return WorkbookOwner::Drawings;
    if (begins("xl/tables/"))
        return WorkbookOwner::Tables;
    return std::nullopt;
}

// The header names the program writes on a sheet of its own, in either
// language: on its sites sheet, and on its groups sheet (where the carried
// columns come between the inputs and the results).
std::set<std::string> headerNames(bool sites)
{
    std::set<std::string> names;
    for (const bool chinese : {false, true})
        for (std::string &name : sites ? sitesHeader(chinese) : groupsHeader(chinese, {}))
            names.insert(std::move(name));
    return names;
}

// Whether every sheet's header is the program's, as read: on the first row,
// of names the program writes (on the groups sheet, the carried columns
// before the last of its own). Only the header is read: the cells past it
// are found in the markup. Also settles whether the other programs' custom
// properties are all written again.
bool ownHeaders(const RowReader &read, bool &propertiesKept)
{
    static const std::set<std::string> siteNames = headerNames(true),
                                       groupNames = headerNames(false);
    const std::set<std::string> *names = nullptr;
    bool sites = false, own = true;
    XlsxSheets sheets;
    read(
        [&](std::uint64_t row, const std::vector<XlsxCell> &cells) {
            std::size_t last = 0; // past the last of the program's names
            for (std::size_t i = 0; i < cells.size() && row == 1; ++i) {
                const bool named = names->count(std::string(cells[i].text)) > 0;
                own = own && (named || !sites);
                last = named ? i + 1 : last;
            }
            own = own && row == 1 && last == cells.size();
            throw XlsxSheetDone();
        },
        sheets,
        [&](const std::string &sheet) {
            sites = sheet == sitesSheetName(false) || sheet == sitesSheetName(true);
            names = sites ? &siteNames : &groupNames;
        });
    propertiesKept = sheets.otherPropertiesLeftOut == 0 &&
                     std::all_of(sheets.otherProperties.begin(), sheets.otherProperties.end(),
                                 [](const XlsxProperty &p) { return keepsProperty(p); });
    return own;
}

WorkbookOwner owner(const PartReader &read, const RowReader &rows)
{
    const auto sheetPart = [](std::string_view part) {
        return part.substr(0, 14) == "xl/worksheets/" && part.find('/', 14) == part.npos;
    };
    std::vector<std::string> sheets;
    std::string mark;
    bool marked = false;
    std::set<WorkbookOwner> found;
    ElementScan scan(found); // each part ends with an empty chunk, which leaves nothing held
    try {
        read(
            [&](std::string_view part) {
                if (const std::optional<WorkbookOwner> added = partAdded(part))
                    found.insert(*added);
                return part == "docProps/custom.xml" || part == "xl/workbook.xml"
                           ? XlsxPartRead::Elements
                       : sheetPart(part) ? XlsxPartRead::Bytes
                                         : XlsxPartRead::Skip;
            },
            [&](std::string_view part, std::string_view element,
                const char **attributes) -> std::string * {
                if (part == "docProps/custom.xml") {
                    if (element == "property") {
                        const char *name = xlsxAttribute(attributes, "name");
                        marked = name && std::string_view(name) == workbookMarkName;
                        return nullptr;
                    }
                    return marked && mark.empty() ? &mark : nullptr;
                }
                // The program sets no print area, print titles or filter,
                // for which libxlsxwriter would name cells.
                if (element == "definedName")
                    found.insert(WorkbookOwner::DefinedNames);
                const char *name = xlsxAttribute(attributes, "name");
                if (element == "sheet" && name)
                    sheets.emplace_back(name);
                return nullptr;
            },
            [&](std::string_view, std::string_view bytes) { scan.take(bytes); });
    } catch (const XlsxRefusal &) {
        return WorkbookOwner::Unreadable;
    }
    if (mark.empty())
        return WorkbookOwner::Unmarked;
    if (mark != workbookMark(sheets))
        return WorkbookOwner::SheetsChanged;
    if (!found.empty())
        return *found.begin(); // in the order of WorkbookOwner
    bool propertiesKept = false;
    try {
        if (!ownHeaders(rows, propertiesKept))
            return WorkbookOwner::OtherColumns;
    } catch (const XlsxRefusal &) {
        return WorkbookOwner::Unreadable;
    }
    return propertiesKept ? WorkbookOwner::Program : WorkbookOwner::Properties;
}

} // namespace

WorkbookOwner workbookOwner(std::string_view bytes, const XlsxLimits &limits)
{
    return owner([&](const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                     const XlsxBytesSink &raw) { readXlsxParts(bytes, wanted, sink, raw, limits); },
                 [&](const XlsxRowSink &sink, XlsxSheets &sheets, const XlsxSheetSink &every) {
                     readXlsx(bytes, {}, sink, limits, &sheets, nullptr, every);
                 });
}

WorkbookOwner workbookOwner(const std::function<std::FILE *()> &open, const XlsxLimits &limits)
{
    // A file that cannot be opened is refused as no workbook.
    const auto opened = [&] {
        std::FILE *file = open();
        if (!file)
            throw XlsxRefusal(XlsxRefusal::NotWorkbook);
        return file;
    };
    return owner(
        [&](const XlsxPartChoice &wanted, const XlsxElementSink &sink, const XlsxBytesSink &raw) {
            readXlsxParts(opened(), wanted, sink, raw, limits);
        },
        [&](const XlsxRowSink &sink, XlsxSheets &sheets, const XlsxSheetSink &every) {
            readXlsx(opened(), {}, sink, limits, &sheets, nullptr, every);
        });
}

} // namespace planning
