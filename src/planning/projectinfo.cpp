/*
 * Turns a project's name, customer, designer and date into custom document properties and reads
 * them back. Both directions put each text through projectText, which makes it one trimmed line,
 * and then bounded, which limits its length, so values read from a workbook meet the same rules as
 * those written. The date must also pass isoDate either way. An empty text is left out on writing
 * and stays empty on reading.
 */
#include "projectinfo.h"

#include <algorithm>

namespace planning {

namespace {

// Named under the program's mark, so that no other program's property of
// the same name is taken for them.
constexpr const char *nameProperty = "storage-planner.project";
constexpr const char *customerProperty = "storage-planner.customer";
constexpr const char *designerProperty = "storage-planner.designer";
constexpr const char *dateProperty = "storage-planner.date";

// The text cut to the limit at a character's start.
std::string bounded(std::string text)
{
    // Length is counted in UTF-16 units, not bytes: 号 moves at by 3 and units by 1, an emoji of
    // four bytes moves them by 4 and 2, and is dropped whole when only one unit is left.
    std::size_t units = 0, at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        units += length == 4 ? 2 : 1;
        if (units > projectTextLimit)
            break;
        at += length;
    }
    // A sequence broken off at the end, such as a lone 0xE4 as the last byte, carries at past the
    // text; without the min, resize would pad it with NUL bytes.
    text.resize(std::min(at, text.size()));
    return text;
}

} // namespace

std::string projectText(std::string_view text)
{
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+FFFE and U+FFFF, which XML cannot hold either.
        if (c == 0xEF && text.substr(i + 1, 1) == "\xBF" && text.size() > i + 2 &&
            (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            line += ' ';
            i += 2;
        } else {
            line += c < 0x20 || c == 0x7F ? ' ' : text[i];
        }
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == line.npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool isoDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const auto number = [&](std::size_t at, std::size_t length) {
        int n = 0;
        for (std::size_t i = at; i < at + length; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes days, so 13 never reads past the table. 2023-02-29
    // fails as days[1] is 28; 2000-02-29 passes and 1900-02-29 does not.
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

DocumentProperties projectProperties(const ProjectInfo &info)
{
    DocumentProperties properties;
    const auto add = [&](const char *name, const std::string &text) {
        const std::string value = bounded(projectText(text));
        if (!value.empty())
            properties.emplace_back(name, value);
    };
    add(nameProperty, info.name);
    add(customerProperty, info.customer);
    add(designerProperty, info.designer);
    if (isoDate(info.date))
        add(dateProperty, info.date);
    return properties;
}

ProjectInfo projectInfo(const DocumentProperties &properties)
{
    ProjectInfo info;
    for (const auto &[name, value] : properties) {
        std::string *text = name == nameProperty       ? &info.name
                            : name == customerProperty ? &info.customer
                            : name == designerProperty ? &info.designer
                            : name == dateProperty     ? &info.date
                                                       : nullptr;
        // A property given twice leaves its last value, even an empty one, so the date is tested
        // only after the loop.
        if (text)
            *text = bounded(projectText(value));
    }
    if (!isoDate(info.date))
        info.date.clear();
    return info;
}

} // namespace planning
