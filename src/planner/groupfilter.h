// The groups as the table shows them: narrowed to those whose site, group or
// the user's own columns hold a text, and sorted by a column, as a view
// only; the plan keeps its order.
#pragma once

#include <QSortFilterProxyModel>

#include <vector>

namespace planner {

class GroupTable;

class GroupFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit GroupFilter(GroupTable *groups);

    void setText(const QString &text);
    // Whether the view differs from the plan: narrowed or sorted.
    bool active() const { return !needle.isEmpty() || sortColumn() >= 0; }
    // The plan's rows shown, in the plan's order, from the row on.
    std::vector<int> shownRows(int from) const;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    GroupTable *groups;
    QString needle;
};

} // namespace planner
