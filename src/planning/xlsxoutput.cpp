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

} // namespace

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
    if (state->book) // not finished: the output is abandoned
        workbook_close(state->book);
}

void XlsxWriter::addSheet(const QString &name, const std::vector<std::string> &header)
{
    lxw_worksheet *sheet = workbook_add_worksheet(state->book, name.toUtf8().constData());
    state->sheets.push_back({sheet, 1, {}});
    for (std::size_t c = 0; c < header.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), header[c].c_str(), state->bold);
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
            worksheet_write_string(sheet.sheet, sheet.rows, column, shown.c_str(), nullptr);
        } else if (cell.kind == SheetCell::Count) {
            shown = std::to_string(cell.count);
            worksheet_write_number(sheet.sheet, sheet.rows, column, double(cell.count), nullptr);
        } else if (cell.kind == SheetCell::Capacity) {
            shown = sizing::fourDecimals(cell.capacity);
            worksheet_write_number(sheet.sheet, sheet.rows, column, cell.capacity,
                                   state->fourDecimals);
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
