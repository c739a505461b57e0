#include "columns.h"

#include <variant>

namespace planning {

namespace {

template <typename T, Reading<T> (*read)(std::string_view)>
std::optional<Misread> check(std::string_view text)
{
    const Reading<T> reading = read(text);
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
    using U = ColumnInfo::Unit;
    // clang-format off
    static const ColumnInfo columns[columnCount] = {
        {"site", "站点", {"site", "站点", "站点名称"}, {}, {},
         P::Name, {}, "", nullptr},
        {"group", "分组", {"group", "分组"}, {}, {},
         P::Name, {}, "", nullptr},
        {"rate", "码流", {"rate", "码流", "单路码流"}, {"码流", "码率"},
         {U{"mbps", "M"}, U{"m", "M"}, U{"mb/s", "M"}, U{"kbps", "K"}, U{"k", "K"}, U{"kb/s", "K"}},
         P::Group, Field::Rate, preset::rate, rate, false},
        {"channels", "路数", {"channels", "路数", "通道数", "摄像机数量", "点位数", "摄像机台数"},
         {"路数", "通道", "摄像机"}, {U{"路", ""}, U{"个", ""}, U{"台", ""}},
         P::Group, Field::Channels, preset::channelsText, channels, false},
        {"days", "天数", {"days", "天数", "存储天数", "存储时间", "保存天数", "录像天数", "存储周期"},
         {"天数", "保存", "存储周期"},
         {U{"天", ""}, U{"d", ""}, U{"日", ""}, U{"周", "周"}, U{"星期", "周"}, U{"week", "周"},
          U{"weeks", "周"}, U{"月", "月"}, U{"个月", "月"}, U{"month", "月"}, U{"months", "月"},
          U{"年", "年"}, U{"year", "年"}, U{"years", "年"}},
         P::Group, Field::Days, preset::daysText, days, false},
        {"hours", "小时", {"hours", "小时", "每天录像小时数", "录像小时"},
         {"小时", "时长", "时间"}, {U{"小时", ""}, U{"h", ""}, U{"h/天", ""}},
         P::Group, Field::Hours, "", hours},
        {"cbr", "冗余", {"cbr", "冗余", "cbr冗余"}, {"冗余"}, {U{"%", ""}},
         P::Group, Field::Cbr, "", cbr},
        {"disk", "硬盘", {"disk", "硬盘", "硬盘容量"}, {"硬盘"},
         {U{"tb", "T"}, U{"t", "T"}, U{"gb", "G"}, U{"g", "G"}},
         P::Hardware, Field::Disk, preset::disk, disk},
        {"bays", "盘位", {"bays", "盘位", "盘阵盘位数", "盘位数"}, {"盘位"}, {},
         P::Hardware, Field::Bays, preset::baysText, count},
        {"raid", "RAID级别", {"raid", "raid级别"}, {}, {},
         P::Hardware, Field::Raid, preset::raid, raid},
        {"head", "机头", {"head", "机头"}, {}, {},
         P::Hardware, Field::Head, preset::head, head},
        {"shelves", "扩展柜", {"shelves", "扩展柜"}, {}, {},
         P::Hardware, Field::Shelves, preset::shelvesText, count},
        {"kind", "行类型", {"kind", "行类型"}, {}, {},
         P::Output, {}, "", nullptr},
    };
    // clang-format on
    return columns[std::size_t(column)];
}

std::vector<Column> columnsOf(ColumnInfo::Part part)
{
    std::vector<Column> of;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).part == part)
            of.push_back(Column(c));
    return of;
}

} // namespace planning
