#include "groupfilter.h"

#include <QCollator>

#include "plantable.h"

namespace planner {

GroupFilter::GroupFilter(GroupTable *groups) : QSortFilterProxyModel(groups), groups(groups)
{
    setSourceModel(groups);
    setDynamicSortFilter(true);
}

void GroupFilter::setText(const QString &text)
{
    groups->setFilter(text);
    invalidateFilter();
}

bool GroupFilter::active() const { return groups->editing().filtered() || sortColumn() >= 0; }

bool GroupFilter::filterAcceptsRow(int row, const QModelIndex &) const
{
    return groups->editing().isShown(std::size_t(row));
}

// Numbers as numbers (36 before 120, 4M before 8M), other texts as the
// locale orders them, with the digits in them as numbers.
bool GroupFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QString a = left.data().toString(), b = right.data().toString();
    bool aNumber = false, bNumber = false;
    const double x = QLocale::c().toDouble(a, &aNumber), y = QLocale::c().toDouble(b, &bNumber);
    if (aNumber && bNumber)
        return x < y;
    static const QCollator collator = [] {
        QCollator c;
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

} // namespace planner
