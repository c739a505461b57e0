// The report's phrases in the reader's language: its own sentences through
// its catalogue (context "report"), the rest as they are.
#pragma once

#include <QString>

#include <string_view>

#include "reportcontent.h"

namespace report {

QString shown(const planning::Phrase &phrase);
QString shown(std::string_view utf8);

} // namespace report
