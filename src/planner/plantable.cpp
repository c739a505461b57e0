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

// The group column that holds the value a problem names.
int groupColumnOf(const Problem &problem, int capacityColumn)
{
    if (problem.kind == Problem::Misread) {
        switch (problem.field) {
        case Field::Rate:
            return Rate;
        case Field::Channels:
            return Channels;
        case Field::Days:
            return Days;
        case Field::Hours:
            return Hours;
        case Field::Cbr:
            return Cbr;
        default:
            return capacityColumn;
        }
    }
    switch (problem.refusal) {
    case sizing::Refusal::NoChannels:
        return Channels;
    case sizing::Refusal::NoDays:
        return Days;
    case sizing::Refusal::NoCbr:
        return Cbr;
    case sizing::Refusal::NoRate:
        return Rate;
    default:
        return capacityColumn;
    }
}

// The site column that holds the value a problem names.
int siteColumnOf(const Problem &problem)
{
    const auto hardwareColumn = [](HardwareField field) {
        return SiteTable::FirstHardware + int(field);
    };
    if (problem.kind == Problem::Misread) {
        switch (problem.field) {
        case Field::Disk:
            return hardwareColumn(Disk);
        case Field::Bays:
            return hardwareColumn(Bays);
        case Field::Raid:
            return hardwareColumn(Raid);
        case Field::Head:
            return hardwareColumn(Head);
        case Field::Shelves:
            return hardwareColumn(Shelves);
        default:
            return SiteTable::Note;
        }
    }
    if (problem.kind != Problem::Refused)
        return SiteTable::Note;
    switch (problem.refusal) {
    case sizing::Refusal::NoDiskSize:
        return hardwareColumn(Disk);
    case sizing::Refusal::NoShelves:
        return hardwareColumn(Shelves);
    case sizing::Refusal::NoBays:
    case sizing::Refusal::BaysDoNotFitRaid:
        return hardwareColumn(Bays);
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
    HardwareCommand(GroupTable *table, QString site, int field, QString text)
        : QUndoCommand(GroupTable::tr("Edit hardware")), table(table), site(std::move(site)),
          field(field), after(std::move(text)), before(table->hardware(this->site, field))
    {
    }
    void redo() override { table->setHardware(site, field, after); }
    void undo() override { table->setHardware(site, field, before); }

private:
    GroupTable *table;
    QString site;
    int field;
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

} // namespace

HardwareTexts defaultHardware()
{
    using namespace planning;
    return {QString::fromUtf8(preset::disk), QString::number(preset::bays),
            QString::fromUtf8(preset::raid), QString::fromUtf8(preset::head),
            QString::number(preset::shelvesPerHead)};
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
        if (column < groupFieldCount)
            return row.text[std::size_t(column)];
        if (column < capacityColumn())
            return row.carried.value(column - groupFieldCount);
        return row.capacity;
    case Qt::ToolTipRole:
        if (column == row.refusedColumn || (row.plan.problem && column == capacityColumn()))
            return row.problem;
        break;
    case Qt::BackgroundRole:
        if (column == row.refusedColumn)
            return QBrush(refusedColour);
        break;
    case Qt::TextAlignmentRole:
        if (column >= Rate && column <= Cbr)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (column == capacityColumn())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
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
    if (section < groupFieldCount)
        return tr(names[section]);
    if (section < capacityColumn())
        return carried.value(section - groupFieldCount);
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

void GroupTable::editHardware(const QString &site, int field, const QString &text)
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
    const QByteArray rate = utf8(row.text[Rate]), channels = utf8(row.text[Channels]),
                     days = utf8(row.text[Days]), cbr = utf8(row.text[Cbr]),
                     hours = utf8(row.text[Hours]);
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
        switch (field) {
        case Field::Rate:
            return row.text[Rate];
        case Field::Channels:
            return row.text[Channels];
        case Field::Days:
            return row.text[Days];
        case Field::Hours:
            return row.text[Hours];
        case Field::Cbr:
            return row.text[Cbr];
        default:
            return QString();
        }
    });
    row.refusedColumn = groupColumnOf(problem, groupFieldCount + int(row.carried.size()));
}

// The row's names are taken as names here, as it joins its site: typed,
// pasted or read from a file.
void GroupTable::attach(GroupRow &row)
{
    row.text[Site] = nameText(row.text[Site]);
    row.text[Group] = nameText(row.text[Group]);
    for (QString &cell : row.carried)
        cell = nameText(cell);
    const QString &name = row.text[Site];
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
    QByteArray texts[hardwareFieldCount];
    for (int i = 0; i < hardwareFieldCount; ++i)
        texts[i] = utf8(site.hardware[std::size_t(i)]);
    const auto reading =
        planning::readHardware({view(texts[Disk]), view(texts[Bays]), view(texts[Raid]),
                                view(texts[Head]), view(texts[Shelves])});
    site.plan = planning::planSite(site.sum.capacity(), reading, site.sum.refusedGroups() > 0);
    site.shown = QStringList(SiteTable::Note - SiteTable::Capacity);
    const Problem &problem = site.plan.problem;
    if (problem) {
        site.problem =
            planning::problemMessage(problem, planning::Naming::Column, [&](Field field) {
                const int i = int(field) - int(Field::Disk);
                return i >= 0 && i < hardwareFieldCount ? site.hardware[std::size_t(i)] : QString();
            });
        site.refusedColumn = siteColumnOf(problem);
        return;
    }
    site.problem.clear();
    site.refusedColumn = -1;
    const auto at = [&](SiteTable::Column column) -> QString & {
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
    if (column >= groupFieldCount) {
        group.carried[column - groupFieldCount] = nameText(text);
        emit dataChanged(index(row, column), index(row, column));
        return;
    }
    const int before = group.site;
    detach(group);
    group.text[std::size_t(column)] = text;
    if (column != Site)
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

QString GroupTable::hardware(const QString &site, int field) const
{
    const auto found = siteIndex.constFind(site);
    if (found != siteIndex.cend())
        return siteRows[std::size_t(*found)].hardware[std::size_t(field)];
    return rememberedHardware.value(site)[std::size_t(field)];
}

void GroupTable::setHardware(const QString &site, int field, const QString &text)
{
    const auto found = siteIndex.constFind(site);
    if (found == siteIndex.cend()) {
        rememberedHardware[site][std::size_t(field)] = text;
        return;
    }
    SiteRow &row = siteRows[std::size_t(*found)];
    row.hardware[std::size_t(field)] = text;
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
        const QString site = nameText(group.text[Site]);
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
        if (column < Capacity)
            return site.hardware[std::size_t(column - FirstHardware)];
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
    const bool hardware = index.column() >= FirstHardware && index.column() < Capacity;
    return hardware ? flags | Qt::ItemIsEditable : flags;
}

bool SiteTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    groups->editHardware(siteName(index.row()), index.column() - FirstHardware, value.toString());
    return true;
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
        site.disk = row.hardware[Disk];
        site.bays = row.hardware[Bays];
        site.raid = row.hardware[Raid];
        site.head = row.hardware[Head];
        site.shelvesPerHead = row.hardware[Shelves];
        site.error = row.problem;
        report::fillResults(site, row.plan);
        project.sites.push_back(std::move(site));
    }
    std::vector<std::uint64_t> cameras(siteRows.size());
    for (const GroupRow &group : groups) {
        report::Site &site = project.sites[std::size_t(group.site)];
        site.groups.push_back({group.text[Group], group.text[Rate], group.text[Channels],
                               group.text[Days], group.text[Hours], group.text[Cbr],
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
