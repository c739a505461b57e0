// A layout that places its items in a row, left to right, and carries on in
// the next row when the width runs out, as text wraps.
#pragma once

#include <QLayout>
#include <QList>

namespace planner {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    // Two widgets that stay on one line, as a caption and its value.
    void addPair(QWidget *first, QWidget *second);
    int count() const override { return int(items.size()); }
    QLayoutItem *itemAt(int index) const override { return items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in the rectangle, or only measures; the height used.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> items;
    QList<bool> keptWithNext; // of each item
    int gap;
};

} // namespace planner
