// Writing answers: JSON objects whose numbers keep every digit, CSV fields
// quoted where they need it, and the rows of a batch in either form.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <string>

#include "batch.h"

namespace plan {

// One member of a JSON object: a number given by its digits, a string, or
// null when both are empty.
struct JsonMember {
    const char *key;
    QByteArray digits;
    QString string;
    bool isString = false;
};

// The object on one line. JSON writers hold numbers as doubles, so each
// number goes in as a marker that its digits then replace.
QByteArray exactJson(const QList<JsonMember> &members);

// Appends the field as RFC 4180 wants it: quoted, with its quotes doubled,
// when it holds a comma, a quote or a line break.
void appendCsvField(std::string &out, QByteArrayView field);

// The header line and the rows of a batch answer, as CSV or as JSON lines.
const char *batchCsvHeader();
void appendCsv(std::string &out, const BatchRow &row);
void appendJsonLine(std::string &out, const BatchRow &row);

} // namespace plan
