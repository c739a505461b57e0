// A plan as it is edited: camera groups in the user's order with their texts
// and plans, the sites they make up with their hardware, and the project
// total. Every edit plans its own rows again, moves them between the exact
// site sums, plans the sites it touched and sums the project, so that all
// numbers are right after each edit and nothing is computed when they are
// read. Plain C++ over UTF-8 text; the planner's tables show it, and undo
// calls its operations.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "columns.h"
#include "project.h"
#include "projectinfo.h"
#include "rowreason.h"

namespace planning {

// The hardware a new site starts with: the presets.
Texts defaultHardware();

// What a group is given: its input texts and its carried cells. An empty
// site cell continues the site of the group above, as a merged cell does.
struct GroupInput {
    Texts text;
    std::vector<std::string> carried;
    // What the carried cells were in a workbook, by the same index; none
    // (or fewer) for text. Kept through edits: a cell is written as its
    // type only while its text still reads as one.
    std::vector<CellType> carriedTypes;
    // Why the file's reader refused the row as it stands in the file (a
    // sum's label on it, more fields than the header): it stays refused for
    // that until one of its cells is edited.
    std::vector<RowReason> held;
};

// A new group of the site with the presets: 4M, 36 channels, 30 days.
GroupInput newGroup(std::string_view site);

struct PlanGroup {
    GroupInput input;
    GroupPlan plan;
    std::size_t site = 0; // its index in sites()
};

// Every problem of a group's cells at once, in the order of its columns; the
// arithmetic's refusal only when every cell is a value.
std::vector<Problem> groupProblems(const GroupText &text);
std::vector<Problem> groupProblems(const Texts &text);

// The column whose value a problem names; empty when it is the row's as a
// whole (a sum too large, a group of the site refused, ...).
std::optional<Column> columnOf(const Problem &problem);

// The group texts of a row, as planGroup takes them.
GroupText groupText(const Texts &text);

class PlanModel {
public:
    // A column of the group table: an input, or a carried column by index.
    struct Slot {
        std::optional<Column> field;
        std::size_t carried = 0;
        bool operator==(const Slot &other) const
        {
            return field == other.field && (field || carried == other.carried);
        }
    };
    struct Contents {
        std::vector<std::string> carriedNames;
        // A deque: read row by row without moving the rows read, and given
        // up block by block as the plan takes them.
        std::deque<GroupInput> groups;
        // Each site's hardware by name; a site not named here takes the
        // default hardware.
        std::vector<std::pair<std::string, Texts>> hardware;
        ProjectInfo project;
        // Sites the file's reader refused for their hardware (rows that give
        // it differently): refused until their hardware is set.
        std::vector<std::pair<std::string, RowReason>> heldSites = {};
    };
    // What an edit changed: the sites whose numbers changed, by their index
    // after it; siteList when sites came, went or changed order, so that
    // indices from before it mean nothing.
    struct Change {
        std::vector<std::size_t> sites;
        bool siteList = false;
    };
    // A cell of the group table by row and table column.
    struct CellEdit {
        std::size_t row = 0, column = 0;
        std::string text;
    };

    PlanModel();

    void reset(Contents contents);
    // Once the plan is read: no more rows come; nothing else to plan.
    // The hardware new sites take, and that of sites named nowhere.
    void setDefaultHardware(const Texts &hardware) { defaults = hardware; }
    const Texts &defaultSiteHardware() const { return defaults; }
    // The project's name, customer, designer and date; no number depends
    // on them.
    const ProjectInfo &projectInfo() const { return project; }
    void setProjectInfo(ProjectInfo info) { project = std::move(info); }

    // The group table's columns: the inputs in the order of a planning file,
    // then the carried columns.
    const std::vector<Slot> &columns() const { return order; }
    const std::vector<std::string> &carriedNames() const { return carried; }
    std::string_view cell(std::size_t row, std::size_t column) const;

    // A deque: a plan is read into it, and a row put in or taken out moves
    // the rows on the nearer side only.
    const std::deque<PlanGroup> &groups() const { return rows; }
    const std::vector<PlanSite> &sites() const { return book.sites(); }
    const ProjectTotal &total() const { return projectTotal; }
    // The index of a site by name, however it is written (siteKey), if it
    // has groups. A site is named as its first row writes it.
    std::optional<std::size_t> siteIndex(std::string_view name) const;
    // The hardware a site has, or had when it last had groups.
    Texts hardware(std::string_view site) const;

    // The edits. Each keeps every number up to date and says what changed;
    // where given, undo receives the edits that take it back.
    Change setCells(const std::vector<CellEdit> &edits, std::vector<CellEdit> *undo = nullptr);
    Change insertGroups(std::size_t row, std::vector<GroupInput> groups);
    Change removeGroups(std::size_t row, std::size_t count,
                        std::vector<GroupInput> *removed = nullptr);
    // Moves count rows from row so that they begin at to, counted in the
    // table without them.
    Change moveGroups(std::size_t row, std::size_t count, std::size_t to);
    // Copies of count rows from row, right after them.
    Change duplicateGroups(std::size_t row, std::size_t count);
    // A block of texts from a cell on, as far as the columns go; rows past
    // the end are added (appended says how many).
    Change paste(std::size_t row, std::size_t column,
                 const std::vector<std::vector<std::string>> &block,
                 std::vector<CellEdit> *undo = nullptr, std::size_t *appended = nullptr);
    // Every group of the site takes the new name, and the site keeps its
    // hardware; to a name of another site, the groups join that site.
    Change renameSite(std::size_t site, std::string_view name,
                      std::vector<CellEdit> *undo = nullptr);
    Change setHardware(std::string_view site, Column field, std::string text);
    // Why the file's reader refused a site that is refused for it
    // (Problem::Held), or null.
    const RowReason *heldSite(std::string_view site) const;

private:
    static constexpr std::size_t detached = std::size_t(-1);

    void plan(PlanGroup &group);
    void detach(PlanGroup &group);
    void attach(PlanGroup &group, std::pair<std::size_t, bool> site);
    // The sites of rows [from, through) and of the rows below them that
    // continue their site, found again.
    void resolve(std::size_t from, std::size_t through);
    // After an edit: new sites take their hardware, empty ones go, the rest
    // are ordered by their first row, touched ones planned; then the total.
    Change settle();

    std::vector<std::string> carried;
    std::vector<Slot> order;
    std::deque<PlanGroup> rows;
    SiteBook book;
    // Of sites that lost their groups, by key.
    std::unordered_map<std::string, Texts> remembered;
    std::unordered_map<std::string, RowReason> heldSites;
    Texts defaults;
    ProjectInfo project;
    ProjectTotal projectTotal;

    // During an edit: the sites touched; the sites made (from firstNew on),
    // each with the one site all its groups came from (detached for several,
    // or for new groups); whether any group changed its site.
    static constexpr std::size_t unset = std::size_t(-2);
    std::vector<std::size_t> touched;
    std::size_t firstNew = 0;
    std::vector<std::size_t> sources;
    bool membership = false;
    // Whether a site's first row may write its name another way now.
    bool respelled = false;
};

} // namespace planning
