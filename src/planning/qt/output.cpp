/*
 * Turns batch rows into text appended to the caller's string, as CSV or as one JSON object per
 * line. CSV cells are appended directly and must follow the order batchCsvHeader sets, while a
 * JSON row is first gathered as a list of members that exactJson then serialises. The caller has
 * to pass the same sheets flag for the header and its rows, or the cells shift against their
 * names.
 */
#include "output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

#include "values.h"

namespace planning {

namespace {

// The results after a row's site and group, in the order both outputs write them.
constexpr Result csvResults[] = {Result::CapacityTB, Result::CapacityWhole, Result::Disks,
                                 Result::Arrays,     Result::Heads,         Result::Shelves,
                                 Result::Error};

// The column and key of a row's sheet.
constexpr const char *sheetKey = "sheet";

} // namespace

std::string exactJson(const QList<JsonMember> &members)
{
    // A nlohmann object sorts its keys, so the order of the members does not show in the output.
    nlohmann::json object = nlohmann::json::object();
    for (const JsonMember &m : members) {
        // Looking up a new key inserts null, which is why the Null case has nothing to assign.
        nlohmann::json &value = object[m.key];
        switch (m.kind) {
        case JsonMember::Null:
            break;
        case JsonMember::Count:
            value = m.count;
            break;
        case JsonMember::Decimal:
            // Trailing zeros are not kept: "12.5000" comes out as 12.5.
            value = m.decimal.toDouble(); // C locale, whatever the user's
            break;
        case JsonMember::String:
            value = m.string.toStdString();
            break;
        }
    }
    // An indent of -1 keeps the object on one line, and replace writes U+FFFD for invalid UTF-8,
    // where the default handler would throw.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string batchCsvHeader(const std::vector<std::string> &carried, bool sheets)
{
    std::string header = sheets ? std::string(sheetKey) + ',' : std::string();
    header += resultName(Result::Line);
    for (Column c : {Column::Kind, Column::Site, Column::Group})
        header.append(",").append(columnName(c));
    for (Result r : csvResults)
        header.append(",").append(resultName(r));
    for (const std::string &name : carried) {
        header += ',';
        appendCsvText(header, name);
    }
    return header + '\n';
}

namespace {

void appendCount(std::string &out, std::optional<std::uint64_t> count)
{
    // No count leaves the cell empty, which keeps it distinct from 0.
    if (!count)
        return;
    // The largest 64-bit count has 20 digits, so to_chars cannot run out of room and its error
    // code needs no check.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), *count).ptr;
    out.append(digits, std::size_t(end - digits));
}

JsonMember count(Result result, std::optional<std::uint64_t> n)
{
    const char *key = resultName(result);
    return n ? JsonMember{key, JsonMember::Count, *n, {}, {}} : JsonMember::null(key);
}

const char *kindName(BatchRow::Kind kind)
{
    static const char *const names[] = {"group", "site", "total"};
    // The kind is the index, so the names must stand in the order of the enum's values.
    return names[kind];
}

} // namespace

void appendCsv(std::string &out, const BatchRow &row, bool sheets)
{
    if (sheets) {
        appendCsvText(out, row.sheet);
        out += ',';
    }
    // A total belongs to no single line; its cell stays empty, but the comma still follows so that
    // later cells keep their columns.
    if (row.kind != BatchRow::Total)
        appendCount(out, row.line);
    out += ',';
    out += kindName(row.kind);
    out += ',';
    appendCsvText(out, row.siteName);
    out += ',';
    appendCsvText(out, row.group);
    out += ',';
    // Appended without quoting, so this text must not hold a comma, quote or line break.
    out += row.capacityTB;
    // Same order as csvResults between the capacity and the error.
    for (const auto *count :
         {&row.capacityWhole, &row.disks, &row.arrays, &row.heads, &row.shelves}) {
        out += ',';
        appendCount(out, *count);
    }
    out += ',';
    appendCsvText(out, row.error);
    for (const std::string_view cell : row.carried) {
        out += ',';
        appendCsvText(out, cell);
    }
    out += '\n';
}

void appendJsonLine(std::string &out, const BatchRow &row, const std::vector<std::string> &carried,
                    bool sheets)
{
    const auto string = [](std::string key, QByteArrayView value) {
        return JsonMember{std::move(key), JsonMember::String, 0, {}, value.toByteArray()};
    };
    const bool total = row.kind == BatchRow::Total;
    const char *capacity = resultName(Result::CapacityTB), *error = resultName(Result::Error);
    const char *site = columnName(Column::Site), *group = columnName(Column::Group);
    // Null marks what does not apply: a total has no line or site, and only a group row has a
    // group. An empty capacity or error is null too, but an empty site name on a site row stays
    // "".
    QList<JsonMember> members{
        total ? JsonMember::null(resultName(Result::Line)) : count(Result::Line, row.line),
        string(columnName(Column::Kind), kindName(row.kind)),
        total ? JsonMember::null(site) : string(site, row.siteName),
        row.kind != BatchRow::Group ? JsonMember::null(group) : string(group, row.group),
        row.capacityTB.empty() ? JsonMember::null(capacity)
                               : JsonMember{capacity,
                                            JsonMember::Decimal,
                                            0,
                                            QByteArrayView(row.capacityTB).toByteArray(),
                                            {}},
        count(Result::CapacityWhole, row.capacityWhole),
        count(Result::Disks, row.disks),
        count(Result::Arrays, row.arrays),
        count(Result::Heads, row.heads),
        count(Result::Shelves, row.shelves),
        row.error.empty() ? JsonMember::null(error) : string(error, row.error)};
    if (sheets)
        members.prepend(total ? JsonMember::null(sheetKey)
                              : string(sheetKey, QByteArrayView(row.sheet.data(),
                                                                qsizetype(row.sheet.size()))));
    // The names drive the loop, so each row has every carried key: with three names and two cells
    // the third is null, and site and total rows get null for all three.
    for (std::size_t i = 0; i < carried.size(); ++i)
        members << (row.kind == BatchRow::Group && i < row.carried.size()
                        ? string(carried[i], QByteArrayView(row.carried[i].data(),
                                                            qsizetype(row.carried[i].size())))
                        : JsonMember::null(carried[i]));
    out += exactJson(members);
    out += '\n';
}

} // namespace planning
