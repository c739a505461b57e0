// How cameras are recorded, beyond a stream rate: a camera's rate from its
// description (a reference rate scaled by its codec, frame rate and scene
// activity) and the network bandwidth a site's cameras need. Whole numbers
// only; the planning library finds the reference rate and the factors.
#pragma once

#include <cstdint>

#include "sizing.h"

namespace sizing {

// The frame rate the reference rates are given at.
constexpr std::uint64_t referenceFrameRate = 25;

// A number written with at most four decimals (0.35, 1.5), as
// ten-thousandths: the reference rates in Mbps and the factors.
struct Decimal {
    std::uint64_t tenThousandths = 10000;
};

// A stream rate in Kbps, 1 Mbps being 1024 Kbps; refused when it does not
// fit in 64 bits.
Result<std::uint64_t> kbpsOf(const StreamRate &rate);

// A camera's rate: the reference rate (Mbps at 25 frames a second, 1024
// Kbps each) times the codec's factor, the frame rate over 25 and the
// activity's factor, rounded up to a whole Kbps. Refused with NoRate when
// that is 0 (a zero rate, factor or frame rate), and with TooLarge when it
// does not fit in 64 bits.
Result<std::uint64_t> cameraKbps(Decimal referenceMbps, Decimal codec,
                                 std::uint64_t framesPerSecond, Decimal activity);

// The cameras a site's uplink carries, as GB 51348-2019 §14.3.3 counts
// them: below 128 channels twice every stream; above 128 every stream and
// the channels shown at once at the highest main rate. At exactly 128 both
// rules claim the count; the larger holds.
struct UplinkCameras {
    std::uint64_t channels = 0;    // main streams recorded
    std::uint64_t streamsKbps = 0; // every stream the site records, main and sub
    std::uint64_t shownChannels = 16;
    std::uint64_t highestMainKbps = 0;
};

struct Uplink {
    enum Rule { Doubled, WithShown, Both };
    std::uint64_t kbps = 0;
    Rule rule = Doubled; // Both: at 128 channels, the larger of the two
};

// Refused with TooLarge when the bandwidth does not fit in 64 bits.
Result<Uplink> uplink(const UplinkCameras &cameras);

} // namespace sizing
