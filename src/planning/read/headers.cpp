/*
 * Reads a header row into a HeaderMatch and spots the rows that hold sums. Header texts are
 * compared by a key (no blanks, colon or bracketed unit, in lower case), looked up in the column
 * table that columnInfo gives, and the bracketed unit is looked up apart. matchHeader goes over
 * the cells once, settles the headers known by their unit alone when the whole row has been seen,
 * then checks the carried columns and last the missing ones; the first problem found is the one
 * reported. columnNotes turns that match into notes to show, and withUnit puts the unit a match
 * found behind a plain number. sumLabel stands apart: it works on a single cell and needs no
 * header.
 */
#include "headers.h"

#include <algorithm>
#include <unordered_map>

#include "values.h"

namespace planning {

namespace {

// Compares bytes; in UTF-8 a whole character can match only at a character's start, so Han endings
// are found correctly.
bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Without one trailing colon, and then one trailing bracketed unit: the
// name, and the unit.
std::pair<std::string_view, std::string_view> splitUnit(std::string_view text)
{
    // Both parts are views into text, so whatever holds the text must outlive them. "Rate (Mbps)
    // :" gives "Rate" and "Mbps".
    text = trimmed(text);
    if (endsWith(text, ":"))
        text = trimmed(text.substr(0, text.size() - 1));
    static const std::pair<std::string_view, std::string_view> brackets[] = {
        {"(", ")"}, {"[", "]"}, {"【", "】"}};
    for (const auto &[open, close] : brackets) {
        if (!endsWith(text, close))
            continue;
        // The last opening bracket counts, so "a(b)(c)" gives "a(b)" and "c". A text that is all
        // bracket, as "(TB)", has its bracket at 0 and stays a name, since a header needs one.
        const std::size_t at = text.rfind(open);
        if (at != std::string_view::npos && at != 0)
            return {trimmed(text.substr(0, at)),
                    trimmed(text.substr(at + open.size(),
                                        text.size() - at - open.size() - close.size()))};
    }
    return {text, {}};
}

// Without blanks (line breaks too: a header cell wrapped by hand reads as
// one line), in lower case unless told.
std::string compared(std::string_view text, bool lower = true)
{
    // Bytes of Han characters lie outside the blanks and A to Z whether char is signed or not, so
    // they are kept as they are. Case is kept on request because MB and Mb differ by it alone.
    std::string key;
    for (char c : text)
        if (c != ' ' && (c < '\t' || c > '\r'))
            key += lower && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return key;
}

// One edit (insert, delete, replace) or one swap of neighbours apart.
bool oneEditApart(std::string_view a, std::string_view b)
{
    // Equal texts are no miss. This also makes sure that, for equal lengths, the scan below stops
    // at a differing byte inside both.
    if (a == b)
        return false;
    // From here a is the shorter one, so an insertion and a deletion are the same case.
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    // i becomes the length of the common beginning. All of this counts bytes: replacing a Han
    // character may change up to three of them and then is no single edit.
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    if (a.size() == b.size()) {
        if (a.substr(i + 1) == b.substr(i + 1))
            return true; // replaced
        // "rate" and "raet" part at i = 2: t and e stand crossed and nothing follows, so they are
        // a swap. The test on i + 1 keeps the reads inside the text when just the last byte
        // differs.
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
               a.substr(i + 2) == b.substr(i + 2); // swapped
    }
    // b has one byte more, so it is skipped in b alone: "site" and "sites" part at 4, and both
    // rests are empty.
    return a.substr(i) == b.substr(i + 1); // inserted
}

// Edits are tried on the first alias only, while a longer header that holds an alias anywhere is a
// miss for any of them. The key must be in headerKey's form, as the aliases are compared byte by
// byte.
bool nearMiss(std::string_view key, Column column)
{
    const auto &names = columnInfo(column).aliases;
    if (oneEditApart(key, names[0]))
        return true;
    return std::any_of(names.begin(), names.end(), [key](std::string_view name) {
        return key.size() > name.size() && key.find(name) != std::string_view::npos;
    });
}

bool isdigitAt(std::string_view text, std::size_t i) { return text[i] >= '0' && text[i] <= '9'; }

// The column whose keyword the header holds, the first in the table's order.
std::optional<Column> keywordColumn(std::string_view key)
{
    // Table order decides, not the place in the header: a header with keywords of two columns goes
    // to the column that stands first in the table.
    for (std::size_t c = 0; c < columnCount; ++c)
        for (std::string_view word : columnInfo(Column(c)).keywords)
            if (key.find(word) != std::string_view::npos)
                return Column(c);
    return {};
}

// What plain numbers take after them under a unit of the column; empty when
// the column has no such unit.
std::optional<std::string_view> suffixOf(Column column, std::string_view unit)
{
    // The unit is expected in lower case, as headerUnit gives it. Callers test whether a value
    // came back, not whether it is empty, so a unit with an empty suffix still counts as known.
    for (const ColumnInfo::Unit &u : columnInfo(column).units)
        if (u.name == unit)
            return u.suffix;
    return {};
}

// The columns whose units hold the unit.
std::vector<Column> unitColumns(std::string_view unit)
{
    std::vector<Column> columns;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (suffixOf(Column(c), unit))
            columns.push_back(Column(c));
    return columns;
}

// MB, KB/s: bytes, where a rate is in bits.
bool inBytes(std::string_view unit)
{
    // Needs the unit in its own case: "MB" and "KB/s" are bytes, "Mb" and "Mbps" are not. In lower
    // case "MB" and "Mb" would be the same.
    return unit.size() >= 2 && std::string_view("MmKk").find(unit[0]) != std::string_view::npos &&
           unit[1] == 'B';
}

bool isResult(std::string_view key)
{
    // The names go through headerKey too, so 净容量(TB) is compared as 净容量 and is recognised with
    // another bracketed unit or none.
    return std::any_of(resultNames.begin(), resultNames.end(), [key](const ResultName &name) {
        return key == headerKey(name.english) || key == headerKey(name.chinese);
    });
}

} // namespace

// resultName indexes this array by the value of Result, so an entry added or moved here must be
// added or moved in the enum as well, or outputs get the wrong names.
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

Column columnOf(Field field)
{
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).option == field)
            return Column(c);
    // A field that is no column's option ends here, which is why fieldName deals with Capacity and
    // Arrays before it calls this.
    return Column::Shelves;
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

const char *chineseColumnName(Column column) { return columnInfo(column).chinese; }

std::string acceptedColumns()
{
    std::string names;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (columnInfo(Column(c)).part != ColumnInfo::Output)
            names.append(names.empty() ? "" : ", ")
                .append(columnName(Column(c)))
                .append(" (")
                .append(chineseColumnName(Column(c)))
                .append(")");
    return names;
}

std::string headerKey(std::string_view header)
{
    std::string buffer;
    // compared makes its own string, so nothing returned refers to the local buffer.
    return compared(splitUnit(plainText(header, buffer)).first);
}

std::string headerUnit(std::string_view header)
{
    std::string buffer;
    return compared(splitUnit(plainText(header, buffer)).second);
}

std::string unitOf(std::string_view cell)
{
    // The brackets are taken off after folding: "( TB )" becomes "(tb)" and then "tb". A bare pair
    // of brackets is not longer than its marks and stays, and is then dropped as no known unit.
    std::string buffer;
    std::string unit = compared(plainText(cell, buffer));
    for (const auto &[open, close] :
         {std::pair<std::string_view, std::string_view>{"(", ")"}, {"[", "]"}, {"【", "】"}})
        if (unit.size() > open.size() + close.size() && unit.compare(0, open.size(), open) == 0 &&
            endsWith(unit, close))
            unit = unit.substr(open.size(), unit.size() - open.size() - close.size());
    return unitColumns(unit).empty() ? std::string() : unit;
}

std::optional<std::string_view> unitSuffix(Column column, std::string_view unit)
{
    return suffixOf(column, unit);
}

std::string columnLetters(std::size_t index)
{
    std::string letters;
    // Letters count without a zero, hence the 1 added at first and taken off at each step. Index
    // 27 becomes 28: 27 % 26 = 1 gives B, 27 / 26 = 1 goes on and gives A, so AB.
    for (++index; index != 0; index = (index - 1) / 26)
        letters.insert(letters.begin(), char('A' + (index - 1) % 26));
    return letters;
}

std::optional<Column> columnNamed(std::string_view name)
{
    // Matches whole aliases only, with no near misses or keywords, and leaves output columns out,
    // so they cannot be named as input.
    const std::string key = headerKey(name);
    for (std::size_t c = 0; c < columnCount; ++c) {
        const ColumnInfo &info = columnInfo(Column(c));
        if (info.part != ColumnInfo::Output &&
            std::find(info.aliases.begin(), info.aliases.end(), key) != info.aliases.end())
            return Column(c);
    }
    return {};
}

std::string_view withUnit(std::string_view cell, std::string_view unit, std::string &buffer)
{
    if (unit.empty())
        return cell;
    std::string plain;
    const std::string_view number = trimmed(plainText(cell, plain));
    // Digits, commas and dots starting with a digit: "1,000" takes the unit, while "-4", ".5" and
    // "4M" come back untouched. The form of the number is not checked here, so "1.2.3" takes it
    // too.
    const bool isNumber = !number.empty() && isdigitAt(number, 0) &&
                          std::all_of(number.begin(), number.end(), [](char c) {
                              return (c >= '0' && c <= '9') || c == ',' || c == '.';
                          });
    if (!isNumber)
        return cell;
    // The result is a view of buffer, which the caller must keep, unchanged, as long as the view
    // is used.
    buffer.assign(number);
    buffer += unit;
    return buffer;
}

HeaderMatch matchHeader(const std::vector<std::string_view> &cells,
                        const std::vector<ColumnMap> &maps)
{
    HeaderMatch match;
    match.columnOf.fill(-1);
    // Carried is the starting value, so cells put among the others need no mark of their own.
    match.how.assign(cells.size(), HeaderMatch::How::Carried);
    // Later problems are dropped, so the order of the calls decides which one the user hears of.
    const auto refuse = [&match](HeaderMatch::Problem problem, std::size_t cell, Column column) {
        if (match.problem != HeaderMatch::Problem::None)
            return;
        match.problem = problem;
        match.cell = cell;
        match.column = column;
    };
    const auto take = [&](std::size_t cell, Column column, HeaderMatch::How how) {
        int &at = match.columnOf[std::size_t(column)];
        // otherCell is set only along with a refusal recorded here; without the check on problem,
        // an earlier refusal would get a cell that has nothing to do with it.
        if (at >= 0 && match.problem == HeaderMatch::Problem::None) {
            refuse(HeaderMatch::Problem::Twice, cell, column);
            match.otherCell = std::size_t(at);
        }
        // The first cell keeps the column. The second is still marked with how it was read, though
        // no column points to it.
        at = at >= 0 ? at : int(cell);
        match.how[cell] = how;
    };
    // Headers read by a keyword and their unit: a column's name or alias
    // elsewhere in the row beats them (单路码流 beside 总码流(Mbps)).
    std::vector<std::pair<std::size_t, Column>> byUnit;
    // One key for each cell, by the cell's index, the empty ones too, so that keys[i] holds for
    // all the steps below.
    std::vector<std::string> keys;
    std::vector<std::size_t> others; // cells that name no input column
    std::vector<bool> mappedOthers;  // of those, the ones the maps carry
    for (std::size_t i = 0; i < cells.size(); ++i) {
        keys.push_back(headerKey(cells[i]));
        // Good for this round only: the next push_back may move the strings.
        const std::string &key = keys.back();
        const std::string unit = headerUnit(cells[i]);
        std::string buffer;
        // The unit once more with its case kept, for inBytes; unit itself is in lower case for the
        // table.
        const std::string rawUnit = compared(splitUnit(plainText(cells[i], buffer)).second, false);

        // The maps: by the header's text first, then by its letters.
        const auto mapped = [&]() -> const ColumnMap * {
            // An empty key is left out, or a map whose header folds to nothing would catch the
            // blank cells.
            for (const ColumnMap &map : maps)
                if (!key.empty() && headerKey(map.header) == key)
                    return &map;
            // Letters are compared exactly, so a map must give them as capitals, as columnLetters
            // writes them.
            for (const ColumnMap &map : maps)
                if (map.header == columnLetters(i))
                    return &map;
            return nullptr;
        }();
        // Hides the function of the same name. Bytes are tested first, because the lower-case unit
        // no longer tells them from bits. A unit of another column is refused, but one that no
        // column knows is ignored, since brackets may hold any remark.
        const auto unitOf = [&](Column column) {
            if (unit.empty())
                return;
            if (column == Column::Rate && inBytes(rawUnit))
                refuse(HeaderMatch::Problem::ByteUnit, i, column);
            else if (const auto suffix = suffixOf(column, unit))
                match.unit[std::size_t(column)] = *suffix;
            else if (!unitColumns(unit).empty())
                refuse(HeaderMatch::Problem::ForeignUnit, i, column);
        };
        // Comes before the test for an empty key, so a column without a header can still be mapped
        // by its letters.
        if (mapped) {
            if (mapped->column) {
                take(i, *mapped->column, HeaderMatch::How::Mapped);
                unitOf(*mapped->column);
            } else {
                others.push_back(i);
                // The flag spares the cell the checks for doubles and near misses below: the user
                // has said that it is to be carried.
                mappedOthers.push_back(true);
            }
            continue;
        }
        if (key.empty()) {
            // A cell without a header is neither a column nor carried, as it never gets into
            // others.
            match.how[i] = HeaderMatch::How::Empty;
            continue;
        }
        std::size_t c = 0;
        const auto names = [&key](std::size_t c) {
            const auto &aliases = columnInfo(Column(c)).aliases;
            return std::find(aliases.begin(), aliases.end(), key) != aliases.end();
        };
        while (c < columnCount && !names(c))
            ++c;
        if (c < columnCount) {
            const auto &aliases = columnInfo(Column(c)).aliases;
            // The first two aliases count as the column's own names; a match with a later one is
            // noted as Alias.
            take(i, Column(c),
                 key == aliases[0] || key == aliases[1] ? HeaderMatch::How::Name
                                                        : HeaderMatch::How::Alias);
            unitOf(Column(c));
        } else if (isResult(key)) {
            match.how[i] = HeaderMatch::How::Result;
        } else if (const auto keyword = keywordColumn(key)) {
            const std::vector<Column> fits =
                unit.empty() ? std::vector<Column>() : unitColumns(unit);
            // The unit picks the column, even when the keyword belongs to another one; the
            // keyword's column only serves the refusal. Without a unit there are no fits, so the
            // header is refused.
            if (fits.size() == 1) {
                byUnit.emplace_back(i, fits[0]);
            } else {
                refuse(HeaderMatch::Problem::Keyword, i, *keyword);
            }
        } else {
            others.push_back(i);
            mappedOthers.push_back(false);
        }
    }
    for (const auto &[i, column] : byUnit) {
        // A column already held by a name, an alias or a map leaves this cell to the user. When
        // another cell took it by unit, neither is better, so take goes on to refuse the pair as
        // Twice.
        if (match.columnOf[std::size_t(column)] >= 0 &&
            match.how[std::size_t(match.columnOf[std::size_t(column)])] != HeaderMatch::How::Unit) {
            others.push_back(i); // carried, as the user's own
            mappedOthers.push_back(false);
            continue;
        }
        take(i, column, HeaderMatch::How::Unit);
        std::string buffer;
        const std::string unit = headerUnit(cells[i]);
        const std::string rawUnit = compared(splitUnit(plainText(cells[i], buffer)).second, false);
        // No test for a foreign unit is needed: the unit itself chose the column.
        if (column == Column::Rate && inBytes(rawUnit))
            refuse(HeaderMatch::Problem::ByteUnit, i, column);
        else if (const auto suffix = suffixOf(column, unit))
            match.unit[std::size_t(column)] = *suffix;
    }
    // The user's own columns in the order of the row.
    std::vector<std::size_t> order(others.size());
    for (std::size_t o = 0; o < order.size(); ++o)
        order[o] = o;
    // The cells given up just above were added at the end, out of the row's order. Sorting indexes
    // instead of the cells lets the flags move along with them.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return others[a] < others[b]; });
    {
        std::vector<std::size_t> sortedOthers;
        std::vector<bool> sortedMapped;
        for (std::size_t o : order) {
            sortedOthers.push_back(others[o]);
            sortedMapped.push_back(mappedOthers[o]);
        }
        others = std::move(sortedOthers);
        mappedOthers = std::move(sortedMapped);
    }
    // Counted even when a problem was found, so namesRequired can still tell a header row with a
    // fault from a row that is no header.
    for (Column column : requiredColumns)
        match.requiredFound += match.columnOf[std::size_t(column)] >= 0;
    std::unordered_map<std::string_view, std::size_t> seen; // views the keys, which stay put
    for (std::size_t o = 0; o < others.size(); ++o) {
        const std::size_t i = others[o];
        // emplace leaves an existing entry alone, so first is the earliest cell with this key.
        const auto [first, fresh] = seen.emplace(keys[i], i);
        if (!keys[i].empty() && !fresh && !mappedOthers[o] &&
            match.problem == HeaderMatch::Problem::None) {
            // Written directly, not through refuse, as no planner column is meant: column keeps
            // its default and ownColumn tells which kind of double this is.
            match.problem = HeaderMatch::Problem::Twice;
            match.cell = i;
            match.otherCell = first->second;
            match.ownColumn = true;
        }
        // Not the kind: no user's column is a near miss of the program's own.
        for (std::size_t c = 0;
             c < columnCount && !mappedOthers[o] && match.problem == HeaderMatch::Problem::None;
             ++c)
            if (columnInfo(Column(c)).part != ColumnInfo::Output && match.columnOf[c] < 0 &&
                nearMiss(keys[i], Column(c))) {
                // Reached only for a column the row lacks: beside a "site" column, "sites" is
                // simply carried; without one it is probably a slip and is refused.
                match.problem = HeaderMatch::Problem::NearMiss;
                match.cell = i;
                match.column = Column(c);
            }
        // Filled even after a problem, so carried is complete either way.
        match.carried.push_back(i);
    }
    // Comes last, so a near miss is reported rather than the missing column it explains. Of
    // several missing ones, the first in requiredColumns is named.
    for (Column column : requiredColumns)
        if (match.columnOf[std::size_t(column)] < 0 &&
            match.problem == HeaderMatch::Problem::None) {
            match.problem = HeaderMatch::Problem::Missing;
            match.column = column;
        }
    return match;
}

std::vector<ReadingPlan::ColumnNote> columnNotes(const HeaderMatch &match,
                                                 std::vector<std::string> headers)
{
    std::vector<ReadingPlan::ColumnNote> notes;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        // headers must not have more entries than the row that was matched, since how is read by
        // the same index.
        ReadingPlan::ColumnNote note{std::move(headers[i]), match.how[i], {}, {}};
        for (std::size_t c = 0; c < columnCount; ++c)
            if (match.columnOf[c] == int(i)) {
                // A cell feeds at most one column. The second cell of a double gets none, as
                // columnOf points to the first.
                note.column = Column(c);
                note.unit = match.unit[c];
                // Only the days column has such a unit; one that daysPerUnit gives no count for
                // leaves 0.
                if (Column(c) == Column::Days && !note.unit.empty())
                    note.daysEach = daysPerUnit(note.unit).value_or(0);
            }
        notes.push_back(std::move(note));
    }
    return notes;
}

SumKind sumLabel(std::string_view cell)
{
    cell = trimmed(cell);
    // Bytes, not characters: 80 hold some 26 Han characters. Longer cells are taken for prose.
    if (cell.empty() || cell.size() > 80)
        return SumKind::None;
    // Most cells, names and numbers, hold no label; a label begins or ends
    // the cell (before a colon).
    std::string_view end = cell;
    while (!end.empty() && (end.back() == ':' || end.back() == ' '))
        end.remove_suffix(1);
    // The full-width colon is three bytes in UTF-8, so the loop above, which looks at single
    // bytes, cannot take it off.
    if (end.size() >= 3 && end.substr(end.size() - 3) == "\xEF\xBC\x9A") // ：
        end.remove_suffix(3);
    if (end.empty())
        return SumKind::None;
    // Its first byte tells the label a cell may begin with (合, 小, 总, 汇, t,
    // s, g), and its last byte before a colon the one it may end with (计, 总,
    // l, m); full-width forms are looked at whole.
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    // Only a is folded, so word must be in lower case, and a must be at least as long: begins and
    // ends check that first.
    const auto folded = [](std::string_view a, std::string_view word) {
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i]) != word[i])
                return false;
        return true;
    };
    const auto begins = [&](std::string_view word) {
        return cell.size() >= word.size() && folded(cell.substr(0, word.size()), word);
    };
    const auto ends = [&](std::string_view word) {
        return end.size() >= word.size() && folded(end.substr(end.size() - word.size()), word);
    };
    // Full-width forms are three bytes beginning with EF, so the cell's first byte, or the third
    // from its end, gives them away. The bytes cannot be compared with the labels before folding.
    const bool fullWidth =
        byte(cell.front()) == 0xEF || (end.size() >= 3 && byte(end[end.size() - 3]) == 0xEF);
    // Only a first sieve that builds no string. It may let through too much, as "summary" by its
    // "sum"; the rules further down turn that away.
    bool may = fullWidth;
    switch (cell.front()) {
    case '\xE5':
    case '\xE6':
        may = may || begins("合计") || begins("总计") || begins("小计") || begins("汇总");
        break;
    case 't':
    case 'T':
        may = may || begins("total");
        break;
    case 's':
    case 'S':
        may = may || begins("sum") || begins("sub");
        break;
    case 'g':
    case 'G':
        may = may || begins("grand");
        break;
    }
    switch (end.back()) {
    case '\xA1':
        may = may || ends("计");
        break;
    case '\xBB':
        may = may || ends("总");
        break;
    case 'l':
    case 'L':
        may = may || ends("total");
        break;
    case 'm':
    case 'M':
        may = may || ends("sum");
        break;
    }
    if (!may)
        return SumKind::None;
    // The cell folded: full-width forms as ASCII, runs of blanks as one
    // space, in lower case, without a trailing colon.
    std::string buffer, label;
    // A blank at the start or after another blank is dropped, so "Grand   Total" becomes "grand
    // total", the form the words below have.
    for (char c : plainText(cell, buffer)) {
        const bool blank = c == ' ' || (c >= '\t' && c <= '\r');
        if (blank && (label.empty() || label.back() == ' '))
            continue;
        label += blank ? ' ' : c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    // Han labels are often spread out with blanks (合 计), so they are looked for without any. Latin
    // ones need the blanks to show where a word ends.
    std::string compact;
    for (char c : label)
        if (c != ' ')
            compact += c;
    // What may follow a label that begins the cell: a bracket, a colon or a
    // dash before the name it sums (小计（B区）, Total: A).
    const auto opens = [](std::string_view rest) {
        rest = trimmed(rest);
        for (std::string_view mark : {"(", "[", "【", "<", "《", ":", "-", "—", "_", "/"})
            if (rest.substr(0, mark.size()) == mark)
                return true;
        return false;
    };
    struct Label {
        std::string_view text;
        SumKind kind;
    };
    // A Han label ends the cell beside its name (A区小计, C区 合计) or
    // begins it before a bracket; inside a word (综合计划部, 总计量室) it is
    // no label.
    for (const Label &han : {Label{"合计", SumKind::Total}, Label{"总计", SumKind::Total},
                             Label{"小计", SumKind::Sub}, Label{"汇总", SumKind::Sub}}) {
        // At the end no mark is needed: A区小计 is a sum. 综合计划部 has 合计 only in its middle, and 总计量室
        // begins with 总计 but goes on with 量, which is no mark, so both fail.
        if (compact == han.text || endsWith(compact, han.text))
            return han.kind;
        if (compact.compare(0, han.text.size(), han.text) == 0 &&
            opens(std::string_view(compact).substr(han.text.size())))
            return han.kind;
    }
    // A Latin label is a word of its own: A Total, Total (A), but not
    // Checksum.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    // "sub total" must come before "total": "a sub total" also ends in "total" after a space and
    // would be taken for a Total.
    for (const Label &word : {Label{"grand total", SumKind::Total}, Label{"subtotal", SumKind::Sub},
                              Label{"sub total", SumKind::Sub}, Label{"total", SumKind::Total},
                              Label{"sum", SumKind::Sub}}) {
        if (label == word.text)
            return word.kind;
        // The whole label was compared just above, so here it is longer than the word and the byte
        // before the word exists. In "checksum" that byte is k, so it is no label.
        if (endsWith(label, word.text) && !letter(label[label.size() - word.text.size() - 1]))
            return word.kind;
        // "total: a" goes on with a colon and counts; "total a" and "summary" go on without a mark
        // and do not.
        if (label.compare(0, word.text.size(), word.text) == 0 &&
            opens(std::string_view(label).substr(word.text.size())))
            return word.kind;
    }
    return SumKind::None;
}

} // namespace planning
