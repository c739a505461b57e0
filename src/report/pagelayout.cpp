/*
 * Lays text, headings and tables down the page and starts a new page when one is full. The public
 * methods take millimetres and k turns them into dots; y is the shared position, which paragraph,
 * heading and table move on and startPage resets. Measuring and drawing choose the line breaks
 * through the same oneLine and wrapping, so the height reserved for a text is the height it takes.
 * Without a painter y and the page number move just the same, which is what makes a first pass
 * able to count the pages.
 */
#include "pagelayout.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace report {

PageLayout::PageLayout(const QString &title, const QString &date, QPagedPaintDevice &device,
                       QPainter *painter, int pages)
    : painter(painter), titleText(title), date(date), device(device), pages(pages),
      k(device.logicalDpiX() / 25.4), title(18, true, device), subtitle(9, false, device),
      large(13, true, device), medium(12, true, device), small(10, true, device),
      body(8.5, false, device), bodyBold(8.5, true, device), cell(7.5, false, device),
      cellBold(7.5, true, device), margin(8, false, device), continuing(9, true, device),
      bayNumber(5.5, false, device), smallBayNumber(4.5, false, device)
{
    // Opens page 1, so the faces and k must be ready by now. At 300 dots per inch k is 300 / 25.4,
    // about 11.8.
    startPage();
}

void PageLayout::startPage()
{
    // The device already has its first page when painting starts, so newPage is called from the
    // second on. Forgetting the face makes drawText set the font again there.
    if (page++ > 0 && painter) {
        device.newPage();
        painterFace = nullptr;
    }
    y = top;
    if (painter) {
        // The title on one line, cut short with an ellipsis before the date.
        const double room = width - textWidth(margin, date) - 5;
        drawText(margin, {left, 10, room, 6},
                 margin.metrics.elidedText(titleText, Qt::ElideRight, room * k), Qt::AlignVCenter,
                 Qt::darkGray);
        drawText(margin, {left, 10, width, 6}, date, Qt::AlignRight | Qt::AlignVCenter,
                 Qt::darkGray);
        painter->setPen(Qt::darkGray);
        painter->drawLine(QLineF(left * k, 16.5 * k, (left + width) * k, 16.5 * k));
        drawText(margin, {left, 287, width, 6}, tr("Page %1 of %2").arg(page).arg(pages),
                 Qt::AlignHCenter | Qt::AlignVCenter, Qt::darkGray);
    }
    // Outside the painter's block because it moves y: the counting pass needs it too.
    if (!continued.isEmpty()) {
        const double h = textHeight(continuing, width, continued);
        drawText(continuing, {left, y, width, h}, continued, 0, Qt::darkGray);
        y += h + 2;
    }
}

void PageLayout::need(double height)
{
    // With y at 270, a height of 15 would end at 285, past 282, and starts a page. At the top it
    // does not: a block taller than a page would only leave a blank one behind.
    if (y + height > bottom && y > top)
        startPage();
}

bool PageLayout::oneLine(const Face &f, double w, const QString &text) const
{
    return !text.contains(QLatin1Char('\n')) && f.advance(text) <= w * k;
}

// Text wraps between words, and within a word only when one is wider than
// the line: then nothing runs out of its box.
int PageLayout::wrapping(const Face &f, double w, const QString &text) const
{
    // The 1000 mm only keep the height from limiting the box. It comes out wider than asked when a
    // single word does not fit.
    const QRectF box = f.metrics.boundingRect(r(0, 0, w, 1000), Qt::TextWordWrap, text);
    return box.width() > w * k ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

double PageLayout::textHeight(const Face &f, double w, const QString &text) const
{
    if (oneLine(f, w, text))
        return f.metrics.height() / k;
    return f.metrics.boundingRect(r(0, 0, w, 1000), wrapping(f, w, text), text).height() / k;
}

// A line that fits is set at its baseline, which costs a fraction of a
// laid-out paragraph.
void PageLayout::drawText(const Face &f, const QRectF &mm, const QString &text, int flags,
                          QColor colour)
{
    if (!painter || text.isEmpty())
        return;
    // Setting a font makes the painter resolve it afresh, losing the fonts
    // it found for each script: set only on a change.
    if (&f != painterFace) {
        painter->setFont(f.font);
        painterFace = &f;
    }
    if (painter->pen() != QPen(colour))
        painter->setPen(colour);
    if (!oneLine(f, mm.width(), text)) {
        painter->drawText(r(mm.x(), mm.y(), mm.width(), mm.height()),
                          flags | wrapping(f, mm.width(), text), text);
        return;
    }
    const double advance = f.advance(text);
    double x = mm.x() * k;
    // In a box of 200 dots, a text of 50 starts 150 in when set right and 75 in when centred.
    if (flags & Qt::AlignRight)
        x += mm.width() * k - advance;
    else if (flags & Qt::AlignHCenter)
        x += (mm.width() * k - advance) / 2;
    // A one-line text is placed by its baseline, so the ascent is added to the top of the box.
    double base = mm.y() * k + f.metrics.ascent();
    if (flags & Qt::AlignVCenter)
        base += (mm.height() * k - f.metrics.height()) / 2;
    QGlyphRun run;
    double glyphAdvance = 0;
    // Where the first family lacks a character, Qt shapes the text and finds it in another font.
    if (f.glyphs(text, run, glyphAdvance))
        painter->drawGlyphRun(QPointF(x, base), run);
    else
        painter->drawText(QPointF(x, base), text);
}

void PageLayout::paragraph(const QString &text, const Face &f, QColor colour)
{
    const double h = textHeight(f, width, text);
    need(h);
    drawText(f, {left, y, width, h}, text, 0, colour);
    y += h + 1;
}

void PageLayout::heading(const QString &text, const Face &f, double keep)
{
    // Asks for the heading and what follows in one go. Were need left to paragraph, the heading
    // could end up alone at the foot of a page.
    need(textHeight(f, width, text) + 3 + keep);
    y += 2;
    paragraph(text, f);
    y += 1;
}

double PageLayout::rowHeight(const std::vector<Column> &columns, const QStringList &cells,
                             const Face &f) const
{
    double h = 0;
    // value gives an empty string for a cell the row lacks, and that still counts as one line
    // high.
    for (std::size_t c = 0; c < columns.size(); ++c)
        h = std::max(h, textHeight(f, columns[c].width - 2 * pad, cells.value(int(c))));
    return h + 2 * pad;
}

void PageLayout::tableRow(const std::vector<Column> &columns, const QStringList &cells, double h,
                          const Face &f, QColor fill, QColor colour)
{
    // Does not look for room: the caller has done so. An invalid colour, QColor(), means no fill.
    if (painter && fill.isValid())
        painter->fillRect(r(left, y, width, h), fill);
    double x = left;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        drawText(f, {x + pad, y + pad, columns[c].width - 2 * pad, h - 2 * pad},
                 cells.value(int(c)), columns[c].number ? Qt::AlignRight : 0, colour);
        x += columns[c].width;
    }
    y += h;
}

// Rows go on as long as the page holds them; a new page repeats the header.
void PageLayout::table(const std::vector<Column> &columns, const std::vector<QStringList> &rows,
                       const QList<int> &refusedRows, const QString &last)
{
    const QColor headerFill(0xdd, 0xe3, 0xea), shade(0xf3, 0xf5, 0xf8), red(0xb0, 0x20, 0x20);
    QStringList titles;
    for (const Column &c : columns)
        titles << c.title;
    const double headerHeight = rowHeight(columns, titles, cellBold);
    const auto header = [&] {
        tableRow(columns, titles, headerHeight, cellBold, headerFill, Qt::black);
    };
    // Keeps the header from standing at the foot of a page without a row.
    need(headerHeight + (rows.empty() ? 0 : rowHeight(columns, rows.front(), cell)));
    header();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double h = rowHeight(columns, rows[i], cell);
        // Not need, since the header has to follow the page break.
        if (y + h > bottom) {
            startPage();
            header();
        }
        tableRow(columns, rows[i], h, cell, i % 2 == 1 ? shade : QColor(),
                 refusedRows.contains(int(i)) ? red : QColor(Qt::black));
    }
    if (!last.isEmpty()) {
        const std::vector<Column> span = {{QString(), width}};
        const double h = rowHeight(span, {last}, cell);
        if (y + h > bottom) {
            startPage();
            header();
        }
        // The line takes the index after the last row, so the stripes go on: after 3 rows it is
        // index 3, odd, and shaded.
        tableRow(span, {last}, h, cell, rows.size() % 2 == 1 ? shade : QColor(), Qt::darkGray);
    }
    y += 3;
}

} // namespace report
