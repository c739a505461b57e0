#include "sumrows.h"

#include <variant>

#include "values.h"

namespace planning {

namespace {

void addCount(std::uint64_t &sum, std::uint64_t n)
{
    if (__builtin_add_overflow(sum, n, &sum))
        sum = UINT64_MAX;
}

} // namespace

SumRows::Label SumRows::label(std::string_view site, std::string_view group,
                              const std::vector<std::string_view> &leftOfSite)
{
    for (std::string_view cell : {site, group})
        if (const SumKind kind = sumLabel(cell); kind != SumKind::None)
            return {cell, kind};
    for (std::string_view cell : leftOfSite)
        if (const SumKind kind = sumLabel(cell); kind != SumKind::None)
            return {cell, kind};
    return {};
}

SumRows::Verdict SumRows::check(SumKind kind, std::string_view site, std::string_view rate,
                                std::string_view days, std::string_view channels)
{
    Verdict verdict;
    const auto found = bySite.find(std::string(site));
    const std::uint64_t ofSite = found != bySite.end() ? found->second : 0;
    const bool noCount = trimmed(channels).empty();
    const auto read = readChannels(channels);
    const auto *n = std::get_if<std::uint64_t>(&read);
    const bool summed =
        n && (*n == ofSite || *n == sinceSum || *n == sinceRegion || *n == sinceTotal || *n == all);
    if (!trimmed(rate).empty() && !trimmed(days).empty() && !noCount && !summed) {
        if (!n) {
            verdict.what = Verdict::NoCount;
            return verdict;
        }
        verdict.what = Verdict::Disagrees;
        verdict.given = *n;
        verdict.expected = kind == SumKind::Total ? sinceTotal : sinceSum;
        return verdict;
    }
    verdict.oneSite =
        kind == SumKind::Sub && rowsSinceSum && !severalSinceSum && siteSinceSum == site;
    if (found != bySite.end())
        found->second = 0;
    if (!verdict.oneSite)
        sinceRegion = 0;
    if (kind == SumKind::Total || (n && *n == sinceTotal && *n != ofSite))
        sinceTotal = sinceRegion = 0;
    sinceSum = 0;
    rowsSinceSum = severalSinceSum = false;
    return verdict;
}

void SumRows::add(std::string_view site, std::string_view channels)
{
    if (!rowsSinceSum) {
        siteSinceSum.assign(site);
        rowsSinceSum = true;
    } else if (!severalSinceSum && siteSinceSum != site) {
        severalSinceSum = true;
    }
    std::uint64_t &since = bySite[std::string(site)];
    const auto read = readChannels(channels);
    if (const auto *n = std::get_if<std::uint64_t>(&read)) {
        for (std::uint64_t *sum : {&since, &sinceSum, &sinceRegion, &sinceTotal, &all})
            addCount(*sum, *n);
    }
}

} // namespace planning
