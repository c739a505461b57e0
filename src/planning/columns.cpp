#include "columns.h"

namespace planning {

// Built at its first use, so that other files' tables may be built from it.
const ColumnInfo &columnInfo(Column column)
{
    static const ColumnInfo columns[columnCount] = {
        {"site", "站点", {"site", "站点"}, ColumnInfo::Name, {}},
        {"group", "分组", {"group", "分组"}, ColumnInfo::Name, {}},
        {"rate", "码流", {"rate", "码流"}, ColumnInfo::Group, Field::Rate},
        {"channels", "路数", {"channels", "路数"}, ColumnInfo::Group, Field::Channels},
        {"days", "天数", {"days", "天数", "存储天数", "存储时间"}, ColumnInfo::Group, Field::Days},
        {"hours", "小时", {"hours", "小时"}, ColumnInfo::Group, Field::Hours},
        {"cbr", "冗余", {"cbr", "冗余", "cbr冗余"}, ColumnInfo::Group, Field::Cbr},
        {"disk", "硬盘", {"disk", "硬盘", "硬盘容量"}, ColumnInfo::Hardware, Field::Disk},
        {"bays", "盘位", {"bays", "盘位", "盘阵盘位数"}, ColumnInfo::Hardware, Field::Bays},
        {"raid", "RAID级别", {"raid", "raid级别"}, ColumnInfo::Hardware, Field::Raid},
        {"head", "机头", {"head", "机头"}, ColumnInfo::Hardware, Field::Head},
        {"shelves", "扩展柜", {"shelves", "扩展柜"}, ColumnInfo::Hardware, Field::Shelves},
        {"kind", "行类型", {"kind", "行类型"}, ColumnInfo::Output, {}},
    };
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
