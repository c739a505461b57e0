/*
 * Wraps widgets into rows as text wraps. Measuring and placing share one walk, arrange, so the
 * height promised for a width is the height the rows then take. The items and their keptWithNext
 * flags are two lists with one index, which addItem and takeAt must change together.
 */
#include "flowlayout.h"

#include <QWidget>

namespace planner {

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), gap(spacing) {}

// The layout owns its items and deletes them here; takeAt returns null once the list is empty,
// which ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items.append(item);
    keptWithNext.append(false);
}

void FlowLayout::addPair(QWidget *first, QWidget *second)
{
    addWidget(first);
    // addWidget ends in addItem, so the last flag is the first widget's until the second is added.
    keptWithNext.last() = true;
    addWidget(second);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    keptWithNext.removeAt(index);
    return items.takeAt(index);
}

// The height of the rectangle may be zero, as arrange wraps by width alone.
int FlowLayout::heightForWidth(int width) const { return arrange({0, 0, width, 0}, false); }

QSize FlowLayout::minimumSize() const
{
    // Room for the largest single item; the rows adapt to the rest.
    QSize size;
    for (const QLayoutItem *item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    bool withPrevious = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QLayoutItem *item = items[i];
        const bool inPair = keptWithNext[i];
        if (item->isEmpty()) {
            withPrevious = inPair;
            continue;
        }
        const QSize hint = item->sizeHint();
        // A pair breaks the line before it, as one word does.
        int width = hint.width();
        if (inPair && i + 1 < items.size())
            width += gap + items[i + 1]->sizeHint().width();
        // right() is the last pixel inside, hence the + 1: in a width of 100, an item of 40 at 60
        // still fits and one of 41 wraps. An item already at the left edge stays there, however
        // wide, as a new row would give it no more room.
        if (!withPrevious && x > area.x() && x + width > area.right() + 1) {
            x = area.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry({QPoint(x, y), hint});
        // With a spacing of 6, a pair stands 6 apart and other neighbours 18, so a caption reads
        // with its value.
        x += hint.width() + (inPair ? gap : gap * 3);
        rowHeight = qMax(rowHeight, hint.height());
        withPrevious = inPair;
    }
    const QMargins m = contentsMargins();
    // y started below the top margin, so that margin is already counted; the bottom one is added
    // here.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace planner
