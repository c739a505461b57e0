// The page's edits, each one call: they turn the page's shown rows and
// keys into the editing session's calls, which hold every rule.
#include "editing.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <vector>

#include "columns.h"
#include "headers.h"

using namespace planning;

namespace {

Session session;
bool changed = false;

// After an edit that made a step.
std::string edited(bool made)
{
    changed = changed || made;
    return summary();
}

// The plan rows of count shown rows from row.
std::vector<std::size_t> planRows(std::size_t row, std::size_t count)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = row; i < row + count && i < session.shownCount(); ++i)
        rows.push_back(session.planRow(i));
    return rows;
}

std::string removeRows(std::size_t row, std::size_t count)
{
    return edited(session.removeRows(planRows(row, count)));
}

std::string duplicateRows(std::size_t row, std::size_t count)
{
    return edited(session.duplicateRows(planRows(row, count)));
}

// New groups next to the shown row: above it, or below the count rows from it.
std::string insertRows(std::size_t row, std::size_t count, bool below)
{
    if (row >= session.shownCount() || count == 0)
        return summary();
    const std::size_t next =
        session.planRow(below ? std::min(row + count, session.shownCount()) - 1 : row);
    std::vector<GroupInput> groups(count, session.newGroup(next, {}));
    return edited(session.insertGroups(next + (below ? 1 : 0), std::move(groups)));
}

// A site's new name, or one of its hardware's cells by its key, from the
// sites table.
std::string renameSite(std::size_t site, std::string name)
{
    return edited(session.renameSite(site, name));
}

std::string setHardware(std::size_t site, std::string field, std::string text)
{
    const auto column = columnNamed(field);
    const PlanModel &plan = session.plan();
    if (site >= plan.sites().size() || !column || columnInfo(*column).part != ColumnInfo::Hardware)
        return summary();
    return edited(session.setHardware(plan.sites()[site].name, *column, std::move(text)));
}

// Narrows the rows shown; the plan stays as it is.
std::string filter(std::string text)
{
    session.setFilter(text);
    return summary();
}

std::string undoEdit() { return edited(session.undo()); }
std::string redoEdit() { return edited(session.redo()); }

} // namespace

Session &editing() { return session; }
bool modified() { return changed; }
void setModified(bool to) { changed = to; }

std::string pasteGrid(std::size_t row, std::size_t column, const Grid &grid)
{
    return edited(session.paste(row, column, grid));
}

EMSCRIPTEN_BINDINGS(editing)
{
    using namespace emscripten;
    function("removeRows", &removeRows);
    function("duplicateRows", &duplicateRows);
    function("insertRows", &insertRows);
    function("renameSite", &renameSite);
    function("setHardware", &setHardware);
    function("filter", &filter);
    function("undo", &undoEdit);
    function("redo", &redoEdit);
}
