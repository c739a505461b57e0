#include "output.h"

#include <QJsonDocument>
#include <QJsonObject>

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

QByteArray csvField(const QByteArray &field)
{
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
        !field.contains('\r'))
        return field;
    QByteArray quoted = field;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QByteArray batchCsvHeader()
{
    return "line,kind,site,group,capacity_tb,capacity_tb_whole,disks,arrays,heads,shelves,error\n";
}

void appendCsv(QByteArray &out, const BatchRow &row)
{
    out += QByteArray::number(row.line);
    out += row.site ? ",site," : ",group,";
    out += csvField(row.siteName);
    out += ',';
    out += csvField(row.group);
    for (const QByteArray *number :
         {&row.capacityTB, &row.capacityWhole, &row.disks, &row.arrays, &row.heads, &row.shelves}) {
        out += ',';
        out += *number;
    }
    out += ',';
    out += csvField(row.error.toUtf8());
    out += '\n';
}

void appendJsonLine(QByteArray &out, const BatchRow &row)
{
    const auto string = [](const char *key, const QString &value) {
        return JsonMember{key, {}, value, true};
    };
    QList<JsonMember> members{{"line", QByteArray::number(row.line), {}, false},
                              string("kind", QLatin1String(row.site ? "site" : "group")),
                              string("site", QString::fromUtf8(row.siteName)),
                              row.site ? JsonMember{"group", {}, {}, false}
                                       : string("group", QString::fromUtf8(row.group)),
                              {"capacity_tb", row.capacityTB, {}, false},
                              {"capacity_tb_whole", row.capacityWhole, {}, false},
                              {"disks", row.disks, {}, false},
                              {"arrays", row.arrays, {}, false},
                              {"heads", row.heads, {}, false},
                              {"shelves", row.shelves, {}, false},
                              row.error.isEmpty() ? JsonMember{"error", {}, {}, false}
                                                  : string("error", row.error)};
    out += exactJson(members);
    out += '\n';
}

} // namespace plan
