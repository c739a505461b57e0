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
#include <vector>

#include "project.h"
#include "report.h"

namespace planner {

// A camera group's input columns, in the table's order.
enum GroupField { Site, Group, Rate, Channels, Days, Hours, Cbr, groupFieldCount };
// A site's hardware columns.
enum HardwareField { Disk, Bays, Raid, Head, Shelves, hardwareFieldCount };

using HardwareTexts = std::array<QString, hardwareFieldCount>;

// One camera group: what the user typed, and its plan with the words shown.
struct GroupRow {
    std::array<QString, groupFieldCount> text;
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
    int capacityColumn() const { return groupFieldCount + int(carried.size()); }
    bool editable(int column) const { return column >= 0 && column < capacityColumn(); }

    // Edits by the user: each goes on the undo stack, when there is one.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void setUndoStack(QUndoStack *stack) { undo = stack; }
    struct CellEdit {
        int row, column;
        QString text;
    };
    void editCells(const QList<CellEdit> &edits, const QString &what);
    void editHardware(const QString &site, int field, const QString &text);
    void addGroups(int row, std::vector<GroupRow> rows, const QString &what);
    void removeGroups(int row, int count);
    void moveGroups(int row, int count, int to);

    // The edits themselves, as undo and redo run them.
    void setText(int row, int column, const QString &text);
    QString text(int row, int column) const;
    void insertGroups(int row, std::vector<GroupRow> rows);
    std::vector<GroupRow> takeGroups(int row, int count);
    void setHardware(const QString &site, int field, const QString &text);
    QString hardware(const QString &site, int field) const;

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
    enum Column {
        Name,
        FirstHardware,
        Capacity = FirstHardware + hardwareFieldCount,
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

private:
    friend class GroupTable;
    GroupTable *groups;
};

} // namespace planner
