#include "recording.h"

namespace sizing {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t kbpsPerMbps = 1024;
constexpr std::uint64_t bothRulesChannels = 128;

std::optional<std::uint64_t> narrowed(u128 value)
{
    if (value > ~std::uint64_t{0})
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

} // namespace

Result<std::uint64_t> kbpsOf(const StreamRate &rate)
{
    if (rate.mbpsReal == 1.5)
        return kbpsPerMbps * 3 / 2;
    if (rate.kbps != 0)
        return rate.kbps;
    if (const auto kbps = narrowed(u128{rate.mbps} * kbpsPerMbps))
        return *kbps;
    return Refusal::TooLarge;
}

Result<std::uint64_t> cameraKbps(Decimal referenceMbps, Decimal codec,
                                 std::uint64_t framesPerSecond, Decimal activity)
{
    // rate = x y / d, rounded up, with x = reference * codec (below 2^128),
    // y = frames * activity * 1024 and d = 25 * 10^12. Split x = qx d + rx
    // and y = qy d + ry: x y / d = qx y + rx qy + rx ry / d, where rx ry is
    // below 2^90 and only the last part can leave a fraction.
    constexpr u128 d = u128{referenceFrameRate} * 1000000000000;
    constexpr u128 most = ~std::uint64_t{0};
    const u128 x = u128{referenceMbps.tenThousandths} * codec.tenThousandths;
    const u128 framesTimesActivity = u128{framesPerSecond} * activity.tenThousandths;
    if (x == 0 || framesTimesActivity == 0)
        return Refusal::NoRate;
    // Beyond 2^118, y / d alone is beyond 2^64 Kbps.
    if (framesTimesActivity >> 108 != 0)
        return Refusal::TooLarge;
    const u128 y = framesTimesActivity * kbpsPerMbps;
    const u128 qx = x / d, rx = x % d, qy = y / d, ry = y % d;
    if ((qx != 0 && y > most / qx) || rx * qy > most)
        return Refusal::TooLarge; // a part alone is beyond 64 bits
    const u128 kbps = qx * y + rx * qy + (rx * ry + d - 1) / d;
    if (const auto narrow = narrowed(kbps))
        return *narrow;
    return Refusal::TooLarge;
}

Result<Uplink> uplink(const UplinkCameras &cameras)
{
    const u128 doubled = u128{cameras.streamsKbps} * 2;
    const u128 withShown =
        u128{cameras.streamsKbps} + u128{cameras.shownChannels} * cameras.highestMainKbps;
    Uplink result;
    u128 kbps = 0;
    if (cameras.channels < bothRulesChannels) {
        kbps = doubled;
    } else if (cameras.channels > bothRulesChannels) {
        kbps = withShown;
        result.rule = Uplink::WithShown;
    } else {
        kbps = doubled > withShown ? doubled : withShown;
        result.rule = Uplink::Both;
    }
    const auto narrow = narrowed(kbps);
    if (!narrow)
        return Refusal::TooLarge;
    result.kbps = *narrow;
    return result;
}

} // namespace sizing
