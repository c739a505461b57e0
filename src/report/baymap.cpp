/*
 * Draws a site's bay map: a heading, a legend of the role colours, then a grey band per enclosure
 * with its label at the left and its bays as numbered boxes. drawBayMap works out one grid from
 * the bays per enclosure and uses it for the whole map; legend runs before the bands and takes its
 * colours from the same roleColour. Both move page.y whether or not there is a painter, so that
 * counting and painting break the pages at the same places.
 */
#include "baymap.h"

#include <QPainter>

#include <array>

#include "phrases.h"

namespace report {

namespace {

using planning::BayRole;

QColor roleColour(BayRole role)
{
    switch (role) {
    case BayRole::Data:
        return QColor(0x8a, 0xb4, 0xf8);
    case BayRole::Parity:
        return QColor(0xfb, 0xbc, 0x04);
    case BayRole::Mirror:
        return QColor(0x81, 0xc9, 0x95);
    case BayRole::HotSpare:
        return QColor(0xf2, 0x8b, 0x82);
    case BayRole::ParityOrSpare:
        return QColor(0xc5, 0x8a, 0xf9);
    case BayRole::Empty:
        break;
    }
    // Empty ends here: its boxes are white on the enclosure's light grey.
    return Qt::white;
}

void legend(PageLayout &page, const planning::ReportBayMap &map)
{
    const double left = PageLayout::left, width = PageLayout::width;
    double x = left;
    page.need(7);
    for (const auto &[role, phrase] : map.legend) {
        const QString text = shown(phrase);
        // The 7 mm are the 5 before the text, which clear the 3.5 mm swatch, and 2 to spare. A 20
        // mm text gives w = 27, and the next entry starts 30 mm further on.
        const double w = page.textWidth(page.cell, text) + 7;
        if (x + w > left + width) {
            x = left;
            page.y += 5;
            // Asked after the step down, as it may start a page and put y back near the top.
            page.need(7);
        }
        if (QPainter *painter = page.painter) {
            painter->setPen(page.pen(Qt::gray, 0.2));
            painter->setBrush(roleColour(role));
            painter->drawRect(page.r(x, page.y + 0.5, 3.5, 3.5));
            painter->setBrush(Qt::NoBrush);
        }
        page.drawText(page.cell, {x + 5, page.y, w, 4.5}, text, Qt::AlignVCenter);
        x += w + 3;
    }
    page.y += 7;
}

} // namespace

// Enclosures that the page does not hold go on the next.
void drawBayMap(PageLayout &page, const planning::ReportBayMap &map)
{
    if (map.leftOut) {
        page.paragraph(shown(*map.leftOut), page.body);
        return;
    }
    if (!map.layout)
        return;
    const planning::BayLayout &layout = *map.layout;
    const double left = PageLayout::left, width = PageLayout::width;
    constexpr double label = 30, box = 5.2, gap = 0.8, spacing = 1.6;
    const auto bays = layout.baysPerEnclosure();
    // 150 mm beside the label at 6 mm a bay hold 25 in a row. 36 bays then take (36 + 24) / 25 = 2
    // rows, evened out to 18 and 18 instead of 25 and 11, and the band is 2 * 6 + 0.8 = 12.8 mm
    // high.
    const auto fit = std::uint64_t((width - label) / (box + gap));
    const auto rowsPer = (bays + fit - 1) / fit;
    const auto perRow = (bays + rowsPer - 1) / rowsPer;
    const double height = double(rowsPer) * (box + gap) + gap;
    // The heading stays with the legend and the first enclosure.
    page.heading(PageLayout::tr("Bay map"), page.small, 7 + height + spacing);
    legend(page, map);

    // Numbers start at 1, so from 100 bays on some have three digits to fit in a 5.2 mm box; the
    // whole map then takes the smaller face.
    const Face &number = bays >= 100 ? page.smallBayNumber : page.bayNumber;
    for (std::uint64_t e = 0; e < layout.enclosureCount(); ++e) {
        page.need(height + spacing);
        const double y = page.y;
        QPainter *painter = page.painter;
        if (painter) {
            painter->setPen(page.pen(QColor(0x50, 0x50, 0x50), 0.3));
            painter->setBrush(QColor(0xee, 0xee, 0xee));
            painter->drawRect(page.r(left, y, width, height));
        }
        page.drawText(page.cell, {left + 1.5, y, label - 2, height},
                      shown(map.enclosures[std::size_t(e)]), Qt::AlignVCenter);
        if (painter) {
            // The bays by role, each role's boxes in one go, then the numbers:
            // the page says each colour once.
            const auto at = [&](std::uint64_t bay) {
                // With 18 to a row, bay 20 falls in row 1, column 2: its box starts 15 + 30 + 12 =
                // 57 mm from the page's left edge.
                return QRectF(left + label + double(bay % perRow) * (box + gap),
                              y + gap + double(bay / perRow) * (box + gap), box, box);
            };
            std::array<std::vector<std::uint64_t>, planning::bayRoleCount> byRole;
            for (std::uint64_t bay = 0; bay < bays; ++bay)
                byRole[std::size_t(layout.role(e, bay))].push_back(bay);
            painter->setPen(page.pen(QColor(0x70, 0x70, 0x70), 0.2));
            for (int role = 0; role < planning::bayRoleCount; ++role) {
                QList<QRectF> boxes;
                for (std::uint64_t bay : byRole[std::size_t(role)]) {
                    // at gives millimetres: drawRects wants dots, so r converts here, while
                    // drawText below converts for itself.
                    const QRectF mm = at(bay);
                    boxes << page.r(mm.x(), mm.y(), box, box);
                }
                painter->setBrush(roleColour(BayRole(role)));
                painter->drawRects(boxes);
            }
            painter->setBrush(Qt::NoBrush);
            for (int role = 0; role < planning::bayRoleCount; ++role)
                for (std::uint64_t bay : byRole[std::size_t(role)])
                    page.drawText(number, at(bay), QString::number(bay + 1), Qt::AlignCenter,
                                  BayRole(role) == BayRole::Empty ? Qt::gray : Qt::black);
        }
        page.y += height + spacing;
    }
    page.y += 2;
}

} // namespace report
