// What a workbook's sheets refer to: number formats and cell styles, shared
// strings, merged ranges and the document's properties.
#include "xlsxworkbook.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "datecells.h"
#include "textencoding.h"
#include "values.h"

namespace planning::xlsx {

void Workbook::readShared()
{
    if (sheetsRead)
        readProperties();
    readStyles(stylesPath.empty() ? "xl/styles.xml" : stylesPath);
    readSharedStrings(sharedStringsPath.empty() ? "xl/sharedStrings.xml" : sharedStringsPath);
}

void Workbook::readStyles(const std::string &path)
{
    // Each format once, by id, shared by the styles that use it; a built-in
    // id until the workbook gives it a code of its own, which then wins.
    std::map<long, std::size_t> byId;
    std::vector<bool> used; // by format: a style has taken it
    const auto builtIn = [&](long id) {
        XlsxFormat format;
        format.id = id > 0 && id < 0x10000 ? std::uint32_t(id) : 0;
        format.percent = percentFormat(format.id, {});
        format.date = dateForm(format.id, {});
        return format;
    };
    std::size_t numberFormats = 0;
    bool inCellFormats = false;
    XmlPart styles;
    styles.start = [&](std::string_view name, const char **attributes) {
        long id = 0;
        const char *idText = attribute(attributes, "numFmtId");
        const bool hasId = idText && parse(std::string_view(idText), id);
        if (name == "numFmt") {
            const char *code = attribute(attributes, "formatCode");
            if (!hasId || !code)
                return;
            if (++numberFormats > limits.styles)
                refuse(XlsxRefusal::TooManyStyles, limits.styles);
            XlsxFormat format = builtIn(id);
            if (utf16Length(code) > limits.formatCharacters) {
                format = builtIn(0);
                format.tooLong = true;
            } else {
                format.code = code;
                format.percent = percentCode(format.code);
                format.date = dateForm(format.id, format.code);
            }
            // A code given again for an id before any style took it
            // replaces it in place, so that redefinitions cost nothing.
            const auto known = byId.find(id);
            if (known != byId.end() && !used[known->second]) {
                formats[known->second] = std::move(format);
            } else {
                byId[id] = formats.size();
                formats.push_back(std::move(format));
                used.push_back(false);
            }
        } else if (name == "cellXfs") {
            inCellFormats = true;
        } else if (name == "xf" && inCellFormats) {
            if (styleFormats.size() >= limits.styles)
                refuse(XlsxRefusal::TooManyStyles, limits.styles);
            const long wanted = hasId ? id : 0;
            auto known = byId.find(wanted);
            if (known == byId.end()) {
                known = byId.emplace(wanted, formats.size()).first;
                formats.push_back(builtIn(wanted));
                used.push_back(false);
            }
            used[known->second] = true;
            styleFormats.push_back(std::uint32_t(known->second));
        }
    };
    styles.end = [&](std::string_view name) { inCellFormats &= name != "cellXfs"; };
    parsePart(path, styles);
}

void Workbook::readSharedStrings(const std::string &path)
{
    // Text runs count; phonetic runs (rPh) do not.
    std::string text;
    int phonetic = 0;
    XmlPart shared;
    shared.collectLimit = cellBytes();
    const auto tooLong = [this] { refuse(XlsxRefusal::SharedTextTooLong, limits.cellCharacters); };
    shared.tooLong = tooLong;
    shared.start = [&](std::string_view name, const char **) {
        if (name == "si")
            text.clear();
        else if (name == "rPh")
            ++phonetic;
        else if (name == "t" && phonetic == 0)
            shared.collecting = &text;
    };
    shared.end = [&](std::string_view name) {
        if (name == "t") {
            shared.collecting = nullptr;
        } else if (name == "rPh") {
            --phonetic;
        } else if (name == "si") {
            const std::string decoded = unescaped(text);
            if (utf16Length(decoded) > limits.cellCharacters)
                tooLong();
            strings += decoded;
            ends.push_back(strings.size());
        }
    };
    parsePart(path, shared);
}

// The sheet's merged ranges, which it writes after its rows: read in a pass
// of their own before the rows are, each range kept in 16 bytes and only up
// to the limit, those that are no range left out.
void Workbook::readMerges(const std::string &path)
{
    layout->merges.clear();
    int depth = 0, mergesAt = -1; // the depth of the open mergeCells element
    XmlPart part;
    part.start = [&](std::string_view name, const char **attributes) {
        ++depth;
        if (name == "mergeCells" && mergesAt < 0) {
            mergesAt = depth;
        } else if (name == "mergeCell" && mergesAt == depth - 1) {
            const char *ref = attribute(attributes, "ref");
            XlsxMerge merge{};
            if (!ref || !mergedRange(ref, merge))
                return;
            if (layout->merges.size() >= limits.mergedRanges)
                refuse(XlsxRefusal::TooManyMerges, limits.mergedRanges);
            layout->merges.push_back(merge);
        }
    };
    part.end = [&](std::string_view) {
        if (depth-- == mergesAt)
            mergesAt = -1;
    };
    if (!parsePart(path, part))
        broken();
}

namespace {

// The kind of a custom property's value by its element (vt:lpwstr, vt:i4,
// ...); none for one of another kind, a list or bytes, say.
std::optional<XlsxProperty::Kind> propertyKind(std::string_view element)
{
    using Kind = XlsxProperty::Kind;
    static const std::pair<std::string_view, Kind> kinds[] = {
        {"lpwstr", Kind::Text},  {"lpstr", Kind::Text},   {"bstr", Kind::Text},
        {"i1", Kind::Integer},   {"i2", Kind::Integer},   {"i4", Kind::Integer},
        {"i8", Kind::Integer},   {"int", Kind::Integer},  {"ui1", Kind::Integer},
        {"ui2", Kind::Integer},  {"ui4", Kind::Integer},  {"ui8", Kind::Integer},
        {"uint", Kind::Integer}, {"r4", Kind::Number},    {"r8", Kind::Number},
        {"bool", Kind::Boolean}, {"filetime", Kind::Date}};
    for (const auto &[name, kind] : kinds)
        if (element == name)
            return kind;
    return std::nullopt;
}

} // namespace

// The custom document properties: the program's own whose value is text,
// and those of other names of the kinds known, each value the text of the
// property's first element (a list's items are not its value); one longer
// than a cell's text is left out. A workbook need not have any.
void Workbook::readProperties()
{
    sheetsRead->properties.clear();
    sheetsRead->otherProperties.clear();
    sheetsRead->otherPropertiesLeftOut = 0;
    std::string name, value;
    std::optional<XlsxProperty::Kind> kind;
    bool inProperty = false, valueSeen = false, overlong = false;
    XmlPart part;
    part.collectLimit = cellBytes();
    part.tooLong = [&] {
        overlong = true;
        part.collecting = nullptr;
    };
    part.start = [&](std::string_view element, const char **attributes) {
        if (element == "property") {
            const char *named = attribute(attributes, "name");
            inProperty = named != nullptr;
            name = named ? named : "";
            value.clear();
            kind.reset();
            valueSeen = overlong = false;
        } else if (inProperty && !valueSeen) {
            valueSeen = true;
            kind = propertyKind(element);
            if (kind)
                part.collecting = &value;
        } else {
            part.collecting = nullptr; // within a list
        }
    };
    part.end = [&](std::string_view element) {
        part.collecting = nullptr;
        if (element != "property" || !inProperty)
            return;
        inProperty = false;
        if (name.compare(0, ownPropertyPrefix.size(), ownPropertyPrefix) == 0) {
            if (kind == XlsxProperty::Text && !overlong &&
                sheetsRead->properties.size() < limits.properties)
                sheetsRead->properties.emplace_back(std::move(name), std::move(value));
        } else if (kind && !overlong && sheetsRead->otherProperties.size() < limits.properties) {
            sheetsRead->otherProperties.push_back({std::move(name), *kind, std::move(value)});
        } else {
            ++sheetsRead->otherPropertiesLeftOut;
        }
    };
    // The properties are the program's notes beside the sheets: a part
    // that cannot be read loses them, not the workbook. What it inflated
    // still counts.
    try {
        parsePart("docProps/custom.xml", part);
    } catch (const XlsxRefusal &refusal) {
        if (refusal.code != XlsxRefusal::PartUnreadable && refusal.code != XlsxRefusal::TagTooLong)
            throw;
        sheetsRead->properties.clear();
        sheetsRead->otherProperties.clear();
        sheetsRead->otherPropertiesLeftOut = 0;
    }
}

} // namespace planning::xlsx
