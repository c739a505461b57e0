/*
 * Keeps running counts of channels while a file is read from top to bottom, and tells from them
 * whether a labelled row adds up the rows above it. A camera row goes through add, which raises
 * its site's count and four wider ones. For a labelled row, check compares its channels with all
 * five and, on accepting it, clears those it closes. Calls must therefore follow the order of the
 * rows.
 */
#include "sumrows.h"

#include <variant>

#include "values.h"

namespace planning {

namespace {

void addCount(std::uint64_t &sum, std::uint64_t n)
{
    // On overflow the builtin leaves a wrapped value in sum, so the largest one replaces it.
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

SumRows::Verdict SumRows::check(SumKind kind, std::optional<std::size_t> number,
                                std::string_view key, std::string_view rate, std::string_view days,
                                std::string_view channels)
{
    Verdict verdict;
    std::uint64_t *const found = count(number, key, false);
    const std::uint64_t ofSite = found ? *found : 0;
    const bool noCount = trimmed(channels).empty();
    const auto read = readChannels(channels);
    const auto *n = std::get_if<std::uint64_t>(&read);
    const bool summed =
        n && (*n == ofSite || *n == sinceSum || *n == sinceRegion || *n == sinceTotal || *n == all);
    if (!trimmed(rate).empty() && !trimmed(days).empty() && !noCount && !summed) {
        if (!n) {
            // A refusal returns before anything is cleared, so the next labelled row is compared
            // with the same rows.
            verdict.what = Verdict::NoCount;
            return verdict;
        }
        verdict.what = Verdict::Disagrees;
        verdict.given = *n;
        verdict.expected = kind == SumKind::Total ? sinceTotal : sinceSum;
        return verdict;
    }
    verdict.oneSite =
        kind == SumKind::Sub && rowsSinceSum && !severalSinceSum && siteSinceSum == key;
    if (found)
        *found = 0;
    // After sites of 7 and 5 channels, each closed by its own sum, sinceRegion is still 12, so a
    // joint sum of 12 is accepted and only then clears it.
    if (!verdict.oneSite)
        sinceRegion = 0;
    // The first site's own sum of 7 equals sinceTotal as well; the test against ofSite keeps it
    // from closing the total.
    if (kind == SumKind::Total || (n && *n == sinceTotal && *n != ofSite))
        sinceTotal = sinceRegion = 0;
    sinceSum = 0;
    rowsSinceSum = severalSinceSum = false;
    return verdict;
}

std::uint64_t *SumRows::count(std::optional<std::size_t> number, std::string_view key, bool make)
{
    const auto byName = [&]() -> std::uint64_t * {
        if (make)
            return &byKey[std::string(key)];
        const auto found = byKey.find(std::string(key));
        return found == byKey.end() ? nullptr : &found->second;
    };
    if (!number)
        return byName();
    if (*number >= byNumber.size())
        byNumber.resize(*number + 1);
    Numbered &numbered = byNumber[*number];
    if (!numbered.begun) {
        numbered.begun = true;
        if (const auto found = byKey.find(std::string(key)); found != byKey.end()) {
            numbered.count = found->second;
            byKey.erase(found);
        }
    }
    return &numbered.count;
}

void SumRows::add(std::optional<std::size_t> number, std::string_view key,
                  std::string_view channels)
{
    if (!rowsSinceSum) {
        siteSinceSum.assign(key);
        rowsSinceSum = true;
    } else if (!severalSinceSum && siteSinceSum != key) {
        severalSinceSum = true;
    }
    // This may refer into byNumber, which count can resize, so it must not be kept across another
    // call of count.
    std::uint64_t &since = *count(number, key, true);
    const auto read = readChannels(channels);
    if (const auto *n = std::get_if<std::uint64_t>(&read)) {
        for (std::uint64_t *sum : {&since, &sinceSum, &sinceRegion, &sinceTotal, &all})
            addCount(*sum, *n);
    }
}

} // namespace planning
