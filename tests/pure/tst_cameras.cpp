// Cameras as designers describe them: the names of resolutions, codecs,
// activities and policies as spreadsheets write them, and a camera's rate
// from the shipped table or the user's own, worked by hand.
#include <doctest/doctest.h>

#include <string>
#include <variant>

#include "cameras.h"

using namespace planning;

namespace {

// A reading as text: the value's name, or "misread" or "too large".
template <typename T, typename Name> std::string shown(const Reading<T> &reading, Name name)
{
    if (const auto *why = std::get_if<Misread>(&reading))
        return *why == Misread::TooLarge ? "too large" : "misread";
    return name(std::get<T>(reading));
}

std::string count(std::uint64_t n) { return std::to_string(n); }
std::string tenThousandths(sizing::Decimal d) { return std::to_string(d.tenThousandths); }

} // namespace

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
    struct Case {
        const char *text;
        std::string (*read)(const char *);
        const char *expected;
    };
    const auto codec = [](const char *t) { return shown(readCodec(t), codecName); };
    const auto activity = [](const char *t) { return shown(readActivity(t), activityName); };
    const auto policy = [](const char *t) { return shown(readPolicy(t), policyName); };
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
    const auto mbps = [](const char *t) {
        return shown(readFourDecimals(t, true), tenThousandths);
    };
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
    const RateTable &table = defaultRateTable();
    CHECK(table.rates.at(used.rate.value()).resolution == R::P1080);
    CHECK(table.codecs.at(used.codec.value()).codec == Codec::H265);
    CHECK(table.activities.at(used.activity.value()).activity == Activity::High);
    CHECK(table.codecs.at(used.codec.value()).source.find("10–15 %") != std::string::npos);
}

TEST_CASE("a camera's rate from the user's own table")
{
    RateTable own = defaultRateTable();
    own.rates.push_back({Resolution::Mp4, Codec::H265, {35000}, "the maker's datasheet"});
    // The codec's own rate is taken as it is, with no codec factor.
    const CameraRate taken = cameraRate({Resolution::Mp4, Codec::H265, 25, Activity::High}, own);
    CHECK(taken.problem == CameraRate::None);
    CHECK(taken.kbps == 5018); // 3.5 × 1024 × 1.4 = 5017.6
    CHECK(!taken.codec);
    CHECK(own.rates.at(taken.rate.value()).source == "the maker's datasheet");

    RateTable few;
    few.rates.push_back({Resolution::Mp4, Codec::H264, {80000}, ""});
    few.activities.push_back({Activity::Medium, {10000}, ""});
    CHECK(cameraRate({Resolution::Cif}, few).problem == CameraRate::NoRate);
    CHECK(cameraRate({Resolution::Mp4, Codec::H265}, few).problem == CameraRate::NoCodec);
    CHECK(cameraRate({Resolution::Mp4, Codec::H264, 25, Activity::High}, few).problem ==
          CameraRate::NoActivity);
    few.codecs.push_back({Codec::H264, {10000}, ""});
    CHECK(cameraRate({Resolution::Mp4}, few).kbps == 8192);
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
