/*
 * The model holds the plan's rows and a book of sites, where each site keeps a running sum of its
 * groups' plans, so that an edit recomputes only the rows and sites it touches. An edit takes a
 * group's old plan out of its site's sum, changes and replans the group, and adds it back; where
 * site names or row positions change, resolve then finds each affected row's site. Edits end in
 * settle, which gives new sites their hardware, drops and reorders sites, replans the touched ones
 * and reports the change. Between those steps the indices in rows, touched and sources all refer
 * to the book as it was before settle renumbers it.
 */
#include "planmodel.h"

#include <algorithm>
#include <variant>

#include "presets.h"
#include "sitekey.h"

namespace planning {

namespace {

constexpr std::size_t at(Column column) { return std::size_t(column); }

std::string name(std::string_view text) { return std::string(nameText(text)); }

} // namespace

Texts defaultHardware()
{
    Texts texts;
    for (Column column : columnsOf(ColumnInfo::Hardware))
        texts[at(column)] = columnInfo(column).defaultText;
    return texts;
}

// Rate, channels and days start from presets, while hours and CBR start empty, since an empty cell
// there already means a whole day and no redundancy.
GroupInput newGroup(std::string_view site)
{
    GroupInput group;
    group.text[at(Column::Site)] = std::string(site);
    for (Column column : columnsOf(ColumnInfo::Group))
        group.text[at(column)] = columnInfo(column).defaultText;
    return group;
}

// A value is read as a planning file's cell is: without the white space that
// names lose (U+3000, a byte order mark, ...), which the readers of values
// do not know.
GroupText groupText(const Texts &text)
{
    const auto value = [&](Column column) { return nameText(text[at(column)]); };
    // The order is that of GroupText, with CBR before hours, unlike the Column enum.
    return {value(Column::Rate), value(Column::Channels), value(Column::Days), value(Column::Cbr),
            value(Column::Hours)};
}

// Every cell is checked by itself, so several misread cells are reported together. The plan as a
// whole is tried only when all of them can be read, and adds at most one problem.
std::vector<Problem> groupProblems(const GroupText &text)
{
    const auto cellOf = [&text](Column column) {
        switch (column) {
        case Column::Rate:
            return text.rate;
        case Column::Channels:
            return text.channels;
        case Column::Days:
            return text.days;
        case Column::Hours:
            return text.hours;
        default:
            return text.cbr;
        }
    };
    std::vector<Problem> problems;
    for (Column column : columnsOf(ColumnInfo::Group)) {
        const ColumnInfo &info = columnInfo(column);
        const std::string_view cell = cellOf(column);
        // Rate, channels and days are not optional, so an empty cell of theirs goes on to its
        // check.
        if (info.optional && trimmed(cell).empty())
            continue;
        if (const auto why = info.check(cell))
            problems.push_back({Problem::Misread, *info.option, *why});
    }
    if (problems.empty())
        if (const GroupPlan plan = planGroup(text); plan.problem)
            problems.push_back(plan.problem);
    return problems;
}

std::vector<Problem> groupProblems(const Texts &text) { return groupProblems(groupText(text)); }

// Gives the cell at which a problem is to be shown. A misread value is traced through its
// command-line option, a refusal of the arithmetic through the table below; other kinds, such as a
// held row, belong to no single cell and give nothing.
std::optional<Column> columnOf(const Problem &problem)
{
    if (problem.kind == Problem::Misread) {
        for (std::size_t c = 0; c < columnCount; ++c)
            if (columnInfo(Column(c)).option == problem.field)
                return Column(c);
        return {};
    }
    if (problem.kind != Problem::Refused)
        return {};
    switch (problem.refusal) {
    case sizing::Refusal::NoChannels:
        return Column::Channels;
    case sizing::Refusal::NoDays:
        return Column::Days;
    case sizing::Refusal::NoCbr:
        return Column::Cbr;
    case sizing::Refusal::NoRate:
        return Column::Rate;
    case sizing::Refusal::NoDiskSize:
        return Column::Disk;
    case sizing::Refusal::NoShelves:
        return Column::Shelves;
    // All three are shown at the bays, even where the RAID level or the groups also play a part.
    case sizing::Refusal::NoBays:
    case sizing::Refusal::BaysDoNotFitRaid:
    case sizing::Refusal::GroupsDoNotFit:
        return Column::Bays;
    default:
        return {};
    }
}

PlanModel::PlanModel() : defaults(defaultHardware()) { reset({}); }

// Takes over the contents and rebuilds everything. The carried names must be set before any group
// is planned, because plan sizes each row's carried cells by them.
void PlanModel::reset(Contents contents)
{
    carried = std::move(contents.carriedNames);
    project = std::move(contents.project);
    order.clear();
    // The slots map the table's columns to cells: Site, Group, then the five group values make
    // columns 0 to 6, and the first carried column is 7.
    for (auto part : {ColumnInfo::Name, ColumnInfo::Group})
        for (Column column : columnsOf(part))
            order.push_back({column});
    for (std::size_t c = 0; c < carried.size(); ++c)
        order.push_back({{}, c});
    rows.clear();
    book.clear();
    // With no old sites, every site that resolve makes counts as new, so settle gives each its
    // hardware from what is remembered below.
    firstNew = 0;
    remembered.clear();
    // Held sites are kept by their cleaned name, the remembered hardware by its key, so the two
    // must be looked up differently.
    heldSites.clear();
    for (auto &[site, reason] : contents.heldSites)
        heldSites.emplace(name(site), std::move(reason));
    // A site the file gives no hardware for asks for none.
    for (auto &[site, hardware] : contents.hardware)
        remembered.emplace(siteKey(nameText(site)), std::move(hardware));
    // Comparing with the row before saves working out a key for each row. try_emplace leaves
    // hardware that the file did give and adds empty texts otherwise, which keeps settle from
    // falling back on the defaults.
    std::string_view previous; // rows of a site mostly come together
    for (const GroupInput &group : contents.groups)
        if (const auto site = nameText(group.text[at(Column::Site)]);
            !site.empty() && site != previous)
            remembered.try_emplace(siteKey(previous = site));
    // Only an empty cell on the first row makes the site of no name; one further down continues
    // the site above.
    if (!contents.groups.empty() && name(contents.groups.front().text[at(Column::Site)]).empty())
        remembered.try_emplace(std::string());
    // Each group is taken off the front once moved, so the file's rows and the model's are not
    // both held in full.
    for (; !contents.groups.empty(); contents.groups.pop_front()) {
        PlanGroup &group = rows.emplace_back();
        group.input = std::move(contents.groups.front());
        group.site = detached;
        plan(group);
    }
    resolve(0, rows.size());
    settle();
}

// Neither index is checked. A row with fewer carried cells than there are carried columns shows
// the rest as empty.
std::string_view PlanModel::cell(std::size_t row, std::size_t column) const
{
    const GroupInput &input = rows[row].input;
    const Slot &slot = order[column];
    if (slot.field)
        return input.text[at(*slot.field)];
    return slot.carried < input.carried.size() ? std::string_view(input.carried[slot.carried])
                                               : std::string_view();
}

std::optional<std::size_t> PlanModel::siteIndex(std::string_view site) const
{
    return book.find(site);
}

// Looks in the book first, then among the sites that have no groups now, then takes the defaults,
// so a site named for the first time has an answer too.
Texts PlanModel::hardware(std::string_view site) const
{
    if (const auto index = siteIndex(site))
        return book[*index].hardware;
    const auto found = remembered.find(siteKey(site));
    return found == remembered.end() ? defaults : found->second;
}

// Cleans the names and carried cells in place, then works out the plan. It leaves the site's sum
// alone: a caller whose group is in a sum must detach it first and add the new plan afterwards.
void PlanModel::plan(PlanGroup &group)
{
    Texts &text = group.input.text;
    for (Column column : {Column::Site, Column::Group})
        if (const auto kept = nameText(text[at(column)]); kept.size() != text[at(column)].size())
            text[at(column)] = std::string(kept);
    group.input.carried.resize(carried.size());
    for (std::string &cell : group.input.carried)
        if (const auto kept = nameText(cell); kept.size() != cell.size())
            cell = std::string(kept);
    group.plan = planGroup(groupText(text));
    // A held row keeps its texts but loses all its figures, even where they could be planned,
    // until an edit clears the hold.
    if (!group.input.held.empty()) {
        group.plan = {};
        group.plan.problem.kind = Problem::Held;
    }
}

// Must run while group.plan is still the plan that was added, or the sum would lose another amount
// than it gained. group.site stays as it was, for attach to compare with.
void PlanModel::detach(PlanGroup &group)
{
    if (group.site == detached)
        return;
    book[group.site].sum.remove(group.plan);
    touched.push_back(group.site);
}

// Keeps group.site (the site it left) until it has its new one; site is the
// index of the one it joins, and whether it was made for it.
void PlanModel::attach(PlanGroup &group, std::pair<std::size_t, bool> site)
{
    const auto [index, made] = site;
    // Entry i of sources belongs to site firstNew + i, so a site just made must get its entry
    // here, before another is made.
    if (made)
        sources.push_back(unset);
    if (index != group.site)
        membership = true;
    if (index >= firstNew) {
        std::size_t &source = sources[index - firstNew];
        // The source stays a single site only while all groups come from it. Two groups from site
        // 2 leave 2; a third from site 5, or one newly added, turns it into detached for good.
        source = source == unset || source == group.site ? group.site : detached;
    }
    group.site = index;
    book[index].sum.add(group.plan);
    touched.push_back(group.site);
}

// Settles the site of each row from the first to before through, then goes on below for as long as
// rows have empty site cells, since those depend on the row above. It must go downwards, so that
// the site of the row above is already final.
void PlanModel::resolve(std::size_t from, std::size_t through)
{
    for (std::size_t r = from; r < rows.size(); ++r) {
        PlanGroup &group = rows[r];
        const std::string &text = group.input.text[at(Column::Site)];
        if (r >= through && !text.empty())
            break;
        // An empty cell goes on with the site above (on the first row, the
        // site of no name); a name is its site however it is written.
        std::size_t site = detached;
        // Worked out only when neither the row above nor the group's present site answers, and
        // then passed on to make the site without computing it again.
        std::string key;
        if (text.empty() && r > 0)
            site = rows[r - 1].site;
        else if (group.site != detached && text == book[group.site].name)
            site = group.site;
        else
            site = book.findKey(key = siteKey(text)).value_or(detached);
        if (site != detached && site == group.site) {
            // Written another way on the row that may be the site's first.
            respelled = respelled || (!text.empty() && text != book[site].name &&
                                      (r == 0 || rows[r - 1].site != site));
            // Below the edited rows, a continuing row whose site did not change means that the
            // continuing rows after it did not change either.
            if (r >= through)
                break;
            continue;
        }
        // The sum of the old site must be reduced first, because attach overwrites group.site.
        detach(group);
        attach(group, site != detached ? std::pair(site, false) : book.site(text, std::move(key)));
    }
}

// Brings the book in line with the rows after an edit. The order counts: hardware is handed over
// while old indices still hold, sites are then renumbered, then named, and only then planned,
// since whether a site is held is looked up by its final name.
PlanModel::Change PlanModel::settle()
{
    // A site made by the edit keeps the hardware of the one site its groups
    // all came from when that one has none left: a rename, or a site's only
    // group given a new name.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        PlanSite &target = book[firstNew + i];
        const std::size_t from = sources[i];
        const auto kept = remembered.find(target.key);
        // A detached source is no index of the book and fails the first test. When a site's only
        // group is renamed from A to B, A has no groups left here, so B takes A's hardware even if
        // some was remembered for B.
        if (from < book.size() && book[from].sum.groups() == 0)
            target.hardware = book[from].hardware;
        else if (kept != remembered.end())
            target.hardware = kept->second;
        else
            target.hardware = defaults;
        // The book owns the hardware from now on; it is remembered again when the site loses its
        // last group.
        if (kept != remembered.end())
            remembered.erase(kept);
    }
    Change change;
    change.siteList = !sources.empty();
    sources.clear();
    // Read before both flags are cleared, since a changed membership may also change which row is
    // a site's first.
    const bool renaming = membership || respelled;
    respelled = false;
    if (membership) {
        membership = false;
        // Sites in the order of their first group; those left with none go.
        std::vector<std::size_t> first(book.size(), detached);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (first[rows[r].site] == detached)
                first[rows[r].site] = r;
        std::vector<std::size_t> kept;
        for (std::size_t s = 0; s < book.size(); ++s) {
            if (first[s] != detached)
                kept.push_back(s);
            else
                remembered[book[s].key] = book[s].hardware;
        }
        std::sort(kept.begin(), kept.end(),
                  [&](std::size_t a, std::size_t b) { return first[a] < first[b]; });
        // Maps old indices to new. If sites 0, 1 and 2 have first rows 4, none and 0, kept is 2,
        // 0; site 2 becomes 0, site 0 becomes 1 and site 1 maps to detached.
        std::vector<std::size_t> newIndex(book.size(), detached);
        for (std::size_t i = 0; i < kept.size(); ++i)
            newIndex[kept[i]] = i;
        // All sites kept and already in order means that no index changes, so the renumbering is
        // skipped.
        if (kept.size() != book.size() || !std::is_sorted(kept.begin(), kept.end())) {
            change.siteList = true;
            book.keep(kept);
            for (PlanGroup &group : rows)
                group.site = newIndex[group.site];
            for (std::size_t &s : touched)
                s = newIndex[s];
        }
    }
    // A site is named as its first row writes it.
    if (renaming) {
        std::vector<bool> named(book.size());
        for (const PlanGroup &group : rows) {
            if (named[group.site])
                continue;
            named[group.site] = true;
            const std::string &text = group.input.text[at(Column::Site)];
            if (!text.empty() && text != book[group.site].name) {
                book.rename(group.site, text);
                // A renamed site is planned again too, so that the test for held sites sees its
                // new name.
                touched.push_back(group.site);
            }
        }
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    // Touched sites that were dropped all became detached, which sorts last and is a single entry
    // after unique.
    if (!touched.empty() && touched.back() == detached)
        touched.pop_back();
    for (std::size_t s : touched) {
        book.plan(s);
        if (heldSites.count(book[s].name) != 0)
            book[s].plan.problem.kind = Problem::Held;
    }
    change.sites = std::move(touched);
    touched.clear();
    projectTotal = book.total();
    // The next edit's new sites are numbered from here.
    firstNew = book.size();
    return change;
}

// Value cells are replanned one at a time, while site cells are only written and then resolved
// together over the span from the first to the last edited row. Rows and columns must exist; paste
// adds missing rows beforehand.
PlanModel::Change PlanModel::setCells(const std::vector<CellEdit> &edits,
                                      std::vector<CellEdit> *undo)
{
    std::size_t first = detached, last = 0;
    for (const CellEdit &edit : edits) {
        PlanGroup &group = rows[edit.row];
        const Slot &slot = order[edit.column];
        if (undo)
            undo->push_back({edit.row, edit.column, std::string(cell(edit.row, edit.column))});
        // An edit is the user's answer to why the file's row was refused.
        if (!group.input.held.empty()) {
            // Done for any edited cell, because changing a site or carried cell would not
            // otherwise replan the group.
            detach(group);
            group.input.held.clear();
            plan(group);
            book[group.site].sum.add(group.plan);
        }
        if (!slot.field) {
            group.input.carried[slot.carried] = name(edit.text);
            continue;
        }
        if (*slot.field == Column::Site) {
            group.input.text[at(Column::Site)] = name(edit.text);
            first = std::min(first, edit.row);
            last = std::max(last, edit.row);
            continue;
        }
        detach(group);
        group.input.text[at(*slot.field)] = edit.text;
        plan(group);
        book[group.site].sum.add(group.plan);
        touched.push_back(group.site);
    }
    // Reversed so that a cell edited twice gets its oldest text last: with A changed to B and then
    // C, the undo list writes B, then A.
    if (undo)
        std::reverse(undo->begin(), undo->end());
    if (first != detached)
        resolve(first, last + 1);
    return settle();
}

// The groups are planned before they join the rows and have no site until resolve. Rows below with
// empty site cells then follow the last inserted one.
PlanModel::Change PlanModel::insertGroups(std::size_t row, std::vector<GroupInput> groups)
{
    std::vector<PlanGroup> added(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        added[i].input = std::move(groups[i]);
        added[i].site = detached;
        plan(added[i]);
    }
    rows.insert(rows.begin() + std::ptrdiff_t(row), std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
    resolve(row, row + added.size());
    return settle();
}

PlanModel::Change PlanModel::removeGroups(std::size_t row, std::size_t count,
                                          std::vector<GroupInput> *removed)
{
    const auto begin = rows.begin() + std::ptrdiff_t(row);
    for (auto group = begin; group != begin + std::ptrdiff_t(count); ++group) {
        detach(*group);
        // detach does not set this, yet a site may have lost its last group or its first row.
        membership = true;
        if (removed)
            removed->push_back(std::move(group->input));
    }
    rows.erase(begin, begin + std::ptrdiff_t(count));
    // The range is empty, but the row that moved up is still looked at: if its site cell is empty,
    // it now continues another row.
    resolve(row, row);
    return settle();
}

// The target is counted among the rows left after the removal: moving row 0 of A, B, C, D to 2
// gives B, C, A, D.
PlanModel::Change PlanModel::moveGroups(std::size_t row, std::size_t count, std::size_t to)
{
    if (row == to || count == 0)
        return {};
    // The moved rows keep their sites: a row that continued the site above
    // takes its name with it.
    std::vector<GroupInput> moved;
    for (std::size_t r = row; r < row + count; ++r) {
        GroupInput input = rows[r].input;
        if (input.text[at(Column::Site)].empty())
            input.text[at(Column::Site)] = book[rows[r].site].name;
        moved.push_back(std::move(input));
    }
    // A site that loses all its groups here has its hardware remembered, and gets it back when the
    // insertion makes it again.
    removeGroups(row, count);
    const Change before = insertGroups(to, std::move(moved));
    // The site list is always reported as changed, since the removal may have renumbered sites
    // even where the insertion did not.
    return {before.sites, true};
}

PlanModel::Change PlanModel::duplicateGroups(std::size_t row, std::size_t count)
{
    std::vector<GroupInput> copies;
    for (std::size_t r = row; r < row + count; ++r)
        copies.push_back(rows[r].input);
    // The first copy follows the last row copied: it names its site if that differs.
    if (!copies.empty() && copies.front().text[at(Column::Site)].empty() &&
        rows[row].site != rows[row + count - 1].site)
        copies.front().text[at(Column::Site)] = book[rows[row].site].name;
    return insertGroups(row + count, std::move(copies));
}

PlanModel::Change PlanModel::paste(std::size_t row, std::size_t column,
                                   const std::vector<std::vector<std::string>> &block,
                                   std::vector<CellEdit> *undo, std::size_t *appended)
{
    // With 10 rows, a block of 4 pasted at row 8 needs 12, so 2 empty rows are appended. The undo
    // list covers the cells only; the caller learns the number of added rows from appended.
    const std::size_t missing =
        row + block.size() > rows.size() ? row + block.size() - rows.size() : 0;
    if (appended)
        *appended = missing;
    Change change;
    if (missing != 0)
        change = insertGroups(rows.size(), std::vector<GroupInput>(missing));
    std::vector<CellEdit> edits;
    // Cells that would fall to the right of the last column are dropped.
    for (std::size_t i = 0; i < block.size(); ++i)
        for (std::size_t j = 0; j < block[i].size() && column + j < order.size(); ++j)
            edits.push_back({row + i, column + j, block[i][j]});
    Change cells = setCells(edits, undo);
    cells.siteList = cells.siteList || change.siteList;
    return cells;
}

PlanModel::Change PlanModel::renameSite(std::size_t site, std::string_view newName,
                                        std::vector<CellEdit> *undo)
{
    const std::string to = name(newName);
    if (to == book[site].name)
        return {};
    const auto siteColumn =
        std::size_t(std::find(order.begin(), order.end(), Slot{Column::Site}) - order.begin());
    // Only rows that write the name, or the first row where it is empty, are edited; continuing
    // rows stay empty and follow. If the new name is that of another site, the groups join it.
    std::vector<CellEdit> edits;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].site == site &&
            (!rows[r].input.text[at(Column::Site)].empty() || r == 0 || rows[r - 1].site != site))
            edits.push_back({r, siteColumn, to});
    return setCells(edits, undo);
}

PlanModel::Change PlanModel::setHardware(std::string_view site, Column field, std::string text)
{
    std::string key = siteKey(site);
    const auto index = book.findKey(key);
    // A site without groups is not planned, so its hardware is only remembered, starting from the
    // defaults, and no change is reported.
    if (!index) {
        auto found = remembered.find(key);
        if (found == remembered.end())
            found = remembered.emplace(std::move(key), defaults).first;
        found->second[at(field)] = std::move(text);
        return {};
    }
    book[*index].hardware[at(field)] = std::move(text);
    // Must come before settle, which would otherwise mark the site as held again.
    heldSites.erase(book[*index].name); // the user's answer to the file's two
    touched.push_back(*index);
    return settle();
}

// The name must match as the site is written now, not by key. The pointer is null when the site is
// not held, and ends with the entry, on a reset or when setHardware answers it.
const RowReason *PlanModel::heldSite(std::string_view site) const
{
    const auto found = heldSites.find(std::string(site));
    return found == heldSites.end() ? nullptr : &found->second;
}

} // namespace planning
