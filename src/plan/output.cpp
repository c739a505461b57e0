/*
 * Turns batch rows into CSV or JSON text without passing a number through a double. Both row
 * writers append to the caller's string and end with a line break, so rows can be gathered in one
 * buffer. A count that is absent stays distinct from zero: an empty field in CSV, null in JSON.
 */
#include "output.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>

namespace plan {

QByteArray exactJson(const QList<JsonMember> &members)
{
    QJsonObject object;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const JsonMember &m = members[i];
        if (m.isString)
            object.insert(QLatin1String(m.key), m.string);
        else if (m.digits.isEmpty())
            object.insert(QLatin1String(m.key), QJsonValue::Null);
        else
            object.insert(QLatin1String(m.key), QStringLiteral("\x01%1").arg(i));
    }
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    for (qsizetype i = 0; i < members.size(); ++i)
        if (!members[i].isString && !members[i].digits.isEmpty())
            text.replace("\"\\u0001" + QByteArray::number(i) + '"', members[i].digits);
    return text;
}

void appendCsvField(std::string &out, QByteArrayView field)
{
    const bool plain = std::none_of(field.begin(), field.end(), [](char c) {
        return c == ',' || c == '"' || c == '\n' || c == '\r';
    });
    if (plain) {
        out.append(field.data(), std::size_t(field.size()));
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

const char *batchCsvHeader()
{
    return "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error\n";
}

namespace {

void appendCount(std::string &out, std::optional<std::uint64_t> count)
{
    if (!count)
        return;
    // The largest 64-bit count has 20 digits, so the conversion always fits and its error code
    // needs no check.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), *count).ptr;
    out.append(digits, std::size_t(end - digits));
}

QByteArray digitsOf(std::optional<std::uint64_t> count)
{
    return count ? QByteArray::number(*count) : QByteArray();
}

} // namespace

void appendCsv(std::string &out, const BatchRow &row)
{
    // The order of fields has to follow batchCsvHeader; commas are written even around empty
    // values, so a row keeps its eleven fields.
    appendCount(out, row.line);
    out += row.site ? ",site," : ",group,";
    appendCsvField(out, row.siteName);
    out += ',';
    appendCsvField(out, row.group);
    out += ',';
    out.append(row.capacityTB.constData(), std::size_t(row.capacityTB.size()));
    for (const auto *count :
         {&row.capacityWhole, &row.disks, &row.arrays, &row.heads, &row.shelves}) {
        out += ',';
        appendCount(out, *count);
    }
    out += ',';
    if (!row.error.isEmpty())
        appendCsvField(out, row.error.toUtf8());
    out += '\n';
}

void appendJsonLine(std::string &out, const BatchRow &row)
{
    const auto string = [](const char *key, const QString &value) {
        return JsonMember{key, {}, value, true};
    };
    const auto number = [](const char *key, const QByteArray &digits) {
        return JsonMember{key, digits, {}, false};
    };
    // A site row has null for its group, while a group row with an empty name has an empty string.
    const QList<JsonMember> members{
        number("line", QByteArray::number(row.line)),
        string("kind", QLatin1String(row.site ? "site" : "group")),
        string("site", QString::fromUtf8(row.siteName)),
        row.site ? number("group", {}) : string("group", QString::fromUtf8(row.group)),
        number("capacity_tb", row.capacityTB),
        number("capacity_tb_whole", digitsOf(row.capacityWhole)),
        number("disks", digitsOf(row.disks)),
        number("arrays", digitsOf(row.arrays)),
        number("heads", digitsOf(row.heads)),
        number("shelves", digitsOf(row.shelves)),
        row.error.isEmpty() ? number("error", {}) : string("error", row.error)};
    out += exactJson(members).toStdString();
    out += '\n';
}

} // namespace plan
