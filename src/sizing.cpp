/*
 * Computes how much storage recorded streams need and what disks, servers, heads and shelves hold
 * it. The stream's rate, channels, days and percentage become megabits, then terabytes; a capacity
 * in whole terabytes becomes a disk count, and that count becomes enclosures. The functions share
 * no state, and those returning an optional give an empty one when a result does not fit in 64
 * bits or an input makes no sense. The data disk count comes from the caller, who must check it
 * against the bays before asking for hardware.
 */
#include "sizing.h"

#include <cmath>
#include <initializer_list>

namespace sizing {
namespace {

// The first double too large for 64 bits. UINT64_MAX itself would round up to this value, so the
// range test compares strictly against it.
constexpr double twoTo64 = 18446744073709551616.0;
constexpr double megabitToTerabyte = 0x1p-23; // a TB is 2^23 Mbit
constexpr int terabyteShift = 23;
constexpr std::uint64_t secondsPerDayPerPercent = 864; // 86400 s / 100 %

// Decimal GB to binary GB (10^9 / 2^30, to nine decimals).
constexpr double decimalToBinaryGB = 0.931322575;
constexpr double perBinaryTB = 0.0009765625; // 1 / 1024

std::optional<std::uint64_t> multiply(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

// The exact product, which is 0 when a factor is 0 even if the others overflow.
std::optional<std::uint64_t> multiply(std::initializer_list<std::uint64_t> factors)
{
    // Zeros are looked for first because the loop below stops at the first overflow and would
    // never reach a later zero.
    for (std::uint64_t f : factors)
        if (f == 0)
            return 0;
    std::optional<std::uint64_t> product = 1;
    for (std::uint64_t f : factors) {
        product = multiply(*product, f);
        if (!product)
            break;
    }
    return product;
}

// The remainder is tested instead of adding b - 1 to a, which could wrap. b must not be 0.
std::uint64_t divideRoundingUp(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0); }

std::optional<std::uint64_t> toCount(double value)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too. A
    // fraction is cut off, not rounded.
    if (!(value >= 0.0 && value < twoTo64))
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

Capacity fromMegabits(std::uint64_t megabits, double terabytes)
{
    return {megabits, terabytes, wholeTerabytes(megabits)};
}

} // namespace

std::uint64_t wholeTerabytes(std::uint64_t megabits)
{
    const std::uint64_t lowBits = (std::uint64_t{1} << terabyteShift) - 1;
    // A started terabyte counts as a whole one: 8388609 Mbit is 2^23 + 1 and gives 2.
    return (megabits >> terabyteShift) + ((megabits & lowBits) != 0);
}

std::optional<Capacity> totalCapacity(const StreamRate &rate, std::uint64_t channels,
                                      std::uint64_t days, std::uint64_t cbrPercent)
{
    if (rate.mbpsReal == 1.5) {
        // 864 applied as 36 and 24 keeps every step a whole number.
        double d = static_cast<double>(days) * rate.mbpsReal;
        d *= static_cast<double>(cbrPercent);
        d *= static_cast<double>(channels);
        d *= 36;
        d *= 24;
        const auto megabits = toCount(d);
        if (!megabits)
            return std::nullopt;
        return fromMegabits(*megabits, d * megabitToTerabyte);
    }
    const bool kbps = rate.kbps != 0;
    const auto product = multiply(
        {cbrPercent, days, channels, kbps ? rate.kbps : rate.mbps, secondsPerDayPerPercent});
    if (!product)
        return std::nullopt;
    // Dividing after multiplying loses less than one megabit in all: 512 kbps, 1 channel, 1 day at
    // 110 % is 48660480 >> 10 = 47520 Mbit. Overflow is judged before the shift.
    const std::uint64_t megabits = kbps ? *product >> 10 : *product;
    return fromMegabits(megabits, static_cast<double>(megabits) * megabitToTerabyte);
}

std::uint64_t dataDisksPerArray(Raid raid, std::uint64_t bays)
{
    switch (raid) {
    case Raid::Raid0:
        return bays;
    case Raid::Raid1_10:
        return bays >> 1;
    case Raid::Raid3_5:
        return bays - 1;
    case Raid::Raid5_1_6:
        return bays - 2;
    case Raid::Raid6_1:
        break;
    }
    // With too few bays the subtraction wraps to a huge number, which raidFitsBays then refuses: 2
    // bays give 2^64 - 1.
    return bays - 3;
}

bool raidFitsBays(std::uint64_t bays, std::uint64_t dataDisks)
{
    return dataDisks != 0 && dataDisks <= bays;
}

std::optional<std::uint64_t> diskCount(std::uint64_t capacityTB, DiskSize size, std::uint64_t bays,
                                       std::uint64_t dataDisks)
{
    const bool typed = size.typedGB != 0;
    const auto sizeTimesData = multiply(typed ? size.typedGB : size.presetTB, dataDisks);
    const auto presetGB = multiply(typed ? 0 : size.presetTB, 1000);
    if (!sizeTimesData || !presetGB)
        return std::nullopt;

    // Binary TB of one array, in exactly this order of operations.
    const double array =
        typed ? static_cast<double>(*sizeTimesData) * decimalToBinaryGB * perBinaryTB
              : static_cast<double>(*sizeTimesData) * decimalToBinaryGB * 1000 * perBinaryTB;
    // A size or data disk count of 0 ends here, before it can become a divisor.
    if (!(array > 0.0))
        return std::nullopt;

    const double capacity = static_cast<double>(capacityTB);
    const double p = static_cast<double>(bays);
    const double rest = std::fmod(capacity, array);
    const double wholeArrays = std::floor(capacity / array);
    // Without this exit an exact fit, or a capacity of 0, would still be charged the redundant
    // disks of one more array.
    if (rest == 0.0)
        return toCount(wholeArrays * p);

    const double diskBinaryGB = typed ? static_cast<double>(size.typedGB) * decimalToBinaryGB
                                      : static_cast<double>(*presetGB) * decimalToBinaryGB;
    const double partialData = std::ceil(((capacity - wholeArrays * array) * 1024) / diskBinaryGB);
    // The last array gets only the data disks it needs plus its full redundancy, p - dataDisks.
    // For 100 TB on 2 TB disks, 16 bays and 13 data disks, an array holds about 23.65 TB: 4 whole
    // arrays take 64 disks, the remaining 5.41 TB needs 3 data disks plus 3 redundant ones, 70 in
    // all.
    return toCount(((partialData + p) - static_cast<double>(dataDisks)) + p * wholeArrays);
}

std::uint64_t storageServerCount(std::uint64_t disks, std::uint64_t bays)
{
    return divideRoundingUp(disks, bays);
}

std::optional<std::uint64_t> ipSanHeadCount(std::uint64_t disks, std::uint64_t bays,
                                            std::uint64_t shelvesPerHead)
{
    if (shelvesPerHead == UINT64_MAX)
        return std::nullopt;
    // The head's own bays count like one more shelf: 3 shelves of 16 bays make 64 per head, so 70
    // disks need 2 heads.
    const auto headBays = multiply(shelvesPerHead + 1, bays);
    if (!headBays || *headBays == 0)
        return std::nullopt;
    return divideRoundingUp(disks, *headBays);
}

std::uint64_t expansionShelfCount(std::uint64_t disks, std::uint64_t bays, std::uint64_t heads)
{
    // Heads whose own bays do not even fit in 64 bits hold every disk.
    const auto ownBays = multiply(bays, heads);
    // Keeps the unsigned subtraction below from wrapping. With 70 disks and 2 heads of 16 bays, 38
    // disks are left over and fill 3 shelves.
    if (!ownBays || disks < *ownBays)
        return 0;
    return divideRoundingUp(disks - *ownBays, bays);
}

std::optional<Hardware> hardware(std::uint64_t capacityTB, DiskSize size, std::uint64_t bays,
                                 std::uint64_t dataDisks, Head head, std::uint64_t shelvesPerHead)
{
    const auto disks = diskCount(capacityTB, size, bays, dataDisks);
    if (!disks)
        return std::nullopt;
    // Storage servers take no shelves, so shelvesPerHead is ignored here. bays must not be 0, as
    // it is the divisor.
    if (head == Head::StorageServer)
        return Hardware{*disks, storageServerCount(*disks, bays), 0};
    const auto heads = ipSanHeadCount(*disks, bays, shelvesPerHead);
    if (!heads)
        return std::nullopt;
    return Hardware{*disks, *heads, expansionShelfCount(*disks, bays, *heads)};
}

} // namespace sizing
