// Rows of sums: which labelled rows add up the rows above them, by site and
// over the whole file, and which are rows like any other.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "sumrows.h"

using namespace planning;

TEST_CASE("the label of a row of sums, where spreadsheet users put it")
{
    CHECK(SumRows::label("合计", "", {}) == "合计");
    CHECK(SumRows::label("东区", "小 计：", {}) == "小 计：");
    CHECK(SumRows::label("", "", {"1", "Total"}) == "Total");
    CHECK(SumRows::label("东区", "大门", {"合计栏"}).empty());
}

TEST_CASE("a labelled row is a sum only when it adds up the rows above it")
{
    struct Row {
        const char *site, *rate, *days, *channels;
        bool labelled, sum;
    };
    const std::vector<Row> rows = {
        {"东区", "4M", "30", "10", false, false},
        {"东区", "4M", "30", "99", true, false}, // adds up nothing: a group
        {"东区", "2M", "30", "20", false, false},
        {"东区", "4M", "30", "129", true, true}, // the site's rows so far
        {"西区", "4M", "30", "5", false, false},
        {"西区", "", "", "1", true, true}, // no rate or days: a sum whatever it says
        {"西区", "4M", "30", "7", false, false},
        {"西区", "4M", "30", "12", true, false}, // 西区 counts again from its last sum
        {"西区", "4M", "30", "153", true, true}, // every row since the start, 12 too
        {"南区", "4M", "30", "x", true, false},  // no count: no sum
    };
    SumRows sums;
    for (const Row &row : rows) {
        CAPTURE(std::string(row.channels));
        const bool sum = row.labelled && sums.isSum(row.site, row.rate, row.days, row.channels);
        CHECK(sum == row.sum);
        if (!sum)
            sums.add(row.site, row.channels);
    }
}
