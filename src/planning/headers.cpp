/*
 * Turns the header cells of a table into column positions. Each cell is reduced to a key by
 * headerKey and compared with the aliases of the input columns. A cell that matches none is
 * dropped if it is empty or names a result, and otherwise carried along as a column of the user's
 * own. matchHeader works in passes and keeps only the first problem it meets, so the order of the
 * passes decides what is reported: a repeated input column, then a repeated or nearly matching
 * other column, then a missing required one.
 */
#include "headers.h"

#include <algorithm>
#include <unordered_set>

#include "values.h"

namespace planning {

namespace {

// The size is compared first because the subtraction is unsigned and would wrap for a text shorter
// than its ending.
bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Without one trailing colon, and then one trailing bracketed unit.
std::string_view withoutUnit(std::string_view text)
{
    text = trimmed(text);
    // The colon has to go before the brackets are looked at: "Days(d):" loses both, while
    // "Days:(d)" loses only the unit and keeps its colon.
    if (endsWith(text, ":"))
        text = trimmed(text.substr(0, text.size() - 1));
    static const std::pair<std::string_view, std::string_view> brackets[] = {
        {"(", ")"}, {"[", "]"}, {"【", "】"}};
    for (const auto &[open, close] : brackets) {
        if (!endsWith(text, close))
            continue;
        // The last opening bracket counts, so "a(b)(c)" becomes "a(b)". A bracket at position 0 is
        // left alone, since cutting there would turn a header such as "(TB)" into an empty one.
        const std::size_t at = text.rfind(open);
        if (at != std::string_view::npos && at != 0)
            return trimmed(text.substr(0, at));
    }
    return text;
}

// One edit (insert, delete, replace) or one swap of neighbours apart.
bool oneEditApart(std::string_view a, std::string_view b)
{
    // Equal texts are not one edit apart; an exact match is for the caller to find by other means.
    // The comparison is by bytes, so exchanging one Chinese character for another may count as
    // several edits.
    if (a == b)
        return false;
    // With a the shorter, a missing character and an extra one are the same case.
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    // The first difference. As a and b differ and a is no longer than b, i stays below b.size(),
    // which keeps the substr calls with i + 1 in range.
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (a.size() == b.size()) {
        if (a.substr(i + 1) == b.substr(i + 1))
            return true; // replaced
        // For "dasy" and "days" i is 2: the two characters there are crossed and nothing follows,
        // so they match.
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
               a.substr(i + 2) == b.substr(i + 2); // swapped
    }
    return a.substr(i) == b.substr(i + 1); // inserted
}

// Near means one edit from the column's first alias, or longer than some alias and containing it:
// with an alias "rate", "streamrate" is near. Each column needs at least one alias, as names[0] is
// read unchecked.
bool nearMiss(std::string_view key, Column column)
{
    const auto &names = columnInfo(column).aliases;
    if (oneEditApart(key, names[0]))
        return true;
    return std::any_of(names.begin(), names.end(), [key](std::string_view name) {
        return key.size() > name.size() && key.find(name) != std::string_view::npos;
    });
}

// The result names go through headerKey as well, so "净容量(TB)" is compared without its unit and a
// header matches with or without one.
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

const char *columnName(Column column) { return columnInfo(column).key; }

// The first column with this option wins. Without one the answer is Column::Shelves, so a caller
// cannot tell from the result that nothing matched.
Column columnOf(Field field)
{
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).option == field)
            return Column(c);
    return Column::Shelves;
}

// An option's name is its column's; the two options that are no column have
// their own.
const char *fieldName(Field field)
{
    // Capacity and Arrays are caught before columnOf, which has no way to say that no column fits.
    switch (field) {
    case Field::Capacity:
        return "capacity";
    case Field::Arrays:
        return resultName(Result::Arrays);
    default:
        return columnName(columnOf(field));
    }
}

const char *chineseColumnName(Column column) { return columnInfo(column).chinese; }

// Blanks inside the text go too, and only ASCII capitals are folded: "Stream Rate (M):" gives
// "streamrate". Bytes of other scripts pass unchanged.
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
        // Every cell gets a key, even an empty one, so that keys[i] belongs to cells[i] in the
        // later passes.
        keys.push_back(headerKey(cells[i]));
        const std::string &key = keys.back();
        const auto names = [&key](std::size_t c) {
            const auto &aliases = columnInfo(Column(c)).aliases;
            return std::find(aliases.begin(), aliases.end(), key) != aliases.end();
        };
        std::size_t c = 0;
        while (c < columnCount && !names(c))
            ++c;
        if (c < columnCount) {
            const auto column = Column(c);
            // The first cell keeps the column; a repeat is only reported, and is not carried
            // either.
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
    // No key may be added from here on: growing the vector could move the strings and leave these
    // views dangling.
    std::unordered_set<std::string_view> seen; // views the keys, which stay where they are
    for (std::size_t i : others) {
        const bool twice = !seen.insert(keys[i]).second;
        if (twice && match.problem == HeaderMatch::Problem::None) {
            match.problem = HeaderMatch::Problem::Twice;
            match.cell = i;
        }
        // Not the kind: no user's column is a near miss of the program's own.
        for (std::size_t c = 0; c < columnCount && match.problem == HeaderMatch::Problem::None; ++c)
            if (columnInfo(Column(c)).part != ColumnInfo::Output && match.columnOf[c] < 0 &&
                nearMiss(keys[i], Column(c))) {
                match.problem = HeaderMatch::Problem::NearMiss;
                match.cell = i;
                match.column = Column(c);
            }
        match.carried.push_back(i);
    }
    // Comes last so that a misspelt required column is reported as a near miss, with its cell,
    // rather than as missing.
    for (Column column : requiredColumns)
        if (match.columnOf[std::size_t(column)] < 0 &&
            match.problem == HeaderMatch::Problem::None) {
            match.problem = HeaderMatch::Problem::Missing;
            match.column = column;
        }
    return match;
}

} // namespace planning
