// Camera groups and sites as the front ends plan them: a group's capacity
// from the texts of its cells, a site's exact sum and hardware, and the
// project total. Plain C++ over UTF-8 text, so that the command line, the
// planner window and the report compute every number the same way; each
// turns a Problem into its own words.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "columns.h"

#include "sizing.h"
#include "values.h"

namespace planning {

// Why a group or a site has no numbers.
struct Problem {
    enum Kind {
        None,
        Misread,          // field's text is not a value (why)
        Refused,          // the arithmetic refused (refusal)
        HardwarePartial,  // disk, bays and raid come together
        HeadWithoutArray, // a head given without disk, bays and raid
        GroupRefused,     // a group of the site is refused
        TotalTooLarge,    // the site's or project's sum passes 2^64 - 1
        Held,             // the group's row is refused as the file gave it (GroupInput::held)
    };
    Kind kind = None;
    Field field = Field::Rate;
    planning::Misread why = planning::Misread::NotOfForm;
    sizing::Refusal refusal = sizing::Refusal::TooLarge;

    explicit operator bool() const { return kind != None; }
};

// The texts of a group's cells; an empty cbr means no redundancy, empty
// hours a whole day's recording.
struct GroupText {
    std::string_view rate, channels, days, cbr;
    std::string_view hours = {};
};

struct GroupPlan {
    sizing::Capacity capacity;
    std::uint64_t channels = 0;
    Problem problem;
};

[[nodiscard]] GroupPlan planGroup(const GroupText &text);

// Values far beyond any real installation, planned as they are but worth a
// second look: more channels in one group, or more days, than these.
constexpr std::uint64_t unusualChannels = 100000;
constexpr std::uint64_t unusualDays = 3650;
// Whether a group's channels or days cell holds such a value.
bool unusual(Column column, std::string_view text);

// The texts of a site's hardware cells; all empty: no hardware asked for.
struct HardwareText {
    std::string_view disk, bays, raid, head, shelves;
};

// The hardware choice the texts give, without computing anything: empty
// when they give none, a Problem when they are not values or incomplete.
struct HardwareReading {
    std::optional<sizing::HardwareChoice> choice;
    Problem problem;
};
[[nodiscard]] HardwareReading readHardware(const HardwareText &text);

// The exact sum of a site's groups: their Mbit and cameras, and how many
// there are and are refused. Groups can be taken out again, so that an edit
// sums only its own site.
class SiteSum {
public:
    void add(const sizing::Capacity &group) { megabits += group.megabits; }
    void remove(const sizing::Capacity &group) { megabits -= group.megabits; }
    void add(const GroupPlan &group) { count(group, +1); }
    void remove(const GroupPlan &group) { count(group, -1); }
    // The sum as one capacity, or empty when it passes 2^64 - 1 Mbit.
    [[nodiscard]] std::optional<sizing::Capacity> capacity() const;
    [[nodiscard]] std::uint64_t groups() const { return groupCount; }
    [[nodiscard]] std::uint64_t refusedGroups() const { return refusedCount; }
    // The cameras of the groups not refused, or empty when they pass 2^64 - 1.
    [[nodiscard]] std::optional<std::uint64_t> cameraCount() const
    {
        return cameras >> 64 ? std::nullopt : std::optional(static_cast<std::uint64_t>(cameras));
    }

private:
    friend class ProjectSum;
    void count(const GroupPlan &group, int sign);

    __extension__ unsigned __int128 megabits = 0, cameras = 0;
    std::uint64_t groupCount = 0, refusedCount = 0;
};

struct SitePlan {
    sizing::Capacity total;
    std::optional<sizing::HardwareChoice> choice;
    std::optional<sizing::Hardware> hardware;
    double usableTB = 0.0; // what the data disks bought hold, in TB
    double spareTB = 0.0;  // usable minus the exact net capacity
    Problem problem;
};

// The site's hardware for its total; refusedGroups says whether any of its
// groups was refused (then the site has no numbers either).
[[nodiscard]] SitePlan planSite(std::optional<sizing::Capacity> total,
                                const HardwareReading &hardware, bool refusedGroups = false);

// The project: every site's exact capacity added, then shown and rounded up
// once; the disks (and the disks of each size), servers, heads and shelves
// summed. While any site is refused there are no numbers, only the count of
// refused sites.
struct ProjectTotal {
    std::uint64_t sites = 0, refusedSites = 0;
    std::uint64_t groups = 0, cameras = 0;
    bool tooLarge = false;
    sizing::Capacity capacity;
    std::uint64_t disks = 0, servers = 0, heads = 0, shelves = 0;
    // Disks per size as sold, in GB (a 2T disk counts as 2000 GB).
    std::map<std::uint64_t, std::uint64_t> disksByGB;

    [[nodiscard]] bool complete() const { return refusedSites == 0 && !tooLarge; }
};

class ProjectSum {
public:
    void addGroup(const GroupPlan &group);
    void addSite(const SitePlan &site);
    // A site together with its groups, as its SiteSum counts them.
    void addSite(const SitePlan &site, const SiteSum &groups);
    [[nodiscard]] ProjectTotal total() const;

private:
    ProjectTotal sum;
    SiteSum capacity;
    __extension__ unsigned __int128 cameras = 0;
    bool overflow = false;
};

// A text for each column of a plan: a group's inputs, or a site's hardware.
using Texts = std::array<std::string, columnCount>;

// What a carried cell is in the workbook it came from: a number (a date
// too) with its number format, a boolean, or text. The cell's text stays
// what the plan reads and shows; cells of text files are text.
struct CellType {
    enum Kind : std::uint8_t { Text, Number, Boolean };
    Kind kind = Text;
    std::uint32_t formatId = 0; // 0: General; below 164, a built-in format
    // The format's code, when the workbook defines it: one copy, shared by
    // the cells of every row that has it.
    std::shared_ptr<const std::string> format;
    std::string_view code() const
    {
        return format ? std::string_view(*format) : std::string_view();
    }
};

// The one copy of each format code that cells share.
class FormatCodes {
public:
    std::shared_ptr<const std::string> operator()(std::string_view code);

private:
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> codes;
};

HardwareText hardwareText(const Texts &text);

// A site as its groups make it up: its name as its first row writes it, the
// key its rows share (siteKey), its hardware texts, the exact sum of its
// groups and its plan.
struct PlanSite {
    std::string name;
    std::string key;
    Texts hardware;
    SiteSum sum;
    SitePlan plan;
};

// The sites of a plan by their key, in the order they were made, and the
// project they add up to: what the command line and the plan model both sum
// a plan with. 1号楼, １号楼 and 1 号楼 are one site, named as it was first
// written.
class SiteBook {
public:
    // The site of a name however it is written; by its key, with no copy.
    [[nodiscard]] std::optional<std::size_t> find(std::string_view name) const;
    [[nodiscard]] std::optional<std::size_t> findKey(std::string_view key) const;
    // The site of that name, made with it as its name and without hardware
    // when there is none; and whether it was made. With its key when the
    // caller has it.
    std::pair<std::size_t, bool> site(std::string_view name);
    std::pair<std::size_t, bool> site(std::string_view name, std::string key);
    // Names the site as another of its rows writes it (the same key).
    void rename(std::size_t site, std::string_view name) { book[site].name = std::string(name); }
    PlanSite &operator[](std::size_t site) { return book[site]; }
    const PlanSite &operator[](std::size_t site) const { return book[site]; }
    [[nodiscard]] const std::vector<PlanSite> &sites() const { return book; }
    [[nodiscard]] std::size_t size() const { return book.size(); }

    // Plans a site for its groups and hardware; refused also when the caller
    // knows a reason of its own.
    void plan(std::size_t site, bool refused = false);
    // Keeps the sites listed, in that order.
    void keep(const std::vector<std::size_t> &order);
    void clear();
    [[nodiscard]] ProjectTotal total() const;

private:
    void index();

    std::vector<PlanSite> book;
    // Views the keys in book; built again when book moves them.
    std::unordered_map<std::string_view, std::size_t> byKey;
};

} // namespace planning
