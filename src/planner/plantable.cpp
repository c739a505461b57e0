#include "plantable.h"

#include "fromplan.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

#include "messages.h"
#include "presets.h"

namespace planner {

namespace {

using planning::Field;
using planning::Problem;

QByteArray utf8(const QString &text) { return text.toUtf8(); }

std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

// A name as every front end takes it: white space around it off.
QString nameText(const QString &text)
{
    const QByteArray bytes = utf8(text);
    const std::string_view name = planning::nameText(view(bytes));
    return name.size() == std::size_t(bytes.size())
               ? text
               : QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The text of the column, among these, that gives a field; empty when none does.
QString textGiving(const ColumnTexts &texts, const std::vector<Column> &columns, Field field)
{
    for (Column column : columns)
        if (planning::columnInfo(column).option == field)
            return texts[column];
    return {};
}

// The group column that holds the value a problem names.
int groupColumnOf(const Problem &problem, int capacityColumn)
{
    if (problem.kind == Problem::Misread) {
        switch (problem.field) {
        case Field::Rate:
            return GroupTable::columnOf(Column::Rate);
        case Field::Channels:
            return GroupTable::columnOf(Column::Channels);
        case Field::Days:
            return GroupTable::columnOf(Column::Days);
        case Field::Hours:
            return GroupTable::columnOf(Column::Hours);
        case Field::Cbr:
            return GroupTable::columnOf(Column::Cbr);
        default:
            return capacityColumn;
        }
    }
    switch (problem.refusal) {
    case sizing::Refusal::NoChannels:
        return GroupTable::columnOf(Column::Channels);
    case sizing::Refusal::NoDays:
        return GroupTable::columnOf(Column::Days);
    case sizing::Refusal::NoCbr:
        return GroupTable::columnOf(Column::Cbr);
    case sizing::Refusal::NoRate:
        return GroupTable::columnOf(Column::Rate);
    default:
        return capacityColumn;
    }
}

// The site column that holds the value a problem names.
int siteColumnOf(const Problem &problem)
{
    if (problem.kind == Problem::Misread) {
        switch (problem.field) {
        case Field::Disk:
            return SiteTable::columnOf(Column::Disk);
        case Field::Bays:
            return SiteTable::columnOf(Column::Bays);
        case Field::Raid:
            return SiteTable::columnOf(Column::Raid);
        case Field::Head:
            return SiteTable::columnOf(Column::Head);
        case Field::Shelves:
            return SiteTable::columnOf(Column::Shelves);
        default:
            return SiteTable::Note;
        }
    }
    if (problem.kind != Problem::Refused)
        return SiteTable::Note;
    switch (problem.refusal) {
    case sizing::Refusal::NoDiskSize:
        return SiteTable::columnOf(Column::Disk);
    case sizing::Refusal::NoShelves:
        return SiteTable::columnOf(Column::Shelves);
    case sizing::Refusal::NoBays:
    case sizing::Refusal::BaysDoNotFitRaid:
        return SiteTable::columnOf(Column::Bays);
    default:
        return SiteTable::Note;
    }
}

QString count(std::uint64_t value) { return QString::number(value); }

QString terabytes(double value) { return QString::fromStdString(sizing::fourDecimals(value)); }

const QColor refusedColour(255, 214, 214);

} // namespace

// Holds the project total back until the last of several edits.
struct Batch {
    explicit Batch(GroupTable *table) : table(table) { ++table->batchDepth; }
    ~Batch()
    {
        if (--table->batchDepth == 0)
            table->sumProject();
    }
    GroupTable *table;
};

namespace {

class CellsCommand : public QUndoCommand {
public:
    CellsCommand(GroupTable *table, QList<GroupTable::CellEdit> edits, const QString &what)
        : QUndoCommand(what), table(table), edits(std::move(edits))
    {
        for (const auto &edit : this->edits)
            before.append(table->text(edit.row, edit.column));
    }
    void redo() override
    {
        Batch batch(table);
        for (const auto &edit : edits)
            table->setText(edit.row, edit.column, edit.text);
    }
    void undo() override
    {
        Batch batch(table);
        for (qsizetype i = edits.size() - 1; i >= 0; --i)
            table->setText(edits[i].row, edits[i].column, before[i]);
    }

private:
    GroupTable *table;
    QList<GroupTable::CellEdit> edits;
    QStringList before;
};

class HardwareCommand : public QUndoCommand {
public:
    HardwareCommand(GroupTable *table, QString site, Column field, QString text)
        : QUndoCommand(GroupTable::tr("Edit hardware")), table(table), site(std::move(site)),
          field(field), after(std::move(text)), before(table->hardware(this->site, field))
    {
    }
    void redo() override { table->setHardware(site, field, after); }
    void undo() override { table->setHardware(site, field, before); }

private:
    GroupTable *table;
    QString site;
    Column field;
    QString after, before;
};

// Rows in or out: the rows are kept here while they are out of the table.
class RowsCommand : public QUndoCommand {
public:
    RowsCommand(GroupTable *table, int row, int count, std::vector<GroupRow> rows, bool insert,
                const QString &what)
        : QUndoCommand(what), table(table), row(row), count(count), rows(std::move(rows)),
          insert(insert)
    {
    }
    void redo() override { insert ? putIn() : takeOut(); }
    void undo() override { insert ? takeOut() : putIn(); }

private:
    void putIn() { table->insertGroups(row, std::move(rows)); }
    void takeOut() { rows = table->takeGroups(row, count); }

    GroupTable *table;
    int row, count;
    std::vector<GroupRow> rows;
    bool insert;
};

class MoveCommand : public QUndoCommand {
public:
    MoveCommand(GroupTable *table, int row, int count, int to)
        : QUndoCommand(GroupTable::tr("Move rows")), table(table), row(row), count(count), to(to)
    {
    }
    void redo() override { move(row, to); }
    void undo() override { move(to, row); }

private:
    void move(int from, int into)
    {
        Batch batch(table);
        table->insertGroups(into, table->takeGroups(from, count));
    }
    GroupTable *table;
    int row, count, to;
};

// The site table's hardware columns, each with the field it shows.
const std::pair<Column, SiteTable::Position> siteHardware[] = {
    {Column::Disk, SiteTable::DiskColumn},
    {Column::Bays, SiteTable::BaysColumn},
    {Column::Raid, SiteTable::RaidColumn},
    {Column::Head, SiteTable::HeadColumn},
    {Column::Shelves, SiteTable::ShelvesColumn}};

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

HardwareTexts defaultHardware()
{
    using namespace planning;
    HardwareTexts texts;
    texts[Column::Disk] = QString::fromUtf8(preset::disk);
    texts[Column::Bays] = QString::number(preset::bays);
    texts[Column::Raid] = QString::fromUtf8(preset::raid);
    texts[Column::Head] = QString::fromUtf8(preset::head);
    texts[Column::Shelves] = QString::number(preset::shelvesPerHead);
    return texts;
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
    sumProject();
}

GroupTable::~GroupTable() = default;

int GroupTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(groups.size());
}

int GroupTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : capacityColumn() + 1;
}

QVariant GroupTable::data(const QModelIndex &index, int role) const
{
    const GroupRow &row = groups[std::size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (const auto field = fieldAt(column))
            return row.text[*field];
        if (column < capacityColumn())
            return row.carried.value(column - int(groupColumns().size()));
        return row.capacity;
    case Qt::ToolTipRole:
        if (column == row.refusedColumn || (row.plan.problem && column == capacityColumn()))
            return row.problem;
        break;
    case Qt::BackgroundRole:
        if (column == row.refusedColumn)
            return QBrush(refusedColour);
        break;
    case Qt::TextAlignmentRole: {
        // The numbers: the group's values and its capacity.
        const auto field = fieldAt(column);
        if (field ? planning::columnInfo(*field).part == planning::ColumnInfo::Group
                  : column == capacityColumn())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    default:
        break;
    }
    return {};
}

QVariant GroupTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char *const names[] = {
        QT_TR_NOOP("Site"), QT_TR_NOOP("Group"), QT_TR_NOOP("Rate"), QT_TR_NOOP("Channels"),
        QT_TR_NOOP("Days"), QT_TR_NOOP("Hours"), QT_TR_NOOP("CBR %")};
    if (fieldAt(section))
        return tr(names[section]);
    if (section < capacityColumn())
        return carried.value(section - int(groupColumns().size()));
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
    if (!edits.isEmpty())
        push(new CellsCommand(this, edits, what));
}

void GroupTable::editHardware(const QString &site, Column field, const QString &text)
{
    if (text != hardware(site, field))
        push(new HardwareCommand(this, site, field, text));
}

void GroupTable::addGroups(int row, std::vector<GroupRow> rows, const QString &what)
{
    const int count = int(rows.size());
    for (GroupRow &group : rows)
        group.carried.resize(carried.size());
    push(new RowsCommand(this, row, count, std::move(rows), true, what));
}

void GroupTable::removeGroups(int row, int count)
{
    push(new RowsCommand(this, row, count, {}, false, tr("Delete rows")));
}

void GroupTable::moveGroups(int row, int count, int to)
{
    if (row != to)
        push(new MoveCommand(this, row, count, to));
}

QString GroupTable::text(int row, int column) const
{
    return data(index(row, column), Qt::EditRole).toString();
}

void GroupTable::plan(GroupRow &row)
{
    const QByteArray rate = utf8(row.text[Column::Rate]),
                     channels = utf8(row.text[Column::Channels]),
                     days = utf8(row.text[Column::Days]), cbr = utf8(row.text[Column::Cbr]),
                     hours = utf8(row.text[Column::Hours]);
    row.plan =
        planning::planGroup({view(rate), view(channels), view(days), view(cbr), view(hours)});
    const Problem &problem = row.plan.problem;
    if (!problem) {
        row.capacity = terabytes(row.plan.capacity.terabytes);
        row.problem.clear();
        row.refusedColumn = -1;
        return;
    }
    row.capacity = tr("refused");
    row.problem = planning::problemMessage(problem, planning::Naming::Column, [&](Field field) {
        return textGiving(row.text, groupColumns(), field);
    });
    row.refusedColumn =
        groupColumnOf(problem, int(groupColumns().size()) + int(row.carried.size()));
}

// The row's names are taken as names here, as it joins its site: typed,
// pasted or read from a file.
void GroupTable::attach(GroupRow &row)
{
    row.text[Column::Site] = nameText(row.text[Column::Site]);
    row.text[Column::Group] = nameText(row.text[Column::Group]);
    for (QString &cell : row.carried)
        cell = nameText(cell);
    const QString &name = row.text[Column::Site];
    auto found = siteIndex.constFind(name);
    if (found == siteIndex.cend()) {
        const int at = int(siteRows.size());
        siteTable->beginInsertRows({}, at, at);
        SiteRow site;
        site.name = name;
        site.hardware =
            rememberedHardware.contains(name) ? rememberedHardware.take(name) : defaultHardware();
        siteRows.push_back(std::move(site));
        siteIndex.insert(name, at);
        siteTable->endInsertRows();
        found = siteIndex.constFind(name);
    }
    row.site = *found;
    SiteRow &site = siteRows[std::size_t(row.site)];
    site.sum.add(row.plan);
}

void GroupTable::detach(GroupRow &row)
{
    SiteRow &site = siteRows[std::size_t(row.site)];
    site.sum.remove(row.plan);
}

void GroupTable::planSite(SiteRow &site)
{
    const QByteArray disk = utf8(site.hardware[Column::Disk]),
                     bays = utf8(site.hardware[Column::Bays]),
                     raid = utf8(site.hardware[Column::Raid]),
                     head = utf8(site.hardware[Column::Head]),
                     shelves = utf8(site.hardware[Column::Shelves]);
    const auto reading =
        planning::readHardware({view(disk), view(bays), view(raid), view(head), view(shelves)});
    site.plan = planning::planSite(site.sum.capacity(), reading, site.sum.refusedGroups() > 0);
    site.shown = QStringList(SiteTable::Note - SiteTable::Capacity);
    const Problem &problem = site.plan.problem;
    if (problem) {
        site.problem =
            planning::problemMessage(problem, planning::Naming::Column, [&](Field field) {
                return textGiving(site.hardware, hardwareColumns(), field);
            });
        site.refusedColumn = siteColumnOf(problem);
        return;
    }
    site.problem.clear();
    site.refusedColumn = -1;
    const auto at = [&](SiteTable::Position column) -> QString & {
        return site.shown[column - SiteTable::Capacity];
    };
    at(SiteTable::Capacity) = terabytes(site.plan.total.terabytes);
    at(SiteTable::WholeTB) = count(site.plan.total.wholeTerabytes);
    if (!site.plan.hardware)
        return;
    const sizing::Hardware &h = *site.plan.hardware;
    at(SiteTable::Disks) = count(h.disks);
    if (h.head == sizing::Head::StorageServer) {
        at(SiteTable::Servers) = count(h.servers);
    } else {
        at(SiteTable::Heads) = count(h.heads);
        at(SiteTable::ShelvesUsed) = count(h.shelves);
    }
    at(SiteTable::UsableTB) = terabytes(site.plan.usableTB);
    at(SiteTable::SpareTB) = terabytes(site.plan.spareTB);
}

void GroupTable::dropEmptySites()
{
    for (int s = int(siteRows.size()) - 1; s >= 0; --s) {
        if (siteRows[std::size_t(s)].sum.groups() != 0)
            continue;
        siteTable->beginRemoveRows({}, s, s);
        rememberedHardware.insert(siteRows[std::size_t(s)].name, siteRows[std::size_t(s)].hardware);
        siteIndex.remove(siteRows[std::size_t(s)].name);
        siteRows.erase(siteRows.begin() + s);
        for (auto it = siteIndex.begin(); it != siteIndex.end(); ++it)
            if (*it > s)
                --*it;
        for (GroupRow &row : groups)
            if (row.site > s)
                --row.site;
        siteTable->endRemoveRows();
    }
}

void GroupTable::sumProject()
{
    if (batchDepth > 0)
        return;
    planning::ProjectSum sum; // site by site: an edit costs the sites, not the groups
    for (const SiteRow &site : siteRows)
        sum.addSite(site.plan, site.sum);
    projectTotal = sum.total();
    emit totalChanged();
}

void GroupTable::setText(int row, int column, const QString &text)
{
    GroupRow &group = groups[std::size_t(row)];
    const auto field = fieldAt(column);
    if (!field) {
        group.carried[column - int(groupColumns().size())] = nameText(text);
        emit dataChanged(index(row, column), index(row, column));
        return;
    }
    const int before = group.site;
    detach(group);
    group.text[*field] = text;
    if (*field != Column::Site)
        plan(group);
    attach(group);
    planSite(siteRows[std::size_t(group.site)]);
    emit siteTable->dataChanged(siteTable->index(group.site, 0),
                                siteTable->index(group.site, SiteTable::columnCount_ - 1));
    if (before != group.site) {
        planSite(siteRows[std::size_t(before)]);
        emit siteTable->dataChanged(siteTable->index(before, 0),
                                    siteTable->index(before, SiteTable::columnCount_ - 1));
        dropEmptySites();
    }
    emit dataChanged(index(row, 0), index(row, capacityColumn()));
    sumProject();
}

void GroupTable::insertGroups(int row, std::vector<GroupRow> rows)
{
    if (rows.empty())
        return;
    Batch batch(this);
    beginInsertRows({}, row, row + int(rows.size()) - 1);
    for (GroupRow &group : rows) {
        group.carried.resize(carried.size());
        plan(group);
        attach(group);
    }
    QList<int> touched;
    for (const GroupRow &group : rows)
        if (!touched.contains(group.site))
            touched.append(group.site);
    groups.insert(groups.begin() + row, std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    endInsertRows();
    for (int s : touched) {
        planSite(siteRows[std::size_t(s)]);
        emit siteTable->dataChanged(siteTable->index(s, 0),
                                    siteTable->index(s, SiteTable::columnCount_ - 1));
    }
}

std::vector<GroupRow> GroupTable::takeGroups(int row, int count)
{
    Batch batch(this);
    beginRemoveRows({}, row, row + count - 1);
    std::vector<GroupRow> taken(std::make_move_iterator(groups.begin() + row),
                                std::make_move_iterator(groups.begin() + row + count));
    groups.erase(groups.begin() + row, groups.begin() + row + count);
    QList<int> touched;
    for (GroupRow &group : taken) {
        detach(group);
        if (!touched.contains(group.site))
            touched.append(group.site);
    }
    endRemoveRows();
    for (int s : touched) {
        planSite(siteRows[std::size_t(s)]);
        emit siteTable->dataChanged(siteTable->index(s, 0),
                                    siteTable->index(s, SiteTable::columnCount_ - 1));
    }
    dropEmptySites();
    return taken;
}

QString GroupTable::hardware(const QString &site, Column field) const
{
    const auto found = siteIndex.constFind(site);
    if (found != siteIndex.cend())
        return siteRows[std::size_t(*found)].hardware[field];
    return rememberedHardware.value(site)[field];
}

void GroupTable::setHardware(const QString &site, Column field, const QString &text)
{
    const auto found = siteIndex.constFind(site);
    if (found == siteIndex.cend()) {
        rememberedHardware[site][field] = text;
        return;
    }
    SiteRow &row = siteRows[std::size_t(*found)];
    row.hardware[field] = text;
    planSite(row);
    emit siteTable->dataChanged(siteTable->index(*found, 0),
                                siteTable->index(*found, SiteTable::columnCount_ - 1));
    sumProject();
}

void GroupTable::setContents(PlanContents contents)
{
    Batch batch(this);
    beginResetModel();
    siteTable->beginResetModel();
    carried = contents.carriedNames;
    groups = std::move(contents.groups);
    siteRows.clear();
    siteIndex.clear();
    rememberedHardware = std::move(contents.hardware);
    for (GroupRow &group : groups) {
        const QString site = nameText(group.text[Column::Site]);
        if (!rememberedHardware.contains(site) && !siteIndex.contains(site))
            rememberedHardware.insert(site, HardwareTexts());
        group.carried.resize(carried.size());
        plan(group);
        attach(group);
    }
    for (SiteRow &site : siteRows)
        planSite(site);
    siteTable->endResetModel();
    endResetModel();
}

PlanContents GroupTable::contents() const
{
    PlanContents result{carried, groups, rememberedHardware};
    for (const SiteRow &site : siteRows)
        result.hardware.insert(site.name, site.hardware);
    return result;
}

QStringList GroupTable::siteNames() const
{
    QStringList names;
    for (const SiteRow &site : siteRows)
        names.append(site.name);
    return names;
}

SiteTable::SiteTable(GroupTable *groups) : QAbstractTableModel(groups), groups(groups) {}

int SiteTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(groups->siteRows.size());
}

int SiteTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SiteTable::data(const QModelIndex &index, int role) const
{
    const auto &site = groups->siteRows[std::size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == Name)
            return site.name;
        if (const auto field = fieldAt(column))
            return site.hardware[*field];
        if (column == Note)
            return site.problem;
        return site.shown[column - Capacity];
    case Qt::ToolTipRole:
        if (column == site.refusedColumn || column == Note)
            return site.problem;
        break;
    case Qt::BackgroundRole:
        if (column == site.refusedColumn)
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
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char *const names[] = {
        QT_TR_NOOP("Site"),        QT_TR_NOOP("Disk"),         QT_TR_NOOP("Bays"),
        QT_TR_NOOP("RAID"),        QT_TR_NOOP("Head"),         QT_TR_NOOP("Shelves per head"),
        QT_TR_NOOP("Capacity TB"), QT_TR_NOOP("Whole TB"),     QT_TR_NOOP("Disks"),
        QT_TR_NOOP("Servers"),     QT_TR_NOOP("IP SAN heads"), QT_TR_NOOP("Shelves"),
        QT_TR_NOOP("Usable TB"),   QT_TR_NOOP("Spare TB"),     QT_TR_NOOP("Note")};
    return tr(names[section]);
}

Qt::ItemFlags SiteTable::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return fieldAt(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool SiteTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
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

QString SiteTable::siteName(int row) const { return groups->siteRows[std::size_t(row)].name; }

report::Project GroupTable::report(const QString &title) const
{
    report::Project project;
    project.title = title;
    project.date = QDate::currentDate();
    for (const SiteRow &row : siteRows) {
        report::Site site;
        site.name = row.name;
        site.disk = row.hardware[Column::Disk];
        site.bays = row.hardware[Column::Bays];
        site.raid = row.hardware[Column::Raid];
        site.head = row.hardware[Column::Head];
        site.shelvesPerHead = row.hardware[Column::Shelves];
        site.error = row.problem;
        report::fillResults(site, row.plan);
        project.sites.push_back(std::move(site));
    }
    std::vector<std::uint64_t> cameras(siteRows.size());
    for (const GroupRow &group : groups) {
        report::Site &site = project.sites[std::size_t(group.site)];
        const ColumnTexts &text = group.text;
        site.groups.push_back({text[Column::Group], text[Column::Rate], text[Column::Channels],
                               text[Column::Days], text[Column::Hours], text[Column::Cbr],
                               group.problem.isEmpty() ? group.capacity : QString(),
                               group.problem});
        if (!group.plan.problem)
            cameras[std::size_t(group.site)] += group.plan.channels;
    }
    for (std::size_t i = 0; i < cameras.size(); ++i)
        project.sites[i].cameras = QString::number(cameras[i]);
    report::fillTotal(project, projectTotal);
    return project;
}

} // namespace planner
