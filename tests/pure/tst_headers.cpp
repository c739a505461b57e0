// The header row of planning files as people write it: each alias, the
// forms set aside before matching, the program's own result columns, the
// user's columns carried, and the refusals.
#include <doctest/doctest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "headers.h"

using namespace planning;

namespace {

// "site=0 rate=1(M) ... carried=4,5" (with the unit plain numbers take) or
// the problem, as the test names it.
std::string describe(const HeaderMatch &match)
{
    std::string parts;
    // Puts a space before each part but the first, so the expected strings in the tables must keep
    // single spaces and have none at either end.
    const auto add = [&parts](const std::string &part) {
        parts += (parts.empty() ? "" : " ") + part;
    };
    // Goes through the columns by number, not the cells from left to right, so the parts follow
    // the order of Column: a header with 冗余(%) in cell 4 and 小时： in cell 5 gives "hours=5 cbr=4".
    // A negative columnOf means that the header lacks the column, while 0 is the first cell and
    // counts as found.
    for (std::size_t c = 0; c < columnCount; ++c)
        if (match.columnOf[c] >= 0)
            add(std::string(columnName(Column(c))) + "=" + std::to_string(match.columnOf[c]) +
                (match.unit[c].empty() ? "" : "(" + std::string(match.unit[c]) + ")"));
    // Joined with commas before it is added, so that the carried cells make one part,
    // "carried=4,5", however many there are.
    std::string carried;
    for (std::size_t i : match.carried)
        carried += (carried.empty() ? "" : ",") + std::to_string(i);
    if (!carried.empty())
        add("carried=" + carried);
    const std::string column = columnName(match.column);
    // Only None gets to the return of the parts. A problem returns its own text and drops what was
    // gathered, so a refused header is compared by the problem alone. Cells count from 0:
    // "chanels" as the third cell gives "cell 2 near channels".
    switch (match.problem) {
    case HeaderMatch::Problem::None:
        break;
    case HeaderMatch::Problem::Missing:
        return "missing " + column;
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
    return parts;
}

// The header's cells, separated by |, as matched.
std::string matched(const std::string &header, const std::vector<ColumnMap> &maps = {})
{
    // The cells are views into header, which outlives the call to matchHeader and the description
    // made from its result.
    std::vector<std::string_view> cells;
    std::string_view rest = header;
    // Each round pushes the text before the bar, then the step cuts it off together with the bar.
    // Two bars in a row give an empty cell, which keeps its place: in "站点||码流" the rate is cell 2,
    // not 1.
    for (std::size_t bar; (bar = rest.find('|')) != rest.npos; rest.remove_prefix(bar + 1))
        cells.push_back(rest.substr(0, bar));
    // The text after the last bar has no bar to end it, so the loop leaves it over. A header of
    // three bars thus gives four cells.
    cells.push_back(rest);
    return describe(matchHeader(cells, maps));
}

} // namespace

TEST_CASE("a header row's columns")
{
    // An empty cell and a result column such as disks leave no trace in the expected text; they
    // show only as gaps in the numbers. A cell named twice is reported at its second place, so
    // "site|rate|channels|days|rate" is "twice at 4", and an alias of the same column, 码流, counts
    // as the same name.
    const std::pair<const char *, const char *> cases[] = {
        {"site|rate|channels|days", "site=0 rate=1 channels=2 days=3"},
        {"站点|码流|路数|天数", "site=0 rate=1 channels=2 days=3"},
        {"站点|分组|码流|路数|存储天数|小时|冗余|硬盘|盘位|RAID|机头|扩展柜",
         "site=0 group=1 rate=2 channels=3 days=4 hours=5 cbr=6 disk=7 bays=8 raid=9 head=10 "
         "shelves=11"},
        {"站点|码流|路数|存储时间|CBR冗余|硬盘容量|盘阵盘位数|RAID级别",
         "site=0 rate=1 channels=2 days=3 cbr=4 disk=5 bays=6 raid=7"},
        {"Site|RATE [Mbps]|Channels:|天数（天）|冗余(%)|小时：",
         "site=0 rate=1(M) channels=2 days=3 hours=5 cbr=4"},
        {"\xE3\x80\x80站 点\xE3\x80\x80|码流|路数|天数", "site=0 rate=1 channels=2 days=3"},
        {"ｓｉｔｅ|rate|channels|days", "site=0 rate=1 channels=2 days=3"},
        {"站点|码流|路数|天数|备注|地址", "site=0 rate=1 channels=2 days=3 carried=4,5"},
        {"站点|站点编号|码流|路数|天数", "site=0 rate=2 channels=3 days=4 carried=1"},
        {"站点||码流|路数|天数", "site=0 rate=2 channels=3 days=4"},
        {"line|kind|site|group|capacity_tb|capacity_tb_whole|disks|arrays|heads|error|rate|"
         "channels|days",
         "site=2 group=3 rate=10 channels=11 days=12 kind=1"},
        {"行号|行类型|站点|码流|路数|天数|净容量(TB)|整TB容量|硬盘数|存储服务器数|机头数|扩展柜数|"
         "错误",
         "site=2 rate=3 channels=4 days=5 kind=1"},
        // Refusals.
        {"site|rate|chanels|days", "cell 2 near channels"},
        {"site|rate|channels|days|crb", "cell 4 near cbr"},
        {"site|rate|channels|days|hour", "cell 4 near hours"},
        // A keyword of a column in a header that is none of its names.
        {"站点|码流|路数数|天数", "cell 2 may be channels"},
        {"站点|码流|路数|天数|冗余比例", "cell 4 may be cbr"},
        {"站点|码流|路数|天数|摄像机类型", "cell 4 may be channels"},
        {"site|rate|channels", "missing days"},
        {"site|rate|channels|days|rate", "twice at 4"},
        {"site|rate|channels|days|码流", "twice at 4"},
        {"site|rate|channels|days|备注|备注", "twice at 5"},
    };
    for (const auto &[header, meaning] : cases) {
        // Names the header in a failure's message, since all the rows share one CHECK.
        CAPTURE(header);
        CHECK(matched(header) == meaning);
    }
}

// Wide rows: every cell of the user's own, one named twice far apart, a near
// miss after them.
TEST_CASE("a header row of 20000 columns")
{
    std::string own, carried;
    // The four known columns take cells 0 to 3, so c0 is cell 4 and c19999 is cell 20003; hence i
    // + 4 in the expected list.
    for (int i = 0; i < 20000; ++i) {
        own += "|c" + std::to_string(i);
        carried += (i == 0 ? "" : ",") + std::to_string(i + 4);
    }
    CHECK(matched("site|rate|channels|days" + own) ==
          "site=0 rate=1 channels=2 days=3 carried=" + carried);
    // C0 comes right after c19999, at cell 20004, and collides with c0 in cell 4, so the user's
    // own names are compared without regard to case.
    CHECK(matched("site|rate|channels|days" + own + "|C0") == "twice at 20004");
    // With days left out, the own columns start at cell 3 and dayz lands in cell 20003. The near
    // miss is reported rather than the missing days, which points at the cell to correct.
    CHECK(matched("site|rate|channels" + own + "|dayz") == "cell 20003 near days");
}

TEST_CASE("headers by alias, keyword and unit")
{
    // The unit can decide the column: 录像时长 feeds hours with (小时) and days with (天), but is refused
    // with (分钟). It is also judged by the column: TB suits a disk and gives T, yet MB on a rate is
    // refused as bytes, where Mbps and Mb/s both give M.
    const std::pair<const char *, const char *> cases[] = {
        // Aliases a designer writes.
        {"站点名称|单路码流|通道数|保存天数", "site=0 rate=1 channels=2 days=3"},
        {"站点|码流|摄像机数量|录像天数|每天录像小时数|盘位数",
         "site=0 rate=1 channels=2 days=3 hours=4 bays=5"},
        {"站点|码流|点位数|存储周期|录像小时", "site=0 rate=1 channels=2 days=3 hours=4"},
        {"站点|码流|摄像机台数|天数", "site=0 rate=1 channels=2 days=3"},
        // A unit gives plain numbers theirs.
        {"站点|码流(Mbps)|路数|天数", "site=0 rate=1(M) channels=2 days=3"},
        {"站点|码流（kbps）|路数|天数", "site=0 rate=1(K) channels=2 days=3"},
        {"站点|码流[Mb/s]|路数|天数|硬盘(TB)", "site=0 rate=1(M) channels=2 days=3 disk=4(T)"},
        {"站点|码流|路数|天数|硬盘容量(GB)", "site=0 rate=1 channels=2 days=3 disk=4(G)"},
        {"站点|码流|路数(路)|天数(天)|冗余(%)", "site=0 rate=1 channels=2 days=3 cbr=4"},
        // Other bracketed text is set aside.
        {"站点|码流(主码流)|路数|天数|硬盘(块)", "site=0 rate=1 channels=2 days=3 disk=4"},
        // A keyword with a unit that fits one column.
        {"站点|码流|路数|天数|录像时长(小时)", "site=0 rate=1 channels=2 days=3 hours=4"},
        {"站点|码流|路数|录像时间(h)|录像时长(天)", "site=0 rate=1 channels=2 days=4 hours=3"},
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
        {"站点|码流|路数|天数|备注|净容量(TB)|硬盘数", "site=0 rate=1 channels=2 days=3 carried=4"},
    };
    for (const auto &[header, expected] : cases) {
        CAPTURE(header);
        CHECK(matched(header) == expected);
    }
}

TEST_CASE("the user's maps beat names, aliases and keywords")
{
    struct Case {
        const char *header;
        // Each map pairs a header's name, or the letter of its column, with the column it feeds.
        // An empty target, {}, has the cell carried instead.
        std::vector<ColumnMap> maps;
        const char *expected;
    };
    // A map by name finds its cell without the bracketed unit, and the unit still counts: 速率
    // mapped to the rate keeps the M of (Mbps). Mapping a cell away can also leave a needed column
    // unfilled, as 码流 with {} ends in "missing rate". Letters count from A, so E is cell 4 and F
    // is cell 5.
    const Case cases[] = {
        {"站点|码流|路数|天数|时长",
         {{"时长", Column::Hours}},
         "site=0 rate=1 channels=2 days=3 hours=4"},
        {"站点|码流|路数|天数|时长", {{"时长", {}}}, "site=0 rate=1 channels=2 days=3 carried=4"},
        {"站点|码流|路数|天数|时长",
         {{"E", Column::Hours}},
         "site=0 rate=1 channels=2 days=3 hours=4"},
        // Two columns of one name, told apart by their letters.
        {"站点|码流|路数|天数|备注|备注",
         {{"F", {}}},
         "site=0 rate=1 channels=2 days=3 carried=4,5"},
        {"站点|码流|路数|存储时间|天数", {{"D", {}}}, "site=0 rate=1 channels=2 days=4 carried=3"},
        {"站点|码流(Mbps)|路数|天数", {{"码流", {}}}, "missing rate"},
        {"站点|速率(Mbps)|路数|天数",
         {{"速率", Column::Rate}},
         "site=0 rate=1(M) channels=2 days=3"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.header);
        CHECK(matched(c.header, c.maps) == c.expected);
    }
    CHECK(columnNamed("hours") == Column::Hours);
    CHECK(columnNamed("小时") == Column::Hours);
    CHECK(columnNamed("码流") == Column::Rate);
    // A header may hold kind, and matching finds it, but it cannot be named here. 速率 is no alias
    // either, which is why the case above needs a map to make it the rate.
    CHECK(columnNamed("kind") == std::nullopt);
    CHECK(columnNamed("速率") == std::nullopt);
}

TEST_CASE("a header's unit after plain numbers; column letters")
{
    // The unit is added only to a plain number: 4K keeps its own unit, "fast" stays as it is and
    // an empty cell does not become "M". Spaces around the number go and a full-width digit
    // becomes an ordinary one, while the comma in 1,200 stays.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"4", "M", "4M"},         {" 4 ", "M", "4M"}, {"1.5", "M", "1.5M"},
        {"1,200", "K", "1,200K"}, {"４", "T", "4T"},  {"4K", "M", "4K"},
        {"fast", "M", "fast"},    {"4", "", "4"},     {"", "M", ""},
    };
    for (const auto &[cell, unit, expected] : cases) {
        CAPTURE(cell);
        // A new buffer for each case starts empty and lives until the comparison is done, so no
        // case can pass on text left by the one before.
        std::string buffer;
        CHECK(withUnit(cell, unit, buffer) == expected);
    }
    // The letters have no zero, so this is not plain base 26. One letter covers 0 to 25 and two
    // letters the next 26 * 26 = 676, up to 701; AAA therefore starts at 702. The checks sit on
    // both sides of each change of length.
    CHECK(columnLetters(0) == "A");
    CHECK(columnLetters(25) == "Z");
    CHECK(columnLetters(26) == "AA");
    CHECK(columnLetters(701) == "ZZ");
    CHECK(columnLetters(702) == "AAA");
}

TEST_CASE("how each cell of a header was read")
{
    using How = HeaderMatch::How;
    struct Case {
        const char *header;
        std::vector<ColumnMap> maps;
        // Each cell: how, the column it feeds, the unit of its numbers.
        std::vector<std::tuple<How, std::optional<Column>, std::string>> notes;
    };
    // An alias counts as How::Name just like the English name, and a map gives How::Mapped.
    // Carried, empty and result cells feed no column, so theirs is expected empty; here, unlike in
    // the described text, the last two can be told apart.
    const Case cases[] = {
        {"站点|码流(Mbps)|路数|天数|备注",
         {},
         {{How::Name, Column::Site, ""},
          {How::Name, Column::Rate, "M"},
          {How::Name, Column::Channels, ""},
          {How::Name, Column::Days, ""},
          {How::Carried, {}, ""}}},
        {"site|rate|channels|days||capacity_tb",
         {},
         {{How::Name, Column::Site, ""},
          {How::Name, Column::Rate, ""},
          {How::Name, Column::Channels, ""},
          {How::Name, Column::Days, ""},
          {How::Empty, {}, ""},
          {How::Result, {}, ""}}},
        {"站点|码流|路数|天数|班次",
         {{"E", Column::Hours}},
         {{How::Name, Column::Site, ""},
          {How::Name, Column::Rate, ""},
          {How::Name, Column::Channels, ""},
          {How::Name, Column::Days, ""},
          {How::Mapped, Column::Hours, ""}}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.header);
        std::vector<std::string_view> cells;
        std::vector<std::string> headers;
        std::string_view rest = c.header;
        for (std::size_t bar; (bar = rest.find('|')) != rest.npos; rest.remove_prefix(bar + 1))
            cells.push_back(rest.substr(0, bar));
        cells.push_back(rest);
        // Copies the texts as strings, one for each cell and in the same order, so that a note,
        // its header and its expected entry share one index.
        headers.assign(cells.begin(), cells.end());
        const auto notes = columnNotes(matchHeader(cells, c.maps), headers);
        // Must stop the test when the sizes differ: the loop below runs over notes but also
        // indexes c.notes, and a longer result would read past its end.
        REQUIRE(notes.size() == c.notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            CAPTURE(i);
            // The note keeps the header as written, brackets included: "码流(Mbps)" stays whole
            // although its unit is given apart as M.
            CHECK(notes[i].header == headers[i]);
            CHECK(notes[i].how == std::get<0>(c.notes[i]));
            CHECK(notes[i].column == std::get<1>(c.notes[i]));
            CHECK(std::string(notes[i].unit) == std::get<2>(c.notes[i]));
        }
    }
}
