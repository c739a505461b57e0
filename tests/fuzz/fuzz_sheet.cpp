// Fuzz target over the worksheet reader, fed sheet XML that this harness
// zips into a workbook. The first byte chooses the mode.
//
// Below 0x80, the input is the sheet part as it is, and after the line
// "==sst==" the shared strings part: either the workbook is refused with a
// message, or its rows come out in order within the limits, and its merged
// ranges are ranges a sheet can have, within their limit.
//
// From 0x80, the rest of the input drives a generator of a known grid (rows
// with gaps, columns up to XFD and beyond, texts with XML's special
// characters, control characters, literal _x0041_, CJK and characters
// beyond the BMP, as shared, inline and formula strings, numbers and
// booleans, numbers in styles of built-in and the workbook's own number
// formats, hidden rows, merged ranges that a sheet can have and some it
// cannot), which the harness writes as a spreadsheet program does. Either
// the grid breaks a limit and the workbook is refused, or every row and
// cell comes back as written, with its kind and a number its format,
// hidden as written, with every range that a sheet can have, and nothing
// else does.
//
// In both, the first row read is taken as a header, and the rows below it
// filled from the merged ranges must be those that a plain model of the
// rule gives: each cell read of a range takes its first row's top-left
// text, a range that overlaps one begun before it is left out.
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "merges.h"
#include "xlsxreader.h"

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "rule broken: %s\n", what);
    std::abort();
}

struct Part {
    const char *name;
    std::string text;
};

// The parts as a zip archive, stored, made in memory.
std::string zipped(const std::vector<Part> &parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive)
        broken("libzip makes an archive in memory");
    zip_source_keep(buffer);
    for (const Part &part : parts) {
        zip_source_t *data = zip_source_buffer(archive, part.text.data(), part.text.size(), 0);
        const zip_int64_t index = zip_file_add(archive, part.name, data, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            broken("libzip adds a part");
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0 || zip_source_open(buffer) != 0)
        broken("libzip writes the archive");
    std::string bytes;
    char chunk[1 << 14];
    for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, std::size_t(n));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

std::string workbook(const std::string &sheet, const std::string *shared)
{
    std::vector<Part> parts = {
        {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                            "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"x/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/styles.xml", "<styleSheet><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                          "formatCode=\"yyyy\\-mm\\-dd\"/></numFmts><cellXfs count=\"4\">"
                          "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                          "<xf numFmtId=\"4\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", sheet}};
    if (shared)
        parts.push_back({"xl/sharedStrings.xml", *shared});
    return zipped(parts);
}

planning::XlsxLimits smallLimits()
{
    planning::XlsxLimits limits;
    limits.inflatedBytes = 1 << 20;
    limits.rows = 1000;
    limits.cellCharacters = 40;
    limits.rowTextBytes = 400;
    limits.markupBytes = 4096;
    limits.mergedRanges = 16;
    return limits;
}

struct Cell {
    std::uint32_t column;
    std::string text;
    planning::XlsxCell::Kind kind = planning::XlsxCell::Text;
    std::uint32_t formatId = 0;
    std::string format;
    bool operator==(const Cell &o) const
    {
        return column == o.column && text == o.text && kind == o.kind && formatId == o.formatId &&
               format == o.format;
    }
};
// The number formats of the styles the workbook defines, by index.
const std::pair<std::uint32_t, const char *> styleFormats[] = {
    {0, ""}, {14, ""}, {164, "yyyy\\-mm\\-dd"}, {4, ""}};
struct Row {
    std::uint64_t number;
    std::vector<Cell> cells;
    bool hidden = false;
    bool operator==(const Row &o) const
    {
        return number == o.number && cells == o.cells && hidden == o.hidden;
    }
};

// Reads the workbook; false when it is refused, with its code and part,
// which are kept for a report.
std::string refusal;
bool readBack(const std::string &bytes, const planning::XlsxLimits &limits, std::vector<Row> &rows,
              planning::XlsxLayout &layout)
{
    try {
        planning::readXlsx(
            std::string_view(bytes), {},
            [&](std::uint64_t number, const std::vector<planning::XlsxCell> &cells) {
                rows.push_back({number, {}, layout.hidden});
                for (const planning::XlsxCell &cell : cells)
                    rows.back().cells.push_back({cell.column, std::string(cell.text), cell.kind,
                                                 cell.formatId, std::string(cell.format)});
            },
            limits, nullptr, &layout);
        return true;
    } catch (const planning::XlsxRefusal &failure) {
        if (!planning::refusalComplete(failure))
            broken("a refusal without what its message names");
        refusal = "refused, code " + std::to_string(int(failure.code)) + " in " + failure.part;
        return false;
    }
}

std::string columnName(std::uint32_t column)
{
    std::string name;
    for (std::uint64_t c = std::uint64_t(column) + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

std::string rangeText(const planning::XlsxMerge &m)
{
    return columnName(m.firstColumn) + std::to_string(m.firstRow) + ":" + columnName(m.lastColumn) +
           std::to_string(m.lastRow);
}

// The rows below the first, filled from the ranges, against the model; the
// columns read are those not of the form 3n+2, up to the header's last
// cell (at most 24).
void checkMerges(const std::vector<Row> &rows, const std::vector<planning::XlsxMerge> &merges)
{
    using planning::XlsxMerge;
    if (rows.empty())
        return;
    const std::uint32_t width = std::min<std::uint32_t>(rows[0].cells.back().column + 1, 24);
    std::vector<bool> read(width);
    for (std::uint32_t c = 0; c < width; ++c)
        read[c] = c % 3 != 2;
    const auto last = [&](const XlsxMerge &m) { return std::min(m.lastColumn, width - 1); };
    const auto rawCells = [&](const Row &row) {
        std::vector<std::string> texts(width);
        for (const Cell &cell : row.cells)
            if (cell.column < width)
                texts[cell.column] = cell.text;
        return texts;
    };
    // The model: the ranges kept, in their order, each with its value.
    std::vector<XlsxMerge> kept;
    for (const XlsxMerge &m : merges) {
        bool gives = false;
        for (std::uint32_t c = m.firstColumn; c < width && c <= m.lastColumn; ++c)
            gives |= read[c] && (c != m.firstColumn || m.lastRow > m.firstRow);
        if (gives && m.firstRow > rows[0].number)
            kept.push_back(m);
    }
    std::sort(kept.begin(), kept.end(), [](const XlsxMerge &a, const XlsxMerge &b) {
        return std::tie(a.firstRow, a.firstColumn, a.lastRow, a.lastColumn) <
               std::tie(b.firstRow, b.firstColumn, b.lastRow, b.lastColumn);
    });
    std::vector<std::pair<XlsxMerge, std::string>> begun;
    for (const XlsxMerge &m : kept) {
        const auto at = std::find_if(rows.begin() + 1, rows.end(),
                                     [&](const Row &row) { return row.number >= m.firstRow; });
        if (at == rows.end() || at->number > m.lastRow)
            continue;
        const bool overlaps = std::any_of(begun.begin(), begun.end(), [&](const auto &b) {
            return b.first.lastRow >= at->number && b.first.firstColumn <= last(m) &&
                   m.firstColumn <= last(b.first);
        });
        if (!overlaps)
            begun.push_back({m, at->number == m.firstRow ? rawCells(*at)[m.firstColumn] : ""});
    }

    planning::MergedCells cells(merges, rows[0].number, read);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> texts = rawCells(rows[r]);
        std::vector<std::string_view> views(texts.begin(), texts.end());
        std::vector<std::uint32_t> set;
        cells.fill(rows[r].number, views, set);
        for (std::uint32_t c = 0; c < width; ++c) {
            const auto over = std::find_if(begun.begin(), begun.end(), [&](const auto &b) {
                return b.first.firstRow <= rows[r].number && rows[r].number <= b.first.lastRow &&
                       b.first.firstColumn <= c && c <= last(b.first);
            });
            const XlsxMerge *given = cells.over(c);
            if ((over == begun.end()) != (given == nullptr) || (given && !(*given == over->first)))
                broken("the range over a cell is the model's");
            const bool filled = over != begun.end() && read[c];
            if (views[c] != (filled ? over->second : texts[c]))
                broken("a cell read takes the value of the range over it, and no other does");
            if (filled != (std::count(set.begin(), set.end(), c) == 1))
                broken("the cells filled are told, once each");
        }
    }
    if (cells.began().size() != begun.size() ||
        !std::equal(begun.begin(), begun.end(), cells.began().begin(),
                    [](const auto &b, const XlsxMerge &m) { return b.first == m; }))
        broken("the ranges begun are the model's, in order");
}

void checkRaw(const std::string &input)
{
    const std::string separator = "\n==sst==\n";
    const std::size_t at = input.find(separator);
    const std::string shared =
        at == input.npos ? std::string() : input.substr(at + separator.size());
    const planning::XlsxLimits limits = smallLimits();
    std::vector<Row> rows;
    planning::XlsxLayout layout;
    if (!readBack(workbook(input.substr(0, at), at == input.npos ? nullptr : &shared), limits, rows,
                  layout))
        return;
    if (layout.merges.size() > limits.mergedRanges)
        broken("more ranges than their limit");
    for (const planning::XlsxMerge &m : layout.merges) {
        planning::XlsxMerge back{};
        if (!planning::mergedRange(rangeText(m), back) || !(back == m))
            broken("a range is one a sheet can have, as it writes it");
    }
    checkMerges(rows, layout.merges);
    std::uint64_t last = 0;
    for (const Row &row : rows) {
        if (row.number <= last || row.number > limits.rows)
            broken("a row out of order or beyond the limit");
        last = row.number;
        if (row.cells.empty())
            broken("a row of no cell");
        long lastColumn = -1;
        std::size_t bytes = 0;
        for (const Cell &cell : row.cells) {
            if (long(cell.column) <= lastColumn || cell.column >= 16384)
                broken("cells out of order or beyond XFD");
            lastColumn = long(cell.column);
            if (cell.text.empty() != (cell.kind == planning::XlsxCell::FormulaNoValue))
                broken("an empty cell handed out, or a formula without its result with text");
            if (planning::utf16Length(cell.text) > limits.cellCharacters)
                broken("a cell longer than the limit");
            bytes += cell.text.size();
        }
        if (bytes > limits.rowTextBytes)
            broken("a row of more text than its limit");
    }
}

// The generator's bytes; zeros once they run out.
struct Bytes {
    const std::uint8_t *data;
    std::size_t size;
    unsigned next() { return size ? (--size, *data++) : 0; }
};

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A text of the kinds people type and paste, and a few beyond.
std::string text(Bytes &in)
{
    unsigned length = in.next() % 12;
    if (length == 11)
        length = in.next() % 64; // past the cell limit at times
    std::string out;
    static const char ascii[] = "a Zz9&<>\"'_x;#%=-+@\\";
    static const char *const literals[] = {"_x0041_", "_x005F_", "_x000D_", "_xD83D_",
                                           "_x00e9_", "_x0000_", "_xFFFF_", "_x12G4_"};
    for (unsigned i = 0; i < length; ++i) {
        const unsigned c = in.next();
        switch (c % 8) {
        case 0:
            out += ascii[(c >> 3) % (sizeof ascii - 1)];
            break;
        case 1:
            out += char((c >> 3) % 0x20); // control characters, NUL, tab, LF and CR among them
            break;
        case 2:
            out += literals[(c >> 3) % 8];
            break;
        case 3:
            appendUtf8(out, 0x4E00 + (c >> 3) * 97); // CJK
            break;
        case 4:
            appendUtf8(out, (c & 8) ? 0x1F600 + (c >> 4) : 0x20000 + (c >> 4)); // beyond the BMP
            break;
        case 5: {
            static const char32_t others[] = {0xFFFE, 0xFFFF, 0x3000, 0xA0,
                                              0xE9,   0x7F,   0xFF21, 0x2028};
            appendUtf8(out, others[(c >> 3) % 8]);
            break;
        }
        default:
            out += char('A' + (c >> 3) % 26);
        }
    }
    return out;
}

// The format's escapes, as a spreadsheet program writes them: the
// underscore of every _x and four hex digits (which may be followed by an
// escape's own underscore), control characters but tab and line feed, and
// U+FFFE and U+FFFF. Carriage returns go as _x000D_ or, as the input
// chooses, are left for xml() to write as &#13;.
std::string escaped(const std::string &text, bool crAsReference)
{
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    std::string out;
    char escape[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '_' && i + 5 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) &&
            hex(text[i + 3]) && hex(text[i + 4]) && hex(text[i + 5])) {
            out += "_x005F_";
        } else if (c < 0x20 && c != '\t' && c != '\n' && !(c == '\r' && crAsReference)) {
            std::snprintf(escape, sizeof escape, "_x%04X_", c);
            out += escape;
        } else if (c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
                   (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            out += text[i + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
            i += 2;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string xml(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    return out;
}

// The text in <t> elements: one, or runs split where the input says (never
// inside a character), with a phonetic run the reader must leave out.
std::string runs(Bytes &in, const std::string &text)
{
    const unsigned how = in.next();
    const std::string written = escaped(text, how & 1);
    const std::string space = (how & 2) ? " xml:space=\"preserve\"" : "";
    if (!(how & 4))
        return "<t" + space + ">" + xml(written) + "</t>";
    std::string out;
    for (std::size_t start = 0; start < written.size() || start == 0;) {
        std::size_t end = std::min(written.size(), start + 1 + in.next() % 8);
        while (end < written.size() && (static_cast<unsigned char>(written[end]) & 0xC0) == 0x80)
            ++end;
        out += "<r><rPr><b/></rPr><t" + space + ">" + xml(written.substr(start, end - start)) +
               "</t></r>";
        start = end;
        if (start >= written.size())
            break;
    }
    if (how & 8)
        out += "<rPh sb=\"0\" eb=\"1\"><t>ふりがな</t></rPh>";
    return out;
}

void checkGenerated(Bytes in)
{
    const planning::XlsxLimits limits = smallLimits();
    std::string sheet = "<worksheet xmlns=\"main\"><dimension ref=\"A1\"/><sheetData>";
    std::string shared = "<sst count=\"0\">";
    std::size_t sharedCount = 0;
    std::vector<Row> expected;
    bool refused = false; // a limit is broken: the workbook must be refused
    const auto tooLong = [&](const std::string &text) {
        refused |= planning::utf16Length(text) > limits.cellCharacters;
    };
    std::uint64_t number = 0, previous = 0;
    for (int r = 0; r < 64 && in.size > 0; ++r) {
        const unsigned gap = in.next();
        number += 1 + ((gap & 3) == 3 ? in.next() * 4 : gap & 3);
        refused |= number > limits.rows;
        const bool numbered = (gap & 4) || number != previous + 1;
        const bool hidden = gap & 8;
        previous = number;
        sheet += (numbered ? "<row r=\"" + std::to_string(number) + "\" spans=\"1:3\"" : "<row") +
                 (hidden ? " hidden=\"1\">" : ">");
        Row row{number, {}, hidden};
        std::int64_t column = -1;
        std::size_t rowBytes = 0;
        const unsigned cells = in.next() % 6;
        for (unsigned c = 0; c < cells; ++c) {
            const unsigned step = in.next();
            const std::int64_t before = column;
            if ((step & 3) == 3) { // far: up to XFD and past it
                const unsigned far = in.next();
                column += far * far / 4 + in.next();
            } else if ((step & 3) == 2) {
                column += step >> 3;
            }
            ++column;
            refused |= column >= 16384;
            const std::string reference =
                (step & 4) || column != before + 1
                    ? " r=\"" + columnName(std::uint32_t(column)) + std::to_string(number) + "\""
                    : "";
            std::string value;
            Cell cell;
            cell.column = std::uint32_t(column);
            switch (in.next() % 7) {
            case 0: // shared
                value = text(in);
                tooLong(value);
                shared += "<si>" + runs(in, value) + "</si>";
                sheet += "<c" + reference + " t=\"s\" s=\"0\"><v>" + std::to_string(sharedCount++) +
                         "</v></c>";
                break;
            case 1:
                value = text(in);
                tooLong(value);
                sheet += "<c" + reference + " t=\"inlineStr\"><is>" + runs(in, value) + "</is></c>";
                break;
            case 2: // a formula's text
                value = text(in);
                tooLong(value);
                sheet += "<c" + reference + " t=\"str\"><f>A1&amp;\"x\"</f><v>" +
                         xml(escaped(value, false)) + "</v></c>";
                break;
            case 3: { // a whole number, or one with a short fraction
                const unsigned digits = in.next();
                value =
                    std::to_string((digits & 1 ? -1L : 1L) * long(in.next() * 1000 + in.next()));
                if (value == "-0")
                    value = "0";
                if (digits & 2)
                    value += "." + std::to_string(1 + in.next() % 9);
                // No style, or one of the four.
                const unsigned style = (digits >> 2) % 5;
                const auto &[id, code] = styleFormats[style == 4 ? 0 : style];
                cell.kind = planning::XlsxCell::Number;
                cell.formatId = id;
                cell.format = code;
                sheet += "<c" + reference +
                         (style == 4 ? std::string() : " s=\"" + std::to_string(style) + "\"") +
                         "><v>" + value + "</v></c>";
                break;
            }
            case 4: {
                const bool truth = in.next() & 1;
                value = truth ? "TRUE" : "FALSE";
                cell.kind = planning::XlsxCell::Boolean;
                sheet += "<c" + reference + " t=\"b\"><v>" + (truth ? "1" : "0") + "</v></c>";
                break;
            }
            case 5: // a cell of a style only
                sheet += "<c" + reference + " s=\"1\"/>";
                break;
            default: // an empty inline string
                sheet += "<c" + reference + " t=\"inlineStr\"><is><t/></is></c>";
            }
            if (!value.empty()) {
                rowBytes += value.size();
                cell.text = value;
                row.cells.push_back(std::move(cell));
            }
        }
        refused |= rowBytes > limits.rowTextBytes;
        sheet += "</row>";
        if (!row.cells.empty())
            expected.push_back(std::move(row));
    }
    // Ranges over the grid, and some no sheet can have: reversed, one cell,
    // past XFD or the last row.
    sheet += "</sheetData><mergeCells>";
    std::vector<planning::XlsxMerge> ranges;
    for (unsigned n = in.next() % 21, i = 0; i < n; ++i) {
        const unsigned kind = in.next();
        const std::uint32_t top = 1 + in.next() % (number + 2), left = in.next() % 12;
        planning::XlsxMerge m{top, top + in.next() % 6, left, left + in.next() % 4};
        std::string text = rangeText(m);
        if (kind % 8 == 1)
            text = rangeText({m.lastRow, m.firstRow, m.lastColumn, m.firstColumn});
        else if (kind % 8 == 2)
            text = rangeText({m.firstRow, m.firstRow, m.firstColumn, m.firstColumn});
        else if (kind % 8 == 3)
            text = rangeText({m.firstRow, m.lastRow, m.firstColumn, 16384});
        else if (kind % 8 == 4)
            text = rangeText({m.firstRow, 1048577, m.firstColumn, m.lastColumn});
        planning::XlsxMerge parsed{};
        if (planning::mergedRange(text, parsed))
            ranges.push_back(parsed);
        sheet += "<mergeCell ref=\"" + text + "\"/>";
    }
    refused |= ranges.size() > limits.mergedRanges;
    sheet += "</mergeCells></worksheet>";
    shared += "</sst>";

    std::vector<Row> rows;
    planning::XlsxLayout layout;
    const bool read = readBack(workbook(sheet, &shared), limits, rows, layout);
    if (refused && read)
        broken("a grid past a limit is read");
    if (!refused && !read) {
        std::fprintf(stderr, "%s\n%s\n", refusal.c_str(), sheet.c_str());
        broken("a grid within the limits is refused");
    }
    if (read && rows != expected)
        broken("every row and cell comes back as written, and nothing else");
    if (read && layout.merges != ranges)
        broken("every range a sheet can have comes back, and nothing else");
    if (read)
        checkMerges(rows, layout.merges);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 0 && data[0] >= 0x80)
        checkGenerated({data + 1, size - 1});
    else
        checkRaw(std::string(reinterpret_cast<const char *>(data), size));
    return 0;
}
