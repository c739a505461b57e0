// The report's pages: A4 portrait, laid out top to bottom in millimetres,
// each with the project's title and date above and its number below. Text,
// paragraphs, headings that stay with what follows them, and tables whose
// header a new page repeats.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

#include "fonts.h"

class QPagedPaintDevice;
class QPainter;

namespace report {

struct Column {
    QString title;
    double width; // mm
    bool number = false;
};

// Without a painter it only lays out, counting the pages; with one it also
// paints, so that each page can say how many there are.
class PageLayout {
    Q_DECLARE_TR_FUNCTIONS(report)

public:
    static constexpr double left = 15, width = 180, top = 22, bottom = 282, pad = 1.2;

    PageLayout(const QString &title, const QString &date, QPagedPaintDevice &device,
               QPainter *painter, int pages);

    int pageCount() const { return page; }
    // Geometry in millimetres onto the device's dots.
    QRectF r(double x, double top, double w, double h) const
    {
        return {x * k, top * k, w * k, h * k};
    }
    QPen pen(QColor colour, double w) const { return QPen(colour, w * k); }
    void startPage();
    // A new page unless this much height is left on this one.
    void need(double height);
    double textHeight(const Face &f, double w, const QString &text) const;
    double textWidth(const Face &f, const QString &text) const { return f.advance(text) / k; }
    // flags: alignment only.
    void drawText(const Face &f, const QRectF &mm, const QString &text, int flags = 0,
                  QColor colour = Qt::black);
    void paragraph(const QString &text, const Face &f, QColor colour = Qt::black);
    // A heading stays on the page with at least keep mm of what follows it.
    void heading(const QString &text, const Face &f, double keep = 25);
    // The last line, when there is one, spans the table.
    void table(const std::vector<Column> &columns, const std::vector<QStringList> &rows,
               const QList<int> &refusedRows = {}, const QString &last = {});
    double rowHeight(const std::vector<Column> &columns, const QStringList &cells,
                     const Face &f) const;

    QPainter *const painter; // none while laying out
    double y = top;
    QString continued; // the short heading a page takes when a site runs on to it

private:
    bool oneLine(const Face &f, double w, const QString &text) const;
    int wrapping(const Face &f, double w, const QString &text) const;
    void tableRow(const std::vector<Column> &columns, const QStringList &cells, double h,
                  const Face &f, QColor fill, QColor colour);

    QString titleText, date;
    QPagedPaintDevice &device;
    int pages; // known when painting
    double k;  // dots per mm

public:
    const Face title, subtitle, large, medium, small, body, bodyBold, cell, cellBold, margin,
        continuing, bayNumber, smallBayNumber;

private:
    int page = 0;
    const Face *painterFace = nullptr; // the painter's font
};

} // namespace report
