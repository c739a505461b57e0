/*
 * Makes each edit of a plan as a step, a list of small changes, and keeps the step that takes it
 * back. An edit method checks its input, builds a step and hands it to record; apply makes it and
 * returns its inverse, and undo and redo send stored steps through the same apply. The listener is
 * told before the plan is touched, and again once the rows shown are worked out anew. The marks in
 * added run parallel to the plan's rows, so a change that adds, removes or moves rows must do the
 * same to added.
 */
#include "session.h"

#include <algorithm>

#include "sitekey.h"

namespace planning {

// One change of the plan, as a step makes it and undo takes it back.
struct Session::Change {
    // Rename, Duplicate and Paste are made only once: their inverses are built from Cells and
    // Remove, so redoing them runs Cells and Insert with what was saved.
    enum Kind {
        Cells,
        Insert,
        Remove,
        Duplicate,
        Move,
        Paste,
        Rename,
        Hardware,
        Project,
        Replace
    } kind = Cells;
    std::vector<PlanModel::CellEdit> cells;
    // Plan rows for most kinds, but Rename keeps the index of the site in row, and Paste keeps its
    // first column in to.
    std::size_t row = 0, count = 0, to = 0;
    std::vector<GroupInput> groups;
    Grid grid;
    std::string site;
    Column field = Column::Disk;
    std::string text;
    ProjectInfo project;
    // Replace: the other plan and its number.
    std::shared_ptr<PlanModel> other;
    std::uint64_t number = 0;
};

// Sorting and dropping repeats first means a row either extends the last run or starts a new one:
// 5, 3, 4, 4, 9 gives (3, 3) and (9, 1).
std::vector<std::pair<std::size_t, std::size_t>> rowRuns(std::vector<std::size_t> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    return runs;
}

// Defined here because the header only declares Change, and the vectors of steps need the complete
// type to be destroyed.
Session::Session() = default;
Session::~Session() = default;

void Session::notifyBefore(const RowChange &change)
{
    if (listener)
        listener->beforeChange(change);
}

void Session::notifyAfter(const RowChange &change, const PlanModel::Change &what)
{
    // Must come before refilter, which trusts the marks it finds. The other kinds carry their
    // marks along with the rows inside apply.
    if (change.kind == RowChange::Cells)
        forget(change.row, change.row + change.count);
    refilter();
    if (listener)
        listener->afterChange(change, what);
}

void Session::open(PlanModel plan)
{
    RowChange reset{RowChange::Replace};
    notifyBefore(reset);
    model = std::move(plan);
    // The counter only grows, so a number is not given out twice, even after undo has put an older
    // one back.
    number = ++numbers;
    added.assign(model.groups().size(), 0);
    clearSteps();
    notifyAfter(reset, {});
}

void Session::clearSteps()
{
    undone.clear();
    redone.clear();
}

namespace {

// The rows and whether a site cell is among the cells edited.
RowChange cellsChange(const std::vector<PlanModel::CellEdit> &edits, std::size_t siteColumn)
{
    // The notice spans from the lowest to the highest row edited, including untouched rows
    // between: edits in rows 7 and 3 give row 3 and count 5.
    RowChange change{RowChange::Cells};
    if (edits.empty())
        return change;
    std::size_t first = edits.front().row, last = first;
    for (const auto &edit : edits) {
        first = std::min(first, edit.row);
        last = std::max(last, edit.row);
        change.sites = change.sites || edit.column == siteColumn;
    }
    change.row = change.first = first;
    change.count = last - first + 1;
    return change;
}

// Gives the number of columns when there is no site column, which no valid edit matches.
std::size_t siteColumnOf(const PlanModel &model)
{
    const auto &columns = model.columns();
    return std::size_t(std::find(columns.begin(), columns.end(), PlanModel::Slot{Column::Site}) -
                       columns.begin());
}

} // namespace

// Makes one change and returns what takes it back, mostly a single change, two for Move and for a
// Paste that adds rows. What the inverse needs is read from the plan before the edit or filled in
// by the model during it.
Session::Step Session::apply(Change change)
{
    Step back(1);
    // A reference into back, which a later push_back may reallocate: Move and Paste finish with
    // undo before they push a second change.
    Change &undo = back.front();
    undo.row = change.row;
    // Wraps an edit of whole rows in its two notices. The edit runs between them, so the
    // listener's beforeChange still finds the old plan and the old marks.
    const auto rows = [&](RowChange::Kind kind, std::size_t row, std::size_t count,
                          const auto &edit) {
        const bool move = kind == RowChange::Move;
        const RowChange notice{kind,      row,   count,
                               change.to, false, move ? std::min(row, change.to) : row};
        notifyBefore(notice);
        const PlanModel::Change what = edit();
        notifyAfter(notice, what);
    };
    // Rows added while the filter is on get the Added mark, the value 1, and so stay shown whether
    // or not they hold its text.
    const auto addRows = [&](std::size_t row, std::size_t count) {
        added.insert(added.begin() + std::ptrdiff_t(row), count, filtered() ? 1 : 0);
    };
    switch (change.kind) {
    case Change::Cells: {
        const RowChange notice = cellsChange(change.cells, siteColumnOf(model));
        notifyBefore(notice);
        const PlanModel::Change what = model.setCells(change.cells, &undo.cells);
        notifyAfter(notice, what);
        break;
    }
    case Change::Rename: {
        // Any row of the site may take the name.
        undo.kind = Change::Cells;
        const RowChange notice{RowChange::Cells, 0, model.groups().size(), 0, true};
        notifyBefore(notice);
        const PlanModel::Change what = model.renameSite(change.row, change.text, &undo.cells);
        notifyAfter(notice, what);
        break;
    }
    case Change::Insert:
        undo.kind = Change::Remove;
        // Counted now, because the groups are moved into the model below.
        undo.count = change.groups.size();
        rows(RowChange::Insert, change.row, undo.count, [&] {
            addRows(change.row, undo.count);
            return model.insertGroups(change.row, std::move(change.groups));
        });
        break;
    case Change::Duplicate:
        undo.kind = Change::Remove;
        // The copies begin right after the originals: duplicating rows 3 and 4 puts them at 5 and
        // 6, and undo removes those two.
        undo.row = change.row + change.count;
        undo.count = change.count;
        rows(RowChange::Insert, undo.row, change.count, [&] {
            addRows(undo.row, change.count);
            return model.duplicateGroups(change.row, change.count);
        });
        break;
    case Change::Remove:
        undo.kind = Change::Insert;
        rows(RowChange::Remove, change.row, change.count, [&] {
            const auto from = added.begin() + std::ptrdiff_t(change.row);
            added.erase(from, from + std::ptrdiff_t(change.count));
            return model.removeGroups(change.row, change.count, &undo.groups);
        });
        break;
    case Change::Move: {
        // Back where they were, then the site cells they had.
        undo.kind = Change::Move;
        undo.row = change.to;
        undo.to = change.row;
        undo.count = change.count;
        Change sites;
        const std::size_t site = siteColumnOf(model);
        // Read before the move, since the moved rows may get other site cells from it. The inverse
        // moves the rows first, so these row numbers are right again when the cells are written.
        for (std::size_t r = change.row; r < change.row + change.count; ++r)
            sites.cells.push_back({r, site, std::string(model.cell(r, site))});
        back.push_back(std::move(sites));
        rows(RowChange::Move, change.row, change.count, [&] {
            const auto from = added.begin() + std::ptrdiff_t(change.row);
            std::vector<char> moved(from, from + std::ptrdiff_t(change.count));
            added.erase(from, from + std::ptrdiff_t(change.count));
            // The target counts the rows with the moved ones already taken out: moving the first
            // of A B C D to 2 gives B C A D.
            added.insert(added.begin() + std::ptrdiff_t(change.to), moved.begin(), moved.end());
            return model.moveGroups(change.row, change.count, change.to);
        });
        break;
    }
    case Change::Paste: {
        // The cells back, then the rows it added out again.
        const std::size_t before = model.groups().size();
        // Pasting 4 lines at row 8 of a plan of 10 rows lacks 2. The notice is then an Insert of 2
        // rows at 10, while first stays 8 because rows 8 and 9 change too.
        const std::size_t missing =
            change.row + change.grid.size() > before ? change.row + change.grid.size() - before : 0;
        std::size_t appended = 0;
        RowChange notice{RowChange::Cells, change.row, change.grid.size(), 0, true, change.row};
        if (missing != 0) {
            notice.kind = RowChange::Insert;
            notice.row = before;
            notice.count = missing;
        }
        notifyBefore(notice);
        addRows(before, missing);
        // An Insert notice does not make notifyAfter forget anything, so the existing rows pasted
        // over drop their cached matches here.
        forget(change.row, std::min(before, change.row + change.grid.size()));
        const PlanModel::Change what =
            model.paste(change.row, change.to, change.grid, &undo.cells, &appended);
        notifyAfter(notice, what);
        if (appended != 0) {
            Change out;
            out.kind = Change::Remove;
            out.row = before;
            out.count = appended;
            back.push_back(std::move(out));
        }
        break;
    }
    case Change::Hardware:
        // Copied before the edit moves the text out of change; the copy then takes the text the
        // plan has now.
        undo = change;
        undo.text = model.hardware(change.site)[std::size_t(change.field)];
        rows(RowChange::Hardware, 0, 0,
             [&] { return model.setHardware(change.site, change.field, std::move(change.text)); });
        break;
    case Change::Project:
        undo = change;
        undo.project = model.projectInfo();
        rows(RowChange::Project, 0, 0, [&] {
            model.setProjectInfo(std::move(change.project));
            return PlanModel::Change{};
        });
        break;
    case Change::Replace:
        undo = std::move(change);
        rows(RowChange::Replace, 0, 0, [&] {
            // The plan taken out goes into the object that held the new one, so undo and redo just
            // swap the two back and forth, along with their numbers.
            std::swap(model, *undo.other);
            std::swap(number, undo.number);
            added.assign(model.groups().size(), 0);
            return PlanModel::Change{};
        });
        break;
    }
    return back;
}

// The changes of a step made in order; the steps that take them back, last
// first, each in its own order.
Session::Step Session::apply(Step step)
{
    std::vector<Step> backs;
    for (Change &change : step)
        backs.push_back(apply(std::move(change)));
    Step back;
    // If the first change gives a1, a2 and the second b1, the result is b1, a1, a2: changes are
    // undone backwards, but the parts of one inverse keep their order.
    for (auto each = backs.rbegin(); each != backs.rend(); ++each)
        for (Change &change : *each)
            back.push_back(std::move(change));
    return back;
}

bool Session::record(Step step)
{
    if (step.empty())
        return false;
    Step back = apply(std::move(step));
    if (back.empty())
        return false;
    // The listener is called inside apply, so during afterChange the undo list does not hold this
    // step yet.
    undone.push_back(std::move(back));
    // The steps to redo were worked out for the plan as it was before this edit, and their row
    // numbers may no longer fit.
    redone.clear();
    return true;
}

// The last step of one list made, and the step that takes it back put on
// the other.
bool Session::replay(std::vector<Step> &from, std::vector<Step> &to)
{
    if (from.empty())
        return false;
    Step back = apply(std::move(from.back()));
    from.pop_back();
    to.push_back(std::move(back));
    return true;
}

bool Session::undo() { return replay(undone, redone); }

bool Session::redo() { return replay(redone, undone); }

bool Session::setCells(std::vector<PlanModel::CellEdit> edits)
{
    const std::size_t rows = model.groups().size(), columns = model.columns().size();
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [&](const PlanModel::CellEdit &edit) {
                                   // The range tests come first so that the cell is only read when
                                   // it exists. Edits that write the text already there are
                                   // dropped, so they make no step.
                                   return edit.row >= rows || edit.column >= columns ||
                                          model.cell(edit.row, edit.column) == edit.text;
                               }),
                edits.end());
    if (edits.empty())
        return false;
    Change change;
    change.cells = std::move(edits);
    return record({std::move(change)});
}

bool Session::insertGroups(std::size_t row, std::vector<GroupInput> groups)
{
    // A row equal to the number of groups is allowed and appends.
    if (groups.empty() || row > model.groups().size())
        return false;
    Change change;
    change.kind = Change::Insert;
    change.row = row;
    change.groups = std::move(groups);
    return record({std::move(change)});
}

// Each run of the rows, the last first so that the rows before it stay
// where they are.
static Session::Step eachRun(const std::vector<std::size_t> &rows, std::size_t planRows,
                             Session::Change::Kind kind)
{
    Session::Step step;
    const auto runs = rowRuns(rows);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        // A run that reaches past the plan's end is left out whole. With 10 rows, 3, 4 and 7 give
        // the changes (7, 1) and then (3, 2).
        if (run->first + run->second > planRows)
            continue;
        Session::Change change;
        change.kind = kind;
        change.row = run->first;
        change.count = run->second;
        step.push_back(std::move(change));
    }
    return step;
}

bool Session::removeRows(const std::vector<std::size_t> &rows)
{
    return record(eachRun(rows, model.groups().size(), Change::Remove));
}

bool Session::duplicateRows(const std::vector<std::size_t> &rows)
{
    return record(eachRun(rows, model.groups().size(), Change::Duplicate));
}

bool Session::moveGroups(std::size_t row, std::size_t count, std::size_t to)
{
    // As the target is counted without the moved rows, 3 rows in a plan of 10 can go to 7 at most.
    if (row == to || count == 0 || row + count > model.groups().size() ||
        to + count > model.groups().size())
        return false;
    Change change;
    change.kind = Change::Move;
    change.row = row;
    change.count = count;
    change.to = to;
    return record({std::move(change)});
}

bool Session::renameSite(std::size_t site, std::string_view name)
{
    // No name would join the site to the one above it.
    if (site >= model.sites().size() || nameText(name).empty() ||
        nameText(name) == model.sites()[site].name)
        return false;
    Change change;
    change.kind = Change::Rename;
    change.row = site;
    change.text = std::string(name);
    return record({std::move(change)});
}

bool Session::setHardware(std::string_view site, Column field, std::string text)
{
    if (model.hardware(site)[std::size_t(field)] == text)
        return false;
    Change change;
    change.kind = Change::Hardware;
    change.site = std::string(site);
    change.field = field;
    change.text = std::move(text);
    return record({std::move(change)});
}

bool Session::setProjectInfo(ProjectInfo info)
{
    if (info == model.projectInfo())
        return false;
    Change change;
    change.kind = Change::Project;
    change.project = std::move(info);
    return record({std::move(change)});
}

bool Session::replace(PlanModel other)
{
    Change change;
    change.kind = Change::Replace;
    // Shared because the braces passed to record copy the change; the copies then point to one
    // plan.
    change.other = std::make_shared<PlanModel>(std::move(other));
    change.number = ++numbers;
    return record({std::move(change)});
}

bool Session::paste(std::size_t shownRow, std::size_t column, const Grid &grid)
{
    const std::size_t columns = model.columns().size();
    if (grid.empty() || column >= columns)
        return false;
    // Cells past the last column are cut off: with 6 columns and a paste from column 4, a line of
    // 5 cells keeps 2. The check above keeps the subtraction from wrapping.
    Grid cut;
    for (const auto &line : grid)
        cut.emplace_back(line.begin(),
                         line.begin() + std::ptrdiff_t(std::min(line.size(), columns - column)));
    Step step;
    const auto pasteAt = [&](std::size_t row, Grid lines) {
        Change change;
        change.kind = Change::Paste;
        change.row = row;
        change.to = column;
        change.grid = std::move(lines);
        step.push_back(std::move(change));
    };
    const std::size_t count = shownCount(), rows = model.groups().size();
    // Onto the rows shown from there; when they run on to the plan's end
    // unbroken, as one paste.
    std::size_t used = 0;
    // With rows 2, 7, 8 and 9 of 10 shown, a paste from the second one passes, as 9 - 7 equals 4 -
    // 1 - 1; from the first it does not. Testing shownRow first also keeps count - 1 from wrapping
    // at zero.
    if (shownRow < count && planRow(count - 1) == rows - 1 &&
        planRow(count - 1) - planRow(shownRow) == count - 1 - shownRow) {
        pasteAt(planRow(shownRow), std::move(cut));
        return record(std::move(step));
    }
    Change cells;
    // Plan rows are looked up before anything is applied, since the cells written may change which
    // rows are shown. With only rows 2 and 7 of 10 shown, three lines go to rows 2, 7 and a new
    // row 10.
    for (; used < cut.size() && shownRow + used < count; ++used)
        for (std::size_t j = 0; j < cut[used].size(); ++j)
            cells.cells.push_back({planRow(shownRow + used), column + j, cut[used][j]});
    if (!cells.cells.empty())
        step.push_back(std::move(cells));
    if (used < cut.size())
        pasteAt(rows, Grid(cut.begin() + std::ptrdiff_t(used), cut.end()));
    return record(std::move(step));
}

GroupInput Session::newGroup(std::size_t next, std::string_view firstSite) const
{
    const auto &rows = model.groups();
    if (rows.empty())
        return planning::newGroup(firstSite);
    // A position past the end takes the site of the last row.
    return planning::newGroup(model.sites()[rows[std::min(next, rows.size() - 1)].site].name);
}

// --- The rows shown ----------------------------------------------------------

void Session::setFilter(std::string_view text)
{
    needle = siteKey(text);
    // The cached matches belong to the old text, so they go together with the Added marks.
    added.assign(model.groups().size(), 0);
    siteHolds.clear();
    refilter();
}

void Session::forget(std::size_t from, std::size_t to)
{
    // Keeps only the Added bit: a mark of 7 becomes 1, and refilter reads the row's cells again
    // when it needs them.
    for (std::size_t row = from; row < to && row < added.size(); ++row)
        added[row] &= Added;
}

// Each cell is folded and searched by itself, so a text that spans two cells is not found. The
// site is left to refilter.
bool Session::ownCellsHold(std::size_t row) const
{
    const PlanGroup &group = model.groups()[row];
    const auto holds = [this](std::string_view text) {
        return siteKey(text).find(needle) != std::string::npos;
    };
    return holds(group.input.text[std::size_t(Column::Group)]) ||
           std::any_of(group.input.carried.begin(), group.input.carried.end(), holds);
}

// Tests the cheapest reason to show a row first: the Added mark, then its site's name, then its
// own cells. Own cells are folded only for rows the first two leave out, and the answer is kept in
// the mark.
void Session::refilter()
{
    shown.clear();
    shownRows.clear();
    if (!filtered())
        return;
    const std::size_t rows = model.groups().size();
    added.resize(rows, 0);
    shown.assign(rows, 0);
    // By site index for this pass only, -1 until looked up. The lasting cache goes by name,
    // because edits can shift the indexes.
    std::vector<signed char> sites(model.sites().size(), -1);
    for (std::size_t row = 0; row < rows; ++row) {
        char &mark = added[row];
        bool show = mark & Added;
        if (!show) {
            const std::size_t site = model.groups()[row].site;
            if (sites[site] < 0) {
                const std::string &name = model.sites()[site].name;
                auto known = siteHolds.find(name);
                if (known == siteHolds.end())
                    known = siteHolds.emplace(name, siteKey(name).find(needle) != std::string::npos)
                                .first;
                sites[site] = known->second;
            }
            show = sites[site] != 0;
        }
        if (!show) {
            if (!(mark & OwnKnown))
                mark |= char(OwnKnown | (ownCellsHold(row) ? OwnHold : 0));
            show = mark & OwnHold;
        }
        if (show) {
            shown[row] = 1;
            shownRows.push_back(row);
        }
    }
}

std::size_t Session::shownCount() const
{
    return filtered() ? shownRows.size() : model.groups().size();
}

std::size_t Session::planRow(std::size_t shownRow) const
{
    // With the filter on, shownRow must be below shownCount; it is not checked here.
    return filtered() ? shownRows[shownRow] : shownRow;
}

bool Session::isShown(std::size_t planRow) const
{
    return !filtered() || (planRow < shown.size() && shown[planRow]);
}

std::size_t Session::shownFrom(std::size_t planRow) const
{
    if (!filtered())
        return planRow;
    // The rows shown are in ascending order, as refilter adds them. With 2, 5 and 9 shown, plan
    // row 5 gives 1, 6 gives 2, and 10 gives 3, the count, meaning none follows.
    return std::size_t(std::lower_bound(shownRows.begin(), shownRows.end(), planRow) -
                       shownRows.begin());
}

} // namespace planning
