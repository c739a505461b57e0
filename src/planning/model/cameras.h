// Cameras as designers describe them: a resolution, a codec, a frame rate
// and how busy the scene is, and how they are recorded (all day, on a
// schedule or on events). A camera's rate comes from a table of reference
// rates with their sources, which the user may replace; the factors for the
// codec and the activity are rows of the same table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording.h"
#include "sizing.h"
#include "values.h"

namespace planning {

enum class Resolution { Cif, D1, P720, P1080, Mp3, Mp4, Mp5, K4 };
enum class Codec { H264, H265, Smart };
enum class Activity { Low, Medium, High };
enum class Policy { AllDay, Scheduled, Events };

constexpr std::uint64_t defaultFrameRate = sizing::referenceFrameRate;
constexpr Activity defaultActivity = Activity::Medium;
constexpr Codec referenceCodec = Codec::H264;

// As the tables and the writers show them: 4MP, H.265, 中, 事件.
const char *resolutionName(Resolution resolution);
const char *codecName(Codec codec);
const char *activityName(Activity activity);
const char *policyName(Policy policy);

// CIF, D1 (4CIF), 720P (1MP, 100万), 1080P (2MP, 200万), 3MP, 4MP, 5MP
// and 4K (8MP) by any of those names, with 像素 or "pixels" after the
// count, in any case and width.
Reading<Resolution> readResolution(std::string_view text);
// H.264 (H264, 264, AVC), H.265 (H265, 265, HEVC), 智能编码 (smart codec,
// H.265+, H.264+, Smart H.265).
Reading<Codec> readCodec(std::string_view text);
// 低, 中, 高 (low, medium, high).
Reading<Activity> readActivity(std::string_view text);
// 全天 (all day), 定时 (scheduled: the hours column), 事件 (on events).
Reading<Policy> readPolicy(std::string_view text);
// Frames a second: a whole number from 1 (25, 25fps, 25帧).
Reading<std::uint64_t> readFrameRate(std::string_view text);
// The share of the time recorded on events: 1 to 100, with or without %.
Reading<std::uint64_t> readEventShare(std::string_view text);

// The table a camera's rate is found in.
struct RateTable {
    // A reference rate: a resolution's at 25 frames a second and medium
    // activity, for one codec.
    struct Rate {
        Resolution resolution = Resolution::P1080;
        Codec codec = referenceCodec;
        sizing::Decimal mbps;
        std::string source;
    };
    struct CodecFactor {
        Codec codec = referenceCodec;
        sizing::Decimal factor;
        std::string source;
    };
    struct ActivityFactor {
        Activity activity = defaultActivity;
        sizing::Decimal factor;
        std::string source;
    };
    std::vector<Rate> rates;
    std::vector<CodecFactor> codecs;
    std::vector<ActivityFactor> activities;
};

// The table this program ships, with where each figure comes from.
const RateTable &defaultRateTable();

struct Camera {
    Resolution resolution = Resolution::P1080;
    Codec codec = referenceCodec;
    std::uint64_t framesPerSecond = defaultFrameRate;
    Activity activity = defaultActivity;
};

// A camera's rate and the rows of the table it came from, for a report's
// assumptions; or why there is none.
struct CameraRate {
    enum Problem {
        None,
        NoRate,     // the table has no rate for the resolution
        NoCodec,    // nor for the codec, and no factor for it
        NoActivity, // the table has no factor for the activity
        Refused,    // the arithmetic refused (refusal)
    };
    Problem problem = None;
    sizing::Refusal refusal = sizing::Refusal::NoRate;
    std::uint64_t kbps = 0;
    std::optional<std::size_t> rate, codec, activity; // rows of the table used
};

// A rate for the resolution and codec is taken as it is; else the
// resolution's rate for the reference codec times the codec's factor. The
// activity's factor and the frame rate over 25 scale either.
CameraRate cameraRate(const Camera &camera, const RateTable &table = defaultRateTable());

// Whether a rate given beside a camera's description is farther from the
// table's than half the table's rate, which the reading notes.
bool farFromTable(std::uint64_t givenKbps, std::uint64_t tableKbps);

} // namespace planning
