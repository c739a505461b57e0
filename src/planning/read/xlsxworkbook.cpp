// The workbook's archive and its XML parts: finding, inflating and parsing
// a part within the limits, and the sheets' paths.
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

// A part's path with "." and ".." resolved and no empty steps, as
// QDir::cleanPath gives it: a leading / stays, and so does a ".." that has
// no step to take back.
std::string cleanPath(std::string_view path)
{
    // An empty path stays empty, while a path whose steps cancel out, such as a/.., comes back as
    // "." at the end.
    if (path.empty())
        return {};
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> steps;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == path.npos ? std::string_view() : path.substr(slash + 1);
        if (step.empty() || step == ".")
            continue;
        // A ".." takes back a named step only: xl/../custom/a.xml gives custom/a.xml, while in
        // ../.. the second finds ".." before it and is kept too.
        if (step == ".." && !steps.empty() && steps.back() != "..")
            steps.pop_back();
        else
            steps.push_back(step);
    }
    std::string clean = absolute ? "/" : "";
    for (std::size_t i = 0; i < steps.size(); ++i)
        clean.append(i == 0 ? "" : "/").append(steps[i]);
    return clean.empty() ? "." : clean;
}

std::string_view localName(const char *name)
{
    const std::string_view qualified(name);
    const std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The array is expat's: name and value in turn, ended by a null. The first match wins, and as
// prefixes are ignored, "id" also finds r:id, but not sheetId. The value belongs to expat and
// lasts only as long as the handler's call, so callers copy what they keep.
const char *attribute(const char **attributes, std::string_view name)
{
    for (; *attributes; attributes += 2)
        if (localName(attributes[0]) == name)
            return attributes[1];
    return nullptr;
}

// A number format shows percentages: built-in 9 (0%) and 10 (0.00%), or a
// code with % outside quotes.
bool percentCode(std::string_view code)
{
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // A backslash takes the next character out of the test: 0.0% is a percentage, 0\% and 0"%"
        // are not.
        if (code[i] == '"')
            quoted = !quoted;
        else if (code[i] == '\\')
            ++i;
        else if (code[i] == '%' && !quoted)
            return true;
    }
    return false;
}

// A cell reference as the format writes it, B7: upper-case column letters,
// no $, then the row from 1. False for any other text.
bool cellReference(std::string_view reference, std::uint32_t &column, std::uint64_t &row)
{
    std::size_t letters = 0;
    column = 0;
    // Letters count in base 26 with A as 1, so AB is 1 * 26 + 2 = 28, and 27 once made zero-based
    // below. Stopping after four letters keeps the sum far from overflowing; a fifth falls among
    // the digits and fails there. The column is not held to maxColumns here.
    for (; letters < reference.size() && letters < 4 && reference[letters] >= 'A' &&
           reference[letters] <= 'Z';
         ++letters)
        column = column * 26 + std::uint32_t(reference[letters] - 'A' + 1);
    const std::string_view digits = reference.substr(letters);
    // Refusing a leading 0 also refuses row 0, and parse fails on a row too large for its type or
    // on anything after the digits. The column has been overwritten by then, so it means something
    // only when the result is true.
    if (letters == 0 || digits.empty() || digits.front() == '0' || !parse(digits, row))
        return false;
    --column;
    return true;
}

// Text with the format's escapes _xHHHH_ decoded: a UTF-16 unit each, pairs
// of surrogates joined. An escape that gives no character stays as it is.
std::string unescaped(std::string_view text)
{
    if (text.find("_x") == text.npos)
        return std::string(text);
    // The unit of the escape at i, or -1 when there is none. The position is clamped because the
    // look for a second surrogate may start past the end, where substr would throw.
    const auto unitAt = [&text](std::size_t i) -> long {
        if (!beginsEscape(text.substr(std::min(i, text.size()))) || text.size() < i + 7 ||
            text[i + 6] != '_')
            return -1;
        return std::strtol(std::string(text.substr(i + 2, 4)).c_str(), nullptr, 16);
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        long unit = unitAt(i);
        std::size_t length = 7;
        char32_t code = char32_t(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long low = unitAt(i + 7);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The two halves carry ten bits each: _xD83D__xDE00_ gives 0x10000 + (0x3D << 10)
                // + 0x200 = 0x1F600, and both escapes, 14 bytes, are passed over.
                code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
                length = 14;
            } else {
                unit = -1;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            unit = -1;
        }
        // Only one byte is copied, so an escape further on is still found. What an escape decodes
        // to is not looked at again: _x005F_x0041_ gives _ for its first seven bytes, then x0041_
        // as plain text.
        if (unit < 0) {
            out += text[i++];
            continue;
        }
        // The character is written as UTF-8 in one to four bytes: _x00E9_ becomes C3 A9.
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        i += length;
    }
    return out;
}

// Runs expat over the part as inflatePart delivers it, calling the part's handlers on the way.
// False means that the archive has no such part; damage, a limit passed or a handler's exception
// is thrown instead.
bool Workbook::parsePart(const std::string &path, XmlPart &part)
{
    partName = path;
    if (zip_name_locate(archive, path.c_str(), ZIP_FL_NOCASE) < 0)
        return false;
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                         XML_ParserFree);
    // The context points at the member failure, which must be empty here: guarded runs no handler
    // while one is recorded.
    ParseContext context{&part, &failure, parser.get()};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(
        parser.get(),
        [](void *data, const char *name, const char **attributes) {
            guarded(data, [&](XmlPart &p) { p.start(localName(name), attributes); });
        },
        [](void *data, const char *name) {
            guarded(data, [&](XmlPart &p) { p.end(localName(name)); });
        });
    XML_SetCharacterDataHandler(parser.get(), [](void *data, const char *text, int size) {
        guarded(data, [&](XmlPart &p) {
            if (!p.collecting)
                return;
            // expat may hand over one element's text in several pieces, so the limit is checked
            // against what is already collected plus this piece, before it is appended.
            if (p.collecting->size() + std::size_t(size) > p.collectLimit)
                p.tooLong();
            if (p.collecting) // a text past the limit may be left out instead
                p.collecting->append(text, std::size_t(size));
        });
    });
    // No document type, and so no entity that could expand.
    XML_SetStartDoctypeDeclHandler(
        parser.get(), [](void *data, const char *, const char *, const char *, int) {
            // No failure is recorded here, so the stopped parse ends in broken() below and the
            // part is reported as unreadable.
            XML_StopParser(static_cast<ParseContext *>(data)->parser, XML_FALSE);
        });
    std::int64_t fed = 0;
    return inflatePart(path, [&](std::string_view chunk) {
        const auto size = std::int64_t(chunk.size());
        fed += size;
        // The empty chunk that ends the part is passed on as the final one, which makes expat fail
        // on a document cut short.
        if (XML_Parse(parser.get(), chunk.data(), int(size), size == 0) != XML_STATUS_OK) {
            // A handler's exception also makes XML_Parse fail, so it is looked for first;
            // otherwise a limit passed would be reported as damage. The exchange empties failure
            // for the next part.
            if (failure)
                std::rethrow_exception(std::exchange(failure, nullptr));
            broken();
        }
        // expat keeps a tag, a comment or an instruction whole until it
        // ends: what it holds back is bounded here, character data is not
        // held.
        if (fed - std::max<std::int64_t>(XML_GetCurrentByteIndex(parser.get()), 0) >
            limits.markupBytes)
            damaged(XlsxRefusal::TagTooLong);
    });
}

bool Workbook::inflatePart(const std::string &path,
                           const std::function<void(std::string_view chunk)> &take)
{
    partName = path;
    const zip_int64_t index = zip_name_locate(archive, path.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return false;
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(
        zip_fopen_index(archive, zip_uint64_t(index), 0), zip_fclose);
    // A part that is listed but cannot be opened is damage, unlike a missing one, which gives
    // false.
    if (!file)
        broken();
    char buffer[1 << 16];
    zip_int64_t size = 0;
    // The read that returns 0 is handed on too, so take hears of the end, and an empty part still
    // gives one call. The view points into the buffer and holds only during that call.
    do {
        size = zip_fread(file.get(), buffer, sizeof buffer);
        if (size < 0)
            broken();
        // The budget belongs to the workbook, not to the part: it counts the bytes really
        // inflated, and reading a part again spends it again. It is checked before the chunk is
        // handed on.
        budget -= size;
        if (budget < 0)
            refuse(XlsxRefusal::TooLarge, std::uint64_t(limits.inflatedBytes));
        take(std::string_view(buffer, std::size_t(size)));
    } while (size > 0);
    return true;
}

// The workbook part gives each sheet's name and relationship id, then the relationships turn ids
// into paths. On the way this sets sharedStringsPath and stylesPath, so it must run before they
// are used.
std::vector<std::pair<std::string, std::string>> Workbook::sheetPaths()
{
    std::vector<std::pair<std::string, std::string>> sheets; // name, then relationship id
    XmlPart book;
    book.start = [&](std::string_view name, const char **attributes) {
        if (name == "workbookPr" && sheetsRead) {
            const char *counted = attribute(attributes, "date1904");
            sheetsRead->date1904 = counted && (std::string_view(counted) == "1" ||
                                               std::string_view(counted) == "true");
        }
        if (name != "sheet")
            return;
        const char *sheetName = attribute(attributes, "name");
        const char *id = attribute(attributes, "id");
        if (sheetName && id)
            sheets.emplace_back(sheetName, id);
    };
    book.end = [](std::string_view) {};
    parsePart("xl/workbook.xml", book);
    if (sheetsRead) {
        // Cleared first, so that a second call does not list the sheets twice.
        sheetsRead->all.clear();
        for (const auto &sheet : sheets)
            sheetsRead->all.push_back(sheet.first);
    }
    std::map<std::string, std::string> paths; // by relationship id
    XmlPart relations;
    relations.start = [&](std::string_view name, const char **attributes) {
        const char *id = attribute(attributes, "Id");
        const char *target = attribute(attributes, "Target");
        const char *type = attribute(attributes, "Type");
        if (name != "Relationship" || !id || !target || !type)
            return;
        const std::string_view given(target);
        // A target with a leading / counts from the archive's root, any other from xl/:
        // /xl/worksheets/a.xml and worksheets/a.xml both give xl/worksheets/a.xml, without the
        // slash, as the archive names its entries.
        const std::string resolved = !given.empty() && given.front() == '/'
                                         ? cleanPath(given.substr(1))
                                         : cleanPath("xl/" + std::string(given));
        const std::string_view kind(type);
        // Only the end of the type is compared, as the address before it differs between the
        // format's transitional and strict forms. The 14 and the 7 below are the lengths of the
        // endings and must change with them.
        if (kind.size() >= 14 && kind.substr(kind.size() - 14) == "/sharedStrings")
            sharedStringsPath = resolved;
        else if (kind.size() >= 7 && kind.substr(kind.size() - 7) == "/styles")
            stylesPath = resolved;
        paths[id] = resolved;
    };
    relations.end = [](std::string_view) {};
    parsePart("xl/_rels/workbook.xml.rels", relations);
    for (auto &sheet : sheets) {
        const auto path = paths.find(sheet.second);
        sheet.second = path == paths.end() ? std::string() : path->second;
    }
    return sheets;
}

std::string Workbook::sheetPath(std::string_view sheet)
{
    const std::vector<std::pair<std::string, std::string>> sheets = sheetPaths();
    const auto wanted = std::find_if(sheets.begin(), sheets.end(), [&](const auto &named) {
        // An empty name takes the first sheet; otherwise the name must match exactly, and the
        // first of two alike is taken.
        return sheet.empty() || named.first == sheet;
    });
    if (wanted == sheets.end()) {
        XlsxRefusal refusal{sheets.empty() ? XlsxRefusal::NoWorksheet : XlsxRefusal::NoSuchSheet};
        refusal.sheet = sheet;
        for (const auto &named : sheets)
            refusal.sheets.push_back(named.first);
        throw refusal;
    }
    if (sheetsRead)
        sheetsRead->read = wanted->first;
    // The sheet is listed but no relationship gives its path. partName is then still the
    // relationships part, which sheetPaths asked for last, so the refusal names that one.
    if (wanted->second.empty())
        broken();
    return wanted->second;
}

// Every part the choice wants, in the archive's order, each element's start
// handed to the sink, which may take the element's own text.
void Workbook::readParts(const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                         const XlsxBytesSink &bytes)
{
    std::vector<std::pair<std::string, XlsxPartRead>> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The choice is made for the whole archive before anything is inflated, and the names are
    // copied out of it.
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(archive, zip_uint64_t(i), 0))
            if (const XlsxPartRead how = wanted(name); how != XlsxPartRead::Skip)
                names.emplace_back(name, how);
    for (const auto &named : names) {
        const std::string &name = named.first; // a plain name, which lambdas may capture
        if (named.second == XlsxPartRead::Bytes) {
            inflatePart(name, [&](std::string_view chunk) { bytes(name, chunk); });
            continue;
        }
        XmlPart part;
        part.collectLimit = cellBytes();
        part.tooLong = [this] { refuse(XlsxRefusal::SharedTextTooLong, limits.cellCharacters); };
        part.start = [&](std::string_view element, const char **attributes) {
            // Each start decides anew, so a child element ends its parent's collecting unless the
            // sink gives it a string of its own. The string is cleared, so the sink may offer the
            // same one each time.
            part.collecting = sink(name, element, attributes);
            if (part.collecting)
                part.collecting->clear();
        };
        // Any end stops the collecting, so text that follows a child inside its parent is not
        // taken.
        part.end = [&part](std::string_view) { part.collecting = nullptr; };
        parsePart(name, part);
    }
}

} // namespace planning::xlsx
