/*
 * Turns a project's name, customer, designer and date into name and value pairs for a document,
 * and reads them back. In both directions a text passes through projectText, which makes it one
 * line, and then bounded, which cuts it to the limit; that order lets the cut count what is really
 * kept. Dates must also pass isoDate, or they are dropped. textNotUtf8 stands apart from that
 * path: the conversions don't call it, so a caller who needs well-formed text must ask it
 * separately.
 */
#include "projectinfo.h"

#include <algorithm>

#include "textencoding.h"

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
    // units counts UTF-16 units and at counts bytes. A four-byte character takes two units: after
    // 254 ASCII letters it would bring the count to 256, past 255, so the cut falls at byte 254
    // and the character goes whole.
    std::size_t units = 0, at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        units += length == 4 ? 2 : 1;
        if (units > projectTextLimit)
            break;
        at += length;
    }
    // A last character whose bytes run out leaves at past the end; without the min, resize would
    // pad the text with null bytes.
    text.resize(std::min(at, text.size()));
    return text;
}

} // namespace

std::string projectText(std::string_view text)
{
    // Code points read from valid UTF-8; a byte of no character stays as
    // it is, as the texts come in as UTF-8 already.
    std::string line;
    // The body moves i itself: by one over a byte that starts no character, by length over a whole
    // one.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        // The shift leaves the lead byte's own bits: E3 80 80 gives 3, then 0xC0, then 0x3000, the
        // ideographic space.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
            if ((next & 0xC0) != 0x80)
                length = 0; // no character: the byte kept as it is
            point = (point << 6) | (next & 0x3F);
        }
        if (length == 0) {
            line += text[i++];
            continue;
        }
        // Controls (C0 and C1), line and paragraph separators, spaces of
        // other widths, the byte order mark, and U+FFFE and U+FFFF, which
        // XML cannot hold.
        const bool space = point < 0x20 || (point >= 0x7F && point <= 0xA0) || point == 0x1680 ||
                           (point >= 0x2000 && point <= 0x200A) || point == 0x2028 ||
                           point == 0x2029 || point == 0x202F || point == 0x205F ||
                           point == 0x3000 || point == 0xFEFF || point == 0xFFFE || point == 0xFFFF;
        if (space)
            line += ' ';
        else
            line.append(text.substr(i, length));
        i += length;
    }
    // Every character to be trimmed is a plain space by now. Spaces inside stay one for one, so a
    // CR LF between words leaves two.
    const std::size_t first = line.find_first_not_of(' ');
    if (first == line.npos)
        return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool isoDate(std::string_view text)
{
    // The length is tested first, as the fixed indexes below rely on it.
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
    // The month is tested before it indexes days. 2024-02-29 passes; 2023-02-29 and 1900-02-29 do
    // not.
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

std::optional<ProjectText> textNotUtf8(const ProjectInfo &info)
{
    // The array's order decides which text is reported when several are malformed. The date is not
    // among them: one that isn't plain digits and hyphens is not written.
    const std::pair<ProjectText, const std::string *> texts[] = {
        {ProjectText::Name, &info.name},
        {ProjectText::Customer, &info.customer},
        {ProjectText::Designer, &info.designer}};
    for (const auto &[place, text] : texts)
        if (!isValidUtf8(*text))
            return place;
    return std::nullopt;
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
    // When a property comes twice, the later value replaces the earlier, even with an empty text.
    for (const auto &[name, value] : properties) {
        std::string *text = name == nameProperty       ? &info.name
                            : name == customerProperty ? &info.customer
                            : name == designerProperty ? &info.designer
                            : name == dateProperty     ? &info.date
                                                       : nullptr;
        if (text)
            *text = bounded(projectText(value));
    }
    // Tested after the loop, on the cleaned text, so a date with spaces around it is kept without
    // them.
    if (!isoDate(info.date))
        info.date.clear();
    return info;
}

} // namespace planning
