// Header rows as Chinese designers write them: the aliases they use, a unit
// in brackets that settles a column or gives plain numbers their unit,
// keywords that must not be carried in silence, and the user's own maps.
#include <doctest/doctest.h>

#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "headers.h"

using namespace planning;

namespace {

std::vector<std::string_view> split(std::string_view header, std::vector<std::string> &cells)
{
    std::stringstream stream{std::string(header)};
    for (std::string cell; std::getline(stream, cell, '|');)
        cells.push_back(cell);
    return {cells.begin(), cells.end()};
}

// "rate=1(M) hours=4" for the columns found, with any unit; or the problem.
std::string describe(const HeaderMatch &match)
{
    const std::string column = columnName(match.column);
    switch (match.problem) {
    case HeaderMatch::Problem::None:
    case HeaderMatch::Problem::Missing:
        break;
    case HeaderMatch::Problem::Twice:
        return "twice at " + std::to_string(match.cell);
    case HeaderMatch::Problem::NearMiss:
        return "cell " + std::to_string(match.cell) + " near " + column;
    case HeaderMatch::Problem::Keyword:
        return "cell " + std::to_string(match.cell) + " may be " + column;
    case HeaderMatch::Problem::ForeignUnit:
        return "cell " + std::to_string(match.cell) + " foreign unit";
    case HeaderMatch::Problem::ByteUnit:
        return "cell " + std::to_string(match.cell) + " in bytes";
    }
    std::string out;
    for (std::size_t c = 0; c < columnCount; ++c)
        if (match.columnOf[c] >= 0 && Column(c) != Column::Site) {
            out += (out.empty() ? "" : " ") + std::string(columnName(Column(c))) + "=" +
                   std::to_string(match.columnOf[c]);
            if (!match.unit[c].empty())
                out += "(" + std::string(match.unit[c]) + ")";
        }
    for (std::size_t i : match.carried)
        out += " carried=" + std::to_string(i);
    return out;
}

} // namespace

TEST_CASE("headers by alias, keyword and unit")
{
    const std::pair<const char *, const char *> cases[] = {
        // Aliases a designer writes.
        {"站点名称|单路码流|通道数|保存天数", "rate=1 channels=2 days=3"},
        {"站点|码流|摄像机数量|录像天数|每天录像小时数|盘位数",
         "rate=1 channels=2 days=3 hours=4 bays=5"},
        {"站点|码流|点位数|存储周期|录像小时", "rate=1 channels=2 days=3 hours=4"},
        {"站点|码流|摄像机台数|天数", "rate=1 channels=2 days=3"},
        // A unit gives plain numbers theirs.
        {"站点|码流(Mbps)|路数|天数", "rate=1(M) channels=2 days=3"},
        {"站点|码流（kbps）|路数|天数", "rate=1(K) channels=2 days=3"},
        {"站点|码流[Mb/s]|路数|天数|硬盘(TB)", "rate=1(M) channels=2 days=3 disk=4(T)"},
        {"站点|码流|路数|天数|硬盘容量(GB)", "rate=1 channels=2 days=3 disk=4(G)"},
        {"站点|码流|路数(路)|天数(天)|冗余(%)", "rate=1 channels=2 days=3 cbr=4"},
        // Other bracketed text is set aside.
        {"站点|码流(主码流)|路数|天数|硬盘(块)", "rate=1 channels=2 days=3 disk=4"},
        // A keyword with a unit that fits one column.
        {"站点|码流|路数|天数|录像时长(小时)", "rate=1 channels=2 days=3 hours=4"},
        {"站点|码流|路数|录像时间(h)|录像时长(天)", "rate=1 channels=2 days=4 hours=3"},
        // A keyword without one is refused, naming the column it may mean.
        {"站点|码流|路数|天数|时长", "cell 4 may be hours"},
        {"站点|码流|路数|天数|录像时长说明", "cell 4 may be hours"},
        {"站点|码流|路数|天数|通道号", "cell 4 may be channels"},
        {"站点|码流|路数|天数|硬盘型号", "cell 4 may be disk"},
        {"站点|码流|路数|天数|保存位置", "cell 4 may be days"},
        {"站点|码流|路数|天数|冗余比例", "cell 4 may be cbr"},
        {"站点|码率|路数|天数", "cell 1 may be rate"},
        {"站点|码流|路数|天数|录像时长(分钟)", "cell 4 may be hours"},
        // Units that cannot be.
        {"站点|码流(MB)|路数|天数", "cell 1 in bytes"},
        {"站点|码流(KB/s)|路数|天数", "cell 1 in bytes"},
        {"站点|码流|路数|天数(TB)", "cell 3 foreign unit"},
        // A user's own columns are carried; the program's own results are not.
        {"站点|码流|路数|天数|备注|净容量(TB)|硬盘数", "rate=1 channels=2 days=3 carried=4"},
    };
    for (const auto &[header, expected] : cases) {
        CAPTURE(header);
        std::vector<std::string> cells;
        CHECK(describe(matchHeader(split(header, cells))) == expected);
    }
}

TEST_CASE("the user's maps beat names, aliases and keywords")
{
    struct Case {
        const char *header;
        std::vector<ColumnMap> maps;
        const char *expected;
    };
    const Case cases[] = {
        {"站点|码流|路数|天数|时长", {{"时长", Column::Hours}}, "rate=1 channels=2 days=3 hours=4"},
        {"站点|码流|路数|天数|时长", {{"时长", {}}}, "rate=1 channels=2 days=3 carried=4"},
        {"站点|码流|路数|天数|时长", {{"E", Column::Hours}}, "rate=1 channels=2 days=3 hours=4"},
        // Two columns of one name, told apart by their letters.
        {"站点|码流|路数|天数|备注|备注",
         {{"F", {}}},
         "rate=1 channels=2 days=3 carried=4 carried=5"},
        {"站点|码流|路数|存储时间|天数", {{"D", {}}}, "rate=1 channels=2 days=4 carried=3"},
        {"站点|码流(Mbps)|路数|天数", {{"码流", {}}}, "channels=2 days=3 carried=1"},
        {"站点|速率(Mbps)|路数|天数", {{"速率", Column::Rate}}, "rate=1(M) channels=2 days=3"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.header);
        std::vector<std::string> cells;
        CHECK(describe(matchHeader(split(c.header, cells), c.maps)) == c.expected);
    }
    CHECK(columnNamed("hours") == Column::Hours);
    CHECK(columnNamed("小时") == Column::Hours);
    CHECK(columnNamed("码流") == Column::Rate);
    CHECK(columnNamed("kind") == std::nullopt);
    CHECK(columnNamed("速率") == std::nullopt);
}

TEST_CASE("a header's unit after plain numbers; column letters")
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"4", "M", "4M"},         {" 4 ", "M", "4M"}, {"1.5", "M", "1.5M"},
        {"1,200", "K", "1,200K"}, {"４", "T", "4T"},  {"4K", "M", "4K"},
        {"fast", "M", "fast"},    {"4", "", "4"},     {"", "M", ""},
    };
    for (const auto &[cell, unit, expected] : cases) {
        CAPTURE(cell);
        std::string buffer;
        CHECK(withUnit(cell, unit, buffer) == expected);
    }
    CHECK(columnLetters(0) == "A");
    CHECK(columnLetters(25) == "Z");
    CHECK(columnLetters(26) == "AA");
    CHECK(columnLetters(701) == "ZZ");
    CHECK(columnLetters(702) == "AAA");
}
