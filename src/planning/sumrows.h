// Rows of sums in a planning file: a row labelled 合计, 小计, Total and the
// like is skipped when it adds up the rows above it, and is a row like any
// other when it does not. One rule for every reader of planning files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace planning {

class SumRows {
public:
    // The label of a row of sums: in its site or group cell, or in a cell
    // left of the site column (leftOfSite); empty when it has none.
    static std::string_view label(std::string_view site, std::string_view group,
                                  const std::vector<std::string_view> &leftOfSite);

    // Whether a labelled row of the site (by its key, siteKey: one site
    // however it is written) is a sum, which is then skipped: its rate or
    // days left empty, or its channels those of the site's rows since the
    // site began or since its last sum row, or those of every row since the
    // last sum of them all. Counts start again after it.
    bool isSum(std::string_view siteKey, std::string_view rate, std::string_view days,
               std::string_view channels);
    // A row that is planned: its channels count towards the sums below it.
    void add(std::string_view siteKey, std::string_view channels);

private:
    std::unordered_map<std::string, std::uint64_t> sinceSum; // by site key
    std::uint64_t sinceTotal = 0;
};

} // namespace planning
