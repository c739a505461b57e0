/*
 * Turns one worksheet of a zip archive into calls of a row sink, by running expat over the parts
 * it needs. The relationships of the workbook part lead from the sheet's name to its path; styles
 * and shared strings are loaded before the sheet, because its cells refer to both by index. The
 * parts go through one parse loop, which draws on a single budget of inflated bytes and calls the
 * handlers set for that part. What a handler or the sink throws is held while expat unwinds and
 * rethrown afterwards.
 */
#include "xlsxreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <set>

#include "messages.h"
#include "values.h"

namespace planning {

namespace {

constexpr std::size_t maxColumns = 16384; // XFD, Excel's last column

// Drops a namespace prefix, so x:row and row both give row, whatever prefix the producing program
// chose. The view points into the caller's string, here expat's, and must not be kept after the
// handler returns.
std::string_view localName(const char *name)
{
    const std::string_view qualified(name);
    const std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Expat passes attributes as name, value, name, value and a closing null, hence the step of two.
// Prefixes are ignored, so asking for id finds r:id; the comparison is case-sensitive, so it does
// not find Id.
const char *attribute(const char **attributes, std::string_view name)
{
    for (; *attributes; attributes += 2)
        if (localName(attributes[0]) == name)
            return attributes[1];
    return nullptr;
}

// The handlers of one part; text is handed over only while collecting.
struct XmlPart {
    // Both are called without a check by the parse loop's callbacks, so a part with no use for end
    // tags still sets an empty function.
    std::function<void(std::string_view, const char **)> start;
    std::function<void(std::string_view)> end;
    // Points at a string owned by the function that set the handlers. Expat may deliver one text
    // in several pieces, so pieces are appended, and clearing the string is left to the handlers.
    std::string *collecting = nullptr;
};

struct ParseContext {
    XmlPart *part;
    std::exception_ptr *failure;
    XML_Parser parser;
};

// Runs a handler; what it throws stops the parser and is kept for after, as
// no exception may pass through the C library.
template <typename Call> void guarded(void *data, Call &&call)
{
    auto *context = static_cast<ParseContext *>(data);
    try {
        call(*context->part);
    } catch (...) {
        *context->failure = std::current_exception();
        // XML_FALSE makes the stop final: XML_Parse then returns an error, which is where
        // parsePart looks for the kept exception.
        XML_StopParser(context->parser, XML_FALSE);
    }
}

// A number format shows percentages: built-in 9 (0%) and 10 (0.00%), or a
// code with % outside quotes.
bool percentCode(std::string_view code)
{
    // 0.0% is a percentage, while 0"%" and 0\% merely print the sign: quoted text is passed over,
    // and a backslash takes the next character with it.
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

// A cell reference's column from 0 (B7: 1); -1 when it has none.
long columnOf(const char *reference)
{
    // Letters are digits of base 26 counted from A = 1: AA5 gives 1 * 26 + 1 = 27, so column 26.
    // Reading stops after four letters, which keeps the number small; four letters give at least
    // 18278, beyond maxColumns, so the caller still refuses them.
    long column = 0;
    int letters = 0;
    for (; *reference >= 'A' && *reference <= 'Z' && letters < 4; ++reference, ++letters)
        column = column * 26 + (*reference - 'A' + 1);
    return letters == 0 ? -1 : column - 1;
}

template <typename T> bool parse(std::string_view text, T &value)
{
    // The whole text must be the number: an empty text, 12x, a leading space or a value too large
    // for T gives false. After 12x the value may already have been changed, so callers use it just
    // when the result is true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads one workbook through one archive handle. It is built for a single read: the budget, the
// shared strings and the percent flags accumulate in members and are not reset.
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
            // A failed open leaves the source with the caller, so it is freed here; after a
            // successful open it belongs to the archive.
            if (source)
                zip_source_free(source);
            throw XlsxFailure{tr("not an Excel workbook (.xlsx)")};
        }
        // Any zip archive opens this far, a text document's too; the workbook part tells them
        // apart. The archive is discarded by hand before throwing, since the destructor does not
        // run for an object whose constructor threw.
        if (zip_name_locate(archive, "xl/workbook.xml", ZIP_FL_NOCASE) < 0) {
            zip_discard(archive);
            throw XlsxFailure{tr("not an Excel workbook (.xlsx)")};
        }
    }
    ~Workbook() { zip_discard(archive); }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    void read(const QString &sheet, const XlsxRowSink &sink);

private:
    bool parsePart(const QString &path, XmlPart &part);
    QString sheetPath(const QString &sheet);
    void readStyles(const QString &path);
    void readSharedStrings(const QString &path);
    [[noreturn]] void broken() const
    {
        throw XlsxFailure{tr("the workbook is damaged: its part %1 cannot be read").arg(partName)};
    }

    zip_t *archive = nullptr;
    XlsxLimits limits;
    // What is left of limits.inflatedBytes, shared by the parts read, so that many middling parts
    // count as much as one large one.
    std::int64_t budget;
    QString partName;
    std::exception_ptr failure; // thrown in a handler, rethrown after the parser returns
    QString sharedStringsPath, stylesPath;
    std::string strings;             // the shared strings, one after another
    // Offsets into strings, one per shared string. The default budget of 256 MiB keeps them well
    // within 32 bits; a much larger limit would need a wider type.
    std::vector<std::uint32_t> ends; // where each ends
    std::vector<bool> percentStyles; // by cell style index
};

bool Workbook::parsePart(const QString &path, XmlPart &part)
{
    // Set before the lookup, so that the failure message names this part even when the caller is
    // the one to call broken().
    partName = path;
    const zip_int64_t index = zip_name_locate(archive, path.toUtf8().constData(), ZIP_FL_NOCASE);
    // A missing part is reported, not thrown, because the caller knows whether it matters: a
    // workbook may lack styles or shared strings, but not its relationships or the sheet itself.
    if (index < 0)
        return false;
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(
        zip_fopen_index(archive, zip_uint64_t(index), 0), zip_fclose);
    if (!file)
        broken();
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                         XML_ParserFree);
    // Expat keeps just the address, so the context has to live until the last XML_Parse below.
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
        const auto *c = static_cast<ParseContext *>(data);
        if (c->part->collecting)
            c->part->collecting->append(text, std::size_t(size));
    });
    // No document type, and so no entity that could expand.
    XML_SetStartDoctypeDeclHandler(
        parser.get(), [](void *data, const char *, const char *, const char *, int) {
            // Nothing is stored in failure here, so the loop below reports the part as damaged.
            XML_StopParser(static_cast<ParseContext *>(data)->parser, XML_FALSE);
        });
    char buffer[1 << 16];
    zip_int64_t size = 0;
    do {
        size = zip_fread(file.get(), buffer, sizeof buffer);
        if (size < 0)
            broken();
        // Charged by the bytes really inflated, before they are parsed, and not by the size the
        // archive states.
        budget -= size;
        if (budget < 0)
            throw XlsxFailure{tr("the workbook inflates to more than %1 MiB; the largest is %1 MiB")
                                  .arg(limits.inflatedBytes >> 20)};
        // The read of size 0 is passed on as the final piece, which lets expat notice a part that
        // ends in the middle of an element, or an empty one.
        if (XML_Parse(parser.get(), buffer, int(size), size == 0) != XML_STATUS_OK) {
            // A kept exception goes first, as it says more than the parser's error. The exchange
            // empties the member, so a later part does not rethrow it.
            if (failure)
                std::rethrow_exception(std::exchange(failure, nullptr));
            broken();
        }
    } while (size > 0);
    return true;
}

QString Workbook::sheetPath(const QString &sheet)
{
    QStringList names;
    std::string wanted; // the relationship id of the sheet
    XmlPart book;
    book.start = [&](std::string_view name, const char **attributes) {
        if (name != "sheet")
            return;
        const char *sheetName = attribute(attributes, "name");
        const char *id = attribute(attributes, "id");
        if (!sheetName || !id)
            return;
        names << QString::fromUtf8(sheetName);
        // The first match wins, and an empty name matches the first sheet listed. Names are still
        // gathered after that for the message about an unknown sheet.
        if (wanted.empty() && (sheet.isEmpty() || names.back() == sheet))
            wanted = id;
    };
    book.end = [](std::string_view) {};
    parsePart(QStringLiteral("xl/workbook.xml"), book);
    if (wanted.empty())
        throw XlsxFailure{names.isEmpty() ? tr("the workbook holds no worksheet")
                                          : tr("the workbook has no sheet '%1'; its sheets are %2")
                                                .arg(sheet, names.join(QLatin1String(", ")))};
    QString path;
    XmlPart relations;
    relations.start = [&](std::string_view name, const char **attributes) {
        const char *id = attribute(attributes, "Id");
        const char *target = attribute(attributes, "Target");
        const char *type = attribute(attributes, "Type");
        if (name != "Relationship" || !id || !target || !type)
            return;
        // Targets are relative to xl/ unless they begin with a slash: worksheets/sheet1.xml and
        // /xl/worksheets/sheet1.xml both become xl/worksheets/sheet1.xml, the form in which the
        // archive names its entries.
        QString resolved = QString::fromUtf8(target);
        resolved = resolved.startsWith(QLatin1Char('/'))
                       ? QDir::cleanPath(resolved.mid(1))
                       : QDir::cleanPath(QStringLiteral("xl/") + resolved);
        // Compared by its ending, because the transitional and strict forms of the format use
        // different URIs before the same last word.
        const std::string_view kind(type);
        if (id == wanted)
            path = resolved;
        else if (kind.size() >= 14 && kind.substr(kind.size() - 14) == "/sharedStrings")
            sharedStringsPath = resolved;
        else if (kind.size() >= 7 && kind.substr(kind.size() - 7) == "/styles")
            stylesPath = resolved;
    };
    relations.end = [](std::string_view) {};
    // An empty path means that no relationship has the sheet's id.
    if (!parsePart(QStringLiteral("xl/_rels/workbook.xml.rels"), relations) || path.isEmpty())
        broken();
    return path;
}

void Workbook::readStyles(const QString &path)
{
    std::set<long> percentFormats = {9, 10};
    // xf elements also occur in cellStyleXfs, but a cell's s attribute counts those within
    // cellXfs, so others must not be added.
    bool inCellFormats = false;
    XmlPart styles;
    styles.start = [&](std::string_view name, const char **attributes) {
        long id = 0;
        const char *idText = attribute(attributes, "numFmtId");
        const bool hasId = idText && parse(std::string_view(idText), id);
        if (name == "numFmt") {
            const char *code = attribute(attributes, "formatCode");
            if (hasId && code && percentCode(code))
                percentFormats.insert(id);
        } else if (name == "cellXfs") {
            inCellFormats = true;
        } else if (name == "xf" && inCellFormats) {
            // An xf without a usable numFmtId still takes its place as false; skipping it would
            // shift the index of the styles after it. The numFmt elements come earlier in the
            // part, so custom percent codes are known by now.
            percentStyles.push_back(hasId && percentFormats.count(id));
        }
    };
    styles.end = [&](std::string_view name) { inCellFormats &= name != "cellXfs"; };
    parsePart(path, styles);
}

void Workbook::readSharedStrings(const QString &path)
{
    // Text runs count; phonetic runs (rPh) do not.
    std::string text;
    int phonetic = 0;
    XmlPart shared;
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
            // Added at the end of the item, so the runs of a rich text form one string. An empty
            // item repeats the previous end and so keeps its index.
            strings += text;
            ends.push_back(std::uint32_t(strings.size()));
        }
    };
    parsePart(path, shared);
}

void Workbook::read(const QString &sheet, const XlsxRowSink &sink)
{
    const QString path = sheetPath(sheet);
    readStyles(stylesPath.isEmpty() ? QStringLiteral("xl/styles.xml") : stylesPath);
    readSharedStrings(sharedStringsPath.isEmpty() ? QStringLiteral("xl/sharedStrings.xml")
                                                  : sharedStringsPath);

    std::vector<std::string> cells;
    std::uint64_t rowNumber = 0, rows = 0;
    bool anyCell = false;
    long column = -1;
    std::string type, value;
    bool percent = false;
    int phonetic = 0;
    XmlPart part;
    const auto damaged = [this](const char *what) {
        throw XlsxFailure{tr("the workbook is damaged: %1 in %2").arg(tr(what), partName)};
    };
    part.start = [&](std::string_view name, const char **attributes) {
        if (name == "row") {
            const char *r = attribute(attributes, "r");
            // The row number is optional in the format; without it a row follows the one before.
            std::uint64_t number = rowNumber + 1;
            if (r && !parse(std::string_view(r), number))
                damaged(QT_TRANSLATE_NOOP("storage-plan", "a row number that is no number"));
            // Elements are counted as well as numbers checked: rows repeating a small number would
            // pass the second test alone.
            if (++rows > limits.rows || number > limits.rows)
                throw XlsxFailure{tr("the sheet holds more than %1 rows").arg(limits.rows)};
            rowNumber = number;
            cells.clear();
            anyCell = false;
            column = -1;
        } else if (name == "c") {
            const char *r = attribute(attributes, "r");
            // A cell without a reference stands right of the previous one; column starts each row
            // at -1, so the first falls in column 0.
            column = r ? columnOf(r) : column + 1;
            if (column < 0 || std::size_t(column) >= maxColumns)
                damaged(QT_TRANSLATE_NOOP("storage-plan", "a cell reference out of range"));
            const char *t = attribute(attributes, "t");
            type = t ? t : "n";
            const char *s = attribute(attributes, "s");
            std::size_t style = 0;
            // An unknown or missing style leaves the number as a plain one.
            percent = s && parse(std::string_view(s), style) && style < percentStyles.size() &&
                      percentStyles[style];
            value.clear();
        } else if (name == "rPh") {
            ++phonetic;
        } else if ((name == "v" || name == "t") && phonetic == 0) {
            // Formula text lies in f and is not collected, which leaves the cached value in v.
            // Runs of an inline string are appended to one another, as value is cleared at the
            // start of the cell.
            part.collecting = &value;
        }
    };
    part.end = [&](std::string_view name) {
        if (name == "v" || name == "t") {
            part.collecting = nullptr;
        } else if (name == "rPh") {
            --phonetic;
        } else if (name == "c") {
            std::string text;
            if (type == "s" && !value.empty()) {
                std::size_t index = 0;
                if (!parse(std::string_view(value), index) || index >= ends.size())
                    damaged(QT_TRANSLATE_NOOP("storage-plan", "a shared string that is not there"));
                // With the strings abc and de, ends is 3, 5: index 1 starts at 3 and takes 5 - 3 =
                // 2 bytes.
                const std::size_t start = index == 0 ? 0 : ends[index - 1];
                text = strings.substr(start, ends[index] - start);
            } else if (type == "b") {
                text = value == "1" ? "TRUE" : value == "0" ? "FALSE" : value;
            } else if (type == "n" && !value.empty()) {
                char *end = nullptr;
                const double number = std::strtod(value.c_str(), &end);
                // A value that strtod does not consume to its end is handed on as it stands.
                text = end == value.c_str() + value.size() ? numberText(number, percent) : value;
            } else {
                text = value; // inline strings, formula strings, errors
            }
            // Skipped columns become empty strings: C after A leaves B empty. The column check
            // above bounds the growth to maxColumns.
            if (cells.size() <= std::size_t(column))
                cells.resize(std::size_t(column) + 1);
            anyCell |= !text.empty();
            cells[std::size_t(column)] = std::move(text);
        } else if (name == "row" && anyCell) {
            // The vector is reused for the next row, so a sink has to copy what it wants to keep.
            sink(rowNumber, cells);
        }
    };
    if (!parsePart(path, part))
        broken();
}

} // namespace

void readXlsx(QByteArrayView bytes, const QString &sheet, const XlsxRowSink &sink,
              const XlsxLimits &limits)
{
    // The 0 tells libzip not to free the bytes, which stay the caller's and must last through the
    // read. The temporary Workbook lives to the end of the statement, and a source that could not
    // be created is refused in its constructor.
    Workbook(zip_source_buffer_create(bytes.data(), zip_uint64_t(bytes.size()), 0, nullptr), limits)
        .read(sheet, sink);
}

void readXlsxFile(const QString &path, const QString &sheet, const XlsxRowSink &sink,
                  const XlsxLimits &limits)
{
    // From offset 0 with length -1, which means up to the end of the file.
    Workbook(zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, nullptr), limits)
        .read(sheet, sink);
}

bool isWorkbook(const QString &fileName, QByteArrayView start)
{
    return start.startsWith("PK\x03\x04") ||
           QFileInfo(fileName).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

} // namespace planning
