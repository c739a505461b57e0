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

using PartReader = std::function<void(const XlsxPartChoice &, const XlsxElementSink &)>;

WorkbookOwner owner(const PartReader &read)
{
    const auto sheetPart = [](std::string_view part) {
        return part.substr(0, 14) == "xl/worksheets/" && part.find('/', 14) == part.npos;
    };
    std::vector<std::string> sheets;
    std::string mark, value;
    bool marked = false, formulas = false, merged = false;
    try {
        read(
            [&](std::string_view part) {
                return part == "docProps/custom.xml" || part == "xl/workbook.xml" ||
                       sheetPart(part);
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
                if (part == "xl/workbook.xml") {
                    const char *name = xlsxAttribute(attributes, "name");
                    if (element == "sheet" && name)
                        sheets.emplace_back(name);
                    return nullptr;
                }
                formulas = formulas || element == "f";
                merged = merged || element == "mergeCell";
                return nullptr;
            });
    } catch (const XlsxRefusal &) {
        return WorkbookOwner::Unreadable;
    }
    if (mark.empty())
        return WorkbookOwner::Unmarked;
    if (mark != workbookMark(sheets))
        return WorkbookOwner::SheetsChanged;
    if (formulas)
        return WorkbookOwner::Formulas;
    return merged ? WorkbookOwner::MergedCells : WorkbookOwner::Program;
}

} // namespace

WorkbookOwner workbookOwner(std::string_view bytes, const XlsxLimits &limits)
{
    return owner([&](const XlsxPartChoice &wanted, const XlsxElementSink &sink) {
        readXlsxParts(bytes, wanted, sink, limits);
    });
}

WorkbookOwner workbookOwner(std::FILE *file, const XlsxLimits &limits)
{
    return owner([&](const XlsxPartChoice &wanted, const XlsxElementSink &sink) {
        readXlsxParts(file, wanted, sink, limits);
    });
}

} // namespace planning
