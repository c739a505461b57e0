// The columns of a plan, one entry each: the names every reader matches and
// every writer shows, whether a column belongs to a camera group or to a
// site's hardware, and the option it is given as on the command line. Plain
// C++; the values a new plan starts from are in presets.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "presets.h"
#include "values.h"

namespace planning {

// The planner's input columns, and the kind of row in its own output.
enum class Column {
    Site,
    Group,
    Rate,
    Channels,
    Days,
    Hours,
    Cbr,
    Disk,
    Bays,
    Raid,
    Head,
    Shelves,
    Kind
};
constexpr std::size_t columnCount = std::size_t(Column::Kind) + 1;

// A text the front ends show, as their catalogues know it: the context it is
// translated in and its English source.
struct ShownText {
    const char *context = nullptr;
    const char *source = nullptr;
};

struct ColumnInfo {
    enum Part { Name, Group, Hardware, Output };
    // Whether a text is a value of the column: empty when it is, or why not.
    using Check = std::optional<Misread> (*)(std::string_view text);

    const char *key;     // the English name: site, rate, ...
    const char *chinese; // as the writers show it: 站点, 码流, ...
    ShownText title;     // in the planner's and the page's tables
    ShownText help;      // what it holds and the forms it takes, for its header
    // A unit a header may give in brackets, as headerUnit gives it, and
    // what a plain number below it takes after it (4 under 码流(Mbps) is 4M).
    struct Unit {
        std::string_view name, suffix;
    };

    // Every name a header may give, in the form headerKey gives: the key
    // and the Chinese name first.
    std::vector<std::string_view> aliases;
    // Words that say a header means the column although it is none of its
    // names: such a header is read by its unit, or refused.
    std::vector<std::string_view> keywords;
    std::vector<Unit> units;
    Part part;
    std::optional<Field> option; // the command-line option that gives it
    // What a new group or site starts with; empty where an empty cell has a
    // meaning of its own (no CBR redundancy, a whole day's recording).
    const char *defaultText;
    Check check;          // none for names
    bool optional = true; // whether an empty cell is taken (as the default)
};

const ColumnInfo &columnInfo(Column column);

// The columns of a part, in the order of a planning file.
std::vector<Column> columnsOf(ColumnInfo::Part part);

} // namespace planning
