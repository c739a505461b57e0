#include "plantable.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>

#include <algorithm>

#include "messages.h"
#include "values.h"

namespace planner {

namespace {

using planning::Field;
using planning::GroupInput;
using planning::PlanModel;
using planning::Problem;

QString fromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string utf8(const QString &text) { return text.toStdString(); }

QString terabytes(double value) { return QString::fromStdString(sizing::fourDecimals(value)); }

// A problem in words, the values it names taken from the row's texts.
QString message(const Problem &problem, const planning::Texts &texts)
{
    return planning::problemMessage(problem, planning::Naming::Column, [&](Field field) {
        for (std::size_t c = 0; c < planning::columnCount; ++c)
            if (planning::columnInfo(Column(c)).option == field)
                return fromUtf8(texts[c]);
        return QString();
    });
}

// Why a group is refused: what the file's reader found, or its problem.
QString message(const planning::PlanGroup &group)
{
    if (group.plan.problem.kind == Problem::Held)
        return planning::heldMessage(group.input.held);
    return message(group.plan.problem, group.input.text);
}

// Why a site is refused: the hardware the file gave it twice, or its problem.
QString siteMessage(const planning::PlanModel &model, const planning::PlanSite &site)
{
    if (site.plan.problem.kind == Problem::Held)
        if (const planning::RowReason *reason = model.heldSite(site.name))
            return planning::heldMessage({*reason});
    return message(site.plan.problem, site.hardware);
}

const QColor refusedColour(255, 214, 214);
// A site cell left empty: the site above goes on, as in a merged cell.
const QColor continuedColour(140, 140, 140);
// A value computed as it is, but far beyond any real installation.
const QColor unusualColour(255, 240, 170);

// The site table's hardware columns, each with the field it shows.
const std::pair<Column, SiteTable::Position> siteHardware[] = {
    {Column::Disk, SiteTable::DiskColumn},
    {Column::Bays, SiteTable::BaysColumn},
    {Column::Raid, SiteTable::RaidColumn},
    {Column::Head, SiteTable::HeadColumn},
    {Column::Shelves, SiteTable::ShelvesColumn}};

} // namespace

// What undo and redo run: the table's own edits, which no one else reaches.
class PlanCommand : public QUndoCommand {
public:
    PlanCommand(GroupTable *table, const QString &what) : QUndoCommand(what), table(table) {}

protected:
    using CellEdits = GroupTable::CellEdits;
    const PlanModel &model() const { return table->model; }
    void cells(const CellEdits &edits, CellEdits *undo = nullptr)
    {
        table->applyCells(edits, undo);
    }
    void insert(std::size_t row, std::vector<GroupInput> groups)
    {
        table->applyInsert(row, std::move(groups));
    }
    void remove(std::size_t row, std::size_t count, std::vector<GroupInput> *removed = nullptr)
    {
        table->applyRemove(row, count, removed);
    }
    void move(std::size_t row, std::size_t count, std::size_t to)
    {
        table->applyMove(row, count, to);
    }
    void duplicate(std::size_t row, std::size_t count) { table->applyDuplicate(row, count); }
    void paste(std::size_t row, std::size_t column,
               const std::vector<std::vector<std::string>> &block, CellEdits *undo,
               std::size_t *appended)
    {
        table->applyPaste(row, column, block, undo, appended);
    }
    void rename(std::size_t site, const std::string &name, CellEdits *undo)
    {
        table->applyRename(site, name, undo);
    }
    void hardware(const std::string &site, Column field, const std::string &text)
    {
        table->applyHardware(site, field, text);
    }
    void swap(PlanModel &other) { table->applySwap(other); }

private:
    GroupTable *table;
};

namespace {

class CellsCommand : public PlanCommand {
public:
    CellsCommand(GroupTable *table, CellEdits edits, const QString &what)
        : PlanCommand(table, what), edits(std::move(edits))
    {
    }
    void redo() override
    {
        before.clear();
        cells(edits, &before);
    }
    void undo() override { cells(before); }

private:
    CellEdits edits, before;
};

// The whole plan in place of another, which undo puts back.
class ReplaceCommand : public PlanCommand {
public:
    ReplaceCommand(GroupTable *table, PlanModel other, const QString &what)
        : PlanCommand(table, what), other(std::move(other))
    {
    }
    void redo() override { swap(other); }
    void undo() override { swap(other); }

private:
    PlanModel other;
};

class HardwareCommand : public PlanCommand {
public:
    HardwareCommand(GroupTable *table, std::string site, Column field, std::string text)
        : PlanCommand(table, GroupTable::tr("Edit hardware")), site(std::move(site)), field(field),
          after(std::move(text)), before(model().hardware(this->site)[std::size_t(field)])
    {
    }
    void redo() override { hardware(site, field, after); }
    void undo() override { hardware(site, field, before); }

private:
    std::string site;
    Column field;
    std::string after, before;
};

// No number depends on the project's texts: the model takes them as they are.
class ProjectInfoCommand : public PlanCommand {
public:
    ProjectInfoCommand(GroupTable *table, planning::ProjectInfo info, planning::PlanModel &plan)
        : PlanCommand(table, GroupTable::tr("Edit project information")), plan(plan),
          after(std::move(info)), before(plan.projectInfo())
    {
    }
    void redo() override { plan.setProjectInfo(after); }
    void undo() override { plan.setProjectInfo(before); }

private:
    planning::PlanModel &plan;
    planning::ProjectInfo after, before;
};

// Rows in or out: the rows are kept here while they are out of the table.
class RowsCommand : public PlanCommand {
public:
    RowsCommand(GroupTable *table, std::size_t row, std::size_t count,
                std::vector<GroupInput> groups, bool insert, const QString &what)
        : PlanCommand(table, what), row(row), count(count), groups(std::move(groups)),
          inserting(insert)
    {
    }
    void redo() override { inserting ? putIn() : takeOut(); }
    void undo() override { inserting ? takeOut() : putIn(); }

private:
    void putIn() { insert(row, std::move(groups)); }
    void takeOut()
    {
        groups.clear();
        remove(row, count, &groups);
    }

    std::size_t row, count;
    std::vector<GroupInput> groups;
    bool inserting;
};

// The moved rows take the site they showed with them, naming it; undo puts
// the cells they had back.
class MoveCommand : public PlanCommand {
public:
    MoveCommand(GroupTable *table, std::size_t row, std::size_t count, std::size_t to)
        : PlanCommand(table, GroupTable::tr("Move rows")), row(row), count(count), to(to)
    {
    }
    void redo() override
    {
        sites.clear();
        const auto site = std::size_t(GroupTable::columnOf(Column::Site));
        for (std::size_t r = row; r < row + count; ++r)
            sites.push_back({r, site, std::string(model().cell(r, site))});
        move(row, count, to);
    }
    void undo() override
    {
        move(to, count, row);
        cells(sites);
    }

private:
    std::size_t row, count, to;
    CellEdits sites;
};

class DuplicateCommand : public PlanCommand {
public:
    DuplicateCommand(GroupTable *table, std::size_t row, std::size_t count)
        : PlanCommand(table, GroupTable::tr("Duplicate groups")), row(row), count(count)
    {
    }
    void redo() override { duplicate(row, count); }
    void undo() override { remove(row + count, count); }

private:
    std::size_t row, count;
};

class PasteCommand : public PlanCommand {
public:
    PasteCommand(GroupTable *table, std::size_t row, std::size_t column,
                 std::vector<std::vector<std::string>> block)
        : PlanCommand(table, GroupTable::tr("Paste")), row(row), column(column),
          block(std::move(block))
    {
    }
    void redo() override
    {
        before.clear();
        paste(row, column, block, &before, &appended);
    }
    void undo() override
    {
        cells(before);
        if (appended != 0)
            remove(model().groups().size() - appended, appended);
    }

private:
    std::size_t row, column;
    std::vector<std::vector<std::string>> block;
    CellEdits before;
    std::size_t appended = 0;
};

class RenameCommand : public PlanCommand {
public:
    RenameCommand(GroupTable *table, std::string from, std::string to)
        : PlanCommand(table, GroupTable::tr("Rename site")), from(std::move(from)),
          to(std::move(to))
    {
    }
    void redo() override
    {
        before.clear();
        if (const auto site = model().siteIndex(from))
            rename(*site, to, &before);
    }
    void undo() override { cells(before); }

private:
    std::string from, to;
    CellEdits before;
};

} // namespace

const std::vector<Column> &groupColumns()
{
    static const std::vector<Column> columns = [] {
        std::vector<Column> of = planning::columnsOf(planning::ColumnInfo::Name);
        for (Column column : planning::columnsOf(planning::ColumnInfo::Group))
            of.push_back(column);
        return of;
    }();
    return columns;
}

const std::vector<Column> &hardwareColumns()
{
    static const std::vector<Column> columns = planning::columnsOf(planning::ColumnInfo::Hardware);
    return columns;
}

int GroupTable::columnOf(Column field)
{
    const auto &columns = groupColumns();
    const auto found = std::find(columns.begin(), columns.end(), field);
    return found == columns.end() ? -1 : int(found - columns.begin());
}

std::optional<Column> GroupTable::fieldAt(int column)
{
    if (column < 0 || column >= int(groupColumns().size()))
        return {};
    return groupColumns()[std::size_t(column)];
}

GroupTable::GroupTable(QObject *parent)
    : QAbstractTableModel(parent), siteTable(new SiteTable(this))
{
}

GroupTable::~GroupTable() = default;

int GroupTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(model.groups().size());
}

int GroupTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : capacityColumn() + 1;
}

QVariant GroupTable::data(const QModelIndex &index, int role) const
{
    const auto row = std::size_t(index.row());
    const planning::PlanGroup &group = model.groups()[row];
    const int column = index.column();
    const auto field = fieldAt(column);
    const bool continued =
        field == Column::Site && group.input.text[std::size_t(Column::Site)].empty();
    // The problems of the row's cells, each shown on its cell.
    const auto problemHere = [&]() -> std::optional<Problem> {
        if (!group.plan.problem || !field)
            return {};
        for (const Problem &problem : planning::groupProblems(group.input.text))
            if (planning::columnOf(problem) == field)
                return problem;
        return {};
    };
    const auto unusualHere = [&] {
        return field && !problemHere() &&
               planning::unusual(*field, model.cell(row, std::size_t(column)));
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column < capacityColumn()) {
            if (continued && role == Qt::DisplayRole)
                return fromUtf8(model.sites()[group.site].name);
            return fromUtf8(model.cell(row, std::size_t(column)));
        }
        return group.plan.problem ? tr("refused") : terabytes(group.plan.capacity.terabytes);
    case Qt::ToolTipRole:
        if (column == capacityColumn() && group.plan.problem)
            return message(group);
        if (const auto problem = problemHere())
            return message(*problem, group.input.text);
        if (continued)
            return tr("Continues the site above");
        if (unusualHere())
            return field == Column::Channels
                       ? tr("More than %L1 channels in one group: is that right?")
                             .arg(planning::unusualChannels)
                       : tr("More than %L1 days kept: is that right?").arg(planning::unusualDays);
        break;
    case Qt::ForegroundRole:
        if (continued)
            return QBrush(continuedColour);
        break;
    case Qt::BackgroundRole:
        if (problemHere() || (column == capacityColumn() && group.plan.problem &&
                              !planning::columnOf(group.plan.problem)))
            return QBrush(refusedColour);
        if (unusualHere())
            return QBrush(unusualColour);
        break;
    case Qt::TextAlignmentRole:
        // The numbers: the group's values and its capacity.
        if (field ? planning::columnInfo(*field).part == planning::ColumnInfo::Group
                  : column == capacityColumn())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

// The sites' columns that are no input column, in the order of
// SiteTable::Position; the others take their column's title.
const char *const siteTitles[] = {nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Capacity TB"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Whole TB"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Disks"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Servers"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "IP SAN heads"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Shelves"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Usable TB"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Spare TB"),
                                  QT_TRANSLATE_NOOP("planner::SiteTable", "Note")};

static QString shown(const planning::ShownText &text)
{
    return QCoreApplication::translate(text.context, text.source);
}

QString fieldTitle(Column field) { return shown(planning::columnInfo(field).title); }

// What a column holds and the forms it takes, for its header's tooltip.
static QString columnHelp(Column column) { return shown(planning::columnInfo(column).help); }

QVariant GroupTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal) {
        if (const auto field = fieldAt(section))
            return columnHelp(*field);
        return section < capacityColumn() ? tr("Your own column, kept as it is.")
                                          : tr("Net TB the group needs, to four decimals.");
    }
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (const auto field = fieldAt(section))
        return fieldTitle(*field);
    if (section < capacityColumn())
        return carriedNames().value(section - int(groupColumns().size()));
    return tr("Capacity TB");
}

Qt::ItemFlags GroupTable::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return editable(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool GroupTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !editable(index.column()))
        return false;
    const QString text = value.toString();
    if (text != this->text(index.row(), index.column()))
        editCells({{index.row(), index.column(), text}}, tr("Edit cell"));
    return true;
}

void GroupTable::push(QUndoCommand *command)
{
    if (undo) {
        undo->push(command);
    } else {
        command->redo();
        delete command;
    }
}

void GroupTable::editCells(const QList<CellEdit> &edits, const QString &what)
{
    CellEdits cells;
    for (const CellEdit &edit : edits)
        if (editable(edit.column) && edit.row >= 0 && edit.row < rowCount())
            cells.push_back({std::size_t(edit.row), std::size_t(edit.column), utf8(edit.text)});
    if (!cells.empty())
        push(new CellsCommand(this, std::move(cells), what));
}

void GroupTable::editHardware(const QString &site, Column field, const QString &text)
{
    if (text != hardware(site, field))
        push(new HardwareCommand(this, utf8(site), field, utf8(text)));
}

void GroupTable::addGroups(int row, std::vector<GroupInput> groups, const QString &what)
{
    if (groups.empty())
        return;
    const std::size_t count = groups.size();
    push(new RowsCommand(this, std::size_t(row), count, std::move(groups), true, what));
}

void GroupTable::removeGroups(int row, int count)
{
    if (count > 0)
        push(new RowsCommand(this, std::size_t(row), std::size_t(count), {}, false,
                             tr("Delete rows")));
}

void GroupTable::moveGroups(int row, int count, int to)
{
    if (row != to && count > 0)
        push(new MoveCommand(this, std::size_t(row), std::size_t(count), std::size_t(to)));
}

void GroupTable::duplicateGroups(int row, int count)
{
    if (count > 0)
        push(new DuplicateCommand(this, std::size_t(row), std::size_t(count)));
}

void GroupTable::paste(int row, int column, const QList<QStringList> &block)
{
    if (block.isEmpty() || !editable(column))
        return;
    std::vector<std::vector<std::string>> cells;
    for (const QStringList &line : block) {
        std::vector<std::string> &out = cells.emplace_back();
        for (qsizetype c = 0; c < line.size() && editable(column + int(c)); ++c)
            out.push_back(utf8(line[c]));
    }
    push(new PasteCommand(this, std::size_t(row), std::size_t(column), std::move(cells)));
}

void GroupTable::renameSite(int site, const QString &name)
{
    const std::string to = utf8(name);
    const std::string from = model.sites()[std::size_t(site)].name;
    // No name would join the site to the one above it.
    if (planning::nameText(to).empty() || planning::nameText(to) == from)
        return;
    push(new RenameCommand(this, from, to));
}

void GroupTable::setProjectInfo(const planning::ProjectInfo &info)
{
    if (info != model.projectInfo())
        push(new ProjectInfoCommand(this, info, model));
}

QString GroupTable::text(int row, int column) const
{
    return fromUtf8(model.cell(std::size_t(row), std::size_t(column)));
}

QString GroupTable::siteOf(int row) const
{
    return fromUtf8(model.sites()[model.groups()[std::size_t(row)].site].name);
}

QString GroupTable::hardware(const QString &site, Column field) const
{
    return fromUtf8(model.hardware(utf8(site))[std::size_t(field)]);
}

QStringList GroupTable::carriedNames() const
{
    QStringList names;
    for (const std::string &name : model.carriedNames())
        names.append(fromUtf8(name));
    return names;
}

QStringList GroupTable::siteNames() const
{
    QStringList names;
    for (const planning::PlanSite &site : model.sites())
        names.append(fromUtf8(site.name));
    return names;
}

void GroupTable::setContents(PlanContents contents)
{
    beginResetModel();
    siteTable->beginResetModel();
    model.reset(std::move(contents));
    siteTable->endResetModel();
    endResetModel();
    emit totalChanged();
}

void GroupTable::replaceContents(PlanContents contents, const QString &what)
{
    PlanModel read = model; // its settings, the default hardware among them
    read.reset(std::move(contents));
    push(new ReplaceCommand(this, std::move(read), what));
}

// --- The edits, as undo and redo run them ---------------------------------

void GroupTable::applySwap(PlanModel &other)
{
    beginResetModel();
    siteTable->beginResetModel();
    std::swap(model, other);
    siteTable->endResetModel();
    endResetModel();
    emit totalChanged();
}

void GroupTable::changed(const Change &change, int from, int through, bool resetting)
{
    if (resetting) {
        siteTable->endResetModel();
    } else if (change.siteList) { // not expected: every such edit resets
        siteTable->beginResetModel();
        siteTable->endResetModel();
    } else {
        for (std::size_t s : change.sites)
            emit siteTable->dataChanged(siteTable->index(int(s), 0),
                                        siteTable->index(int(s), SiteTable::columnCount_ - 1));
    }
    const int last = through < 0 ? rowCount() - 1 : std::min(through, rowCount() - 1);
    if (from <= last)
        emit dataChanged(index(from, 0), index(last, capacityColumn()));
    emit totalChanged();
}

void GroupTable::applyCells(const CellEdits &edits, CellEdits *undo)
{
    const auto site = std::size_t(columnOf(Column::Site));
    int from = rowCount(), through = -2;
    bool names = false;
    for (const auto &edit : edits) {
        from = std::min(from, int(edit.row));
        through = std::max(through, int(edit.row));
        names = names || edit.column == site;
    }
    // A site cell changes the site of the rows below it that continue it.
    if (names) {
        through = -1;
        siteTable->beginResetModel();
    }
    changed(model.setCells(edits, undo), from, through, names);
}

void GroupTable::applyInsert(std::size_t row, std::vector<GroupInput> groups)
{
    if (groups.empty())
        return;
    siteTable->beginResetModel();
    beginInsertRows({}, int(row), int(row + groups.size()) - 1);
    const Change change = model.insertGroups(row, std::move(groups));
    endInsertRows();
    changed(change, int(row), -1, true);
}

void GroupTable::applyRemove(std::size_t row, std::size_t count, std::vector<GroupInput> *removed)
{
    siteTable->beginResetModel();
    beginRemoveRows({}, int(row), int(row + count) - 1);
    const Change change = model.removeGroups(row, count, removed);
    endRemoveRows();
    changed(change, int(row), -1, true);
}

void GroupTable::applyMove(std::size_t row, std::size_t count, std::size_t to)
{
    siteTable->beginResetModel();
    beginMoveRows({}, int(row), int(row + count) - 1, {}, int(to > row ? to + count : to));
    const Change change = model.moveGroups(row, count, to);
    endMoveRows();
    changed(change, int(std::min(row, to)), -1, true);
}

void GroupTable::applyDuplicate(std::size_t row, std::size_t count)
{
    siteTable->beginResetModel();
    beginInsertRows({}, int(row + count), int(row + 2 * count) - 1);
    const Change change = model.duplicateGroups(row, count);
    endInsertRows();
    changed(change, int(row + count), -1, true);
}

void GroupTable::applyPaste(std::size_t row, std::size_t column,
                            const std::vector<std::vector<std::string>> &block, CellEdits *undo,
                            std::size_t *appended)
{
    const std::size_t rows = model.groups().size();
    const std::size_t missing = row + block.size() > rows ? row + block.size() - rows : 0;
    siteTable->beginResetModel();
    if (missing != 0)
        beginInsertRows({}, int(rows), int(rows + missing) - 1);
    const Change change = model.paste(row, column, block, undo, appended);
    if (missing != 0)
        endInsertRows();
    changed(change, int(row), -1, true);
}

void GroupTable::applyRename(std::size_t site, const std::string &name, CellEdits *undo)
{
    siteTable->beginResetModel();
    const Change change = model.renameSite(site, name, undo);
    changed(change, 0, -1, true);
}

void GroupTable::applyHardware(const std::string &site, Column field, const std::string &text)
{
    changed(model.setHardware(site, field, text), 0, -2, false);
}

// --- The sites -------------------------------------------------------------

QStringList SiteTable::raidLabels()
{
    return {tr("raid0"), tr("raid10"), tr("raid5"), tr("raid6"), tr("raid6+1")};
}

QStringList SiteTable::headLabels() { return {tr("server"), tr("ipsan")}; }

QString SiteTable::choiceLabel(Column field, const std::string &text)
{
    if (field == Column::Raid) {
        const auto raid = planning::readRaid(text);
        if (const auto *level = std::get_if<sizing::Raid>(&raid))
            return raidLabels()[int(*level)];
    }
    if (field == Column::Head) {
        const auto head = planning::readHead(text);
        if (const auto *kind = std::get_if<sizing::Head>(&head))
            return headLabels()[int(*kind)];
    }
    return {};
}

bool SiteTable::takesShelves(const planning::PlanSite &site)
{
    const auto head = planning::readHead(site.hardware[std::size_t(Column::Head)]);
    const auto *kind = std::get_if<sizing::Head>(&head);
    return kind && *kind == sizing::Head::IpSan;
}

SiteTable::SiteTable(GroupTable *groups) : QAbstractTableModel(groups), groups(groups) {}

int SiteTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(groups->model.sites().size());
}

int SiteTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SiteTable::data(const QModelIndex &index, int role) const
{
    const planning::PlanSite &site = groups->model.sites()[std::size_t(index.row())];
    const planning::SitePlan &plan = site.plan;
    const int column = index.column();
    // The column a refusal points at: a hardware cell, or the note.
    const auto refused = [&] {
        const auto field = planning::columnOf(plan.problem);
        const int at = field ? columnOf(*field) : -1;
        return at >= 0 ? at : int(Note);
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (column == Name)
            return fromUtf8(site.name);
        if (const auto field = fieldAt(column)) {
            const std::string &text = site.hardware[std::size_t(*field)];
            if (role == Qt::DisplayRole)
                if (const QString label = choiceLabel(*field, text); !label.isEmpty())
                    return label;
            return fromUtf8(text);
        }
        if (plan.problem)
            return column == Note ? siteMessage(groups->model, site) : QVariant();
        const auto count = [](std::uint64_t value) { return QString::number(value); };
        const sizing::Hardware *h = plan.hardware ? &*plan.hardware : nullptr;
        const bool servers = h && h->head == sizing::Head::StorageServer;
        switch (column) {
        case Capacity:
            return terabytes(plan.total.terabytes);
        case WholeTB:
            return count(plan.total.wholeTerabytes);
        case Disks:
            return h ? count(h->disks) : QVariant();
        case Servers:
            return h && servers ? count(h->servers) : QVariant();
        case Heads:
            return h && !servers ? count(h->heads) : QVariant();
        case ShelvesUsed:
            return h && !servers ? count(h->shelves) : QVariant();
        case UsableTB:
            return h ? terabytes(plan.usableTB) : QVariant();
        case SpareTB:
            return h ? terabytes(plan.spareTB) : QVariant();
        default:
            return QString();
        }
    }
    case Qt::ForegroundRole:
        if (column == ShelvesColumn && !takesShelves(site))
            return QBrush(Qt::gray);
        break;
    case Qt::ToolTipRole:
        if (column == ShelvesColumn && !takesShelves(site))
            return tr("Only a head with expansion shelves takes shelves.");
        if (plan.problem && (column == refused() || column == Note))
            return siteMessage(groups->model, site);
        break;
    case Qt::BackgroundRole:
        if (plan.problem && column == refused())
            return QBrush(refusedColour);
        break;
    case Qt::TextAlignmentRole:
        if (column >= Capacity && column < Note)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

QVariant SiteTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal) {
        if (section == Name)
            return tr("The site's name; renaming it renames it in every group of the site.");
        if (const auto field = fieldAt(section))
            return columnHelp(*field);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == Name)
        return fieldTitle(Column::Site);
    if (const auto field = fieldAt(section))
        return fieldTitle(*field);
    return tr(siteTitles[section]);
}

Qt::ItemFlags SiteTable::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == ShelvesColumn &&
        !takesShelves(groups->model.sites()[std::size_t(index.row())]))
        return flags;
    return index.column() == Name || fieldAt(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool SiteTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.column() == Name)
        groups->renameSite(index.row(), value.toString());
    else
        groups->editHardware(siteName(index.row()), *fieldAt(index.column()), value.toString());
    return true;
}

int SiteTable::columnOf(Column field)
{
    for (const auto &[hardware, column] : siteHardware)
        if (hardware == field)
            return column;
    return -1;
}

std::optional<Column> SiteTable::fieldAt(int column)
{
    for (const auto &[hardware, at] : siteHardware)
        if (at == column)
            return hardware;
    return {};
}

QString SiteTable::siteName(int row) const
{
    return fromUtf8(groups->model.sites()[std::size_t(row)].name);
}

std::string GroupTable::refusal(const planning::BatchRow &row) const
{
    if (row.planned && row.planned->plan.problem)
        return utf8(message(*row.planned));
    if (row.site && row.site->plan.problem)
        return utf8(siteMessage(model, *row.site));
    return utf8(planning::rowMessage(row));
}

} // namespace planner
