#include "workbookwriter.h"

#include <expat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "datecells.h"
#include "ownworkbook.h"
#include "projectinfo.h"
#include "sizing.h"
#include "textencoding.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

namespace {

// Width in Excel's character units, counted by UTF-16 unit: a CJK or other
// wide character (from U+1100) counts two, one beyond the BMP four (two
// surrogates); a byte that begins no character counts two, as the
// replacement character would.
double displayWidth(std::string_view utf8)
{
    double width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4 || i + length > utf8.size())) {
            width += 2;
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        width += code >= 0x10000 ? 4 : code >= 0x1100 ? 2 : 1;
        i += length;
    }
    return width;
}

constexpr double largestExactDouble = 9007199254740992.0; // 2^53

// What libxlsxwriter returned, as a refusal.
void check(lxw_error error)
{
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw XlsxWriteRefusal(XlsxWriteRefusal::TextTooLong);
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw XlsxWriteRefusal(XlsxWriteRefusal::TooManyRows);
    if (error != LXW_NO_ERROR)
        throw XlsxWriteRefusal(XlsxWriteRefusal::Library, 0, lxw_strerror(error));
}

// The workbook just written read back: its styles, shared strings and
// properties through the reader (to its first row), and the document
// property parts as XML; a part that does not read refuses it, named.
void readBack(const std::string &path, const std::string &firstSheet)
{
    XlsxLimits limits;
    limits.inflatedBytes = INT64_MAX; // the program's own rows, as many as it wrote
    const auto open = [&path] {
        std::FILE *file = std::fopen(path.c_str(), "rb");
        if (!file)
            throw XlsxWriteRefusal(XlsxWriteRefusal::CannotWrite, errno ? errno : EIO);
        return file;
    };
    std::string part;
    try {
        struct FirstRow {};
        try {
            readXlsx(
                open(), firstSheet,
                [](std::uint64_t, const std::vector<XlsxCell> &) { throw FirstRow(); }, limits);
        } catch (const FirstRow &) {
        }
        std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(nullptr, XML_ParserFree);
        readXlsxParts(
            open(),
            [](std::string_view name) {
                const bool xml = name.size() > 4 && name.substr(name.size() - 4) == ".xml";
                return xml && name.rfind("docProps/", 0) == 0 ? XlsxPartRead::Bytes
                                                              : XlsxPartRead::Skip;
            },
            {},
            [&](std::string_view name, std::string_view bytes) {
                if (!parser) {
                    part = std::string(name);
                    parser.reset(XML_ParserCreate(nullptr));
                }
                const bool last = bytes.empty();
                if (XML_Parse(parser.get(), bytes.data(), int(bytes.size()), last) != XML_STATUS_OK)
                    throw XlsxWriteRefusal(XlsxWriteRefusal::NotReadBack, 0, part);
                if (last)
                    parser.reset();
            },
            limits);
    } catch (const XlsxRefusal &refusal) {
        throw XlsxWriteRefusal(XlsxWriteRefusal::NotReadBack, 0,
                               refusal.part.empty() ? part : refusal.part);
    }
}

// The characters of UTF-8 text as libxlsxwriter counts them for its
// limits: code points.
std::size_t codePoints(std::string_view utf8)
{
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A date as custom properties write it, 2024-05-01T08:00:00Z (seconds may
// have a fraction, which the writer does not keep).
std::optional<lxw_datetime> propertyDate(std::string_view text)
{
    const auto number = [&](std::size_t at, std::size_t digits, int &value) {
        if (text.size() < at + digits)
            return false;
        const char *first = text.data() + at, *last = first + digits;
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last;
    };
    lxw_datetime date{};
    int second = 0;
    if (!number(0, 4, date.year) || !number(5, 2, date.month) || !number(8, 2, date.day) ||
        !number(11, 2, date.hour) || !number(14, 2, date.min) || !number(17, 2, second) ||
        text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text.back() != 'Z' || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31 ||
        date.hour > 23 || date.min > 59 || second > 60)
        return std::nullopt;
    const std::string_view rest = text.substr(19, text.size() - 20);
    if (!rest.empty() && (rest[0] != '.' || rest.size() == 1 ||
                          rest.find_first_not_of("0123456789", 1) != rest.npos))
        return std::nullopt;
    date.sec = second;
    return date;
}

// How a property's value is written: by its kind where libxlsxwriter has
// the form (an integer in 32 bits, beyond them as a number while exact), as
// its text otherwise: an integer past 2^53, a value that does not read as
// its kind.
struct PropertyValue {
    enum { Text, Integer, Number, Boolean, Date } form = Text;
    std::int32_t integer = 0;
    double number = 0;
    lxw_datetime date{};
};

PropertyValue propertyValue(const XlsxProperty &property)
{
    PropertyValue written;
    const std::string &text = property.value;
    const char *first = text.data(), *last = first + text.size();
    switch (property.kind) {
    case XlsxProperty::Text:
        break;
    case XlsxProperty::Integer: {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || text.empty())
            break;
        if (value >= INT32_MIN && value <= INT32_MAX) {
            written.form = PropertyValue::Integer;
            written.integer = std::int32_t(value);
        } else if (std::fabs(double(value)) <= largestExactDouble) {
            written.form = PropertyValue::Number;
            written.number = double(value);
        }
        break;
    }
    case XlsxProperty::Number:
        if (const std::optional<double> value = readDecimal(text)) {
            written.form = PropertyValue::Number;
            written.number = *value;
        }
        break;
    case XlsxProperty::Boolean:
        if (text == "true" || text == "1" || text == "false" || text == "0") {
            written.form = PropertyValue::Boolean;
            written.integer = text == "true" || text == "1";
        }
        break;
    case XlsxProperty::Date:
        if (const std::optional<lxw_datetime> date = propertyDate(text)) {
            written.form = PropertyValue::Date;
            written.date = *date;
        }
        break;
    }
    return written;
}

} // namespace

bool keepsProperty(const XlsxProperty &property)
{
    return !property.name.empty() && codePoints(property.name) <= 255 &&
           (propertyValue(property).form != PropertyValue::Text ||
            codePoints(property.value) <= 255);
}

// Beside the zipping where threads are there, after it where not (the web
// page's module).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch checkRowsAside = std::launch::deferred;
#else
constexpr std::launch checkRowsAside = std::launch::async;
#endif

bool sheetRowsWellFormed(int descriptor)
{
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                         XML_ParserFree);
    const auto parse = [&](const char *bytes, std::size_t size, bool last) {
        return XML_Parse(parser.get(), bytes, int(size), last) == XML_STATUS_OK;
    };
    bool good = parse("<sheetData>", 11, false);
    std::vector<char> block(std::size_t(1) << 20);
    off_t at = 0;
    for (ssize_t n; good && (n = ::pread(descriptor, block.data(), block.size(), at)) > 0; at += n)
        good = parse(block.data(), std::size_t(n), false);
    return good && parse("</sheetData>", 12, true);
}

SheetCell carriedCell(std::string_view text, const CellType *type)
{
    if (text.empty())
        return {};
    SheetCell cell = SheetCell::ofText(std::string(text));
    if (!type || type->kind == CellType::Text)
        return cell;
    if (type->kind == CellType::Boolean && (text == "TRUE" || text == "FALSE")) {
        cell.kind = SheetCell::Boolean;
        cell.count = text == "TRUE";
        return cell;
    }
    // Read as the value readers read decimals, in every locale and with no
    // from_chars for doubles needed; a date or time, a percentage or a number
    // with its unit as the reader shows it.
    const std::string_view code = type->code();
    const bool date = dateForm(type->formatId, code) != DateForm::None;
    std::optional<double> value = date ? dateSerial(text) : std::nullopt;
    if (!value)
        value = shownNumber(text, type->formatId, code);
    // A code longer than the writer keeps would be cut, maybe inside a
    // character or a quote, and the workbook written would not read: the
    // cell keeps the text its workbook showed instead.
    cell.shownForFormat =
        type->kind == CellType::Number && value && code.size() >= LXW_FORMAT_FIELD_LEN;
    if (type->kind != CellType::Number || !value || cell.shownForFormat)
        return cell;
    cell.kind = SheetCell::Number;
    cell.capacity = *value;
    cell.formatId = type->formatId;
    cell.format = std::string(code);
    return cell;
}

std::string workbookText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char escape[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Whatever follows the four digits: a control character there is
        // escaped too, and its escape begins with the underscore a reader
        // looks for.
        const bool literal = c == '_' && beginsEscape(text.substr(i));
        // U+FFFE and U+FFFF, EF BF BE and EF BF BF, are no XML characters.
        const bool nonCharacter = c == 0xEF && i + 2 < text.size() &&
                                  static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                                  (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE;
        if (literal || (c < 0x20 && c != '\t' && c != '\n')) {
            std::snprintf(escape, sizeof escape, "_x%04X_", literal ? 0x5F : c);
            out += escape;
        } else if (nonCharacter) {
            std::snprintf(escape, sizeof escape, "_x%04X_",
                          static_cast<unsigned char>(text[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF);
            out += escape;
            i += 2;
        } else {
            out += char(c);
        }
    }
    return out;
}

struct WorkbookWriter::State {
    std::string path;
    ShownForFormat shownForFormat;
    lxw_workbook *book = nullptr;
    lxw_format *bold = nullptr, *fourDecimals = nullptr;
    struct Sheet {
        lxw_worksheet *sheet;
        lxw_row_t rows;
        std::vector<double> widths;
    };
    std::vector<Sheet> sheets;
    std::vector<std::string> names; // the sheets', for the program's mark
    ProjectInfo project;
    std::vector<XlsxProperty> kept; // other programs' custom properties
    std::vector<std::vector<std::string>> headers;
    std::map<std::pair<std::uint32_t, std::string>, lxw_format *> numberFormats;

    // The format of a number: its own code, or a built-in format by id.
    lxw_format *numberFormat(const SheetCell &cell)
    {
        if (cell.format.empty() && (cell.formatId == 0 || cell.formatId > 163))
            return nullptr;
        lxw_format *&format = numberFormats[{cell.formatId, cell.format}];
        if (!format) {
            format = workbook_add_format(book);
            if (cell.format.empty())
                format_set_num_format_index(format, std::uint8_t(cell.formatId));
            else
                format_set_num_format(format, cell.format.c_str());
        }
        return format;
    }

    void widen(Sheet &sheet, std::size_t column, double width)
    {
        if (sheet.widths.size() <= column)
            sheet.widths.resize(column + 1, 8);
        sheet.widths[column] = std::max(sheet.widths[column], std::min(width + 2, 60.0));
    }
};

WorkbookWriter::WorkbookWriter(const std::string &path, const std::string &temporaryDirectory)
    : state(std::make_unique<State>())
{
    std::string directory = temporaryDirectory;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = directory.empty() ? nullptr : directory.data();
    state->path = path;
    state->book = workbook_new_opt(path.c_str(), &options);
    if (!state->book)
        throw XlsxWriteRefusal(XlsxWriteRefusal::CannotCreate);
    state->bold = workbook_add_format(state->book);
    format_set_bold(state->bold);
    state->fourDecimals = workbook_add_format(state->book);
    format_set_num_format(state->fourDecimals, "0.0000");
}

WorkbookWriter::~WorkbookWriter()
{
    if (!state->book)
        return;
    // Not finished: the workbook is abandoned, and nothing is written. A
    // sheet's own temporary is closed here, as libxlsxwriter closes it only
    // when it writes the sheet.
    for (const State::Sheet &sheet : state->sheets)
        if (FILE *rows = std::exchange(sheet.sheet->optimize_tmpfile, nullptr))
            std::fclose(rows);
    lxw_workbook_free(state->book);
}

void WorkbookWriter::addSheet(std::string_view name, const std::vector<std::string> &header)
{
    errno = 0;
    lxw_worksheet *sheet = workbook_add_worksheet(state->book, std::string(name).c_str());
    if (!sheet) // its temporary could not be made, say
        throw XlsxWriteRefusal(XlsxWriteRefusal::CannotWrite, errno ? errno : EIO);
    state->sheets.push_back({sheet, 1, {}});
    state->names.emplace_back(name);
    state->headers.push_back(header);
    for (std::size_t c = 0; c < header.size(); ++c) {
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), workbookText(header[c]).c_str(),
                                     state->bold));
        state->widen(state->sheets.back(), c, displayWidth(header[c]));
    }
    worksheet_freeze_panes(sheet, 1, 0);
}

void WorkbookWriter::addRow(const std::vector<SheetCell> &cells)
{
    State::Sheet &sheet = state->sheets.back();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const SheetCell &cell = cells[c];
        const auto column = lxw_col_t(c);
        std::string shown;
        const auto columnName = [&] {
            const std::vector<std::string> &header = state->headers.back();
            return c < header.size() ? header[c] : std::string();
        };
        if (cell.shownForFormat && state->shownForFormat.cells++ == 0) {
            state->shownForFormat.row = sheet.rows + 1;
            state->shownForFormat.column = columnName();
        }
        const bool invalid = cell.kind == SheetCell::Text && !isValidUtf8(cell.text);
        if (invalid ||
            (cell.kind == SheetCell::Text && utf16Length(cell.text) > cellCharacterLimit)) {
            XlsxWriteRefusal refusal(invalid ? XlsxWriteRefusal::InvalidText
                                             : XlsxWriteRefusal::TextTooLong);
            refusal.row = sheet.rows + 1;
            refusal.column = columnName();
            throw refusal;
        }
        if (cell.kind == SheetCell::Text ||
            (cell.kind == SheetCell::Count && double(cell.count) >= largestExactDouble)) {
            shown = cell.kind == SheetCell::Text ? cell.text : std::to_string(cell.count);
            check(worksheet_write_string(sheet.sheet, sheet.rows, column,
                                         workbookText(shown).c_str(), nullptr));
        } else if (cell.kind == SheetCell::Number) {
            shown = cell.text;
            check(worksheet_write_number(sheet.sheet, sheet.rows, column, cell.capacity,
                                         state->numberFormat(cell)));
        } else if (cell.kind == SheetCell::Boolean) {
            shown = cell.text;
            check(
                worksheet_write_boolean(sheet.sheet, sheet.rows, column, int(cell.count), nullptr));
        } else if (cell.kind == SheetCell::Count) {
            shown = std::to_string(cell.count);
            check(worksheet_write_number(sheet.sheet, sheet.rows, column, double(cell.count),
                                         nullptr));
        } else if (cell.kind == SheetCell::Capacity) {
            shown = sizing::fourDecimals(cell.capacity);
            check(worksheet_write_number(sheet.sheet, sheet.rows, column, cell.capacity,
                                         state->fourDecimals));
        }
        state->widen(sheet, c, displayWidth(shown));
    }
    ++sheet.rows;
}

const ShownForFormat &WorkbookWriter::shownForFormat() const { return state->shownForFormat; }

std::size_t writtenFormatBytes() { return LXW_FORMAT_FIELD_LEN - 1; }

void WorkbookWriter::setProjectInfo(const ProjectInfo &info) { state->project = info; }

void WorkbookWriter::keepProperties(std::vector<XlsxProperty> properties)
{
    properties.erase(std::remove_if(properties.begin(), properties.end(),
                                    [](const XlsxProperty &property) {
                                        return !keepsProperty(property) ||
                                               property.name.compare(0, ownPropertyPrefix.size(),
                                                                     ownPropertyPrefix) == 0;
                                    }),
                     properties.end());
    state->kept = std::move(properties);
}

void WorkbookWriter::finish()
{
    // The properties' parts would not be XML, and the workbook would not open.
    if (const auto text = textNotUtf8(state->project)) {
        XlsxWriteRefusal refusal(XlsxWriteRefusal::NotUtf8);
        refusal.projectText = *text;
        throw refusal;
    }
    for (const State::Sheet &sheet : state->sheets)
        for (std::size_t c = 0; c < sheet.widths.size(); ++c)
            worksheet_set_column(sheet.sheet, lxw_col_t(c), lxw_col_t(c), sheet.widths[c], nullptr);
    // libxlsxwriter does not check its writes of the rows to its own
    // temporaries: a full disk there would give a workbook cut short.
    for (const State::Sheet &sheet : state->sheets) {
        FILE *rows = sheet.sheet->optimize_tmpfile;
        errno = 0;
        if (rows && (std::fflush(rows) != 0 || std::ferror(rows)))
            throw XlsxWriteRefusal(XlsxWriteRefusal::CannotWrite, errno ? errno : EIO);
    }
    check(workbook_set_custom_property_string(state->book, workbookMarkName,
                                              workbookMark(state->names).c_str()));
    for (const auto &[name, value] : projectProperties(state->project))
        check(workbook_set_custom_property_string(state->book, name.c_str(), value.c_str()));
    for (XlsxProperty &property : state->kept) {
        const char *name = property.name.c_str();
        PropertyValue value = propertyValue(property);
        check(value.form == PropertyValue::Integer
                  ? workbook_set_custom_property_integer(state->book, name, value.integer)
              : value.form == PropertyValue::Number
                  ? workbook_set_custom_property_number(state->book, name, value.number)
              : value.form == PropertyValue::Boolean
                  ? workbook_set_custom_property_boolean(state->book, name,
                                                         std::uint8_t(value.integer))
              : value.form == PropertyValue::Date
                  ? workbook_set_custom_property_datetime(state->book, name, &value.date)
                  : workbook_set_custom_property_string(state->book, name, property.value.c_str()));
    }
    // Shown by the file managers and Excel's own properties too.
    std::string title = projectText(state->project.name),
                author = projectText(state->project.designer);
    lxw_doc_properties properties{};
    properties.title = title.empty() ? nullptr : title.data();
    properties.author = author.empty() ? nullptr : author.data();
    check(workbook_set_properties(state->book, &properties));
    // Each sheet's rows are checked while the workbook is zipped, on a
    // descriptor of their own that outlives the writer's closing the file.
    std::vector<std::pair<std::string, int>> rows;
    const auto closeRows = [&rows] {
        for (const auto &sheet : rows)
            ::close(sheet.second);
    };
    for (std::size_t i = 0; i < state->sheets.size(); ++i)
        if (FILE *file = state->sheets[i].sheet->optimize_tmpfile) {
            // The writer holds a sheet's last row until it closes the
            // workbook. Written and flushed now, the rows are whole before
            // they are checked: written while the check reads them, a long
            // last row was read cut short and the workbook refused.
            lxw_worksheet_write_single_row(state->sheets[i].sheet);
            errno = 0;
            if (std::fflush(file) != 0 || std::ferror(file)) {
                closeRows();
                throw XlsxWriteRefusal(XlsxWriteRefusal::CannotWrite, errno ? errno : EIO);
            }
            const int descriptor = ::dup(fileno(file));
            if (descriptor < 0) {
                closeRows();
                throw XlsxWriteRefusal(XlsxWriteRefusal::CannotWrite, errno);
            }
            rows.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", descriptor);
        }
    std::vector<std::future<bool>> checks;
    for (const auto &sheet : rows)
        checks.push_back(std::async(checkRowsAside, sheetRowsWellFormed, sheet.second));
    // The reason a write failed is the system's when there is one.
    errno = 0;
    const lxw_error error = workbook_close(std::exchange(state->book, nullptr));
    const int closeError = errno;
    std::string broken;
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (!checks[i].get() && broken.empty())
            broken = rows[i].first;
    closeRows();
    if (error != LXW_NO_ERROR)
        throw XlsxWriteRefusal(XlsxWriteRefusal::CannotWrite, closeError, lxw_strerror(error));
    if (!broken.empty())
        throw XlsxWriteRefusal(XlsxWriteRefusal::NotReadBack, 0, broken);
    readBack(state->path, state->names.empty() ? std::string() : state->names.front());
}

} // namespace planning
