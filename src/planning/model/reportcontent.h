// What the plan's report says, decided once for every way of showing it:
// the PDF the report library draws, and any other page that shows the same
// report. Texts are UTF-8 and numbers are written as the report prints them.
// The report's own sentences are carried in English, as its catalogue keys
// them, with their arguments, so that whoever shows them translates them
// through the same catalogue. Plain C++: the rows come from the row reader
// (storage-plan batch) or from eachBatchRow (a plan held in the planner).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "baylayout.h"
#include "figures.h"
#include "projectinfo.h"
#include "rowreader.h"

namespace planning {

// A text of the report: plain (a name, a number, or a message already in
// the front end's words), one of the report's own sentences with the
// arguments that go in for %1, %2, ... (at most four), or parts set one
// after another (Joined) or separated by the report's list separator, ", "
// in English (List).
struct Phrase {
    enum Kind { Plain, Sentence, Joined, List };
    Kind kind = Plain;
    std::string text;          // Plain: the text; Sentence: its English source
    std::vector<Phrase> parts; // Sentence: the arguments; Joined, List: the parts
};
Phrase plain(std::string text);
Phrase sentence(const char *source, std::vector<Phrase> arguments = {});
// The phrase in English, as an untranslated report shows it.
std::string english(const Phrase &phrase);

// A camera group's row: hours and redundancy as used (24 and 100 where the
// file left them empty), the capacity (empty when refused), why the group
// was refused (empty when it was not), then the carried cells in the order
// of ReportContent::carried.
struct ReportGroup {
    enum Cell { Name, Rate, Channels, Days, Hours, Cbr, CapacityTB, Error, FirstCarried };
    std::vector<std::string> cells;
    // Where the row stands: its line in a text file, its row in a workbook
    // or table; 0 when not known.
    std::uint64_t line = 0;

    const std::string &cell(std::size_t index) const;
    bool refused() const { return !cell(Error).empty(); }
};

// A site's bays, enclosure by enclosure, or why they are not drawn.
struct ReportBayMap {
    std::optional<Phrase> leftOut; // too large to draw: the rest is empty
    std::optional<BayLayout> layout;
    // The roles that hold bays, each with its count: "Data: 12".
    std::vector<std::pair<BayRole, Phrase>> legend;
    std::vector<Phrase> enclosures; // their names, in the layout's order
};

struct ReportSite {
    std::string name;
    // The first maxReportedGroups groups; those past them are summed in
    // leftOut, and the refused ones among them kept for the list of
    // refusals.
    std::vector<ReportGroup> groups, refusedLeftOut;
    std::optional<Phrase> leftOut;
    std::string groupCount, cameras;
    // The hardware choice as the user named it (disk "2T", RAID level label, ...).
    std::string disk, bays, raid, head, shelvesPerHead;
    SiteFigures figures; // empty when the site was refused
    std::string error;   // why the site has no numbers
    Phrase hardware;     // "Hardware: ..."
    // What came of it: why it was refused, or its capacity and hardware.
    std::vector<Phrase> results;
    std::optional<ReportBayMap> bayMap;
};

// The project total; withheld (and said why) when a site was refused or
// the sums pass what can be counted.
struct ReportTotal {
    std::string sites;
    ProjectFigures figures;
    std::optional<Phrase> withheld;
};

struct ReportContent {
    std::string title;
    std::string customer, designer; // shown under the title when given
    std::string date;               // YYYY-MM-DD
    std::vector<ReportSite> sites;
    ReportTotal total;
    std::vector<Phrase> assumptions; // one a paragraph
    // Every refused group and site, then the notes about the input as a
    // whole (such as skipped rows), in the front end's words.
    std::vector<Phrase> refusals;
    std::vector<std::string> notes;
    // The names of the user's own columns, and the order in which they are
    // offered room: remarks first, as a remark says most about its row.
    std::vector<std::string> carried;
    std::vector<std::size_t> carriedOrder;
};

// How the report names where a refused group stands.
enum class GroupPlaces {
    Lines,    // the lines of a text file, as the rows give them
    Rows,     // the rows of a workbook, as the rows give them
    TableRows // the rows of a table of the groups alone: the n-th group is row n
};

// Gathers the report from the rows of a plan as they go by: groups, then
// sites, then the total, as the row reader and eachBatchRow give them.
class ReportBuilder {
public:
    void setPlaces(GroupPlaces places) { groupPlaces = places; }
    // The project as named: its name the title, or else the fallback; its
    // date, or else today's (both YYYY-MM-DD).
    void describe(const ProjectInfo &info, std::string fallbackTitle, std::string today);
    // The names of the carried columns, once the header is read.
    void carry(const std::vector<std::string> &names);
    void note(std::string text) { content.notes.push_back(std::move(text)); }
    void take(const BatchRow &row);
    // The report, complete; the builder is spent.
    ReportContent finish();

private:
    ReportSite &siteOf(const BatchRow &row);
    void takeGroup(ReportSite &site, const BatchRow &row);
    void takeSite(ReportSite &site, const BatchRow &row);

    ReportContent content;
    GroupPlaces groupPlaces = GroupPlaces::Lines;
    std::uint64_t groupsTaken = 0;
    std::vector<SiteSum> leftOut; // by site
    // The longer units of time the groups keep their days in, as the days
    // each counts (7, 30, 365).
    std::set<std::uint64_t> daysUnits;
};

// The first text of the report that no table cell could show, as long as
// a spreadsheet cell holds (cellCharacterLimit UTF-16 units): laying out a
// longer one would take minutes. Empty when there is none.
std::optional<std::string_view> tooLongForReport(const ReportContent &content);

} // namespace planning
