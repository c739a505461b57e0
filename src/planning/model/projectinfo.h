// What a plan says about the project as a whole: its name, the customer,
// who designed it and when. A workbook keeps these as custom document
// properties, which Excel and WPS show and keep; a text file has no place
// for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace planning {

struct ProjectInfo {
    std::string name, customer, designer;
    std::string date; // YYYY-MM-DD, as written; empty when not given

    bool empty() const
    {
        return name.empty() && customer.empty() && designer.empty() && date.empty();
    }
    bool operator==(const ProjectInfo &other) const
    {
        return name == other.name && customer == other.customer && designer == other.designer &&
               date == other.date;
    }
    bool operator!=(const ProjectInfo &other) const { return !(*this == other); }
};

// A workbook's custom document properties with text values: name, value.
using DocumentProperties = std::vector<std::pair<std::string, std::string>>;

// The most characters (UTF-16 units) a project text holds: Excel's limit for
// a document property's text.
constexpr std::size_t projectTextLimit = 255;

// The text as a one-line property: control characters, line and paragraph
// breaks, spaces of every width (the ideographic one too), the byte order
// mark and the noncharacters U+FFFE and U+FFFF become spaces; spaces around
// it go.
std::string projectText(std::string_view text);

// The properties the project's texts are kept in (only those given), and
// back; properties of other names are left alone, texts past the limit cut
// to it, a date kept only as YYYY-MM-DD.
DocumentProperties projectProperties(const ProjectInfo &info);
ProjectInfo projectInfo(const DocumentProperties &properties);

// The project's texts that a workbook keeps as they are given.
enum class ProjectText { Name, Customer, Designer };

// The first of those texts that is not well-formed UTF-8, which no XML part
// can hold; none when all are.
std::optional<ProjectText> textNotUtf8(const ProjectInfo &info);

// Whether the text is a date written YYYY-MM-DD that the calendar has.
bool isoDate(std::string_view text);

} // namespace planning
