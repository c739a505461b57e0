/*
 * Builds the content of a plan's report from its rows and leaves the drawing to others.
 * ReportBuilder takes groups, then sites, then the total: a group row is listed or, past the
 * limit, summed into leftOut; a site row fills in the hardware, the results and the bay map;
 * finish then derives what needs all the rows, such as the refusals and the assumptions. Sentences
 * stay Phrase trees of an English source and its arguments, so that they can be translated later,
 * while english renders them untranslated. The sites and leftOut run in parallel by site index,
 * and finish moves the content out, so it must come last.
 */
#include "reportcontent.h"

#include "values.h"
#include "xlsxreader.h"

namespace planning {

Phrase plain(std::string text) { return {Phrase::Plain, std::move(text), {}}; }

// The source is a catalogue key as well as the English text, so rewording one here also changes
// the key it is looked up by. The arguments fill %1 onwards in their order.
Phrase sentence(const char *source, std::vector<Phrase> arguments)
{
    return {Phrase::Sentence, source, std::move(arguments)};
}

// %1 to %9 replaced in one pass, so that an argument's own % stays as it is.
std::string english(const Phrase &phrase)
{
    std::string out;
    switch (phrase.kind) {
    case Phrase::Plain:
        return phrase.text;
    case Phrase::Sentence:
        for (std::size_t i = 0; i < phrase.text.size(); ++i) {
            const char c = phrase.text[i];
            // A character below '1' wraps round to a huge number and fails the test below, so the
            // "% " in "10 % more" is printed as it stands. A % at the very end gets the count of
            // parts, which fails too.
            const std::size_t n = i + 1 < phrase.text.size() ? std::size_t(phrase.text[i + 1] - '1')
                                                             : phrase.parts.size();
            if (c == '%' && n < phrase.parts.size()) {
                out += english(phrase.parts[n]);
                ++i;
            } else {
                out += c;
            }
        }
        return out;
    case Phrase::Joined:
    case Phrase::List:
        for (const Phrase &part : phrase.parts) {
            // Comparing addresses finds the first part, so the separator goes between parts and
            // not before them.
            if (phrase.kind == Phrase::List && &part != &phrase.parts.front())
                out += ", ";
            out += english(part);
        }
        return out;
    }
    return out;
}

const std::string &ReportGroup::cell(std::size_t index) const
{
    // The result is a reference, so the empty text must outlive the call. A group with fewer cells
    // reads as empty here, and refused() relies on that when it asks for the error.
    static const std::string none;
    return index < cells.size() ? cells[index] : none;
}

namespace {

std::string text(std::string_view view) { return std::string(view); }

// Carried columns that explain a row go first: a remark says most about it.
bool isRemark(std::string_view name)
{
    // Brings a column's name to a bare form, so that "Note:" and "NOTE" both count as a remark.
    // Only ASCII letters are lowered; the bytes of Chinese names lie outside that range and stay
    // as they are.
    std::string bare(nameText(name));
    for (char &c : bare)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // Goes round again after a colon is removed, as there may be several, ASCII and full-width
    // mixed. The full-width one is compared as a whole string, so no character is cut in half.
    for (bool colon = true; colon;) {
        colon = false;
        for (std::string_view mark : {std::string_view(":"), std::string_view("\uFF1A")})
            if (bare.size() >= mark.size() &&
                bare.compare(bare.size() - mark.size(), mark.size(), mark) == 0) {
                bare.resize(bare.size() - mark.size());
                colon = true;
            }
    }
    // The whole name must match: a column called "note to staff" is no remark.
    for (const char *remark : {"备注", "说明", "remark", "note", "notes"})
        if (bare == remark)
            return true;
    return false;
}

Phrase roleName(BayRole role)
{
    switch (role) {
    case BayRole::Data:
        return sentence("Data");
    case BayRole::Parity:
        return sentence("Parity");
    case BayRole::Mirror:
        return sentence("Mirror");
    case BayRole::HotSpare:
        return sentence("Hot spare");
    case BayRole::ParityOrSpare:
        return sentence("Parity or spare");
    case BayRole::Empty:
        break;
    }
    return sentence("Empty");
}

Phrase enclosureName(const Enclosure &e)
{
    switch (e.kind) {
    case Enclosure::Server:
        return sentence("Server %1", {plain(std::to_string(e.number))});
    case Enclosure::Head:
        return sentence("Head %1", {plain(std::to_string(e.number))});
    case Enclosure::Shelf:
        break;
    }
    // A shelf is known by two numbers, its head's and its own.
    return sentence("Head %1, shelf %2",
                    {plain(std::to_string(e.number)), plain(std::to_string(e.shelf))});
}

// The bay map of a site with hardware; none when it has no enclosures.
std::optional<ReportBayMap> bayMap(const SiteFigures &figures)
{
    if (!figures.choice || !figures.hardware)
        return {};
    ReportBayMap map;
    const BayLayout layout(*figures.choice, *figures.hardware);
    // Asked before the enclosures are walked, so that a huge layout costs one sentence and not a
    // list of names. The map then holds leftOut and nothing else.
    if (const auto tooLarge = layout.tooLargeToDraw()) {
        map.leftOut =
            *tooLarge == TooLargeToDraw::Enclosures
                ? sentence("Bay map left out: %1 enclosures, more than the %2 drawn.",
                           {plain(std::to_string(layout.enclosureCount())),
                            plain(std::to_string(maxDrawnEnclosures))})
                : sentence("Bay map left out: %1 bays an enclosure, more than the %2 drawn.",
                           {plain(std::to_string(layout.baysPerEnclosure())),
                            plain(std::to_string(maxDrawnBays))});
        return map;
    }
    if (layout.enclosureCount() == 0)
        return {};
    const RoleCounts counts = layout.counts();
    // Counts are indexed by the role's own number, so the legend follows the order of BayRole.
    // Roles without a bay get no entry.
    for (int i = 0; i < bayRoleCount; ++i)
        if (counts[std::size_t(i)] != 0)
            map.legend.emplace_back(
                BayRole(i), sentence("%1: %2", {roleName(BayRole(i)),
                                                plain(std::to_string(counts[std::size_t(i)]))}));
    // Names go in by the layout's index: the n-th name belongs to the n-th enclosure.
    for (std::uint64_t e = 0; e < layout.enclosureCount(); ++e)
        map.enclosures.push_back(enclosureName(layout.enclosure(e)));
    map.layout = layout;
    return map;
}

// The hardware as chosen. No head named means storage servers, as in every
// other front end; shelves are said only of heads that take them.
Phrase hardwareChosen(const ReportSite &s)
{
    // A head named without disk, bays or RAID level still counts as no hardware chosen.
    if (s.disk.empty() && s.bays.empty() && s.raid.empty())
        return sentence("Hardware: none chosen");
    Phrase head = s.head.empty() ? sentence("storage servers") : plain(s.head);
    const auto kind = readHead(s.head);
    // A head that can't be read gives a null pointer here, and its text is printed as the user
    // wrote it.
    const auto *headKind = std::get_if<sizing::Head>(&kind);
    if (headKind && *headKind == sizing::Head::IpSan && !s.shelvesPerHead.empty())
        head = sentence("%1, %2 shelves per head", {std::move(head), plain(s.shelvesPerHead)});
    return sentence("Hardware: %1 disks, %2 bays an array, %3, %4",
                    {plain(s.disk), plain(s.bays), plain(s.raid), std::move(head)});
}

// The cases go from least to most known: a refused site gives its reason alone, a site without a
// disk count its capacity alone, and the rest their disks, heads and usable space too.
std::vector<Phrase> results(const ReportSite &s)
{
    const SiteFigures &f = s.figures;
    if (!s.error.empty())
        return {sentence("Refused: %1", {plain(s.error)})};
    if (f.disks.empty())
        return {sentence("Net capacity %1 TB (%2 TB whole)",
                         {plain(f.capacityTB), plain(f.capacityWhole)})};
    // The kind of head the plan chose, not one guessed from the counts.
    Phrase heads = f.hardware && f.hardware->head == sizing::Head::IpSan
                       ? sentence(", %1 IP SAN heads, %2 expansion shelves",
                                  {plain(f.heads), plain(f.shelves)})
                       : sentence(", %1 storage servers", {plain(f.servers)});
    // Two sentences joined on one line, so that the storage server and IP SAN endings are separate
    // catalogue entries; the comma between them belongs to the second.
    return {Phrase{Phrase::Joined,
                   {},
                   {sentence("Net capacity %1 TB (%2 TB whole), %3 disks",
                             {plain(f.capacityTB), plain(f.capacityWhole), plain(f.disks)}),
                    std::move(heads)}},
            sentence("Usable %1 TB, spare %2 TB", {plain(f.usableTB), plain(f.spareTB)})};
}

std::vector<Phrase> assumptions(const std::set<std::uint64_t> &daysUnits)
{
    // These texts state the rules and figures of the calculation in fixed words, so a change to
    // the calculation must be made here as well. The 1.82 TB, for example, is 2 × 10^12 bytes
    // divided by 2^40.
    std::vector<Phrase> out = {
        sentence("Capacity = rate (bit/s) × 3600 seconds × hours a day × days × channels × "
                 "redundancy (CBR, in percent: 110 stores 10 % more than the stream)."),
        sentence("Units: a TB is 2^40 bytes, as operating systems count it; an Mbit is 2^20 "
                 "bits and a Kbit 2^10 bits (1M = 1024K); a disk's size (2T, 4000G) is its "
                 "size as sold, so a 2T disk holds 1.82 TB here. Site capacities are rounded "
                 "up to whole TB before disks are counted."),
        sentence("What a RAID array of P bays spends besides its data disks: RAID0 nothing; "
                 "RAID1/RAID10 one mirror for each data disk, and one hot spare when P is odd; "
                 "RAID3/RAID5 one parity disk; RAID5+1 hot spare/RAID6 two disks, parity or hot "
                 "spare; RAID6+1 hot spare two parity disks and one hot spare. A partial last "
                 "array holds only the data disks it needs, with the same overhead (under "
                 "RAID1/RAID10 one mirror for each of its data disks)."),
        sentence("Usable TB: the data disks bought × one disk's size in TB. Spare TB: usable "
                 "TB minus the site's net capacity.")};
    // Days kept in weeks, months or years: how many days each counts.
    Phrase counted{Phrase::List, {}, {}};
    // The set holds each count once and in rising order, so weeks come before months and months
    // before years, whatever order the groups came in.
    for (const std::uint64_t each : daysUnits)
        if (each == 7)
            counted.parts.push_back(sentence("1 week = 7 days"));
        else if (each == 30)
            counted.parts.push_back(sentence("1 month = 30 days"));
        else if (each == 365)
            counted.parts.push_back(sentence("1 year = 365 days"));
    if (!counted.parts.empty())
        out.push_back(sentence("Days kept in longer units: %1.", {std::move(counted)}));
    return out;
}

Phrase withheld(const ProjectFigures &figures)
{
    if (figures.refusedSites == 1)
        return sentence("none: 1 site refused");
    return sentence("none: %1 sites refused", {plain(std::to_string(figures.refusedSites))});
}

} // namespace

void ReportBuilder::describe(const ProjectInfo &info, std::string fallbackTitle, std::string today)
{
    content.title = info.name.empty() ? std::move(fallbackTitle) : info.name;
    content.customer = info.customer;
    content.designer = info.designer;
    content.date = info.date.empty() ? std::move(today) : info.date;
}

void ReportBuilder::carry(const std::vector<std::string> &names)
{
    content.carried = names;
    content.carriedOrder.clear();
    // Two passes over the names, remarks first, keep the columns' own order within each half: for
    // Floor, 备注, Zone the order becomes 1, 0, 2.
    for (const bool remarks : {true, false})
        for (std::size_t i = 0; i < names.size(); ++i)
            if (isRemark(names[i]) == remarks)
                content.carriedOrder.push_back(i);
}

// Sites come in the order of their first group, as the site rows do; a
// site row names its site as the plan does.
ReportSite &ReportBuilder::siteOf(const BatchRow &row)
{
    // One site is added at a time, so a new index must be the next one: after sites 0 and 1 comes
    // 2. leftOut grows in the same step, which lets both be indexed by siteIndex.
    if (row.siteIndex >= content.sites.size()) {
        content.sites.emplace_back().name = text(row.siteName);
        leftOut.emplace_back();
    }
    return content.sites[row.siteIndex];
}

void ReportBuilder::take(const BatchRow &row)
{
    if (row.kind == BatchRow::Total) {
        // A total row without a sum leaves the figures empty, and finish reads an empty capacity
        // as a total too large to compute.
        if (row.total)
            content.total.figures = projectFigures(*row.total);
        return;
    }
    ReportSite &site = siteOf(row);
    if (row.kind == BatchRow::Group)
        takeGroup(site, row);
    else
        takeSite(site, row);
}

void ReportBuilder::takeGroup(ReportSite &site, const BatchRow &row)
{
    // Counted before the limit is applied and for refused groups too, so that the number matches
    // the group's row in a table of all groups.
    ++groupsTaken;
    const auto input = [&row](Column c) { return text(row.inputs[std::size_t(c)]); };
    ReportGroup group;
    // The order must be that of ReportGroup::Cell, with the error just before the carried cells,
    // since readers find the cells by those numbers.
    group.cells = {text(row.group),
                   input(Column::Rate),
                   input(Column::Channels),
                   input(Column::Days),
                   text(hoursUsed(row.inputs[std::size_t(Column::Hours)])),
                   text(cbrUsed(row.inputs[std::size_t(Column::Cbr)])),
                   text(row.capacityTB),
                   row.error};
    for (std::string_view cell : row.carried)
        group.cells.emplace_back(cell);
    group.line = groupPlaces == GroupPlaces::TableRows ? groupsTaken : row.line;
    // Gathered before the limit below, so a unit used solely by groups left out of the list is
    // still explained. A unit of one day needs no explanation.
    if (const auto each = daysUnitOf(group.cell(ReportGroup::Days)); each && *each > 1)
        daysUnits.insert(*each);
    // Under the limit the group is listed and the work ends here; what follows concerns the groups
    // past it.
    if (site.groups.size() < maxReportedGroups)
        return site.groups.push_back(std::move(group));
    // The plan the site's sum took: the group's, or a refused one.
    GroupPlan plan;
    if (!row.refused())
        plan = planGroup(row.values());
    else
        plan.problem.kind = Problem::Refused;
    // Refused groups are added as well, so that they count among the groups left out.
    leftOut[row.siteIndex].add(plan);
    // Kept whole although it isn't listed, because finish needs its name, line and error for the
    // refusals.
    if (group.refused())
        site.refusedLeftOut.push_back(std::move(group));
}

void ReportBuilder::takeSite(ReportSite &site, const BatchRow &row)
{
    const auto hardware = [&row](Column c) { return text(row.hardware[std::size_t(c)]); };
    site.name = text(row.siteName); // as the plan names it, however its groups write it
    site.disk = hardware(Column::Disk);
    site.bays = hardware(Column::Bays);
    site.raid = hardware(Column::Raid);
    site.head = hardware(Column::Head);
    site.shelvesPerHead = hardware(Column::Shelves);
    site.error = row.error;
    // Without a camera count the text stays empty instead of showing a zero.
    if (const auto count = row.site ? row.site->sum.cameraCount() : std::nullopt)
        site.cameras = std::to_string(*count);
    if (row.plan)
        site.figures = siteFigures(*row.plan);
    // hardwareChosen and results read the fields set above, so they must come after them; the bay
    // map in turn needs the figures.
    site.hardware = hardwareChosen(site);
    site.results = results(site);
    if (site.error.empty() && !site.figures.disks.empty())
        site.bayMap = bayMap(site.figures);
}

ReportContent ReportBuilder::finish()
{
    content.total.sites = std::to_string(content.sites.size());
    const ProjectFigures &total = content.total.figures;
    // A refused site is named as the reason before an overflow is, as the missing sum follows from
    // the refusal.
    if (total.refusedSites > 0)
        content.total.withheld = withheld(total);
    else if (total.capacityTB.empty())
        content.total.withheld = sentence("none: the total is too large to compute");
    // Made here and not earlier, since daysUnits is complete once the last group has been taken.
    content.assumptions = assumptions(daysUnits);
    const char *place = groupPlaces == GroupPlaces::Lines ? "line %1" : "row %1";
    std::vector<Phrase> refusals;
    for (std::size_t s = 0; s < content.sites.size(); ++s) {
        ReportSite &site = content.sites[s];
        // Listed and left-out groups together: 3 listed and 2 left out give 5.
        site.groupCount = std::to_string(site.groups.size() + leftOut[s].groups());
        if (leftOut[s].groups() > 0) {
            const LeftOutFigures f = leftOutFigures(leftOut[s]);
            site.leftOut = sentence("… %1 more groups, %2 cameras, %3 TB (see the workbook)",
                                    {plain(f.groups), plain(f.cameras), plain(f.capacityTB)});
        }
        // Listed groups come first and the refused ones past the limit after them, which is the
        // order they arrived in.
        for (const auto *groups : {&site.groups, &site.refusedLeftOut})
            for (const ReportGroup &g : *groups) {
                if (!g.refused())
                    continue;
                const Phrase name = plain(site.name), group = plain(g.cell(ReportGroup::Name)),
                             error = plain(g.cell(ReportGroup::Error));
                refusals.push_back(
                    g.line == 0
                        ? sentence("%1, camera group %2: %3", {name, group, error})
                        : sentence("%1, camera group %2, %3: %4",
                                   {name, group, sentence(place, {plain(std::to_string(g.line))}),
                                    error}));
            }
        // The site's own refusal follows those of its groups.
        if (!site.error.empty())
            refusals.push_back(sentence("%1: %2", {plain(site.name), plain(site.error)}));
    }
    content.refusals = std::move(refusals);
    // A member isn't moved on return by itself, so the move is spelled out; without it the whole
    // report would be copied.
    return std::move(content);
}

// The result is a view into the content, so the content must outlive it. Texts are tried from the
// title on through the sites, and the first one too long is returned.
std::optional<std::string_view> tooLongForReport(const ReportContent &content)
{
    const auto tooLong = [](std::string_view text) {
        return utf16Length(text) > cellCharacterLimit;
    };
    if (tooLong(content.title))
        return content.title;
    for (const ReportSite &site : content.sites) {
        if (tooLong(site.name))
            return site.name;
        // Refused groups past the limit are tested too, as their names and errors are shown among
        // the refusals.
        for (const auto *groups : {&site.groups, &site.refusedLeftOut})
            for (const ReportGroup &group : *groups)
                for (const std::string &cell : group.cells)
                    if (tooLong(cell))
                        return cell;
    }
    return {};
}

} // namespace planning
