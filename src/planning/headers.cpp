#include "headers.h"

#include <algorithm>
#include <unordered_set>

#include "values.h"

namespace planning {

namespace {

// The names of each column; the first two are the English and the Chinese
// name the writers use, all in the form headerKey gives.
const std::vector<std::string_view> aliases[columnCount] = {
    {"site", "站点"},
    {"group", "分组"},
    {"rate", "码流"},
    {"channels", "路数"},
    {"days", "天数", "存储天数", "存储时间"},
    {"hours", "小时"},
    {"cbr", "冗余", "cbr冗余"},
    {"disk", "硬盘", "硬盘容量"},
    {"bays", "盘位", "盘阵盘位数"},
    {"raid", "raid级别"},
    {"head", "机头"},
    {"shelves", "扩展柜"},
    {"kind", "行类型"},
};

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Without one trailing colon, and then one trailing bracketed unit.
std::string_view withoutUnit(std::string_view text)
{
    text = trimmed(text);
    if (endsWith(text, ":"))
        text = trimmed(text.substr(0, text.size() - 1));
    static const std::pair<std::string_view, std::string_view> brackets[] = {
        {"(", ")"}, {"[", "]"}, {"【", "】"}};
    for (const auto &[open, close] : brackets) {
        if (!endsWith(text, close))
            continue;
        const std::size_t at = text.rfind(open);
        if (at != std::string_view::npos && at != 0)
            return trimmed(text.substr(0, at));
    }
    return text;
}

// One edit (insert, delete, replace) or one swap of neighbours apart.
bool oneEditApart(std::string_view a, std::string_view b)
{
    if (a == b)
        return false;
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (a.size() == b.size()) {
        if (a.substr(i + 1) == b.substr(i + 1))
            return true; // replaced
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
               a.substr(i + 2) == b.substr(i + 2); // swapped
    }
    return a.substr(i) == b.substr(i + 1); // inserted
}

bool nearMiss(std::string_view key, Column column)
{
    const auto &names = aliases[std::size_t(column)];
    if (oneEditApart(key, names[0]))
        return true;
    return std::any_of(names.begin(), names.end(), [key](std::string_view name) {
        return key.size() > name.size() && key.find(name) != std::string_view::npos;
    });
}

bool isResult(std::string_view key)
{
    return std::any_of(resultNames.begin(), resultNames.end(), [key](const ResultName &name) {
        return key == headerKey(name.english) || key == headerKey(name.chinese);
    });
}

} // namespace

const std::array<ResultName, 8> resultNames = {{
    {"line", "行号"},
    {"capacity_tb", "净容量(TB)"},
    {"capacity_tb_whole", "整TB容量"},
    {"disks", "硬盘数"},
    {"arrays", "存储服务器数"},
    {"heads", "机头数"},
    {"error", "错误"},
    {"shelves", "扩展柜数"},
}};

const char *columnName(Column column) { return aliases[std::size_t(column)][0].data(); }

Column columnOf(Field field)
{
    switch (field) {
    case Field::Rate:
        return Column::Rate;
    case Field::Channels:
        return Column::Channels;
    case Field::Days:
        return Column::Days;
    case Field::Hours:
        return Column::Hours;
    case Field::Cbr:
        return Column::Cbr;
    case Field::Disk:
        return Column::Disk;
    case Field::Bays:
        return Column::Bays;
    case Field::Raid:
        return Column::Raid;
    case Field::Head:
        return Column::Head;
    default:
        return Column::Shelves;
    }
}

// An option's name is its column's; the two options that are no column have
// their own.
const char *fieldName(Field field)
{
    switch (field) {
    case Field::Capacity:
        return "capacity";
    case Field::Arrays:
        return resultName(Result::Arrays);
    default:
        return columnName(columnOf(field));
    }
}

const char *chineseColumnName(Column column)
{
    // As the writers show them; the aliases are in the form compared.
    return column == Column::Raid ? "RAID级别" : aliases[std::size_t(column)][1].data();
}

std::string headerKey(std::string_view header)
{
    std::string buffer;
    std::string key;
    for (char c : withoutUnit(plainText(header, buffer)))
        if (c != ' ' && c != '\t')
            key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return key;
}

HeaderMatch matchHeader(const std::vector<std::string_view> &cells)
{
    HeaderMatch match;
    match.columnOf.fill(-1);
    std::vector<std::string> keys;
    std::vector<std::size_t> others; // cells that name no input column
    for (std::size_t i = 0; i < cells.size(); ++i) {
        keys.push_back(headerKey(cells[i]));
        const std::string &key = keys.back();
        const auto *names =
            std::find_if(std::begin(aliases), std::end(aliases), [&](const auto &n) {
                return std::find(n.begin(), n.end(), key) != n.end();
            });
        if (names != std::end(aliases)) {
            const auto column = Column(names - std::begin(aliases));
            int &at = match.columnOf[std::size_t(column)];
            if (at >= 0 && match.problem == HeaderMatch::Problem::None) {
                match.problem = HeaderMatch::Problem::Twice;
                match.cell = i;
                match.column = column;
            }
            at = at >= 0 ? at : int(i);
        } else if (!key.empty() && !isResult(key)) {
            others.push_back(i);
        }
    }
    for (Column column : requiredColumns)
        match.requiredFound += match.columnOf[std::size_t(column)] >= 0;
    std::unordered_set<std::string_view> seen; // views the keys, which stay where they are
    for (std::size_t i : others) {
        const bool twice = !seen.insert(keys[i]).second;
        if (twice && match.problem == HeaderMatch::Problem::None) {
            match.problem = HeaderMatch::Problem::Twice;
            match.cell = i;
        }
        // Not the kind: no user's column is a near miss of the program's own.
        for (std::size_t c = 0; c < columnCount - 1 && match.problem == HeaderMatch::Problem::None;
             ++c)
            if (match.columnOf[c] < 0 && nearMiss(keys[i], Column(c))) {
                match.problem = HeaderMatch::Problem::NearMiss;
                match.cell = i;
                match.column = Column(c);
            }
        match.carried.push_back(i);
    }
    for (Column column : requiredColumns)
        if (match.columnOf[std::size_t(column)] < 0 &&
            match.problem == HeaderMatch::Problem::None) {
            match.problem = HeaderMatch::Problem::Missing;
            match.column = column;
        }
    return match;
}

} // namespace planning
