#include "xlsxoutput.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages.h"

namespace planning {

namespace {

// Width in Excel's character units: a CJK or other wide character counts two.
double displayWidth(const std::string &utf8)
{
    double width = 0;
    for (const QChar c : QString::fromStdString(utf8))
        width += c.unicode() >= 0x1100 ? 2 : c.isLowSurrogate() ? 0 : 1;
    return width;
}

constexpr double largestExactDouble = 9007199254740992.0; // 2^53

// What libxlsxwriter returned, as a failure.
void check(lxw_error error)
{
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw XlsxFailure{tr("a text holds more than %1 characters, the most a spreadsheet cell "
                             "holds")
                              .arg(cellCharacterLimit)};
    if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE)
        throw XlsxFailure{tr("a sheet holds at most 1048576 rows")};
    if (error != LXW_NO_ERROR)
        throw XlsxFailure{QString::fromUtf8(lxw_strerror(error))};
}

} // namespace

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

struct XlsxWriter::State {
    explicit State(SafeOutput &output) : output(output) {}
    SafeOutput &output;
    lxw_workbook *book = nullptr;
    lxw_format *bold = nullptr, *fourDecimals = nullptr;
    struct Sheet {
        lxw_worksheet *sheet;
        lxw_row_t rows;
        std::vector<double> widths;
    };
    std::vector<Sheet> sheets;

    void widen(Sheet &sheet, std::size_t column, double width)
    {
        if (sheet.widths.size() <= column)
            sheet.widths.resize(column + 1, 8);
        sheet.widths[column] = std::max(sheet.widths[column], std::min(width + 2, 60.0));
    }
};

// The zip writer seeks back, so the output is opened as a regular file.
// libxlsxwriter takes only a file name: it is given the temporary's; and
// its own temporaries go beside the target, not into a RAM-backed /tmp.
XlsxWriter::XlsxWriter(SafeOutput &output) : state(std::make_unique<State>(output))
{
    if (!output.open(true))
        throw XlsxFailure{output.errorString()};
    const QByteArray directory = QFile::encodeName(output.directory());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    options.tmpdir = const_cast<char *>(directory.constData());
    state->book = workbook_new_opt(QFile::encodeName(output.fileName()).constData(), &options);
    if (!state->book)
        throw XlsxFailure{tr("cannot write %1").arg(output.target())};
    state->bold = workbook_add_format(state->book);
    format_set_bold(state->bold);
    state->fourDecimals = workbook_add_format(state->book);
    format_set_num_format(state->fourDecimals, "0.0000");
}

XlsxWriter::~XlsxWriter()
{
    if (!state->book)
        return;
    // Not finished: the output is abandoned, and nothing is written. A
    // sheet's own temporary is closed here, as libxlsxwriter closes it only
    // when it writes the sheet.
    for (const State::Sheet &sheet : state->sheets)
        if (FILE *rows = std::exchange(sheet.sheet->optimize_tmpfile, nullptr))
            std::fclose(rows);
    lxw_workbook_free(state->book);
}

void XlsxWriter::addSheet(const QString &name, const std::vector<std::string> &header)
{
    lxw_worksheet *sheet = workbook_add_worksheet(state->book, name.toUtf8().constData());
    if (!sheet) // its temporary could not be made, say
        throw XlsxFailure{tr("cannot write %1: %2")
                              .arg(state->output.target(),
                                   QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)))};
    state->sheets.push_back({sheet, 1, {}});
    for (std::size_t c = 0; c < header.size(); ++c) {
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), workbookText(header[c]).c_str(),
                                     state->bold));
        state->widen(state->sheets.back(), c, displayWidth(header[c]));
    }
    worksheet_freeze_panes(sheet, 1, 0);
}

void XlsxWriter::addRow(const std::vector<SheetCell> &cells)
{
    State::Sheet &sheet = state->sheets.back();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const SheetCell &cell = cells[c];
        const auto column = lxw_col_t(c);
        std::string shown;
        if (cell.kind == SheetCell::Text ||
            (cell.kind == SheetCell::Count && double(cell.count) >= largestExactDouble)) {
            shown = cell.kind == SheetCell::Text ? cell.text : std::to_string(cell.count);
            check(worksheet_write_string(sheet.sheet, sheet.rows, column,
                                         workbookText(shown).c_str(), nullptr));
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

void XlsxWriter::finish()
{
    for (const State::Sheet &sheet : state->sheets)
        for (std::size_t c = 0; c < sheet.widths.size(); ++c)
            worksheet_set_column(sheet.sheet, lxw_col_t(c), lxw_col_t(c), sheet.widths[c], nullptr);
    // libxlsxwriter does not check its writes of the rows to its own
    // temporaries: a full disk there would give a workbook cut short.
    for (const State::Sheet &sheet : state->sheets) {
        FILE *rows = sheet.sheet->optimize_tmpfile;
        errno = 0;
        if (rows && (std::fflush(rows) != 0 || std::ferror(rows)))
            throw XlsxFailure{tr("cannot write %1: %2")
                                  .arg(state->output.target(),
                                       QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)))};
    }
    // The reason a write failed is the system's when there is one.
    errno = 0;
    const lxw_error error = workbook_close(std::exchange(state->book, nullptr));
    if (error != LXW_NO_ERROR)
        throw XlsxFailure{
            tr("cannot write %1: %2")
                .arg(state->output.target(), errno ? QString::fromLocal8Bit(std::strerror(errno))
                                                   : QString::fromUtf8(lxw_strerror(error)))};
}

} // namespace planning
