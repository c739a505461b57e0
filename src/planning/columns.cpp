/*
 * Describes the columns of a planning file in one table and answers lookups from it, by column or
 * by part. Where a column's cells need checking, its row holds a function that runs the matching
 * reader and reports only why the text was misread. The lists by part are drawn from the same
 * table, so a column changed there changes in both answers.
 */
#include "columns.h"

#include <variant>

namespace planning {

namespace {

// The reader is a template argument, not a parameter, so that readers with different result types
// all yield functions of one signature, which one table can hold.
template <typename T, Reading<T> (*read)(std::string_view)>
std::optional<Misread> check(std::string_view text)
{
    const Reading<T> reading = read(text);
    // Copied out, since why points into reading, which ends with this call.
    if (const auto *why = std::get_if<Misread>(&reading))
        return *why;
    return std::nullopt;
}

constexpr auto rate = check<sizing::StreamRate, readRate>;
constexpr auto count = check<std::uint64_t, readCount>;
constexpr auto channels = check<std::uint64_t, readChannels>;
constexpr auto days = check<std::uint64_t, readDays>;
constexpr auto cbr = check<std::uint64_t, readCbr>;
constexpr auto hours = check<std::uint64_t, readHours>;
constexpr auto disk = check<sizing::DiskSize, readDiskSize>;
constexpr auto raid = check<sizing::Raid, readRaid>;
constexpr auto head = check<sizing::Head, readHead>;

} // namespace

// Built at its first use, so that other files' tables may be built from it.
const ColumnInfo &columnInfo(Column column)
{
    using P = ColumnInfo;
    // Rows must stand in the order of Column's values, as the lookup is by position alone. The
    // rows for site, group and kind have nullptr for a check, so test it before calling.
    static const ColumnInfo columns[columnCount] = {
        {"site", "站点", {"site", "站点"}, P::Name, {}, "", nullptr},
        {"group", "分组", {"group", "分组"}, P::Name, {}, "", nullptr},
        {"rate", "码流", {"rate", "码流"}, P::Group, Field::Rate, preset::rate, rate, false},
        {"channels",
         "路数",
         {"channels", "路数"},
         P::Group,
         Field::Channels,
         preset::channelsText,
         count,
         false},
        {"days",
         "天数",
         {"days", "天数", "存储天数", "存储时间"},
         P::Group,
         Field::Days,
         preset::daysText,
         count,
         false},
        {"hours", "小时", {"hours", "小时"}, P::Group, Field::Hours, "", hours},
        {"cbr", "冗余", {"cbr", "冗余", "cbr冗余"}, P::Group, Field::Cbr, "", cbr},
        {"disk",
         "硬盘",
         {"disk", "硬盘", "硬盘容量"},
         P::Hardware,
         Field::Disk,
         preset::disk,
         disk},
        {"bays",
         "盘位",
         {"bays", "盘位", "盘阵盘位数"},
         P::Hardware,
         Field::Bays,
         preset::baysText,
         count},
        {"raid", "RAID级别", {"raid", "raid级别"}, P::Hardware, Field::Raid, preset::raid, raid},
        {"head", "机头", {"head", "机头"}, P::Hardware, Field::Head, preset::head, head},
        {"shelves",
         "扩展柜",
         {"shelves", "扩展柜"},
         P::Hardware,
         Field::Shelves,
         preset::shelvesText,
         count},
        {"kind", "行类型", {"kind", "行类型"}, P::Output, {}, "", nullptr},
    };
    // No range check: column must be below columnCount. The reference stays valid, as the table is
    // static.
    return columns[std::size_t(column)];
}

// Keeps table order: Hardware gives disk, bays, raid, head, shelves. A part that no row has gives
// an empty list.
std::vector<Column> columnsOf(ColumnInfo::Part part)
{
    std::vector<Column> of;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).part == part)
            of.push_back(Column(c));
    return of;
}

} // namespace planning
