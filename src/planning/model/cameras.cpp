/*
 * Reads the settings of a camera from their names and works out its stream rate from a table. The
 * read functions look a text up in the name lists, or take it as a number once its unit is
 * removed, and return a value or a Misread. cameraRate then finds the matching rows of a
 * RateTable, the built-in one or another, and passes their numbers to sizing::cameraKbps. Its
 * result keeps the indexes of the rows used, or the reason why there is no rate.
 */
#include "cameras.h"

namespace planning {

namespace {

// The names a value is read by; its first is the one shown.
template <typename T> struct Named {
    std::string_view name;
    T value;
};

// The first entry with the value wins, so the order of a list decides what is shown. Handing out
// data() as a C string works because the names are whole literals, which end in a null character.
// A value without an entry gives an empty string.
template <typename T, std::size_t N> const char *shownName(T value, const Named<T> (&names)[N])
{
    for (const Named<T> &named : names)
        if (named.value == value)
            return named.name.data();
    return "";
}

// Both sides go through compactName, so a list can hold a name as people write it, like "Smart
// H.265". The whole name has to match, not just its beginning.
template <typename T, std::size_t N>
Reading<T> byName(std::string_view text, const Named<T> (&names)[N])
{
    const std::string name = compactName(text);
    for (const Named<T> &named : names)
        if (name == compactName(named.name))
            return named.value;
    return Misread::NotOfForm;
}

// Removes a suffix the text ends with; whether it did.
bool dropSuffix(std::string &text, std::string_view suffix)
{
    // The text must be longer than the suffix: "fps" alone stays as it is and then fails as a
    // number, rather than becoming empty.
    if (text.size() <= suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    text.resize(text.size() - suffix.size());
    return true;
}

constexpr std::uint64_t percent = 100;

using R = Resolution;
// Several names lead to one value but only its first is shown: a camera entered as "4CIF" is
// listed as "D1", and "8MP" as "4K". Moving an entry can change what users see.
constexpr Named<Resolution> resolutions[] = {
    {"CIF", R::Cif},     {"D1", R::D1},      {"4CIF", R::D1},     {"720P", R::P720},
    {"1MP", R::P720},    {"100万", R::P720}, {"1080P", R::P1080}, {"2MP", R::P1080},
    {"200万", R::P1080}, {"3MP", R::Mp3},    {"300万", R::Mp3},   {"4MP", R::Mp4},
    {"400万", R::Mp4},   {"5MP", R::Mp5},    {"500万", R::Mp5},   {"4K", R::K4},
    {"8MP", R::K4},      {"800万", R::K4},
};
// H.264+ and H.265+ are both listed as Codec::Smart, so which of the two was entered is not kept.
constexpr Named<Codec> codecs[] = {
    {"H.264", Codec::H264},        {"H264", Codec::H264},        {"264", Codec::H264},
    {"AVC", Codec::H264},          {"H.265", Codec::H265},       {"H265", Codec::H265},
    {"265", Codec::H265},          {"HEVC", Codec::H265},        {"智能编码", Codec::Smart},
    {"smart codec", Codec::Smart}, {"smart", Codec::Smart},      {"H.265+", Codec::Smart},
    {"H265+", Codec::Smart},       {"H.264+", Codec::Smart},     {"H264+", Codec::Smart},
    {"Smart H.265", Codec::Smart}, {"Smart H265", Codec::Smart},
};
constexpr Named<Activity> activities[] = {
    {"低", Activity::Low},        {"low", Activity::Low}, {"中", Activity::Medium},
    {"medium", Activity::Medium}, {"高", Activity::High}, {"high", Activity::High},
};
constexpr Named<Policy> policies[] = {
    {"全天", Policy::AllDay},         {"all day", Policy::AllDay}, {"定时", Policy::Scheduled},
    {"scheduled", Policy::Scheduled}, {"事件", Policy::Events},    {"events", Policy::Events},
    {"event", Policy::Events},
};

} // namespace

const char *resolutionName(Resolution resolution) { return shownName(resolution, resolutions); }
const char *codecName(Codec codec) { return shownName(codec, codecs); }
const char *activityName(Activity activity) { return shownName(activity, activities); }
const char *policyName(Policy policy) { return shownName(policy, policies); }

// At most one suffix is removed: "400万像素" is looked up as "400万" and gives Mp4.
Reading<Resolution> readResolution(std::string_view text)
{
    std::string name = compactName(text);
    if (!dropSuffix(name, "像素"))
        dropSuffix(name, "pixels");
    return byName(name, resolutions);
}

Reading<Codec> readCodec(std::string_view text) { return byName(text, codecs); }
Reading<Activity> readActivity(std::string_view text) { return byName(text, activities); }
Reading<Policy> readPolicy(std::string_view text) { return byName(text, policies); }

// The unit is optional and only one is removed, so "25fps", "25帧/秒" and "25" all read as 25. Zero
// is refused here although readCount may accept it; its own refusals are passed on unchanged.
Reading<std::uint64_t> readFrameRate(std::string_view text)
{
    std::string name = compactName(text);
    if (!dropSuffix(name, "fps") && !dropSuffix(name, "帧/秒") && !dropSuffix(name, "帧/s"))
        dropSuffix(name, "帧");
    const auto read = readCount(name);
    if (const auto *frames = std::get_if<std::uint64_t>(&read); frames && *frames == 0)
        return Misread::NotOfForm;
    return read;
}

// Accepts 1 to 100, with or without the percent sign. "0%" is reported as not of the form and
// "150%" as too large, so the two get different messages.
Reading<std::uint64_t> readEventShare(std::string_view text)
{
    std::string name = compactName(text);
    dropSuffix(name, "%");
    const auto read = readCount(name);
    if (const auto *share = std::get_if<std::uint64_t>(&read); share && *share == 0)
        return Misread::NotOfForm;
    if (const auto *share = std::get_if<std::uint64_t>(&read); share && *share > percent)
        return Misread::TooLarge;
    return read;
}

// Built on the first call and shared by all later ones; a caller that wants to edit it needs a
// copy of its own.
const RateTable &defaultRateTable()
{
    static const RateTable table = [] {
        const std::string notes = "GB 51348-2019 §14.3.3, explanatory notes: ";
        const std::string guides =
            "Chinese integrators' bit-rate guides (zsk.wanbushu.com/html/spjk-show-1106.html, "
            "www.hanhgk.com/h-nd-76.html)";
        RateTable t;
        // Numbers are in ten-thousandths: 5000 is 0.5 Mbit/s and 40000 is 4. Every rate here is
        // for the reference codec, so the other codecs are reached through their factors.
        const auto rate = [&](Resolution resolution, std::uint64_t tenThousandths,
                              std::string source) {
            t.rates.push_back({resolution, referenceCodec, {tenThousandths}, std::move(source)});
        };
        rate(Resolution::Cif, 5000, notes + "“352×288分辨率的单路视频码率可用512kbps估算”");
        rate(Resolution::D1, 15000, notes + "“704×576分辨率的单路视频码率可用3×512kbps估算”");
        // 4 Mbit/s × 0.92 / 2.07 is about 1.78, rounded to 2.
        rate(Resolution::P720, 20000,
             "derived: 2MP's rate × the pixel ratio (0.92 / 2.07 MP), "
             "rounded");
        rate(Resolution::P1080, 40000, guides);
        rate(Resolution::Mp3, 60000, guides);
        rate(Resolution::Mp4, 80000, guides);
        // This rate and the next are written out, not computed: 8 × 5/4 = 10 and 8 × 8/4 = 16.
        // They do not follow when the 4MP rate is changed.
        rate(Resolution::Mp5, 100000, "derived: 4MP's rate × 5/4");
        rate(Resolution::K4, 160000, "derived: 4MP's rate × 8/4");
        // Factors on the reference rate, in the same unit: 5000 halves it. Smart's 0.35 is 30 %
        // below the 0.5 of H.265.
        t.codecs = {
            {Codec::H264, {10000}, "the reference rates' codec"},
            {Codec::H265,
             {5000},
             "the same guides; an independent test measured savings of only 10–15 %: edit the "
             "factor where that holds"},
            {Codec::Smart, {3500}, "best case: makers claim 30–80 % below H.265"},
        };
        const std::string scale = "a chosen scale, with no neutral source";
        // An activity without a row here makes cameraRate fail with NoActivity, as there is no
        // fallback.
        t.activities = {
            {Activity::Low, {6000}, scale},
            {Activity::Medium, {10000}, "the reference rates' activity"},
            {Activity::High, {14000}, scale},
        };
        return t;
    }();
    return table;
}

namespace {

// The first row of the table's rows that matches, by index.
template <typename Row, typename Matches>
std::optional<std::size_t> firstRow(const std::vector<Row> &rows, Matches matches)
{
    // When rows repeat, the first one counts and the later ones have no effect.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (matches(rows[i]))
            return i;
    return std::nullopt;
}

} // namespace

// With the default table a 1080P camera using H.265 has no rate row of its own, so the reference
// rate of 4 Mbit/s is taken with the factor 0.5, which makes 2 Mbit/s before frame rate and
// activity. On a failure the rows found so far stay in the result beside the problem.
CameraRate cameraRate(const Camera &camera, const RateTable &table)
{
    CameraRate found;
    const auto rateRow = [&](Codec codec) {
        return firstRow(table.rates, [&](const RateTable::Rate &rate) {
            return rate.resolution == camera.resolution && rate.codec == codec;
        });
    };
    // The codec's own rate, else the reference codec's and the factor.
    sizing::Decimal codecFactor;
    // A row for the camera's own codec is used directly: found.codec stays empty and codecFactor
    // keeps its default value. The reference codec takes this path too, so its row among the
    // factors is not consulted.
    found.rate = rateRow(camera.codec);
    if (!found.rate) {
        found.rate = rateRow(referenceCodec);
        if (!found.rate) {
            found.problem = CameraRate::NoRate;
            return found;
        }
        // Looked up only when the reference rate stands in, so a table may leave out the factor of
        // a codec that has its own rates.
        found.codec = firstRow(table.codecs, [&](const RateTable::CodecFactor &factor) {
            return factor.codec == camera.codec;
        });
        if (!found.codec) {
            found.problem = CameraRate::NoCodec;
            return found;
        }
        codecFactor = table.codecs[*found.codec].factor;
    }
    found.activity = firstRow(table.activities, [&](const RateTable::ActivityFactor &factor) {
        return factor.activity == camera.activity;
    });
    if (!found.activity) {
        found.problem = CameraRate::NoActivity;
        return found;
    }
    const auto kbps =
        sizing::cameraKbps(table.rates[*found.rate].mbps, codecFactor, camera.framesPerSecond,
                           table.activities[*found.activity].factor);
    // The rows exist but the arithmetic can still refuse the numbers; its reason is passed on in
    // refusal.
    if (!kbps) {
        found.problem = CameraRate::Refused;
        found.refusal = kbps.refusal();
        return found;
    }
    found.kbps = *kbps;
    return found;
}

// Far means more than half the table's rate away, in either direction. For 4000 a difference of
// 2000 is not far and 2001 is; for 5 the half is cut to 2, so 2 is not far and 3 is. The smaller
// rate is taken from the larger because an unsigned difference would otherwise wrap.
bool farFromTable(std::uint64_t givenKbps, std::uint64_t tableKbps)
{
    const std::uint64_t apart =
        givenKbps > tableKbps ? givenKbps - tableKbps : tableKbps - givenKbps;
    // apart > table / 2 exactly: for an odd rate, the half's floor is below
    // the half, and the next whole number above it.
    return apart > tableKbps / 2;
}

} // namespace planning
