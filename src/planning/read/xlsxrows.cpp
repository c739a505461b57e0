// A sheet's rows: the cells of each row in order, their values as text with
// their styles, handed to the reader's sink.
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

} // namespace planning::xlsx
