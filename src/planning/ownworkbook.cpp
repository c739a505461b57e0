#include "ownworkbook.h"

#include <functional>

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

// Finds elements begun in a sheet's markup, <name or <prefix:name then
// white space, / or >, across the chunks it is read in; scanned as bytes,
// as a sheet is large and only these are wanted. Text holds no <, which XML
// escapes; a comment or CDATA that names one counts, on the safe side.
class ElementScan {
public:
    bool formula = false, merge = false; // <f, <mergeCell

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
            name = name.substr(colon == name.npos ? 0 : colon + 1);
            formula = formula || name == "f";
            merge = merge || name == "mergeCell";
        }
        held.erase(0, chunk.empty() || at == held.npos ? held.size() : at);
    }

private:
    static constexpr std::size_t longestName = 64; // a prefix, a colon and the name
    std::string held;
};

WorkbookOwner owner(const PartReader &read)
{
    const auto sheetPart = [](std::string_view part) {
        return part.substr(0, 14) == "xl/worksheets/" && part.find('/', 14) == part.npos;
    };
    std::vector<std::string> sheets;
    std::string mark;
    bool marked = false;
    ElementScan scan; // each part ends with an empty chunk, which leaves nothing held
    try {
        read(
            [&](std::string_view part) {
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
    if (scan.formula)
        return WorkbookOwner::Formulas;
    return scan.merge ? WorkbookOwner::MergedCells : WorkbookOwner::Program;
}

} // namespace

WorkbookOwner workbookOwner(std::string_view bytes, const XlsxLimits &limits)
{
    return owner(
        [&](const XlsxPartChoice &wanted, const XlsxElementSink &sink, const XlsxBytesSink &raw) {
            readXlsxParts(bytes, wanted, sink, raw, limits);
        });
}

WorkbookOwner workbookOwner(std::FILE *file, const XlsxLimits &limits)
{
    return owner([&](const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                     const XlsxBytesSink &raw) { readXlsxParts(file, wanted, sink, raw, limits); });
}

} // namespace planning
