// Writing answers: JSON objects whose numbers keep every digit, CSV fields
// quoted where they need it, and the rows of a batch in either form.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "batch.h"

namespace planning {

// One member of a JSON object: a count, a capacity given by its four
// decimals, a string, or null.
struct JsonMember {
    enum Kind { Null, Count, Decimal, String };
    std::string key; // any bytes, a NUL too
    Kind kind = Null;
    std::uint64_t count = 0;
    QByteArray decimal;
    QByteArray string; // UTF-8, kept byte for byte (a leading U+FEFF too)

    static JsonMember null(std::string key) { return {std::move(key), Null, 0, {}, {}}; }
};

// The object on one line, keys in order: counts exactly as 64-bit integers,
// a capacity as the JSON number its four decimals write, text exactly.
std::string exactJson(const QList<JsonMember> &members);

// The header line and the rows of a batch answer, as CSV or as JSON lines,
// with the user's carried columns after the planner's own. With sheets (a
// workbook read sheet by sheet), a sheet column first, the sheet of each
// row's line; a sheet key in JSON.
std::string batchCsvHeader(const std::vector<std::string> &carried = {}, bool sheets = false);
void appendCsv(std::string &out, const BatchRow &row, bool sheets = false);
void appendJsonLine(std::string &out, const BatchRow &row,
                    const std::vector<std::string> &carried = {}, bool sheets = false);

} // namespace planning
