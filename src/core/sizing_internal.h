// The steps behind the sizing functions, for the tests and the fuzzer that
// check them one by one. Front ends use sizing.h.
#pragma once

#include "sizing.h"

namespace sizing {

// Net capacity for the given channels, days, CBR redundancy (100 = none),
// recording hours per day and share of them recorded. Empty when the count
// of Mbit before the share does not fit in 64 bits.
[[nodiscard]] std::optional<Capacity> totalCapacity(const StreamRate &rate, std::uint64_t channels,
                                                    std::uint64_t days, std::uint64_t cbrPercent,
                                                    std::uint64_t hours = fullDayHours,
                                                    std::uint64_t eventPercent = allTheTime);

// Mbit divided by 2^23, rounded up.
[[nodiscard]] std::uint64_t wholeTerabytes(std::uint64_t megabits);

// True when an array of the given bays keeps at least one data disk and room
// for the RAID overhead.
[[nodiscard]] bool raidFitsBays(std::uint64_t bays, std::uint64_t dataDisks);

// The disks for a capacity in whole TB and how they stand in arrays (the
// disk and array members of Hardware). Empty when an intermediate product
// or the count does not fit in 64 bits, or when the inputs leave an array
// without capacity.
[[nodiscard]] std::optional<Hardware> diskCount(std::uint64_t capacityTB, DiskSize size,
                                                std::uint64_t bays, Raid raid,
                                                std::uint64_t groups = defaultRaidGroups);

// Storage servers (heads without expansion) for the disks; bays must not be 0.
[[nodiscard]] std::uint64_t storageServerCount(std::uint64_t disks, std::uint64_t bays);

// IP SAN heads, each holding its own bays and shelvesPerHead shelves of the
// same bays. Empty when the bays of one head do not fit in 64 bits (or are 0).
[[nodiscard]] std::optional<std::uint64_t> ipSanHeadCount(std::uint64_t disks, std::uint64_t bays,
                                                          std::uint64_t shelvesPerHead);

// Expansion shelves for the disks that the heads' own bays do not hold;
// bays must not be 0.
[[nodiscard]] std::uint64_t expansionShelfCount(std::uint64_t disks, std::uint64_t bays,
                                                std::uint64_t heads);

} // namespace sizing
