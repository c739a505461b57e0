// The planner's tables: camera groups as typed, and the sites they make up,
// each row with its results kept beside its texts. An edit plans its own row
// again, takes the row out of its site's exact sum and puts it back, plans
// that site again and the project total; nothing is computed when a view asks
// for a cell.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QUndoStack>

#include <array>
#include <optional>
#include <vector>

#include "columns.h"
#include "project.h"
#include "report.h"

namespace planner {

using planning::Column;

// A text for each column of a plan: a group's inputs, or a site's hardware.
class ColumnTexts {
public:
    QString &operator[](Column column) { return texts[std::size_t(column)]; }
    const QString &operator[](Column column) const { return texts[std::size_t(column)]; }

private:
    std::array<QString, planning::columnCount> texts;
};

using HardwareTexts = ColumnTexts;

// The group table's first columns, a group's inputs, in the order of a
// planning file; the carried columns follow them.
const std::vector<Column> &groupColumns();
// A site's hardware columns, in the order of a planning file.
const std::vector<Column> &hardwareColumns();

// One camera group: what the user typed, and its plan with the words shown.
struct GroupRow {
    ColumnTexts text;
    QStringList carried; // the user's own columns, one text each
    planning::GroupPlan plan;
    QString capacity; // four decimals; empty when refused
    QString problem;  // why it is refused
    int refusedColumn = -1;
    int site = -1;
};

// Everything a planning file holds.
struct PlanContents {
    QStringList carriedNames;
    std::vector<GroupRow> groups;
    QHash<QString, HardwareTexts> hardware; // by site name
};

// The calculator's hardware: 2T disks, 16 bays, RAID5+1热备盘/RAID6, one
// storage server per array, three shelves per IP SAN head.
HardwareTexts defaultHardware();

class SiteTable;

class GroupTable : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GroupTable(QObject *parent = nullptr);
    ~GroupTable() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The column of the results, after the inputs and the carried columns.
    int capacityColumn() const { return int(groupColumns().size()) + int(carried.size()); }
    // The table's column of an input, and the input of a column, if any.
    static int columnOf(Column field);
    static std::optional<Column> fieldAt(int column);
    bool editable(int column) const { return column >= 0 && column < capacityColumn(); }

    // Edits by the user: each goes on the undo stack, when there is one.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void setUndoStack(QUndoStack *stack) { undo = stack; }
    struct CellEdit {
        int row, column;
        QString text;
    };
    void editCells(const QList<CellEdit> &edits, const QString &what);
    void editHardware(const QString &site, Column field, const QString &text);
    void addGroups(int row, std::vector<GroupRow> rows, const QString &what);
    void removeGroups(int row, int count);
    void moveGroups(int row, int count, int to);

    // The edits themselves, as undo and redo run them.
    void setText(int row, int column, const QString &text);
    QString text(int row, int column) const;
    void insertGroups(int row, std::vector<GroupRow> rows);
    std::vector<GroupRow> takeGroups(int row, int count);
    void setHardware(const QString &site, Column field, const QString &text);
    QString hardware(const QString &site, Column field) const;

    // The whole plan, replaced or read back for a file.
    void setContents(PlanContents contents);
    PlanContents contents() const;

    const GroupRow &group(int row) const { return groups[std::size_t(row)]; }
    QStringList carriedNames() const { return carried; }
    QStringList siteNames() const;
    const planning::ProjectTotal &total() const { return projectTotal; }
    // The plan as the report shows it: every site with its groups, as typed,
    // and the numbers and messages the tables show.
    report::Project report(const QString &title) const;
    SiteTable *sites() const { return siteTable; }

signals:
    void totalChanged();

private:
    friend class SiteTable;
    struct SiteRow {
        QString name;
        HardwareTexts hardware;
        planning::SiteSum sum;
        planning::SitePlan plan;
        QStringList shown; // the result columns as text
        QString problem;
        int refusedColumn = -1;
    };

    static void plan(GroupRow &row);
    void attach(GroupRow &row);
    void detach(GroupRow &row);
    void planSite(SiteRow &site);
    void dropEmptySites();
    void sumProject();

    QStringList carried;
    std::vector<GroupRow> groups;
    std::vector<SiteRow> siteRows;
    QHash<QString, int> siteIndex;
    QHash<QString, HardwareTexts> rememberedHardware; // of sites that lost their groups
    planning::ProjectTotal projectTotal;
    SiteTable *siteTable;
    QUndoStack *undo = nullptr;
    int batchDepth = 0; // while above 0, the project total waits
    void push(QUndoCommand *command);
    friend struct Batch;
};

// The sites, one row each in the order they appear; their hardware cells are
// editable, the rest are results.
class SiteTable : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Position {
        Name,
        DiskColumn,
        BaysColumn,
        RaidColumn,
        HeadColumn,
        ShelvesColumn,
        Capacity,
        WholeTB,
        Disks,
        Servers,
        Heads,
        ShelvesUsed,
        UsableTB,
        SpareTB,
        Note,
        columnCount_
    };

    explicit SiteTable(GroupTable *groups);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    QString siteName(int row) const;
    // The table's column of a hardware field, and the field of a column, if any.
    static int columnOf(Column field);
    static std::optional<Column> fieldAt(int column);

private:
    friend class GroupTable;
    GroupTable *groups;
};

} // namespace planner
