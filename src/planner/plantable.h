// The planner's tables: camera groups as typed, and the sites they make up,
// both views of one planning::PlanModel. The plan model keeps every number
// up to date as it is edited; the tables only put its texts and numbers into
// words, colours and the views' column order, and tell the views what an
// edit changed. Edits go through the undo stack.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <vector>

#include "columns.h"
#include "planmodel.h"
#include "project.h"
#include "rowreader.h"
#include "session.h"

namespace planner {

using planning::Column;

// The group table's first columns, a group's inputs, in the order of a
// planning file; the carried columns follow them.
const std::vector<Column> &groupColumns();
// A site's hardware columns, in the order of a planning file.
const std::vector<Column> &hardwareColumns();

// An input's title, as the tables show it.
QString fieldTitle(Column field);

// Everything a planning file holds.
using PlanContents = planning::PlanModel::Contents;

class SiteTable;

// The groups of the plan's editing session; every edit goes through the
// session as one step, which the undo stack, when there is one, holds.
class GroupTable : public QAbstractTableModel, private planning::SessionListener {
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
    int capacityColumn() const { return int(plan().columns().size()); }
    // The table's column of an input, and the input of a column, if any.
    static int columnOf(Column field);
    static std::optional<Column> fieldAt(int column);
    bool editable(int column) const { return column >= 0 && column < capacityColumn(); }

    // Edits by the user: each goes on the undo stack, when there is one, as
    // one step.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void setUndoStack(QUndoStack *stack) { undo = stack; }
    // The hardware sites started in the window take.
    void setNewSiteHardware(const planning::Texts &hardware)
    {
        session.setDefaultHardware(hardware);
    }
    struct CellEdit {
        int row, column;
        QString text;
    };
    void editCells(const QList<CellEdit> &edits, const QString &what);
    void editHardware(const QString &site, Column field, const QString &text);
    void addGroups(int row, std::vector<planning::GroupInput> groups, const QString &what);
    // The group put in next to a row, of firstSite in an empty plan.
    planning::GroupInput newGroup(int next, const QString &firstSite) const;
    // The rows given, in any order: taken out, or each run of them copied.
    void removeRows(const std::vector<int> &rows, const QString &what);
    void duplicateRows(const std::vector<int> &rows, const QString &what);
    void moveGroups(int row, int count, int to);
    // A block of cells from a cell on, onto the rows shown from there; the
    // lines left over go after the last row.
    void paste(int row, int column, const QList<QStringList> &block);
    // Every group of the site takes the name; the site keeps its hardware.
    void renameSite(int site, const QString &name);
    // The project's name, customer, designer and date, as one step.
    void setProjectInfo(const planning::ProjectInfo &info);

    // The whole plan, replaced (a file opened: no undo) or read.
    void setContents(PlanContents contents);
    // The whole plan replaced as one step that undo takes back, edits and
    // all (the file read again with other choices).
    void replaceContents(PlanContents contents, const QString &what);
    const planning::PlanModel &plan() const { return session.plan(); }
    // The rows shown: the session's filter, and whether a row passes it.
    void setFilter(const QString &text);
    const planning::Session &editing() const { return session; }

    QString text(int row, int column) const;
    // The name of the site the row belongs to, as it shows.
    QString siteOf(int row) const;
    QString hardware(const QString &site, Column field) const;
    QStringList carriedNames() const;
    QStringList siteNames() const;
    const planning::ProjectTotal &total() const { return plan().total(); }
    // Why a row of the plan (as eachBatchRow makes it) is refused, in the
    // words the tables show: a group's or a site's own problem, without the
    // lines of a file it was read from; UTF-8.
    std::string refusal(const planning::BatchRow &row) const;
    SiteTable *sites() const { return siteTable; }

signals:
    void totalChanged();

private:
    friend class SiteTable;
    using Change = planning::PlanModel::Change;
    using CellEdits = std::vector<planning::PlanModel::CellEdit>;

    // An edit of the session, pushed on the undo stack when it made a step.
    void step(const QString &what, const std::function<bool(planning::Session &)> &edit);
    void beforeChange(const planning::RowChange &change) override;
    void afterChange(const planning::RowChange &change, const Change &what) override;
    // After an edit: the rows from one on show new texts (through the last,
    // or -1 for all below), the sites the change names new numbers; the site
    // table was reset when resetting.
    void changed(const Change &change, int from, int through, bool resetting);

    planning::Session session;
    SiteTable *siteTable;
    QUndoStack *undo = nullptr;
};

// The sites, one row each in the order they appear; their names and their
// hardware cells are editable, the rest are results.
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

    // The RAID levels and head kinds as the calculator's window names them,
    // in the order of its choices and in the interface's language; each
    // reads back as its choice.
    static QStringList raidLabels();
    static QStringList headLabels();
    // The label of a RAID or head text that reads as one; empty otherwise.
    static QString choiceLabel(Column field, const std::string &text);
    static bool takesShelves(const planning::PlanSite &site);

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
