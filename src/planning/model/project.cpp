/*
 * Turns the cell texts of a plan into numbers in three stages. A group's texts become a capacity,
 * a site's groups are summed exactly in 128 bits and matched with its hardware texts, and the
 * planned sites are added up to the project. Bad input travels along as a Problem in the result,
 * and a stage that meets one leaves its numbers unset. SiteBook holds the sites and their key
 * index; it plans a site only when told to, so a changed sum or hardware text needs plan() before
 * total() is right.
 */
#include "project.h"

#include "presets.h"
#include "sitekey.h"

namespace planning {

namespace {

// Unwraps a reading, or notes why it failed. A problem already noted is kept, so of several bad
// cells the one read first is reported.
template <typename T>
std::optional<T> take(const Reading<T> &reading, Field field, Problem &problem)
{
    if (const auto *why = std::get_if<Misread>(&reading)) {
        if (!problem)
            problem = {Problem::Misread, field, *why};
        return std::nullopt;
    }
    return std::get<T>(reading);
}

// A disk's size as sold in GB, empty when it passes 2^64 - 1 GB.
std::optional<std::uint64_t> gigabytes(sizing::DiskSize size)
{
    // A typed size wins over the preset one; a preset counts 1000 GB to the TB, so 2 TB gives
    // 2000.
    if (size.typedGB != 0)
        return size.typedGB;
    std::uint64_t gb = 0;
    if (__builtin_mul_overflow(size.presetTB, 1000, &gb))
        return std::nullopt;
    return gb;
}

// False when the sum passes 2^64 - 1; sum then holds the wrapped value and must not be used.
bool add(std::uint64_t &sum, std::uint64_t value)
{
    return !__builtin_add_overflow(sum, value, &sum);
}

} // namespace

// All five cells are read before the result is judged, and the order of reading decides which
// problem is told: with channels and days both bad, it is channels.
GroupPlan planGroup(const GroupText &text)
{
    GroupPlan plan;
    Problem &problem = plan.problem;
    const auto rate = take(readRate(text.rate), Field::Rate, problem);
    const auto channels = take(readChannels(text.channels), Field::Channels, problem);
    const auto days = take(readDays(text.days), Field::Days, problem);
    const auto cbr = trimmed(text.cbr).empty() ? std::optional(preset::cbrPercent)
                                               : take(readCbr(text.cbr), Field::Cbr, problem);
    const auto hours = trimmed(text.hours).empty()
                           ? std::optional(preset::hours)
                           : take(readHours(text.hours), Field::Hours, problem);
    // Past this point every optional holds a value; the dereferences below rely on it.
    if (problem)
        return plan;
    const auto capacity = sizing::capacity(*rate, *channels, *days, *cbr, *hours);
    if (!capacity) {
        problem = {Problem::Refused, Field::Rate, Misread::NotOfForm, capacity.refusal()};
        return plan;
    }
    plan.capacity = *capacity;
    plan.channels = *channels;
    return plan;
}

// The limits themselves still pass: 100000 channels are not unusual, 100001 are. A text that is no
// count is not unusual either, as planGroup reports it.
bool unusual(Column column, std::string_view text)
{
    const auto above = [](const Reading<std::uint64_t> &value, std::uint64_t limit) {
        const auto *count = std::get_if<std::uint64_t>(&value);
        return count && *count > limit;
    };
    return (column == Column::Channels && above(readChannels(text), unusualChannels)) ||
           (column == Column::Days && above(readDays(text), unusualDays));
}

// Cells that can't be read are reported before cells that are missing, so a bad disk text with no
// bays gives Misread, not HardwarePartial.
HardwareReading readHardware(const HardwareText &text)
{
    HardwareReading reading;
    Problem &problem = reading.problem;
    const auto given = [](std::string_view cell) { return !trimmed(cell).empty(); };
    // Each true counts as 1, so this is 0 to 3: 0 asks for no array, 3 is a whole one, 1 or 2 is
    // partial.
    const int arrayCells = given(text.disk) + given(text.bays) + given(text.raid);
    const auto disk =
        given(text.disk) ? take(readDiskSize(text.disk), Field::Disk, problem) : std::nullopt;
    const auto bays =
        given(text.bays) ? take(readCount(text.bays), Field::Bays, problem) : std::nullopt;
    const auto raid =
        given(text.raid) ? take(readRaid(text.raid), Field::Raid, problem) : std::nullopt;
    const auto head =
        given(text.head) ? take(readHead(text.head), Field::Head, problem) : std::nullopt;
    // Shelves per head mean something only to a head that takes shelves.
    const bool takesShelves = head.has_value() && *head == sizing::Head::IpSan;
    // With any other head the shelves text isn't even read, so a stray or malformed one there
    // refuses nothing.
    const auto shelves = takesShelves && given(text.shelves)
                             ? take(readCount(text.shelves), Field::Shelves, problem)
                             : std::nullopt;
    if (problem)
        return reading;
    if (arrayCells != 0 && arrayCells != 3) {
        problem.kind = Problem::HardwarePartial;
        return reading;
    }
    if (arrayCells == 0) {
        if (head)
            problem.kind = Problem::HeadWithoutArray;
        return reading;
    }
    // An array without a head gets a storage server. shelves is empty for it, so the preset count
    // fills the field.
    reading.choice = sizing::HardwareChoice{
        *disk, *bays, *raid, takesShelves ? sizing::Head::IpSan : sizing::Head::StorageServer,
        shelves.value_or(preset::shelvesPerHead)};
    return reading;
}

std::optional<sizing::Capacity> SiteSum::capacity() const
{
    // Any bit above the low 64 means the sum no longer fits a capacity. The 128-bit sum itself
    // stays exact, so taking groups out again can bring it back into range.
    if (megabits >> 64)
        return std::nullopt;
    const auto sum = sizing::combined({}, {static_cast<std::uint64_t>(megabits), 0.0, 0});
    return sum ? std::optional(*sum) : std::nullopt;
}

// A group must be taken out with the same plan it was put in with, so remove it before planning it
// again. Otherwise the sums drift, or a refused count is left behind.
void SiteSum::count(const GroupPlan &group, int sign)
{
    // For sign -1 the conversion gives 2^64 - 1, and adding that wraps round to one less: 5
    // becomes 4.
    groupCount += std::uint64_t(sign);
    if (group.problem) {
        refusedCount += std::uint64_t(sign);
        return;
    }
    if (sign > 0) {
        megabits += group.capacity.megabits;
        cameras += group.channels;
    } else {
        megabits -= group.capacity.megabits;
        cameras -= group.channels;
    }
}

// The checks run from the groups outward: a refused group hides a sum too large, which hides a
// hardware problem. From the hardware checks on, the site keeps its total even when it is refused.
SitePlan planSite(std::optional<sizing::Capacity> total, const HardwareReading &hardware,
                  bool refusedGroups)
{
    SitePlan plan;
    plan.choice = hardware.choice;
    if (refusedGroups) {
        plan.problem.kind = Problem::GroupRefused;
        return plan;
    }
    if (!total) {
        plan.problem.kind = Problem::TotalTooLarge;
        return plan;
    }
    plan.total = *total;
    if (hardware.problem) {
        plan.problem = hardware.problem;
        return plan;
    }
    if (!hardware.choice)
        return plan;
    const auto counts = sizing::hardware(total->wholeTerabytes, *hardware.choice);
    if (!counts) {
        plan.problem = {Problem::Refused, Field::Disk, Misread::NotOfForm, counts.refusal()};
        return plan;
    }
    const auto usable = sizing::usableTerabytes(hardware.choice->size, *counts);
    if (!usable) {
        plan.problem = {Problem::Refused, Field::Disk, Misread::NotOfForm, usable.refusal()};
        return plan;
    }
    plan.hardware = *counts;
    plan.usableTB = *usable;
    // The disks are sized for the whole terabytes, but the spare is measured against the exact
    // figure, so it includes what rounding added.
    plan.spareTB = *usable - total->terabytes;
    return plan;
}

void ProjectSum::addGroup(const GroupPlan &group)
{
    ++sum.groups;
    if (!group.problem)
        cameras += group.channels;
}

// Brings the site's group and camera counts along, also for a refused site. Don't call addGroup
// for the same groups as well, or they count twice.
void ProjectSum::addSite(const SitePlan &site, const SiteSum &groups)
{
    sum.groups += groups.groupCount;
    cameras += groups.cameras;
    addSite(site);
}

void ProjectSum::addSite(const SitePlan &site)
{
    ++sum.sites;
    if (site.problem) {
        ++sum.refusedSites;
        return;
    }
    capacity.add(site.total);
    if (!site.hardware)
        return;
    const sizing::Hardware &h = *site.hardware;
    const auto gb = gigabytes(site.choice->size);
    // The chain stops at the first failure, so a missing size never reaches the map as key 0.
    // overflow stays set from then on, and total() drops the half-added sums.
    overflow |= !gb || !add(sum.disks, h.disks) || !add(sum.servers, h.servers) ||
                !add(sum.heads, h.heads) || !add(sum.shelves, h.shelves) ||
                !add(sum.disksByGB[gb.value_or(0)], h.disks);
}

ProjectTotal ProjectSum::total() const
{
    ProjectTotal result = sum;
    const auto whole = capacity.capacity();
    result.cameras = static_cast<std::uint64_t>(cameras);
    result.tooLarge = overflow || !whole || (cameras >> 64) != 0;
    if (!result.complete()) {
        ProjectTotal counts; // no numbers that could pass for the whole
        counts.sites = sum.sites;
        counts.refusedSites = sum.refusedSites;
        counts.groups = sum.groups;
        counts.cameras = result.cameras;
        counts.tooLarge = result.tooLarge;
        return counts;
    }
    result.capacity = *whole;
    return result;
}

// A value is read as a planning file's cell is: without the white space that
// names lose (U+3000, a byte order mark, ...).
HardwareText hardwareText(const Texts &text)
{
    const auto at = [&](Column c) { return nameText(text[std::size_t(c)]); };
    return {at(Column::Disk), at(Column::Bays), at(Column::Raid), at(Column::Head),
            at(Column::Shelves)};
}

std::optional<std::size_t> SiteBook::find(std::string_view name) const
{
    return findKey(siteKey(name));
}

std::optional<std::size_t> SiteBook::findKey(std::string_view key) const
{
    const auto found = byKey.find(key);
    return found == byKey.end() ? std::nullopt : std::optional(found->second);
}

std::pair<std::size_t, bool> SiteBook::site(std::string_view name)
{
    return site(name, siteKey(name));
}

std::pair<std::size_t, bool> SiteBook::site(std::string_view name, std::string key)
{
    if (const auto found = byKey.find(key); found != byKey.end())
        return {found->second, false};
    // Asked before push_back, because growing the vector moves the keys that byKey views. With 4
    // sites in room for 4, the fifth moves them all and the index is rebuilt; with room left, one
    // entry is enough.
    const bool moves = book.size() == book.capacity();
    PlanSite made;
    made.name = std::string(name);
    made.key = std::move(key);
    book.push_back(std::move(made));
    if (moves)
        index();
    else
        byKey.emplace(book.back().key, book.size() - 1);
    return {book.size() - 1, true};
}

void SiteBook::plan(std::size_t site, bool refused)
{
    PlanSite &s = book[site];
    s.plan = planSite(s.sum.capacity(), readHardware(hardwareText(s.hardware)),
                      refused || s.sum.refusedGroups() > 0);
}

// order holds indices from before the call, each at most once, since a site is moved out when
// taken. Sites not listed are dropped, and older indices mean nothing afterwards.
void SiteBook::keep(const std::vector<std::size_t> &order)
{
    std::vector<PlanSite> kept;
    kept.reserve(order.size());
    for (std::size_t s : order)
        kept.push_back(std::move(book[s]));
    book = std::move(kept);
    index();
}

void SiteBook::clear()
{
    book.clear();
    byKey.clear();
}

void SiteBook::index()
{
    byKey.clear();
    // At most one key to four buckets. The first site made already comes through here, as an empty
    // vector without room counts as full, so the setting holds for later single inserts too.
    byKey.max_load_factor(0.25f); // short chains: a lookup for every row
    for (std::size_t s = 0; s < book.size(); ++s)
        byKey.emplace(book[s].key, s);
}

ProjectTotal SiteBook::total() const
{
    ProjectSum sum; // site by site: an edit costs the sites, not the groups
    for (const PlanSite &site : book)
        sum.addSite(site.plan, site.sum);
    return sum.total();
}

// Equal codes get the same string object. The map holds a share of its own, so a code stays known
// even when no cell uses it any more.
std::shared_ptr<const std::string> FormatCodes::operator()(std::string_view code)
{
    if (code.empty())
        return nullptr;
    const auto known = codes.find(code);
    if (known != codes.end())
        return known->second;
    auto shared = std::make_shared<const std::string>(code);
    codes.emplace(*shared, shared);
    return shared;
}

} // namespace planning
