#include "planwriting.h"

#include <algorithm>

#include "presets.h"
#include "values.h"

namespace planning {

namespace {

// The input columns of a planning file: the names, then the group's values.
std::vector<Column> inputColumns()
{
    std::vector<Column> columns = columnsOf(ColumnInfo::Name);
    for (Column column : columnsOf(ColumnInfo::Group))
        columns.push_back(column);
    return columns;
}

// The hours column only when some group gives hours, so that readers that
// do not know it still read the rest.
bool givesHours(const PlanModel &plan)
{
    return std::any_of(plan.groups().begin(), plan.groups().end(), [](const PlanGroup &group) {
        return !group.input.text[std::size_t(Column::Hours)].empty();
    });
}

// The planning file's header: the planner's own name of each input column,
// as the batch reader knows it, then the carried columns.
std::string header(const PlanModel &plan, bool hours, bool chinese, char delimiter)
{
    std::string out;
    const auto cell = [&out, delimiter](std::string_view text) {
        if (!out.empty())
            out += delimiter;
        appendCsvText(out, text, delimiter);
    };
    const auto name = [chinese](Column column) {
        return chinese ? chineseColumnName(column) : columnName(column);
    };
    for (Column column : inputColumns())
        if (column != Column::Hours || hours)
            cell(name(column));
    for (Column column : columnsOf(ColumnInfo::Hardware))
        cell(name(column));
    for (const std::string &name : plan.carriedNames())
        cell(name);
    out += '\n';
    return out;
}

// A group's record of the planning file; its site's hardware on the site's
// first row. An empty site cell stays empty: the site above goes on.
void appendRecord(std::string &out, const PlanGroup &group, const Texts *hardware, bool hours,
                  char delimiter = ',')
{
    bool first = true;
    const auto cell = [&](std::string_view text) {
        if (!first)
            out += delimiter;
        first = false;
        appendCsvText(out, text, delimiter);
    };
    for (Column column : inputColumns())
        if (column != Column::Hours || hours)
            cell(group.input.text[std::size_t(column)]);
    for (Column column : columnsOf(ColumnInfo::Hardware))
        cell(hardware ? std::string_view((*hardware)[std::size_t(column)]) : std::string_view());
    for (const std::string &text : group.input.carried)
        cell(text);
    out += '\n';
}

// The lines a record takes, as a reader of text counts them: LF, CR or CRLF.
std::uint64_t linesOf(std::string_view record)
{
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i < record.size(); ++i)
        if (record[i] == '\n' ||
            (record[i] == '\r' && (i + 1 == record.size() || record[i + 1] != '\n')))
            ++lines;
    return lines;
}

} // namespace

void eachPlanningFileRecord(const PlanModel &plan, bool chinese, char delimiter,
                            const std::function<void(std::string_view record)> &sink)
{
    const bool hours = givesHours(plan);
    sink(header(plan, hours, chinese, delimiter));
    std::vector<bool> given(plan.sites().size()); // sites whose hardware is written
    std::string record;
    for (const PlanGroup &group : plan.groups()) {
        record.clear();
        appendRecord(record, group,
                     given[group.site] ? nullptr : &plan.sites()[group.site].hardware, hours,
                     delimiter);
        given[group.site] = true;
        sink(record);
    }
}

// The rows storage-plan batch writes for the planning file of the plan, in
// its order (groups, sites, the total), made of the plan's own numbers: the
// same words, the same line numbers, without reading or planning anything
// again. The groups were planned as the model holds them; only the rules
// of reading a file are applied here: a site's hardware is read on the row
// that gives it, whose group it refuses when it is not of a form, and a
// site with a refused group names the line of the first.
void eachBatchRow(const PlanModel &plan, const RowWords &words,
                  const std::function<void(const BatchRow &)> &sink)
{
    const bool hours = givesHours(plan);
    const auto &sites = plan.sites();
    struct SiteLines {
        std::uint64_t first = 0, refused = 0; // 0: none yet
        bool hardwareRefused = false;
    };
    std::vector<SiteLines> lines(sites.size());
    std::uint64_t line = 2; // the header's line is the first
    std::string record, shown;
    Texts cells;
    // A group's site as the file names it: its own cell, or the last given
    // above (a site may be written another way on some rows).
    std::string_view siteCell;
    for (const PlanGroup &group : plan.groups()) {
        SiteLines &site = lines[group.site];
        const bool first = site.first == 0;
        record.clear();
        appendRecord(record, group, first ? &sites[group.site].hardware : nullptr, hours);
        BatchRow row;
        row.line = line;
        line += linesOf(record);
        if (first)
            site.first = row.line;
        const PlanSite &of = sites[group.site];
        for (std::size_t c = 0; c < columnCount; ++c) {
            const bool hardware = columnInfo(Column(c)).part == ColumnInfo::Hardware;
            cells[c] = hardware && !first
                           ? std::string()
                           : std::string(nameText(hardware ? of.hardware[c] : group.input.text[c]));
        }
        if (const std::string &own = group.input.text[std::size_t(Column::Site)]; !own.empty())
            siteCell = own;
        cells[std::size_t(Column::Site)] = siteCell;
        if (!hours)
            cells[std::size_t(Column::Hours)].clear();
        for (std::size_t c = 0; c < columnCount; ++c)
            row.inputs[c] = cells[c];
        for (const std::string &cell : group.input.carried)
            row.carried.push_back(nameText(cell));
        row.carriedTypes = group.input.carriedTypes;
        row.siteName = cells[std::size_t(Column::Site)];
        row.siteIndex = group.site;
        row.group = cells[std::size_t(Column::Group)];
        row.planned = &group;
        bool given = false;
        for (Column column : columnsOf(ColumnInfo::Hardware))
            given = given || !cells[std::size_t(column)].empty();
        Problem hardwareProblem;
        if (first && given) {
            hardwareProblem = readHardware(hardwareText(cells)).problem;
            if (hardwareProblem.kind == Problem::HeadWithoutArray)
                hardwareProblem = {};
            site.hardwareRefused = bool(hardwareProblem);
        }
        row.reasons = group.input.held;
        if (group.plan.problem && !groupProblems(group.input.text).empty())
            row.reasons.emplace_back(RowReason::Values);
        if (hardwareProblem)
            row.reasons.emplace_back(hardwareProblem);
        if (!row.refused()) {
            shown = sizing::fourDecimals(group.plan.capacity.terabytes);
            row.capacityTB = shown;
            row.capacityWhole = group.plan.capacity.wholeTerabytes;
        } else {
            row.error = words(row);
            if (site.refused == 0)
                site.refused = row.line;
        }
        sink(row);
    }
    for (std::size_t s = 0; s < sites.size(); ++s) {
        const PlanSite &site = sites[s];
        BatchRow row;
        row.kind = BatchRow::Site;
        row.line = lines[s].first;
        row.carried.resize(plan.carriedNames().size());
        row.siteName = site.name;
        row.siteIndex = s;
        Texts hardware;
        // Hardware refused where it was given is none the site took.
        if (!lines[s].hardwareRefused)
            for (Column column : columnsOf(ColumnInfo::Hardware))
                hardware[std::size_t(column)] = nameText(site.hardware[std::size_t(column)]);
        for (Column column : columnsOf(ColumnInfo::Hardware))
            row.hardware[std::size_t(column)] = hardware[std::size_t(column)];
        row.hardware[std::size_t(Column::Site)] = site.name;
        if (lines[s].refused != 0)
            row.reasons.emplace_back(RowReason::GroupRefused, lines[s].refused);
        else if (const RowReason *held = plan.heldSite(site.name);
                 held && site.plan.problem.kind == Problem::Held)
            row.reasons.push_back(*held);
        else if (site.plan.problem)
            row.reasons.emplace_back(site.plan.problem);
        row.plan = &site.plan;
        row.site = &site;
        if (row.refused())
            row.error = words(row);
        else
            fillSiteResults(row, site.plan, shown);
        sink(row);
    }
    BatchRow total = totalRow(plan.total(), plan.carriedNames().size(), shown);
    if (total.refused())
        total.error = words(total);
    sink(total);
}

} // namespace planning
