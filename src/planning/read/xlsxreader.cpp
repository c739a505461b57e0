#include "xlsxreader.h"

#include "datecells.h"

#include "textencoding.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <optional>

#include "values.h"

namespace planning {

namespace {

constexpr std::uint32_t maxColumns = 16384; // XFD, Excel's last column
constexpr std::uint64_t maxRows = 1048576;  // and its last row

// A part's path with "." and ".." resolved and no empty steps, as
// QDir::cleanPath gives it: a leading / stays, and so does a ".." that has
// no step to take back.
std::string cleanPath(std::string_view path)
{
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

const char *attribute(const char **attributes, std::string_view name)
{
    for (; *attributes; attributes += 2)
        if (localName(attributes[0]) == name)
            return attributes[1];
    return nullptr;
}

// The handlers of one part; text is handed over only while collecting, up
// to collectLimit bytes.
struct XmlPart {
    std::function<void(std::string_view, const char **)> start;
    std::function<void(std::string_view)> end;
    std::string *collecting = nullptr;
    std::size_t collectLimit = 0;
    // The collected text passes the limit: throws, or stops collecting it.
    std::function<void()> tooLong;
};

struct ParseContext {
    XmlPart *part;
    std::exception_ptr *failure;
    XML_Parser parser;
};

// Runs a handler unless a failure is recorded; what it throws stops the
// parser and is kept for after, as no exception may pass through the C
// library. expat still calls the end handler of an element whose start
// failed, so that every handler must see the failure first.
template <typename Call> void guarded(void *data, Call &&call)
{
    auto *context = static_cast<ParseContext *>(data);
    if (*context->failure)
        return;
    try {
        call(*context->part);
    } catch (...) {
        *context->failure = std::current_exception();
        XML_StopParser(context->parser, XML_FALSE);
    }
}

// A number format shows percentages: built-in 9 (0%) and 10 (0.00%), or a
// code with % outside quotes.
bool percentCode(std::string_view code)
{
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"')
            quoted = !quoted;
        else if (code[i] == '\\')
            ++i;
        else if (code[i] == '%' && !quoted)
            return true;
    }
    return false;
}

template <typename T> bool parse(std::string_view text, T &value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A cell reference as the format writes it, B7: upper-case column letters,
// no $, then the row from 1. False for any other text.
bool cellReference(std::string_view reference, std::uint32_t &column, std::uint64_t &row)
{
    std::size_t letters = 0;
    column = 0;
    for (; letters < reference.size() && letters < 4 && reference[letters] >= 'A' &&
           reference[letters] <= 'Z';
         ++letters)
        column = column * 26 + std::uint32_t(reference[letters] - 'A' + 1);
    const std::string_view digits = reference.substr(letters);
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
                code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
                length = 14;
            } else {
                unit = -1;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            unit = -1;
        }
        if (unit < 0) {
            out += text[i++];
            continue;
        }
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

class Workbook {
public:
    // Takes the source, which zip_open_from_source frees with the archive.
    Workbook(zip_source_t *source, const XlsxLimits &limits)
        : limits(limits), budget(limits.inflatedBytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        archive =
            source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
        zip_error_fini(&error);
        if (!archive) {
            if (source)
                zip_source_free(source);
            throw XlsxRefusal{XlsxRefusal::NotWorkbook};
        }
        if (zip_name_locate(archive, "xl/workbook.xml", ZIP_FL_NOCASE) < 0) {
            const auto code = zip_name_locate(archive, "xl/workbook.bin", ZIP_FL_NOCASE) >= 0
                                  ? XlsxRefusal::BinaryWorkbook
                              : zip_name_locate(archive, "content.xml", 0) >= 0 &&
                                      zip_name_locate(archive, "mimetype", 0) >= 0
                                  ? XlsxRefusal::OpenDocument
                                  : XlsxRefusal::NotWorkbook;
            zip_discard(archive);
            throw XlsxRefusal{code};
        }
    }
    ~Workbook() { zip_discard(archive); }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    void read(std::string_view sheet, const XlsxRowSink &sink);
    void readEvery(const XlsxSheetSink &begin, const XlsxRowSink &sink);
    void readParts(const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                   const XlsxBytesSink &bytes);
    XlsxSheets *sheetsRead = nullptr; // told which sheet was read, when given
    XlsxLayout *layout = nullptr;     // told the merged ranges and hidden rows, when given

private:
    bool parsePart(const std::string &path, XmlPart &part);
    // Hands the part's bytes to take as they inflate, the last call with
    // none; false when there is no such part.
    bool inflatePart(const std::string &path,
                     const std::function<void(std::string_view chunk)> &take);
    std::string sheetPath(std::string_view sheet);
    // Every sheet's name and the path of its part (empty when the workbook's
    // relationships give none), in the workbook's order.
    std::vector<std::pair<std::string, std::string>> sheetPaths();
    // What the sheets' cells refer to: the properties, styles and shared strings.
    void readShared();
    void readRows(const std::string &path, const XlsxRowSink &sink);
    // The steps of a sheet's rows: a row's number and a cell's column from
    // their references, the ones before them, and a cell's value as text.
    std::uint64_t rowNumberOf(const char **attributes, std::uint64_t previous) const;
    std::uint32_t cellColumnOf(const char **attributes, std::int64_t previous,
                               std::uint64_t rowNumber) const;
    std::string valueText(const std::string &type, const std::string &value,
                          const XlsxFormat *format, std::uint64_t rowNumber,
                          XlsxCell::Kind &kind) const;
    void readStyles(const std::string &path);
    void readSharedStrings(const std::string &path);
    void readMerges(const std::string &path);
    void readProperties();
    // The part being read is damaged, as the code says.
    [[noreturn]] void damaged(XlsxRefusal::Code code = XlsxRefusal::PartUnreadable) const
    {
        XlsxRefusal refusal{code};
        refusal.part = partName;
        throw refusal;
    }
    [[noreturn]] void broken() const { damaged(); }
    [[noreturn]] void refuse(XlsxRefusal::Code code, std::uint64_t limit,
                             std::uint64_t row = 0) const
    {
        XlsxRefusal refusal{code};
        refusal.limit = limit;
        refusal.row = row;
        throw refusal;
    }
    // The most bytes of a cell's text as the sheet writes it: seven for each
    // UTF-16 unit, the length of an escape _xHHHH_; the decoded text is
    // held to the characters a cell holds.
    std::size_t cellBytes() const { return limits.cellCharacters * 7; }
    [[noreturn]] void cellTooLong(std::uint64_t row) const
    {
        refuse(XlsxRefusal::CellTooLong, limits.cellCharacters, row);
    }

    zip_t *archive = nullptr;
    XlsxLimits limits;
    std::int64_t budget;
    std::string partName;
    std::exception_ptr failure; // thrown in a handler, rethrown after the parser returns
    std::string sharedStringsPath, stylesPath;
    std::string strings;                     // the shared strings, one after another
    std::vector<std::size_t> ends;           // where each ends
    std::vector<XlsxFormat> formats;         // each id's once
    std::vector<std::uint32_t> styleFormats; // by cell style index, the format's
};

bool Workbook::parsePart(const std::string &path, XmlPart &part)
{
    partName = path;
    if (zip_name_locate(archive, path.c_str(), ZIP_FL_NOCASE) < 0)
        return false;
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                         XML_ParserFree);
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
            if (p.collecting->size() + std::size_t(size) > p.collectLimit)
                p.tooLong();
            if (p.collecting) // a text past the limit may be left out instead
                p.collecting->append(text, std::size_t(size));
        });
    });
    // No document type, and so no entity that could expand.
    XML_SetStartDoctypeDeclHandler(
        parser.get(), [](void *data, const char *, const char *, const char *, int) {
            XML_StopParser(static_cast<ParseContext *>(data)->parser, XML_FALSE);
        });
    std::int64_t fed = 0;
    return inflatePart(path, [&](std::string_view chunk) {
        const auto size = std::int64_t(chunk.size());
        fed += size;
        if (XML_Parse(parser.get(), chunk.data(), int(size), size == 0) != XML_STATUS_OK) {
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
    if (!file)
        broken();
    char buffer[1 << 16];
    zip_int64_t size = 0;
    do {
        size = zip_fread(file.get(), buffer, sizeof buffer);
        if (size < 0)
            broken();
        budget -= size;
        if (budget < 0)
            refuse(XlsxRefusal::TooLarge, std::uint64_t(limits.inflatedBytes));
        take(std::string_view(buffer, std::size_t(size)));
    } while (size > 0);
    return true;
}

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
        const std::string resolved = !given.empty() && given.front() == '/'
                                         ? cleanPath(given.substr(1))
                                         : cleanPath("xl/" + std::string(given));
        const std::string_view kind(type);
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
    if (wanted->second.empty())
        broken();
    return wanted->second;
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

void Workbook::read(std::string_view sheet, const XlsxRowSink &sink)
{
    const std::string path = sheetPath(sheet);
    readShared();
    if (layout)
        readMerges(path);
    readRows(path, sink);
}

// The sheets one after another from one archive, so that all of them
// together are bounded as one sheet is. A refusal of a row names its sheet.
void Workbook::readEvery(const XlsxSheetSink &begin, const XlsxRowSink &sink)
{
    const std::vector<std::pair<std::string, std::string>> sheets = sheetPaths();
    if (sheets.empty())
        throw XlsxRefusal{XlsxRefusal::NoWorksheet};
    if (std::any_of(sheets.begin(), sheets.end(), [](const auto &s) { return s.second.empty(); }))
        broken(); // the relationships, read last
    readShared();
    for (const auto &[name, path] : sheets) {
        if (sheetsRead)
            sheetsRead->read = name;
        if (layout)
            readMerges(path);
        begin(name);
        try {
            readRows(path, sink);
        } catch (XlsxRefusal &refusal) {
            if (refusal.row != 0)
                refusal.sheet = name;
            throw;
        } catch (const XlsxSheetDone &) {
        }
    }
}

void Workbook::readShared()
{
    if (sheetsRead)
        readProperties();
    readStyles(stylesPath.empty() ? "xl/styles.xml" : stylesPath);
    readSharedStrings(sharedStringsPath.empty() ? "xl/sharedStrings.xml" : sharedStringsPath);
}

void Workbook::readRows(const std::string &path, const XlsxRowSink &sink)
{

    // Where the parser is: rows and cells only inside the sheet's data, a
    // cell only inside a row, a value only inside a cell.
    enum class Place { Outside, Data, Row, Cell } place = Place::Outside;
    std::uint64_t rowNumber = 0;
    bool rowHidden = false;
    std::int64_t column = -1;
    std::string type, value;
    // The cell has a formula, and an element for its result.
    bool formula = false, valueGiven = false;
    const XlsxFormat *cellFormat = nullptr; // the cell's style's, when it has one in range
    int phonetic = 0;
    // The row's cells that hold text: shared strings by reference, other
    // texts in rowText.
    struct Held {
        std::uint32_t column;
        const std::string *base;
        std::size_t start, size;
        XlsxCell::Kind kind = XlsxCell::Text;
        const XlsxFormat *format = nullptr; // a number's, when it has one
    };
    std::vector<Held> held;
    std::string rowText;
    std::size_t rowBytes = 0;
    std::vector<XlsxCell> cells;
    XmlPart part;
    part.collectLimit = cellBytes();
    part.tooLong = [&] { cellTooLong(rowNumber); };
    const auto nested = [&] { damaged(XlsxRefusal::Misplaced); };
    part.start = [&](std::string_view name, const char **attributes) {
        if (name == "sheetData") {
            if (place != Place::Outside)
                nested();
            place = Place::Data;
        } else if (place == Place::Outside) {
            return; // the sheet's other parts: columns, merged cells, views
        } else if (name == "row") {
            if (place != Place::Data)
                nested();
            rowNumber = rowNumberOf(attributes, rowNumber);
            const char *hidden = attribute(attributes, "hidden");
            rowHidden =
                hidden && (std::strcmp(hidden, "1") == 0 || std::strcmp(hidden, "true") == 0);
            place = Place::Row;
            held.clear();
            rowText.clear();
            rowBytes = 0;
            column = -1;
        } else if (name == "c") {
            if (place != Place::Row)
                nested();
            column = cellColumnOf(attributes, column, rowNumber);
            const char *t = attribute(attributes, "t");
            type = t ? t : "n";
            const char *s = attribute(attributes, "s");
            std::size_t style = 0;
            cellFormat = s && parse(std::string_view(s), style) && style < styleFormats.size()
                             ? &formats[styleFormats[style]]
                             : nullptr;
            value.clear();
            phonetic = 0;
            formula = valueGiven = false;
            place = Place::Cell;
        } else if (name == "rPh" && place == Place::Cell) {
            ++phonetic;
        } else if (name == "f" && place == Place::Cell) {
            formula = true;
        } else if (name == "v" || name == "t") {
            if (place != Place::Cell)
                nested();
            valueGiven |= name == "v";
            if (phonetic == 0)
                part.collecting = &value;
        }
    };
    part.end = [&](std::string_view name) {
        if (place == Place::Outside)
            return;
        if (name == "sheetData") {
            place = Place::Outside;
        } else if (name == "v" || name == "t") {
            part.collecting = nullptr;
        } else if (name == "rPh" && place == Place::Cell) {
            --phonetic;
        } else if (name == "c" && place == Place::Cell) {
            place = Place::Row;
            Held cell{std::uint32_t(column), &rowText, rowText.size(), 0};
            // A formula's result: a text one may be empty, any other is
            // not. A formula with no value, its own or shared from another
            // cell (<f t="shared" si="0"/>), has none.
            if (formula && (!valueGiven || (value.empty() && type != "str"))) {
                cell.kind = XlsxCell::FormulaNoValue;
            } else if (type == "s") {
                std::size_t index = 0;
                if (value.empty())
                    return;
                if (!parse(std::string_view(value), index) || index >= ends.size())
                    damaged(XlsxRefusal::NoSharedString);
                cell.base = &strings;
                cell.start = index == 0 ? 0 : ends[index - 1];
                cell.size = ends[index] - cell.start;
            } else {
                const std::string text = valueText(type, value, cellFormat, rowNumber, cell.kind);
                if (cell.kind == XlsxCell::Number)
                    cell.format = cellFormat;
                rowText += text;
                cell.size = text.size();
            }
            if (cell.size == 0 && cell.kind != XlsxCell::FormulaNoValue)
                return;
            rowBytes += cell.size;
            if (rowBytes > limits.rowTextBytes)
                refuse(XlsxRefusal::RowTooLong, limits.rowTextBytes, rowNumber);
            held.push_back(cell);
        } else if (name == "row" && place == Place::Row) {
            place = Place::Data;
            if (held.empty())
                return;
            cells.clear();
            for (const Held &h : held)
                cells.push_back({h.column, std::string_view(h.base->data() + h.start, h.size),
                                 h.kind, h.format ? h.format->id : 0,
                                 h.format ? std::string_view(h.format->code) : std::string_view(),
                                 h.format});
            if (layout)
                layout->hidden = rowHidden;
            sink(rowNumber, cells);
        }
    };
    if (!parsePart(path, part))
        broken();
}

std::uint64_t Workbook::rowNumberOf(const char **attributes, std::uint64_t previous) const
{
    const char *r = attribute(attributes, "r");
    std::uint64_t number = previous + 1;
    if (r && !parse(std::string_view(r), number))
        damaged(XlsxRefusal::RowNotNumber);
    if (number <= previous)
        damaged(XlsxRefusal::RowOutOfOrder);
    if (number > limits.rows)
        refuse(XlsxRefusal::TooManyRows, limits.rows);
    return number;
}

std::uint32_t Workbook::cellColumnOf(const char **attributes, std::int64_t previous,
                                     std::uint64_t rowNumber) const
{
    const char *r = attribute(attributes, "r");
    std::uint32_t at = std::uint32_t(previous + 1);
    std::uint64_t row = rowNumber;
    if (r && !cellReference(r, at, row))
        damaged(XlsxRefusal::CellNotA1);
    if (at >= maxColumns)
        damaged(XlsxRefusal::CellOutOfRange);
    if (row != rowNumber || std::int64_t(at) <= previous)
        damaged(XlsxRefusal::CellOutOfOrder);
    return at;
}

// A cell's value of the type given, not a shared string's, as the text it
// shows, and the kind it is; kind stays Text unless it is another.
std::string Workbook::valueText(const std::string &type, const std::string &value,
                                const XlsxFormat *format, std::uint64_t rowNumber,
                                XlsxCell::Kind &kind) const
{
    if (type == "b") {
        kind = value == "1" || value == "0" ? XlsxCell::Boolean : XlsxCell::Text;
        return value == "1" ? "TRUE" : value == "0" ? "FALSE" : value;
    }
    if (type == "n" && !value.empty()) {
        const auto number = readDecimal(value);
        kind = number ? XlsxCell::Number : XlsxCell::Text;
        return number ? numberText(*number, format && format->percent) : value;
    }
    if (type == "inlineStr" || type == "str") {
        std::string text = unescaped(value);
        if (utf16Length(text) > limits.cellCharacters)
            cellTooLong(rowNumber);
        return text;
    }
    return value; // errors, and dates as ISO text
}

// Every part the choice wants, in the archive's order, each element's start
// handed to the sink, which may take the element's own text.
void Workbook::readParts(const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                         const XlsxBytesSink &bytes)
{
    std::vector<std::pair<std::string, XlsxPartRead>> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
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
            part.collecting = sink(name, element, attributes);
            if (part.collecting)
                part.collecting->clear();
        };
        part.end = [&part](std::string_view) { part.collecting = nullptr; };
        parsePart(name, part);
    }
}

} // namespace

// An OLE compound file is an older workbook, or one saved with a password.
[[noreturn]] void refuseCompound(std::string_view bytes)
{
    throw XlsxRefusal{holdsEncryptionInfo(bytes) ? XlsxRefusal::Encrypted
                                                 : XlsxRefusal::CompoundFile};
}

namespace {

std::unique_ptr<Workbook> openWorkbook(std::string_view bytes, const XlsxLimits &limits)
{
    if (beginsAsCompoundFile(bytes))
        refuseCompound(bytes);
    // An empty buffer is a source of no bytes, which is no archive.
    return std::make_unique<Workbook>(zip_source_buffer_create(bytes.empty() ? "" : bytes.data(),
                                                               zip_uint64_t(bytes.size()), 0,
                                                               nullptr),
                                      limits);
}

std::unique_ptr<Workbook> openWorkbook(std::FILE *file, const XlsxLimits &limits)
{
    char start[8] = {};
    const std::size_t read = std::fread(start, 1, sizeof start, file);
    if (beginsAsCompoundFile(std::string_view(start, read))) {
        std::string bytes(start, read);
        std::vector<char> block(1 << 16);
        for (std::size_t n; bytes.size() < (std::size_t(16) << 20) &&
                            (n = std::fread(block.data(), 1, block.size(), file)) > 0;)
            bytes.append(block.data(), n);
        std::fclose(file);
        refuseCompound(bytes);
    }
    std::rewind(file);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_filep_create(file, 0, -1, &error);
    zip_error_fini(&error);
    if (!source) // otherwise the source closes the file when it is freed
        std::fclose(file);
    return std::make_unique<Workbook>(source, limits);
}

void readWorkbook(const std::unique_ptr<Workbook> &workbook, std::string_view sheet,
                  const XlsxRowSink &sink, XlsxSheets *sheets, XlsxLayout *layout,
                  const XlsxSheetSink &every)
{
    workbook->sheetsRead = sheets;
    workbook->layout = layout;
    if (every)
        workbook->readEvery(every, sink);
    else
        workbook->read(sheet, sink);
}

} // namespace

void readXlsx(std::string_view bytes, std::string_view sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits, XlsxSheets *sheets, XlsxLayout *layout,
              const XlsxSheetSink &every)
{
    readWorkbook(openWorkbook(bytes, limits), sheet, sink, sheets, layout, every);
}

void readXlsx(std::FILE *file, std::string_view sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits, XlsxSheets *sheets, XlsxLayout *layout,
              const XlsxSheetSink &every)
{
    readWorkbook(openWorkbook(file, limits), sheet, sink, sheets, layout, every);
}

void readXlsxParts(std::string_view bytes, const XlsxPartChoice &wanted,
                   const XlsxElementSink &sink, const XlsxBytesSink &raw, const XlsxLimits &limits)
{
    openWorkbook(bytes, limits)->readParts(wanted, sink, raw);
}

void readXlsxParts(std::FILE *file, const XlsxPartChoice &wanted, const XlsxElementSink &sink,
                   const XlsxBytesSink &raw, const XlsxLimits &limits)
{
    openWorkbook(file, limits)->readParts(wanted, sink, raw);
}

bool percentFormat(std::uint32_t id, std::string_view code)
{
    return code.empty() ? id == 9 || id == 10 : percentCode(code);
}

const char *xlsxAttribute(const char **attributes, std::string_view name)
{
    return attribute(attributes, name);
}

bool cellAt(std::string_view reference, std::uint32_t &column, std::uint64_t &row)
{
    return cellReference(reference, column, row);
}

bool mergedRange(std::string_view reference, XlsxMerge &merge)
{
    const std::size_t colon = reference.find(':');
    std::uint32_t first = 0, last = 0;
    std::uint64_t top = 0, bottom = 0;
    if (colon == reference.npos || !cellReference(reference.substr(0, colon), first, top) ||
        !cellReference(reference.substr(colon + 1), last, bottom) || last >= maxColumns ||
        bottom > maxRows || first > last || top > bottom || (first == last && top == bottom))
        return false;
    merge = {std::uint32_t(top), std::uint32_t(bottom), first, last};
    return true;
}

bool beginsEscape(std::string_view text)
{
    return text.size() >= 6 && text.substr(0, 2) == "_x" &&
           std::all_of(text.begin() + 2, text.begin() + 6,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80; // a character begins
        units += byte >= 0xF0;          // beyond the BMP: a surrogate pair
    }
    return units;
}

bool refusalComplete(const XlsxRefusal &refusal)
{
    using Code = XlsxRefusal::Code;
    switch (refusal.code) {
    case Code::NotWorkbook:
    case Code::OpenDocument:
    case Code::BinaryWorkbook:
    case Code::CompoundFile:
    case Code::Encrypted:
    case Code::NoWorksheet:
        return true;
    case Code::PartUnreadable:
    case Code::TagTooLong:
    case Code::Misplaced:
    case Code::RowNotNumber:
    case Code::RowOutOfOrder:
    case Code::CellNotA1:
    case Code::CellOutOfRange:
    case Code::CellOutOfOrder:
    case Code::NoSharedString:
        return !refusal.part.empty();
    case Code::NoSuchSheet:
        return !refusal.sheets.empty();
    case Code::TooLarge:
    case Code::TooManyRows:
    case Code::SharedTextTooLong:
    case Code::TooManyMerges:
    case Code::TooManyStyles:
        return refusal.limit > 0;
    case Code::CellTooLong:
    case Code::RowTooLong:
        return refusal.limit > 0 && refusal.row > 0;
    }
    return false;
}

std::string otherSheets(const XlsxSheets &sheets)
{
    std::string others;
    for (const std::string &name : sheets.all)
        if (name != sheets.read)
            others.append(others.empty() ? "" : ", ").append(name);
    return others;
}

bool beginsAsZip(std::string_view start) { return start.substr(0, 4) == "PK\x03\x04"; }

bool isWorkbookFile(std::string_view fileName, std::string_view start)
{
    const std::string_view suffix = ".xlsx";
    return beginsAsZip(start) ||
           (fileName.size() > suffix.size() &&
            std::equal(
                suffix.begin(), suffix.end(), fileName.end() - suffix.size(),
                [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); }));
}

} // namespace planning
