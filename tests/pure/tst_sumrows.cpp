// Rows of sums: which cells label one, which labelled rows add up the rows
// above them (by site, by region, over the whole file), and which say they
// do but add up something else.
#include <doctest/doctest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sumrows.h"

using namespace planning;

TEST_CASE("the label of a row of sums, where spreadsheet users put it")
{
    CHECK(SumRows::label("合计", "", {}).text == "合计");
    CHECK(SumRows::label("东区", "小 计：", {}).text == "小 计：");
    CHECK(SumRows::label("", "", {"1", "Total"}).text == "Total");
    CHECK(SumRows::label("东区", "大门", {"合计栏"}).text.empty());
    CHECK(SumRows::label("A区小计", "", {}).kind == SumKind::Sub);
    CHECK(SumRows::label("东区", "合计", {}).kind == SumKind::Total);
}

TEST_CASE("a sum's label alone or beside a name, and not inside a word")
{
    struct Case {
        const char *cell;
        SumKind kind;
    };
    const Case cases[] = {
        {"合计", SumKind::Total},        {"合　计：", SumKind::Total},
        {"A区小计", SumKind::Sub},       {"小计（B区）", SumKind::Sub},
        {"小计 (B区)", SumKind::Sub},    {"C区 合计", SumKind::Total},
        {"A Total", SumKind::Total},     {"Total: A", SumKind::Total},
        {"ＴＯＴＡＬ", SumKind::Total},  {"Grand Total", SumKind::Total},
        {"Subtotal", SumKind::Sub},      {"sum", SumKind::Sub},
        {"A 汇总", SumKind::Sub},        {"总计", SumKind::Total},
        {"综合计划部", SumKind::None},   {"总计量室", SumKind::None},
        {"数据汇总中心", SumKind::None}, {"Checksum", SumKind::None},
        {"Totally", SumKind::None},      {"会计室", SumKind::None},
        {"东区", SumKind::None},         {"", SumKind::None},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.cell));
        CHECK(sumLabel(c.cell) == c.kind);
    }
}

TEST_CASE("a labelled row is a sum when it adds up the rows it closes, refused otherwise")
{
    using V = SumRows::Verdict;
    struct Row {
        const char *site, *rate, *days, *channels;
        SumKind label;
        V::What what;
        std::uint64_t expected; // for a row refused
        bool oneSite;
    };
    const SumKind none = SumKind::None, sub = SumKind::Sub, total = SumKind::Total;
    const std::vector<Row> rows = {
        {"东区", "4M", "30", "10", none, V::Sum, 0, false},
        {"东区", "2M", "30", "20", none, V::Sum, 0, false},
        {"东区", "4M", "30", "99", sub, V::Disagrees, 30, false}, // adds up nothing
        {"东区", "4M", "30", "30", sub, V::Sum, 0, true},         // the site's rows
        {"西区", "4M", "30", "5", none, V::Sum, 0, false},
        {"西区", "", "", "1", sub, V::Sum, 0, true}, // no rate or days: a sum whatever it says
        {"西区", "4M", "30", "7", none, V::Sum, 0, false},
        {"西区", "4M", "30", "", sub, V::Sum, 0, true}, // no channels: a sum
        {"南区", "4M", "30", "3", none, V::Sum, 0, false},
        {"北区", "4M", "30", "4", none, V::Sum, 0, false},
        {"北区", "4M", "30", "7", sub, V::Sum, 0, false}, // a region: since the last sum
        {"北区", "4M", "30", "x", sub, V::NoCount, 0, false},
        {"北区", "4M", "30", "40", total, V::Disagrees, 49, false},
        {"北区", "4M", "30", "49", total, V::Sum, 0, false}, // every row above, 99 not
    };
    // Sites named by their key alone, and by their number once booked, as a
    // reader books a site at its first row: the verdicts are the same.
    for (const bool numbered : {false, true}) {
        CAPTURE(numbered);
        SumRows sums;
        std::map<std::string, std::size_t> book;
        const auto number = [&](const char *site) -> std::optional<std::size_t> {
            if (!numbered)
                return std::nullopt;
            return book.emplace(site, book.size()).first->second;
        };
        for (const Row &row : rows) {
            CAPTURE(std::string(row.channels));
            if (row.label == SumKind::None) {
                sums.add(number(row.site), row.site, row.channels);
                continue;
            }
            const V verdict =
                sums.check(row.label, number(row.site), row.site, row.rate, row.days, row.channels);
            CHECK(verdict.what == row.what);
            if (verdict.what == V::Disagrees)
                CHECK(verdict.expected == row.expected);
            if (verdict.what == V::Sum)
                CHECK(verdict.oneSite == row.oneSite);
        }
    }
}

TEST_CASE("rows counted before their site is booked, as hidden rows are, count for it after")
{
    SumRows sums;
    sums.add(std::nullopt, "东区", "10"); // a hidden row, its site not booked yet
    sums.add(0, "西区", "1");
    sums.add(1, "东区", "5"); // booked now
    CHECK(sums.check(SumKind::Sub, 1, "东区", "4M", "30", "15").what == SumRows::Verdict::Sum);
    CHECK(sums.check(SumKind::Sub, 1, "东区", "4M", "30", "15").what ==
          SumRows::Verdict::Disagrees); // counted again from the sum on
}

TEST_CASE("a region's sum after the sums of its sites")
{
    SumRows sums;
    const auto sum = [&](const char *site, const char *channels) {
        return sums.check(SumKind::Sub, std::nullopt, site, "4M", "30", channels).what ==
               SumRows::Verdict::Sum;
    };
    sums.add(std::nullopt, "A1", "10");
    CHECK(sum("A1", "10"));
    sums.add(std::nullopt, "A2", "5");
    CHECK(sum("A2", "5"));
    CHECK(sum("A2", "15")); // A区小计: both sites
    sums.add(std::nullopt, "B1", "2");
    CHECK(sum("B1", "2"));
    sums.add(std::nullopt, "B2", "3");
    CHECK(sum("B2", "3"));
    CHECK(sum("B2", "5")); // B区小计: since A's
    CHECK(sums.check(SumKind::Total, std::nullopt, "B2", "4M", "30", "20").what ==
          SumRows::Verdict::Sum);
}
