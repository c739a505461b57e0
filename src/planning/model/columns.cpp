/*
 * Each input column and the kind of row is one entry of a table built once, which readers and
 * writers share for names, units, defaults and the test of a cell's text. A small template turns
 * the typed readers of values into plain checks of one signature, so that entries for rates, disks
 * and counts can sit side by side. Look-up is by position: the entries must stand in the order of
 * the Column enum, because its value is used as the index unchecked. The parts of a plan are then
 * picked out by going over that same table.
 */
#include "columns.h"

#include <variant>

namespace planning {

namespace {

// The reader is a template argument, not a parameter, so each instance is a function of its own
// whose address fits ColumnInfo::Check, whatever type the reader yields.
template <typename T, Reading<T> (*read)(std::string_view)>
std::optional<Misread> check(std::string_view text)
{
    const Reading<T> reading = read(text);
    // get_if gives a null pointer when the reading holds a value, so the value itself is dropped
    // and only a failure is passed on, copied out before the reading goes.
    if (const auto *why = std::get_if<Misread>(&reading))
        return *why;
    return std::nullopt;
}

// These are constant function pointers, named briefly to keep the table's entries short. An entry
// with no reader, such as a site's name, has a null pointer instead, so a caller must know that a
// column has a check before calling it.
constexpr auto rate = check<sizing::StreamRate, readRate>;
// Serves both the bays and the shelves, whose cells are plain numbers with no units of their own.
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
    using U = ColumnInfo::Unit;
    // clang-format off
    static const ColumnInfo columns[columnCount] = {
        {"site", "站点",
         {"planner::GroupTable", "Site"},
         {"planner::GroupTable", "The site the group belongs to; an empty cell continues the site above."},
         {"site", "站点", "站点名称"}, {}, {},
         P::Name, {}, "", nullptr},
        {"group", "分组",
         {"planner::GroupTable", "Group"},
         {"planner::GroupTable", "The camera group's name, for your reference."},
         {"group", "分组"}, {}, {},
         P::Name, {}, "", nullptr},
        {"rate", "码流",
         {"planner::GroupTable", "Rate"},
         {"planner::GroupTable", "Bit rate of one camera: 4M, 4Mbps, 4兆, 512K, 1.5M. A plain number "
              "takes the unit in the file's header, as in 码流(Mbps)."},
         {"rate", "码流", "单路码流"}, {"码流", "码率"},
         {U{"mbps", "M"}, U{"m", "M"}, U{"mb/s", "M"}, U{"kbps", "K"}, U{"k", "K"}, U{"kb/s", "K"}},
         P::Group, Field::Rate, preset::rate, rate, false},
        {"channels", "路数",
         {"planner::GroupTable", "Channels"},
         {"planner::GroupTable", "Cameras (channels) of the group: 36, 36路, 1,200."},
         {"channels", "路数", "通道数", "摄像机数量", "点位数", "摄像机台数"},
         {"路数", "通道", "摄像机"}, {U{"路", ""}, U{"个", ""}, U{"台", ""}},
         P::Group, Field::Channels, preset::channelsText, channels, false},
        {"days", "天数",
         {"planner::GroupTable", "Days"},
         {"planner::GroupTable", "Days of recording kept: 30, 30天."},
         {"days", "天数", "存储天数", "存储时间", "保存天数", "录像天数", "存储周期"},
         {"天数", "保存", "存储周期"},
         {U{"天", ""}, U{"d", ""}, U{"日", ""}, U{"周", "周"}, U{"星期", "周"}, U{"week", "周"},
          U{"weeks", "周"}, U{"月", "月"}, U{"个月", "月"}, U{"month", "月"}, U{"months", "月"},
          U{"年", "年"}, U{"year", "年"}, U{"years", "年"}},
         P::Group, Field::Days, preset::daysText, days, false},
        {"hours", "小时",
         {"planner::GroupTable", "Hours"},
         {"planner::GroupTable", "Hours recorded a day, 1 to 24: 12, 12小时, 12h; 24 when empty."},
         {"hours", "小时", "每天录像小时数", "录像小时"},
         {"小时", "时长", "时间"}, {U{"小时", ""}, U{"h", ""}, U{"h/天", ""}},
         P::Group, Field::Hours, "", hours},
        {"cbr", "冗余",
         {"planner::GroupTable", "CBR %"},
         {"planner::GroupTable", "CBR redundancy in percent, 100 or more: 110, 110%; 100 when empty."},
         {"cbr", "冗余", "cbr冗余"}, {"冗余"}, {U{"%", ""}},
         P::Group, Field::Cbr, "", cbr},
        {"disk", "硬盘",
         {"planner::SiteTable", "Disk"},
         {"planner::GroupTable", "Size of one disk: 2T, 4000G, 2.4T."},
         {"disk", "硬盘", "硬盘容量"}, {"硬盘"},
         {U{"tb", "T"}, U{"t", "T"}, U{"gb", "G"}, U{"g", "G"}},
         P::Hardware, Field::Disk, preset::disk, disk},
        {"bays", "盘位",
         {"planner::SiteTable", "Bays"},
         {"planner::GroupTable", "Bays of one disk array: 16, 24."},
         {"bays", "盘位", "盘阵盘位数", "盘位数"}, {"盘位"}, {},
         P::Hardware, Field::Bays, preset::baysText, count},
        {"raid", "RAID级别",
         {"planner::SiteTable", "RAID"},
         {"planner::GroupTable", "RAID level: raid0, raid10, raid5, raid6 (RAID5 with a hot spare, or "
              "RAID6), raid6+1 (RAID6 with a hot spare)."},
         {"raid", "raid级别"}, {}, {},
         P::Hardware, Field::Raid, preset::raid, raid},
        {"head", "机头",
         {"planner::SiteTable", "Head"},
         {"planner::GroupTable", "Kind of head: server (no expansion) or ipsan (an IP SAN head that "
              "takes expansion shelves)."},
         {"head", "机头"}, {}, {},
         P::Hardware, Field::Head, preset::head, head},
        {"shelves", "扩展柜",
         {"planner::SiteTable", "Shelves per head"},
         {"planner::GroupTable", "Expansion shelves one IP SAN head takes; 3 when empty."},
         {"shelves", "扩展柜"}, {}, {},
         P::Hardware, Field::Shelves, preset::shelvesText, count},
        {"kind", "行类型", {}, {}, {"kind", "行类型"}, {}, {},
         P::Output, {}, "", nullptr},
    };
    // clang-format on
    return columns[std::size_t(column)];
}

// Callers use the result to fill, check or lay out one part of a row, so its order is what users
// see and a new column's place in the enum matters. For Group it gives Rate, Channels, Days, Hours
// and Cbr; for Output it gives Kind alone.
std::vector<Column> columnsOf(ColumnInfo::Part part)
{
    std::vector<Column> of;
    // The count comes from the enum's last value, so a column added after Kind would be left out
    // here until columnCount is based on it.
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).part == part)
            of.push_back(Column(c));
    return of;
}

} // namespace planning
