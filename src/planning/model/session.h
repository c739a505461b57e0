// One editing session over a plan, as the planner's window and the page
// both run it: every edit as a step that undo takes back and redo makes
// again, the filter that narrows the rows shown, the rows shown as plan
// rows, a paste onto them and the new groups put between them. Plain C++;
// a front end only turns its inputs into these calls and shows the plan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "planmodel.h"

namespace planning {

// A block of cells as the clipboard gives them: lines of cells.
using Grid = std::vector<std::vector<std::string>>;

// Contiguous runs of rows, in order: first row and count; each row once
// however often and in whatever order it comes.
std::vector<std::pair<std::size_t, std::size_t>> rowRuns(std::vector<std::size_t> rows);

// What a front end hears of each change to the plan's rows, to keep its
// views in step: before it, and after it with what the plan says changed.
struct RowChange {
    enum Kind {
        Cells,    // the cells of rows [row, row + count) changed
        Insert,   // count rows put in at row
        Remove,   // count rows from row taken out
        Move,     // count rows from row moved to begin at to
        Hardware, // a site's hardware
        Project,  // the project's texts: no number changes
        Replace   // the whole plan
    } kind = Cells;
    std::size_t row = 0, count = 0, to = 0;
    // Cells: a site cell among them, which changes the rows below that
    // continue its site and may change the list of sites.
    bool sites = false;
    // The first row whose cells show anew: the rest of the plan from it on
    // when rows come, go or move, or a site cell changed.
    std::size_t first = 0;
};

// A front end's views, told of each change; when told after it, the rows
// shown are those of the plan as it is now.
class SessionListener {
public:
    virtual ~SessionListener() = default;
    virtual void beforeChange(const RowChange &) {}
    virtual void afterChange(const RowChange &, const PlanModel::Change &) {}
};

class Session {
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const PlanModel &plan() const { return model; }
    // Settings that no step takes back: the hardware of new sites.
    void setDefaultHardware(const Texts &hardware) { model.setDefaultHardware(hardware); }
    void setListener(SessionListener *to) { listener = to; }

    // A plan opened in place of this one: a new number, no steps to take
    // back, no rows kept shown by the filter.
    void open(PlanModel plan);

    // The edits, each one step; each says whether it changed anything (and
    // so made a step). Rows are the plan's.
    bool setCells(std::vector<PlanModel::CellEdit> edits);
    bool insertGroups(std::size_t row, std::vector<GroupInput> groups);
    // The rows given, in any order, taken out or each run of them copied
    // right after it.
    bool removeRows(const std::vector<std::size_t> &rows);
    bool duplicateRows(const std::vector<std::size_t> &rows);
    // The moved rows take the site they showed with them; undo gives them
    // back the cells they had.
    bool moveGroups(std::size_t row, std::size_t count, std::size_t to);
    bool renameSite(std::size_t site, std::string_view name);
    bool setHardware(std::string_view site, Column field, std::string text);
    bool setProjectInfo(ProjectInfo info);
    // The whole plan in place of this one (a file read again), which undo
    // puts back.
    bool replace(PlanModel other);
    // A block from a shown row and a column on: line by line onto the rows
    // shown from there, as far as the columns go; lines past the last row
    // shown go after the plan's last row, and stay shown until the filter
    // changes.
    bool paste(std::size_t shownRow, std::size_t column, const Grid &grid);

    // The group put in next to a row: the presets, and the site of that
    // row as it shows; of firstSite when the plan has no rows.
    GroupInput newGroup(std::size_t next, std::string_view firstSite) const;

    bool canUndo() const { return !undone.empty(); }
    bool canRedo() const { return !redone.empty(); }
    bool undo();
    bool redo();
    // The steps undo holds.
    std::size_t steps() const { return undone.size(); }
    // Forgets every step; the plan stays.
    void clearSteps();
    // Which plan is in place: each replacement is a new one, and undo puts
    // the number of the one before back.
    std::uint64_t planNumber() const { return number; }

    // The filter: rows whose site, group or own columns hold the text,
    // however its case is written (NFKC with case folding, as site names
    // are compared). Empty (or white space) shows every row.
    void setFilter(std::string_view text);
    bool filtered() const { return !needle.empty(); }
    std::size_t shownCount() const;
    // The plan row of a row shown, and whether a plan row is shown.
    std::size_t planRow(std::size_t shownRow) const;
    bool isShown(std::size_t planRow) const;
    // The first row shown at or after a plan row, counted among those shown.
    std::size_t shownFrom(std::size_t planRow) const;

    struct Change;
    using Step = std::vector<Change>;

private:
    Step apply(Change change);
    Step apply(Step step);
    bool record(Step step);
    bool replay(std::vector<Step> &from, std::vector<Step> &to);
    bool ownCellsHold(std::size_t row) const;
    // The rows' own cells changed: to be folded again.
    void forget(std::size_t from, std::size_t to);
    void refilter();
    void notifyBefore(const RowChange &change);
    void notifyAfter(const RowChange &change, const PlanModel::Change &what);

    PlanModel model;
    std::vector<Step> undone, redone;
    std::uint64_t number = 0, numbers = 0;
    SessionListener *listener = nullptr;
    std::string needle;
    // By plan row, marks: added while the filter was on, and so shown until
    // it changes; whether its own cells hold the filter's text, once worked
    // out, kept until they change. Whether it is shown. The rows shown, in
    // the plan's order. Whether each site name holds the filter's text, once
    // worked out. Folding every cell again at each edit would take a tenth
    // of a second at 100,000 groups.
    enum Mark : char { Added = 1, OwnKnown = 2, OwnHold = 4 };
    std::vector<char> added, shown;
    std::unordered_map<std::string, bool> siteHolds;
    std::vector<std::size_t> shownRows;
};

} // namespace planning
