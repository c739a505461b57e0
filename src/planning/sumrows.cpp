/*
 * Tells rows of sums from planned rows by running counts of channels: add raises one count for the
 * row's site and one for the whole file, and isSum compares a labelled row with both. Rows must
 * come in file order, since a sum restarts what it closes.
 */
#include "sumrows.h"

#include <variant>

#include "headers.h"
#include "values.h"

namespace planning {

std::string_view SumRows::label(std::string_view site, std::string_view group,
                                const std::vector<std::string_view> &leftOfSite)
{
    if (isSumLabel(site))
        return site;
    if (isSumLabel(group))
        return group;
    for (std::string_view cell : leftOfSite)
        if (isSumLabel(cell))
            return cell;
    return {};
}

bool SumRows::isSum(std::string_view siteKey, std::string_view rate, std::string_view days,
                    std::string_view channels)
{
    const auto read = readChannels(channels);
    const auto *n = std::get_if<std::uint64_t>(&read);
    const auto found = sinceSum.find(std::string(siteKey));
    const bool ofSite = n && found != sinceSum.end() && *n == found->second;
    const bool ofAll = n && *n == sinceTotal;
    if (!trimmed(rate).empty() && !trimmed(days).empty() && !ofSite && !ofAll)
        return false;
    if (found != sinceSum.end())
        found->second = 0;
    // A sum that fits both counts closes the site alone: after 10 + 20 in the first site, a 30
    // leaves sinceTotal at 30, so 5 more channels can still end in a total of 35.
    if (ofAll && !ofSite)
        sinceTotal = 0;
    return true;
}

void SumRows::add(std::string_view siteKey, std::string_view channels)
{
    std::uint64_t &since = sinceSum[std::string(siteKey)];
    const auto read = readChannels(channels);
    if (const auto *n = std::get_if<std::uint64_t>(&read)) {
        // Sticks at the maximum, as a wrapped count could match a small sum by chance.
        if (__builtin_add_overflow(since, *n, &since))
            since = UINT64_MAX;
        if (__builtin_add_overflow(sinceTotal, *n, &sinceTotal))
            sinceTotal = UINT64_MAX;
    }
}

} // namespace planning
