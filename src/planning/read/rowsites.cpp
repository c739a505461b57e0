// The row reader's sites: their hardware given on groups' rows, the names
// that are one site, the notes on them, and the rows of sites and the
// project total.
#include "rowreader.h"

#include <algorithm>

#include "datecells.h"
#include "presets.h"
#include "rowrules.h"
#include "sitekey.h"
#include "values.h"
#include "xlsxreader.h"

namespace planning {

using namespace rowrules;

// The hardware written on a row of sums. On the sum of one site it is the
// site's: taken where the site gives none, and refusing the site where it
// gives other; on a total, or a sum of several sites, it is no site's (bays
// added up, as often as not) and is left out. Either way the reading says so.
void RowReader::takeSumHardware(std::uint64_t line, const BatchRow &row,
                                const SumRows::Label &label, std::optional<std::size_t> site)
{
    const auto cell = [&row](Column c) { return row.inputs[std::size_t(c)]; };
    if (std::all_of(hardwareColumns.begin(), hardwareColumns.end(),
                    [&](Column c) { return cell(c).empty(); }))
        return;
    using Note = ReadingPlan::RowNote;
    if (!site) {
        noteRow(Note(line, Note::SumHardwareIgnored, std::string(label.text)));
        return;
    }
    if (takeHardware(*site, line, row)) {
        Note note(line, Note::SumHardware, std::string(label.text));
        note.other = book[*site].name;
        noteRow(std::move(note));
    }
}

// The hardware cells of a row for its site: taken where the site has none
// yet, a disagreement where it has another value; whether any was taken.
bool RowReader::takeHardware(std::size_t index, std::uint64_t line, const BatchRow &row)
{
    Site &site = sites[index];
    PlanSite &booked = book[index];
    bool taken = false;
    for (Column c : hardwareColumns) {
        const std::string_view given = row.inputs[std::size_t(c)];
        std::string &first = booked.hardware[std::size_t(c)];
        if (given.empty() || given == first)
            continue;
        if (first.empty()) {
            first = std::string(given);
            site.hardwareLine[std::size_t(c)] = line;
            site.hardwareSheet[std::size_t(c)] = sheetIndex();
            if (site.given[std::size_t(c)].empty())
                site.given[std::size_t(c)] = std::string(given);
            taken = true;
        } else if (!sameValue(c, first, given)) {
            disagree(site, c, line, given, first);
        }
    }
    return taken;
}

// One site named on a later sheet than its first is one site, which the
// reading says once for each sheet it is on.
void RowReader::noteSiteOnSheets(std::size_t index, std::uint64_t line)
{
    Site &site = sites[index];
    const std::size_t now = sheetIndex();
    if (site.firstSheet == now || site.notedSheet == now)
        return;
    site.notedSheet = now;
    ReadingPlan::RowNote note(line, ReadingPlan::RowNote::SiteOnSheets, book[index].name);
    note.otherLine = site.firstLine;
    note.otherSheet = sheetName(site.firstSheet);
    noteRow(std::move(note));
}

// A placeholder read as an empty cell; rows next to each other with the
// same one in the same column make one note, said once on the way.
void RowReader::notePlaceholder(std::uint64_t line, Column column, std::string_view text)
{
    using Note = ReadingPlan::RowNote;
    std::optional<std::size_t> &last = placeholderNote[std::size_t(column)];
    if (last && reading.rows[*last].text == text && reading.rows[*last].lastLine + 1 >= line) {
        reading.rows[*last].lastLine = line;
        return;
    }
    Note note(line, Note::Placeholder, std::string(text));
    note.column = column;
    if (last) {
        addNote(std::move(note));
    } else {
        noteRow(std::move(note));
    }
    last = reading.rows.size() - 1;
}

ReadingPlan::RowNote &RowReader::addNote(ReadingPlan::RowNote note)
{
    note.sheet = sheet();
    return reading.rows.emplace_back(std::move(note));
}

ReadingPlan::RowNote &RowReader::noteRow(ReadingPlan::RowNote note)
{
    ReadingPlan::RowNote &kept = addNote(std::move(note));
    if (noteSink) {
        ReadNote out(ReadNote::Row, kept.line);
        out.rows = &kept;
        noteSink(out);
    }
    return kept;
}

// A hardware cell of the site that disagrees with the one it took first:
// the site is refused, and the reading notes a column's first
// disagreement in a site.
void RowReader::disagree(Site &site, Column c, std::uint64_t line, std::string_view given,
                         const std::string &first)
{
    if (!site.disagreement) {
        site.disagreement =
            RowReason(RowReason::Disagrees, line, site.hardwareLine[std::size_t(c)]);
        site.disagreement->column = c;
        site.disagreement->text = given;
        site.disagreement->other = first;
        site.disagreement->sheet = sheet();
        site.disagreement->otherSheet = sheetName(site.hardwareSheet[std::size_t(c)]);
        if (!site.reason)
            site.reason = site.disagreement;
    }
    if (site.disagreed[std::size_t(c)])
        return;
    site.disagreed[std::size_t(c)] = true;
    ReadingPlan::RowNote &note =
        addNote(ReadingPlan::RowNote(line, ReadingPlan::RowNote::Disagrees, std::string(given)));
    note.column = c;
    note.other = first;
    note.otherLine = site.hardwareLine[std::size_t(c)];
    note.otherSheet = sheetName(site.hardwareSheet[std::size_t(c)]);
}

// Notes the first row of each other spelling of a site (１号楼 in the site
// 1号楼), and how far its rows go; the later rows of a spelling noted only
// move its last line.
void RowReader::noteSpelling(Spellings::iterator spelt, std::string_view name, std::size_t site,
                             std::uint64_t line)
{
    using Note = ReadingPlan::RowNote;
    if (spelt != spellings.end()) {
        if (spelt->second.note)
            reading.rows[*spelt->second.note].lastLine = line;
        return;
    }
    Spelling spelling{site, std::nullopt};
    if (name != book[site].name) {
        spelling.note = reading.rows.size();
        Note &note = reading.rows.emplace_back(line, Note::SiteSpelling, std::string(name));
        note.other = book[site].name;
        note.otherLine = sites[site].firstLine;
    }
    spellings.emplace(spellingTexts.emplace_back(name), spelling);
}

// The site's hardware, or why it cannot be computed; empty when the site
// gives none.
void RowReader::writeSite(std::size_t index)
{
    const Site &site = sites[index];
    book.plan(index, site.reason.has_value());
    PlanSite &booked = book[index];
    SitePlan &plan = booked.plan;
    BatchRow row;
    row.kind = BatchRow::Site;
    row.line = site.firstLine;
    row.sheet = sheetName(site.firstSheet);
    row.carried.resize(match.carried.size());
    row.siteName = booked.name;
    row.siteIndex = index;
    for (Column c : hardwareColumns) {
        row.hardware[std::size_t(c)] = booked.hardware[std::size_t(c)];
        row.givenHardware[std::size_t(c)] = site.given[std::size_t(c)];
    }
    row.hardware[std::size_t(Column::Site)] = booked.name;
    if (site.reason)
        row.reasons.push_back(*site.reason);
    // A plan opened from the file keeps the site refused for it.
    if (site.disagreement && site.reason->kind != RowReason::Disagrees)
        row.reasons.push_back(*site.disagreement);
    if (row.reasons.empty() && plan.problem)
        row.reasons.emplace_back(plan.problem);
    if (row.reasons.empty())
        fillSiteResults(row, plan, shownCapacity);
    ++tally.sites;
    if (row.refused()) {
        ++tally.refusedSites;
        if (!plan.problem)
            plan.problem.kind = Problem::GroupRefused;
    }
    row.plan = &plan;
    row.site = &booked;
    sink(row);
}

void fillSiteResults(BatchRow &row, const SitePlan &plan, std::string &shown)
{
    shown = sizing::fourDecimals(plan.total.terabytes);
    row.capacityTB = shown;
    row.capacityWhole = plan.total.wholeTerabytes;
    if (!plan.hardware)
        return;
    row.disks = plan.hardware->disks;
    if (plan.hardware->head == sizing::Head::IpSan) {
        row.heads = plan.hardware->heads;
        row.shelves = plan.hardware->shelves;
    } else {
        row.arrays = plan.hardware->servers;
    }
}

// The project: every site's capacity added exactly, rounded up once; no
// numbers while any site is refused.
BatchRow totalRow(const ProjectTotal &total, std::size_t carried, std::string &shown)
{
    BatchRow row;
    row.kind = BatchRow::Total;
    row.carried.resize(carried);
    row.total = &total;
    if (total.refusedSites != 0) {
        row.reasons.emplace_back(RowReason::SitesRefused, total.refusedSites);
    } else if (total.tooLarge) {
        row.reasons.emplace_back(RowReason::TotalTooLarge);
    } else {
        shown = sizing::fourDecimals(total.capacity.terabytes);
        row.capacityTB = shown;
        row.capacityWhole = total.capacity.wholeTerabytes;
        const auto counted = [](std::uint64_t n) {
            return n != 0 ? std::optional(n) : std::nullopt;
        };
        row.disks = counted(total.disks);
        row.arrays = counted(total.servers);
        row.heads = counted(total.heads);
        row.shelves = counted(total.shelves);
        row.disksByGB = &total.disksByGB;
    }
    return row;
}

} // namespace planning
