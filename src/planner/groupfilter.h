// The groups as the table shows them: the rows the editing session shows,
// sorted by a column, as a view only; the plan keeps its order.
#pragma once

#include <QSortFilterProxyModel>

namespace planner {

class GroupTable;

class GroupFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit GroupFilter(GroupTable *groups);

    void setText(const QString &text);
    // Whether the view differs from the plan: narrowed or sorted.
    bool active() const;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    GroupTable *groups;
};

} // namespace planner
