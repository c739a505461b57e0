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

Result<std::uint64_t> cameraKbps(std::uint64_t referenceKbps, Factor codec,
                                 std::uint64_t framesPerSecond, Factor activity)
{
    // rate = x * y / d, rounded up, with x = reference * codec and y = frames
    // * activity (each below 2^128) and d = 25 * 10^8. Split x = qx d + rx
    // and y = qy d + ry: x y / d = qx y + rx qy + rx ry / d, where rx ry is
    // below 2^64 and only the last part can leave a fraction.
    constexpr u128 d = u128{referenceFrameRate} * 10000 * 10000;
    const u128 x = u128{referenceKbps} * codec.tenThousandths;
    const u128 y = u128{framesPerSecond} * activity.tenThousandths;
    if (x == 0 || y == 0)
        return Refusal::NoRate;
    const u128 qx = x / d, rx = x % d, qy = y / d, ry = y % d;
    constexpr u128 most = ~std::uint64_t{0};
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
