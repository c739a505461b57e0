#include "groupfilter.h"

#include <QCollator>

#include <algorithm>

#include "plantable.h"

namespace planner {

GroupFilter::GroupFilter(GroupTable *groups) : QSortFilterProxyModel(groups), groups(groups)
{
    setSourceModel(groups);
    setDynamicSortFilter(true);
}

void GroupFilter::setText(const QString &text)
{
    needle = text.trimmed();
    invalidateFilter();
}

std::vector<int> GroupFilter::shownRows(int from) const
{
    std::vector<int> rows;
    rows.reserve(std::size_t(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        const int at = mapToSource(index(row, 0)).row();
        if (at >= from)
            rows.push_back(at);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool GroupFilter::filterAcceptsRow(int row, const QModelIndex &) const
{
    if (needle.isEmpty())
        return true;
    const auto holds = [this](const QString &text) {
        return text.contains(needle, Qt::CaseInsensitive);
    };
    if (holds(groups->siteOf(row)) || holds(groups->text(row, GroupTable::columnOf(Column::Group))))
        return true;
    for (int column = int(groupColumns().size()); column < groups->capacityColumn(); ++column)
        if (holds(groups->text(row, column)))
            return true;
    return false;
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
