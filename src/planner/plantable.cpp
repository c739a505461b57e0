/*
 * Shows one planning session as two Qt table models, the groups and the sites, both reading their
 * cells straight from the session's plan. Edits from either table go through GroupTable::step,
 * which runs them on the session and puts a command on the undo stack if something changed. The
 * session reports a change to its listener before and after making it, and these two calls become
 * Qt's begin and end notifications for both models. They must pair up by kind of change, or the
 * views lose track of their rows. Undo and redo run through the session too, so they reach the
 * views by the same path.
 */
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
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string utf8(const QString &text) { return text.toStdString(); }

QString terabytes(double value) { return QString::fromStdString(sizing::fourDecimals(value)); }

// A problem in words, the values it names taken from the row's texts.
QString message(const Problem &problem, const planning::Texts &texts)
{
    return planning::problemMessage(problem, planning::Naming::Column, [&](Field field) {
        // Finds the column whose option is the field and quotes that cell; a field without a
        // column yields an empty string.
        for (std::size_t c = 0; c < planning::columnCount; ++c)
            if (planning::columnInfo(Column(c)).option == field)
                return fromUtf8(texts[c]);
        return QString();
    });
}

// Why a group is refused: what the file's reader found, or its problem.
QString message(const planning::PlanGroup &group)
{
    // A held group is explained by the reasons kept with its input, since the problem itself says
    // no more than that it is held.
    if (group.plan.problem.kind == Problem::Held)
        return planning::heldMessage(group.input.held);
    return message(group.plan.problem, group.input.text);
}

// Why a site is refused: the hardware the file gave it twice, or its problem.
QString siteMessage(const planning::PlanModel &model, const planning::PlanSite &site)
{
    // If the model has no reason on record for the site, a held problem falls through to the
    // general wording below.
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

// One step of the session on the undo stack: made when it is pushed, and
// undone and made again by the session.
class SessionStep : public QUndoCommand {
public:
    // The command keeps a reference, so the session has to outlive the commands on the undo stack.
    SessionStep(planning::Session &session, const QString &what)
        : QUndoCommand(what), session(session)
    {
    }
    void redo() override
    {
        // QUndoStack::push calls redo() at once, but step() has already made the edit. The first
        // call therefore just clears the flag; later calls, after an undo, do reach the session.
        // Without this the push would redo on top of the fresh edit.
        if (!std::exchange(made, false))
            session.redo();
    }
    // The command carries no data of its own: the session knows what to take back. The stack and
    // the session's history must therefore advance together, one command for one edit that changed
    // something.
    void undo() override { session.undo(); }

private:
    planning::Session &session;
    bool made = true;
};

// The position in this list is the field's column number in the group table. The same number is
// passed unchanged to plan().cell() and setCells(), so the order has to agree with the plan's own.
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

// Gives -1 for a field that the group table does not show.
int GroupTable::columnOf(Column field)
{
    const auto &columns = groupColumns();
    const auto found = std::find(columns.begin(), columns.end(), field);
    return found == columns.end() ? -1 : int(found - columns.begin());
}

// Columns past the fields, which are the carried ones and the capacity, have no field and give an
// empty result, as does a negative number.
std::optional<Column> GroupTable::fieldAt(int column)
{
    if (column < 0 || column >= int(groupColumns().size()))
        return {};
    return groupColumns()[std::size_t(column)];
}

GroupTable::GroupTable(QObject *parent)
    : QAbstractTableModel(parent), siteTable(new SiteTable(this))
{
    // From here on the session's changes arrive in beforeChange and afterChange.
    session.setListener(this);
}

GroupTable::~GroupTable() = default;

int GroupTable::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so a valid parent, which would be a cell, has no rows beneath it.
    return parent.isValid() ? 0 : int(plan().groups().size());
}

int GroupTable::columnCount(const QModelIndex &parent) const
{
    // The columns run fields, carried columns, capacity; the capacity is last, so its index plus
    // one is the count.
    return parent.isValid() ? 0 : capacityColumn() + 1;
}

QVariant GroupTable::data(const QModelIndex &index, int role) const
{
    // The index must name an existing row and column: the plan is read with it directly.
    const auto row = std::size_t(index.row());
    const planning::PlanGroup &group = plan().groups()[row];
    const int column = index.column();
    const auto field = fieldAt(column);
    // The group's own site cell is empty, yet the group still belongs to a site, reached through
    // group.site.
    const bool continued =
        field == Column::Site && group.input.text[std::size_t(Column::Site)].empty();
    // The problems of the row's cells, each shown on its cell.
    const auto problemHere = [&]() -> std::optional<Problem> {
        // group.plan.problem is a single problem, while groupProblems goes through the row's
        // texts, so that two bad cells in one row are both marked. A group without a problem skips
        // that work.
        if (!group.plan.problem || !field)
            return {};
        for (const Problem &problem : planning::groupProblems(group.input.text))
            if (planning::columnOf(problem) == field)
                return problem;
        return {};
    };
    // A refused cell does not count as unusual as well, so the refusal's colour and words win.
    const auto unusualHere = [&] {
        return field && !problemHere() &&
               planning::unusual(*field, plan().cell(row, std::size_t(column)));
    };
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column < capacityColumn()) {
            // Only the display borrows the name from above. The editor gets the empty text, so
            // opening and closing it untouched leaves the cell continuing the site instead of
            // writing the name into it.
            if (continued && role == Qt::DisplayRole)
                return fromUtf8(plan().sites()[group.site].name);
            return fromUtf8(plan().cell(row, std::size_t(column)));
        }
        return group.plan.problem ? tr("refused") : terabytes(group.plan.capacity.terabytes);
    case Qt::ToolTipRole:
        // The capacity cell explains why the whole group is refused; a field's cell explains just
        // its own problem.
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
        // The capacity cell turns red only for a problem that belongs to no column. Otherwise the
        // colour is left to the offending cell and the capacity merely reads as refused.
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

// The translation is looked up at each call, so the texts follow the catalogues installed at that
// moment.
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
    // Carried columns start right after the fields, so section groupColumns().size() is carried
    // name 0. value() returns an empty title instead of failing when there is no such name.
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
    // The comparison is with the stored text, not the displayed one. An unchanged text is accepted
    // without an edit, so no empty step lands on the undo stack.
    if (text != this->text(index.row(), index.column()))
        editCells({{index.row(), index.column(), text}}, tr("Edit cell"));
    return true;
}

// Runs the edit first and records it afterwards, and only if it reports a change. Without an undo
// stack the edit still takes effect. The function is called exactly once, which is what lets
// callers move their data into the session from inside it.
void GroupTable::step(const QString &what, const std::function<bool(planning::Session &)> &edit)
{
    if (edit(session) && undo)
        undo->push(new SessionStep(session, what));
}

void GroupTable::editCells(const QList<CellEdit> &edits, const QString &what)
{
    CellEdits cells;
    // Cells that cannot be edited or lie outside the rows are dropped and the rest go in as one
    // step. The sign is tested before the conversion to std::size_t, where a negative row would
    // become a huge one.
    for (const CellEdit &edit : edits)
        if (editable(edit.column) && edit.row >= 0 && edit.row < rowCount())
            cells.push_back({std::size_t(edit.row), std::size_t(edit.column), utf8(edit.text)});
    step(what, [&](planning::Session &s) { return s.setCells(std::move(cells)); });
}

// The site is identified by name, not by its row in the site table.
void GroupTable::editHardware(const QString &site, Column field, const QString &text)
{
    step(tr("Edit hardware"),
         [&](planning::Session &s) { return s.setHardware(utf8(site), field, utf8(text)); });
}

void GroupTable::addGroups(int row, std::vector<GroupInput> groups, const QString &what)
{
    step(what,
         [&](planning::Session &s) { return s.insertGroups(std::size_t(row), std::move(groups)); });
}

planning::GroupInput GroupTable::newGroup(int next, const QString &firstSite) const
{
    // A negative row is taken as 0, since the session counts rows without a sign.
    return session.newGroup(std::size_t(std::max(next, 0)), utf8(firstSite));
}

// Widens the row numbers to the session's type; they must not be negative.
static std::vector<std::size_t> planRows(const std::vector<int> &rows)
{
    return {rows.begin(), rows.end()};
}

void GroupTable::removeRows(const std::vector<int> &rows, const QString &what)
{
    step(what, [&](planning::Session &s) { return s.removeRows(planRows(rows)); });
}

void GroupTable::duplicateRows(const std::vector<int> &rows, const QString &what)
{
    step(what, [&](planning::Session &s) { return s.duplicateRows(planRows(rows)); });
}

void GroupTable::moveGroups(int row, int count, int to)
{
    step(tr("Move rows"), [&](planning::Session &s) {
        return s.moveGroups(std::size_t(row), std::size_t(count), std::size_t(to));
    });
}

void GroupTable::paste(int row, int column, const QList<QStringList> &block)
{
    // The lines may differ in length; each is copied with just the cells it has.
    planning::Grid grid;
    for (const QStringList &line : block) {
        std::vector<std::string> &out = grid.emplace_back();
        for (const QString &cell : line)
            out.push_back(utf8(cell));
    }
    step(tr("Paste"), [&](planning::Session &s) {
        // The target rows are asked of the session, which also holds the filter text, rather than
        // counted on from the given row.
        return s.paste(s.shownFrom(std::size_t(row)), std::size_t(column), grid);
    });
}

void GroupTable::renameSite(int site, const QString &name)
{
    step(tr("Rename site"),
         [&](planning::Session &s) { return s.renameSite(std::size_t(site), utf8(name)); });
}

void GroupTable::setProjectInfo(const planning::ProjectInfo &info)
{
    step(tr("Edit project information"),
         [&](planning::Session &s) { return s.setProjectInfo(info); });
}

// Goes to the session directly and not through step(), so changing the filter is no undo step.
void GroupTable::setFilter(const QString &text) { session.setFilter(utf8(text)); }

QString GroupTable::text(int row, int column) const
{
    return fromUtf8(plan().cell(std::size_t(row), std::size_t(column)));
}

QString GroupTable::siteOf(int row) const
{
    // Goes through the group's site, so it also answers for rows whose own site cell is empty,
    // where text() would return nothing.
    return fromUtf8(plan().sites()[plan().groups()[std::size_t(row)].site].name);
}

QString GroupTable::hardware(const QString &site, Column field) const
{
    return fromUtf8(plan().hardware(utf8(site))[std::size_t(field)]);
}

QStringList GroupTable::carriedNames() const
{
    QStringList names;
    for (const std::string &name : plan().carriedNames())
        names.append(fromUtf8(name));
    return names;
}

QStringList GroupTable::siteNames() const
{
    QStringList names;
    for (const planning::PlanSite &site : plan().sites())
        names.append(fromUtf8(site.name));
    return names;
}

// Opens the contents without an undo step. replaceContents builds its model in the same way but
// puts it in as an edit that can be undone.
void GroupTable::setContents(PlanContents contents)
{
    PlanModel read = plan(); // its settings, the default hardware among them
    read.reset(std::move(contents));
    session.open(std::move(read));
}

void GroupTable::replaceContents(PlanContents contents, const QString &what)
{
    PlanModel read = plan(); // its settings, the default hardware among them
    read.reset(std::move(contents));
    step(what, [&](planning::Session &s) { return s.replace(std::move(read)); });
}

// --- The views kept in step with the session's changes ---------------------

void GroupTable::beforeChange(const planning::RowChange &change)
{
    using planning::RowChange;
    // Qt wants the last row itself, not the one after it: row 4 with a count of 3 gives 6. These
    // numbers refer to the rows as they are before the change.
    const int row = int(change.row), last = int(change.row + change.count) - 1;
    switch (change.kind) {
    case RowChange::Cells:
        // A site cell changes the site of the rows below it that continue it.
        if (change.sites)
            siteTable->beginResetModel();
        break;
    case RowChange::Insert:
        // Adding, removing or moving groups can alter the list of sites, so the site table is
        // reset as a whole. The matching endResetModel comes in changed(), called with resetting
        // true.
        siteTable->beginResetModel();
        beginInsertRows({}, row, last);
        break;
    case RowChange::Remove:
        siteTable->beginResetModel();
        beginRemoveRows({}, row, last);
        break;
    case RowChange::Move:
        siteTable->beginResetModel();
        // Qt names the target as the row to insert before, counted before the move, while
        // change.to is where the block starts afterwards. Moving rows 2 and 3 to 4 thus passes 4 +
        // 2 = 6: old rows 4 and 5 slide up to 2 and 3. A move upwards passes change.to as it is.
        beginMoveRows({}, row, last, {},
                      int(change.to > change.row ? change.to + change.count : change.to));
        break;
    case RowChange::Replace:
        beginResetModel();
        siteTable->beginResetModel();
        break;
    // Neither kind adds, removes or moves a row, so there is nothing to announce beforehand.
    case RowChange::Hardware:
    case RowChange::Project:
        break;
    }
}

void GroupTable::afterChange(const planning::RowChange &change, const Change &what)
{
    using planning::RowChange;
    const int first = int(change.first);
    switch (change.kind) {
    case RowChange::Cells:
        // When sites changed, -1 extends the refresh to the last row, because rows further down
        // may show the site's name. Otherwise it stops at the last edited row: row 4 with a count
        // of 2 gives 5. change.sites must be the same as in beforeChange, as it decides whether a
        // reset is ended.
        changed(what, first, change.sites ? -1 : int(change.row + change.count) - 1, change.sites);
        break;
    case RowChange::Insert:
        // The insertion is closed before changed() runs, so that its dataChanged speaks of rows
        // the views already know.
        endInsertRows();
        changed(what, first, -1, true);
        break;
    case RowChange::Remove:
        endRemoveRows();
        changed(what, first, -1, true);
        break;
    case RowChange::Move:
        endMoveRows();
        changed(what, first, -1, true);
        break;
    case RowChange::Hardware:
        changed(what, 0, -2, false);
        break;
    case RowChange::Replace:
        // The resets end in the reverse of the order they began. They make the views read
        // everything again, so changed() is not needed and just the total is announced.
        siteTable->endResetModel();
        endResetModel();
        emit totalChanged();
        break;
    case RowChange::Project:
        break;
    }
}

void GroupTable::changed(const Change &change, int from, int through, bool resetting)
{
    if (resetting) {
        siteTable->endResetModel();
    } else if (change.siteList) { // not expected: every such edit resets
        siteTable->beginResetModel();
        siteTable->endResetModel();
    } else {
        // With the list of sites unchanged, refreshing the affected rows is enough, and a view
        // keeps its selection and scroll position, which a reset could lose.
        for (std::size_t s : change.sites)
            emit siteTable->dataChanged(siteTable->index(int(s), 0),
                                        siteTable->index(int(s), SiteTable::columnCount_ - 1));
    }
    // The end is capped at the last row. In an empty table last is -1, the test below fails and no
    // range is announced.
    const int last = through < 0 ? rowCount() - 1 : std::min(through, rowCount() - 1);
    if (from <= last)
        emit dataChanged(index(from, 0), index(last, capacityColumn()));
    emit totalChanged();
}

// --- The sites -------------------------------------------------------------

QStringList SiteTable::raidLabels()
{
    // choiceLabel uses the value of sizing::Raid as an index here, so the order must follow that
    // enumeration.
    return {tr("raid0"), tr("raid10"), tr("raid5"), tr("raid6"), tr("raid6+1")};
}

// Ordered like sizing::Head, for the same reason.
QStringList SiteTable::headLabels() { return {tr("server"), tr("ipsan")}; }

// Reads the plan's text as a choice and returns its label in the interface language. Text that is
// no valid choice, or a field without choices, gives an empty string, and the caller then shows
// the text itself.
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

// A head text that cannot be read counts as one that takes no shelves.
bool SiteTable::takesShelves(const planning::PlanSite &site)
{
    const auto head = planning::readHead(site.hardware[std::size_t(Column::Head)]);
    const auto *kind = std::get_if<sizing::Head>(&head);
    return kind && *kind == sizing::Head::IpSan;
}

// The group table is both the Qt parent, which deletes this model, and the way to the plan.
SiteTable::SiteTable(GroupTable *groups) : QAbstractTableModel(groups), groups(groups) {}

int SiteTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(groups->plan().sites().size());
}

int SiteTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant SiteTable::data(const QModelIndex &index, int role) const
{
    const planning::PlanSite &site = groups->plan().sites()[std::size_t(index.row())];
    const planning::SitePlan &plan = site.plan;
    const int column = index.column();
    // The column a refusal points at: a hardware cell, or the note.
    const auto refused = [&] {
        // A problem without a column, or with one that this table does not show as hardware, is
        // put on the note. Callers test plan.problem first.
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
            // The display gets the translated label, the editor the plan's own text, so that
            // editing never feeds a translated word back into the plan.
            if (role == Qt::DisplayRole)
                if (const QString label = choiceLabel(*field, text); !label.isEmpty())
                    return label;
            return fromUtf8(text);
        }
        // A refused site leaves its figures blank and gives the reason in the note. The name and
        // hardware cells have returned above, so they stay visible for correction.
        if (plan.problem)
            return column == Note ? siteMessage(groups->plan(), site) : QVariant();
        const auto count = [](std::uint64_t value) { return QString::number(value); };
        // A site may have a capacity but no hardware result; then the two total columns are filled
        // and those that depend on hardware stay blank.
        const sizing::Hardware *h = plan.hardware ? &*plan.hardware : nullptr;
        // Servers on one side, heads and shelves on the other, exclude each other; the kind not in
        // use shows a blank cell rather than a zero.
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
        // The cell is greyed but its text still shows, so a shelf entry stays in sight when the
        // head is changed.
        if (column == ShelvesColumn && !takesShelves(site))
            return QBrush(Qt::gray);
        break;
    case Qt::ToolTipRole:
        // Tested before the refusal, so a shelves cell that does not apply gives this explanation
        // even if the site has a problem.
        if (column == ShelvesColumn && !takesShelves(site))
            return tr("Only a head with expansion shelves takes shelves.");
        if (plan.problem && (column == refused() || column == Note))
            return siteMessage(groups->plan(), site);
        break;
    case Qt::BackgroundRole:
        if (plan.problem && column == refused())
            return QBrush(refusedColour);
        break;
    case Qt::TextAlignmentRole:
        // Relies on the computed figures standing together in Position, from Capacity up to but
        // not including Note.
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
    // The name and the five hardware columns have returned by now, so the six null entries never
    // reach tr(). The first section to arrive here is 6, the capacity.
    return tr(siteTitles[section]);
}

Qt::ItemFlags SiteTable::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The shelves cell can be edited only under a head that takes shelves; setData asks these
    // flags and so refuses it too.
    if (index.column() == ShelvesColumn &&
        !takesShelves(groups->plan().sites()[std::size_t(index.row())]))
        return flags;
    return index.column() == Name || fieldAt(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool SiteTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An editable column is either the name or a hardware field, so once this test has passed,
    // fieldAt below is sure to hold a value.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.column() == Name)
        groups->renameSite(index.row(), value.toString());
    else
        groups->editHardware(siteName(index.row()), *fieldAt(index.column()), value.toString());
    return true;
}

// Gives -1 for whatever is not hardware. The site's name is among these, so a problem with it is
// shown on the note.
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
    return fromUtf8(groups->plan().sites()[std::size_t(row)].name);
}

// Puts a batch row's refusal in the same words as the tables. The group's own problem comes before
// its site's; a row with neither, or with no group or site attached, gets the planning library's
// message for the row.
std::string GroupTable::refusal(const planning::BatchRow &row) const
{
    if (row.planned && row.planned->plan.problem)
        return utf8(message(*row.planned));
    if (row.site && row.site->plan.problem)
        return utf8(siteMessage(plan(), *row.site));
    return utf8(planning::rowMessage(row));
}

} // namespace planner
