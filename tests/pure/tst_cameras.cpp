// Cameras as designers describe them: the names of resolutions, codecs,
// activities and policies as spreadsheets write them, and a camera's rate
// from the shipped table or the user's own, worked by hand.
#include <doctest/doctest.h>

#include <string>
#include <variant>

#include "cameras.h"
#include "ratefile.h"
#include "rowreader.h"

using namespace planning;

namespace {

// A reading as text: the value's name, or "misread" or "too large".
template <typename T, typename Name> std::string shown(const Reading<T> &reading, Name name)
{
    // Misread is one alternative of the reading, so it is tested for first; the std::get below
    // would throw if the reading held a Misread.
    if (const auto *why = std::get_if<Misread>(&reading))
        return *why == Misread::TooLarge ? "too large" : "misread";
    return name(std::get<T>(reading));
}

// These two stand in for a name function when the reading is a number. A decimal is shown as its
// stored integer, so 0.35 appears as 3500 and no floating point enters the comparison.
std::string count(std::uint64_t n) { return std::to_string(n); }
std::string tenThousandths(sizing::Decimal d) { return std::to_string(d.tenThousandths); }

} // namespace

// Several spellings lead to one name. 万 is ten thousand, so 400万 is 4 million pixels, or 4MP;
// likewise 2MP gives 1080P and 8MP gives 4K. Case, spaces and full-width letters make no
// difference. A number with an incomplete unit, such as 4M or 1080, is misread, and so is the word
// for pixels alone.
TEST_CASE("resolutions by any of their names")
{
    const std::pair<const char *, const char *> cases[] = {
        {"4MP", "4MP"},    {"400万", "4MP"},      {"400万像素", "4MP"},  {"４ＭＰ", "4MP"},
        {" 4 mp ", "4MP"}, {"1080p", "1080P"},    {"2MP", "1080P"},      {"200万", "1080P"},
        {"720P", "720P"},  {"100万像素", "720P"}, {"D1", "D1"},          {"4CIF", "D1"},
        {"cif", "CIF"},    {"3MP", "3MP"},        {"5MP", "5MP"},        {"4K", "4K"},
        {"8MP", "4K"},     {"800万像素", "4K"},   {"8 MP pixels", "4K"}, {"6MP", "misread"},
        {"4M", "misread"}, {"1080", "misread"},   {"", "misread"},       {"像素", "misread"},
    };
    for (const auto &[text, expected] : cases) {
        CAPTURE(std::string(text));
        CHECK(shown(readResolution(text), resolutionName) == expected);
    }
}

TEST_CASE("codecs, activities and policies by their names")
{
    // Each row carries its own reader. The lambdas below capture nothing, so they all convert to
    // this one function pointer type although the readings they make differ in type.
    struct Case {
        const char *text;
        std::string (*read)(const char *);
        const char *expected;
    };
    const auto codec = [](const char *t) { return shown(readCodec(t), codecName); };
    const auto activity = [](const char *t) { return shown(readActivity(t), activityName); };
    const auto policy = [](const char *t) { return shown(readPolicy(t), policyName); };
    // The expected text is the name the program shows, not the one that was read: AVC comes back
    // as H.264, and H.265+ as 智能编码. Near misses such as 很高 or a bare 编码 must be misread instead of
    // matched by part of the word.
    const Case cases[] = {
        {"H.264", codec, "H.264"},
        {"h264", codec, "H.264"},
        {"AVC", codec, "H.264"},
        {"H.265", codec, "H.265"},
        {"ｈ．２６５", codec, "H.265"},
        {"HEVC", codec, "H.265"},
        {"智能编码", codec, "智能编码"},
        {"H.265+", codec, "智能编码"},
        {"Smart H.265", codec, "智能编码"},
        {"H.266", codec, "misread"},
        {"编码", codec, "misread"},
        {"低", activity, "低"},
        {"Medium", activity, "中"},
        {"高", activity, "高"},
        {"很高", activity, "misread"},
        {"全天", policy, "全天"},
        {"All day", policy, "全天"},
        {"定时", policy, "定时"},
        {"事件", policy, "事件"},
        {"Events", policy, "事件"},
        {"移动", policy, "misread"},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.text));
        CHECK(c.read(c.text) == c.expected);
    }
}

TEST_CASE("frame rates, event shares and four-decimal numbers")
{
    struct Case {
        std::string (*read)(const char *);
        const char *text, *expected;
    };
    const auto frames = [](const char *t) { return shown(readFrameRate(t), count); };
    const auto share = [](const char *t) { return shown(readEventShare(t), count); };
    const auto decimal = [](const char *t) { return shown(readFourDecimals(t), tenThousandths); };
    // The second argument lets a megabit unit follow the number. The same "8M" is therefore
    // misread by the plain decimal reader and gives 80000 here, while a K unit is refused by both.
    const auto mbps = [](const char *t) {
        return shown(readFourDecimals(t, true), tenThousandths);
    };
    // Numbers are kept in ten-thousandths, so a fifth decimal is misread, not rounded. The limit
    // is that of 64 bits: 1844674407370955.1615 is stored as 18446744073709551615, the largest
    // value, and one ten-thousandth more is too large. A share runs from 1 to 100, with 101 too
    // large but zero misread.
    const Case cases[] = {
        {frames, "25", "25"},
        {frames, "30fps", "30"},
        {frames, "15 帧", "15"},
        {frames, "0", "misread"},
        {frames, "12.5", "misread"},
        {share, "30%", "30"},
        {share, "100", "100"},
        {share, "101", "too large"},
        {share, "0%", "misread"},
        {decimal, "0.35", "3500"},
        {decimal, "1.5", "15000"},
        {decimal, "8", "80000"},
        {decimal, "0.12345", "misread"},
        {decimal, "8M", "misread"},
        {mbps, "8M", "80000"},
        {mbps, "0.5 Mbps", "5000"},
        {mbps, "4兆", "40000"},
        {mbps, "512K", "misread"},
        {decimal, "1844674407370955.1615", "18446744073709551615"},
        {decimal, "1844674407370955.1616", "too large"},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.text));
        CHECK(c.read(c.text) == c.expected);
    }
}

// The rate is the resolution's Mbps × 1024, times the codec's factor, the frame rate over 25 and
// the activity's factor, rounded up to a whole kbps. For 1080P in H.265 at 15 frames and high
// activity that is 4096 × 0.5 × 0.6 × 1.4 = 1720.32, so 1721.
TEST_CASE("a camera's rate from the shipped table")
{
    struct Case {
        Camera camera;
        std::uint64_t kbps;
    };
    using R = Resolution;
    const Case cases[] = {
        {{R::Mp4, Codec::H264, 25, Activity::Medium}, 8192}, // 8 Mbps
        {{R::Mp4, Codec::H265, 25, Activity::Medium}, 4096},
        {{R::Mp4, Codec::Smart, 25, Activity::Medium}, 2868}, // 2867.2
        {{R::P1080, Codec::H265, 15, Activity::High}, 1721},  // 1720.32
        {{R::Cif, Codec::H264, 25, Activity::Low}, 308},      // 307.2
        {{R::D1, Codec::H265, 30, Activity::Medium}, 922},    // 921.6
        {{R::K4, Codec::Smart, 12, Activity::Low}, 1652},     // 1651.5072
        {{R::P720, Codec::H264, 25, Activity::Medium}, 2048},
        {{R::Mp3, Codec::H265, 25, Activity::Medium}, 3072},
        {{R::Mp5, Codec::H264, 50, Activity::High}, 28672}, // 10 × 2 × 1.4 Mbps
    };
    for (const Case &c : cases) {
        CAPTURE(resolutionName(c.camera.resolution));
        CAPTURE(codecName(c.camera.codec));
        const CameraRate rate = cameraRate(c.camera);
        CHECK(rate.problem == CameraRate::None);
        CHECK(rate.kbps == c.kbps);
    }
    // The rows a report lists: the resolution's, the codec's, the activity's.
    const CameraRate used = cameraRate({R::P1080, Codec::H265, 15, Activity::High});
    // The result refers to rows by their index in the table used, so the indexes must be looked up
    // in that same table. Both value() and at() throw if an index is absent or out of range.
    const RateTable &table = defaultRateTable();
    CHECK(table.rates.at(used.rate.value()).resolution == R::P1080);
    CHECK(table.codecs.at(used.codec.value()).codec == Codec::H265);
    CHECK(table.activities.at(used.activity.value()).activity == Activity::High);
    CHECK(table.codecs.at(used.codec.value()).source.find("10–15 %") != std::string::npos);
}

TEST_CASE("a camera's rate from the user's own table")
{
    RateTable own = defaultRateTable();
    // The figure is in ten-thousandths, so 35000 is 3.5 Mbps. It is a rate for H.265 itself,
    // beside the shipped H.264 rate for the same resolution.
    own.rates.push_back({Resolution::Mp4, Codec::H265, {35000}, "the maker's datasheet"});
    // The codec's own rate is taken as it is, with no codec factor.
    const CameraRate taken = cameraRate({Resolution::Mp4, Codec::H265, 25, Activity::High}, own);
    CHECK(taken.problem == CameraRate::None);
    CHECK(taken.kbps == 5018); // 3.5 × 1024 × 1.4 = 5017.6
    // An absent codec index shows that no factor was applied. Halving the rate again for H.265
    // would have given 2509 instead of 5018.
    CHECK(!taken.codec);
    CHECK(own.rates.at(taken.rate.value()).source == "the maker's datasheet");

    // This table is built up from nearly nothing, so each lookup can fail on its own: first the
    // resolution, then the codec, then the activity. Members left out of a Camera take their
    // defaults, which match H.264, 25 frames and medium activity.
    RateTable few;
    few.rates.push_back({Resolution::Mp4, Codec::H264, {80000}, ""});
    few.activities.push_back({Activity::Medium, {10000}, ""});
    CHECK(cameraRate({Resolution::Cif}, few).problem == CameraRate::NoRate);
    CHECK(cameraRate({Resolution::Mp4, Codec::H265}, few).problem == CameraRate::NoCodec);
    CHECK(cameraRate({Resolution::Mp4, Codec::H264, 25, Activity::High}, few).problem ==
          CameraRate::NoActivity);
    // A factor of 10000 is 1.0, so the 8 Mbps stay 8 × 1024 = 8192 kbps.
    few.codecs.push_back({Codec::H264, {10000}, ""});
    CHECK(cameraRate({Resolution::Mp4}, few).kbps == 8192);
    // All rows are found this time, and zero frames make the rate itself impossible. The problem
    // is then Refused with the sizing's NoRate, which is not the same as CameraRate::NoRate, the
    // answer when the table has no row.
    const CameraRate refused = cameraRate({Resolution::Mp4, Codec::H264, 0}, few);
    CHECK(refused.problem == CameraRate::Refused);
    CHECK(refused.refusal == sizing::Refusal::NoRate);
}

TEST_CASE("a given rate far from the table's: beyond half of it either way")
{
    struct Case {
        std::uint64_t given, table;
        bool far;
    };
    // Exactly half away is still near. For 4096 the bounds are 2048 and 6144, both included. For
    // the odd 4097 half is 2048.5, so a difference of 2048 is near and one of 2049 is far.
    const Case cases[] = {
        {6144, 4096, false}, {6145, 4096, true}, {2048, 4096, false}, {2047, 4096, true},
        {6145, 4097, false}, {6146, 4097, true}, {2049, 4097, false}, {2048, 4097, true},
        {4096, 4096, false}, {0, 1, true},
    };
    for (const Case &c : cases) {
        CAPTURE(c.given);
        CAPTURE(c.table);
        CHECK(farFromTable(c.given, c.table) == c.far);
    }
}

TEST_CASE("a table of rates as a user writes it, over the shipped one")
{
    // A header, a rate replaced with its source kept, one added with its
    // own source, and one added with none.
    const auto read = readRateFile("\xEF\xBB\xBF分辨率,编码格式,码流(Mbps),来源\r\n"
                                   "4MP,H.264,6,\r\n"
                                   "4MP,H.265,3.5,\"maker's sheet, 2026\"\r\n"
                                   "400万像素,智能编码,2 Mbps\r\n"
                                   "4K,H.265,7,= a formula's look\r\n");
    REQUIRE(std::holds_alternative<RateTable>(read));
    const RateTable &table = std::get<RateTable>(read);
    // Four rows were read but only three are new: the H.264 rate for 4MP replaces the shipped row
    // instead of standing beside it.
    CHECK(table.rates.size() == defaultRateTable().rates.size() + 3);
    // Each written rate is multiplied by 1024 with no codec factor on top: 6 gives 6144, 3.5 gives
    // 3584 and 2 gives 2048.
    CHECK(cameraRate({Resolution::Mp4}, table).kbps == 6144);
    CHECK(cameraRate({Resolution::Mp4, Codec::H265}, table).kbps == 3584);
    CHECK(cameraRate({Resolution::Mp4, Codec::Smart}, table).kbps == 2048);
    CHECK(cameraRate({Resolution::Mp5}, table).kbps == 10240); // the shipped rate
    const auto source = [&](Codec codec) {
        for (const auto &rate : table.rates)
            if (rate.resolution == Resolution::Mp4 && rate.codec == codec)
                return rate.source;
        return std::string();
    };
    // The source cell was empty, so the replaced row keeps the shipped one. Index 5 must be the
    // 4MP row of the shipped table; a change to that table's order has to be followed here.
    CHECK(source(Codec::H264) == defaultRateTable().rates.at(5).source);
    CHECK(source(Codec::H265) == "maker's sheet, 2026");
    CHECK(source(Codec::Smart) == "the user's table");

    // Written and read back, the table is the same.
    const auto again = readRateFile(rateFileText(table), RateTable{});
    REQUIRE(std::holds_alternative<RateTable>(again));
    // The second reading starts from an empty table, so its rates come from the written text alone
    // and not from the shipped ones. The quoted source with a comma and the one beginning with an
    // equals sign go through the same round trip.
    CHECK(rateFileText(std::get<RateTable>(again)) == rateFileText(table));
}

TEST_CASE("a table of rates refused, on the line that is wrong")
{
    struct Case {
        const char *text;
        RateFileProblem::Kind kind;
        std::uint64_t line;
        const char *cell;
    };
    using P = RateFileProblem;
    const Case cases[] = {
        {"", P::NoRows, 0, ""},
        {"分辨率,编码格式,码流\n", P::NoRows, 0, ""},
        {"4MP,H.264,8\n6MP,H.264,12\n", P::NoResolution, 2, "6MP"},
        {"header\n\n4MP,H.266,8\n", P::NoCodec, 3, "H.266"},
        {"4MP,H.264,0\n", P::NoRate, 1, "0"},
        {"4M,H.264,6\n1080P,H.264,3\n", P::NoResolution, 1, "4M"}, // no header: figures
        {"\xEF\xBB\xBF" "6MP,H.264,12\n", P::NoResolution, 1, "6MP"},
        {"4MP,H.264,0.12345\n", P::NoRate, 1, "0.12345"},
        {"4MP,H.264,512K\n", P::NoRate, 1, "512K"},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.text));
        const auto read = readRateFile(c.text);
        REQUIRE(std::holds_alternative<RateFileProblem>(read));
        const RateFileProblem &problem = std::get<RateFileProblem>(read);
        CHECK(problem.kind == c.kind);
        CHECK(problem.line == c.line);
        CHECK(problem.text == c.cell);
    }
    // An unclosed quote breaks the reading of rows before there are cells to judge, so it is
    // thrown as a ReadRefusal and not returned as a RateFileProblem.
    CHECK_THROWS_AS(readRateFile("4MP,H.264,\"8\n"), ReadRefusal);
}

TEST_CASE("a rate as the table's file writes it")
{
    // Zeros at the end are dropped, along with the point when nothing follows it: 15000 is 1.5 and
    // 80000 is 8. Zeros after the point that hold a place stay, so 1 is 0.0001.
    const std::pair<std::uint64_t, const char *> cases[] = {
        {5000, "0.5"}, {15000, "1.5"}, {80000, "8"}, {3500, "0.35"}, {1, "0.0001"}, {0, "0"},
    };
    for (const auto &[tenThousandths, text] : cases)
        CHECK(mbpsText({tenThousandths}) == text);
}
