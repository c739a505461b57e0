// Rows of sums in a planning file: a row labelled 合计, 小计, Total and the
// like is skipped when it adds up the rows above it, and refused when its
// count of channels says it adds up something else. One rule for every
// reader of planning files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "headers.h"

namespace planning {

class SumRows {
public:
    struct Label {
        std::string_view text; // the cell that holds it; empty for none
        SumKind kind = SumKind::None;
    };
    // The label of a row of sums: in its site or group cell, or in a cell
    // left of the site column (leftOfSite).
    static Label label(std::string_view site, std::string_view group,
                       const std::vector<std::string_view> &leftOfSite);

    // What a labelled row of the site above is. Sites are named by their
    // key (siteKey): one site however it is written.
    struct Verdict {
        enum What {
            Sum,       // a row of sums, skipped
            Disagrees, // its channels (given) are not the sum of the rows it closes (expected)
            NoCount,   // its channels are no count, so it sums nothing
        };
        What what = Sum;
        std::uint64_t given = 0, expected = 0;
        // A sum of the site above alone, whose hardware is the site's.
        bool oneSite = false;
    };
    // A labelled row is a sum when its rate or days are empty, or its
    // channels are empty or those of the rows it closes: the site's rows
    // since the site began or since its last sum, the rows since the last
    // sum of any kind, since the last sum of several sites, since the last
    // total, or every row above. Counts start again after it.
    // The site is named by its key, and once the reader has booked it, by
    // its number in the book too (number), which finds its count without
    // hashing the key; what was counted under the key alone moves to the
    // number.
    Verdict check(SumKind kind, std::optional<std::size_t> number, std::string_view key,
                  std::string_view rate, std::string_view days, std::string_view channels);
    // A row that is read as cameras, planned or refused, hidden or not: its
    // channels count towards the sums below it.
    void add(std::optional<std::size_t> number, std::string_view key, std::string_view channels);

private:
    // A site's channels since its last sum.
    std::uint64_t *count(std::optional<std::size_t> number, std::string_view key, bool make);
    struct Numbered {
        bool begun = false; // its count under the key alone taken over
        std::uint64_t count = 0;
    };
    std::vector<Numbered> byNumber;
    std::unordered_map<std::string, std::uint64_t> byKey; // sites not booked yet
    std::uint64_t sinceSum = 0, sinceRegion = 0, sinceTotal = 0, all = 0;
    std::string siteSinceSum; // the site of the rows since the last sum
    bool severalSinceSum = false, rowsSinceSum = false;
};

} // namespace planning
