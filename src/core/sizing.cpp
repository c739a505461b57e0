#include "sizing.h"
#include "sizing_internal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace sizing {
namespace {

constexpr double twoTo64 = 18446744073709551616.0;
constexpr double megabitToTerabyte = 0x1p-23; // a TB is 2^23 Mbit
constexpr int terabyteShift = 23;
constexpr std::uint64_t secondsPerHourPerPercent = 36; // 3600 s / 100 %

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

std::uint64_t divideRoundingUp(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0); }

std::optional<std::uint64_t> toCount(double value)
{
    if (!(value >= 0.0 && value < twoTo64))
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

Capacity fromMegabits(std::uint64_t megabits, double terabytes)
{
    return {megabits, terabytes, wholeTerabytes(megabits)};
}

// Binary TB of one array, in exactly this order of operations; empty when the
// size times the data disks does not fit in 64 bits.
std::optional<double> perArrayTB(DiskSize size, std::uint64_t dataDisks)
{
    const bool typed = size.typedGB != 0;
    const auto sizeTimesData = multiply(typed ? size.typedGB : size.presetTB, dataDisks);
    if (!sizeTimesData)
        return std::nullopt;
    return typed ? static_cast<double>(*sizeTimesData) * decimalToBinaryGB * perBinaryTB
                 : static_cast<double>(*sizeTimesData) * decimalToBinaryGB * 1000 * perBinaryTB;
}

bool isZero(DiskSize size) { return size.presetTB == 0 && size.typedGB == 0; }

// The refusal of a zero disk size, of missing shelves, of zero bays and of
// bays below the RAID overhead, in the order the window checks them.
std::optional<Refusal> checkArray(DiskSize size, std::uint64_t bays, Raid raid,
                                  bool noShelves = false, std::uint64_t groups = defaultRaidGroups)
{
    if (isZero(size))
        return Refusal::NoDiskSize;
    if (noShelves)
        return Refusal::NoShelves;
    if (bays == 0)
        return Refusal::NoBays;
    if (grouped(raid) && !groupDisks(raid, bays, groups))
        return Refusal::GroupsDoNotFit;
    if (!raidFitsBays(bays, dataDisksPerArray(raid, bays, groups)))
        return Refusal::BaysDoNotFitRaid;
    return std::nullopt;
}

// The refusal of zero counts of the stream, in the order the window checks
// them; the reverse question has no days to check.
std::optional<Refusal> checkStream(const StreamRate &rate, std::uint64_t channels,
                                   std::optional<std::uint64_t> days, std::uint64_t cbrPercent)
{
    if (channels == 0)
        return Refusal::NoChannels;
    if (days == std::uint64_t{0})
        return Refusal::NoDays;
    if (cbrPercent == 0)
        return Refusal::NoCbr;
    if (rate.mbpsReal != 1.5 && rate.kbps == 0 && rate.mbps == 0)
        return Refusal::NoRate;
    return std::nullopt;
}

// Whether megabits * 2^-23 <= count * unitTB, exactly: unitTB is m * 2^e with
// a whole m below 2^53, so both sides compare as whole numbers.
bool withinBudget(std::uint64_t megabits, Budget budget)
{
    __extension__ typedef unsigned __int128 u128;
    int exponent = 0;
    const double fraction = std::frexp(budget.unitTB, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const u128 scaled = u128{budget.count} * mantissa; // below 2^117
    const int shift = exponent - 53 + terabyteShift;   // budget in Mbit = scaled * 2^shift
    if (scaled == 0)
        return megabits == 0;
    if (shift >= 64 || (shift >= 0 && scaled > (~u128{0} >> shift)))
        return true; // the budget is 2^64 Mbit or more
    if (shift >= 0)
        return megabits <= scaled << shift;
    return -shift < 128 && megabits <= scaled >> -shift;
}

} // namespace

std::string fourDecimals(double terabytes)
{
    char text[400]; // room for the largest double in fixed notation
    char *at = text;
    double magnitude = terabytes;
    if (terabytes < 0) {
        *at++ = '-';
        magnitude = -terabytes;
    }
    // The value is m * 2^e with a whole m below 2^53. With a fraction it is
    // below 2^53, and m * 10^4 fits in 128 bits: the four decimals are that
    // product shifted right, an exact half rounded away from zero, as Qt and
    // the window write it.
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    if (!std::isfinite(magnitude) || shift <= 0) {
#if defined(__cpp_lib_to_chars)
        at = std::to_chars(at, std::end(text), magnitude, std::chars_format::fixed, 4).ptr;
#else
        // Without to_chars for doubles (WebAssembly, which runs in the C
        // locale): printf's digits are exact as well.
        at += std::snprintf(at, std::size_t(std::end(text) - at), "%.4f", magnitude);
#endif
        return std::string(text, at);
    }
    __extension__ typedef unsigned __int128 u128;
    const u128 scaled = u128{mantissa} * 10000;
    const std::uint64_t tenThousandths =
        shift >= 128 ? 0 : static_cast<std::uint64_t>((scaled + (u128{1} << (shift - 1))) >> shift);
    at = std::to_chars(at, std::end(text), tenThousandths / 10000).ptr;
    const auto decimals = static_cast<unsigned>(tenThousandths % 10000);
    *at++ = '.';
    for (unsigned unit = 1000; unit != 0; unit /= 10)
        *at++ = char('0' + decimals / unit % 10);
    return std::string(text, at);
}

std::uint64_t wholeTerabytes(std::uint64_t megabits)
{
    const std::uint64_t lowBits = (std::uint64_t{1} << terabyteShift) - 1;
    return (megabits >> terabyteShift) + ((megabits & lowBits) != 0);
}

std::optional<Capacity> totalCapacity(const StreamRate &rate, std::uint64_t channels,
                                      std::uint64_t days, std::uint64_t cbrPercent,
                                      std::uint64_t hours, std::uint64_t eventPercent)
{
    if (rate.mbpsReal == 1.5) {
        // 36 and the hours (864 at 24) applied apart keep every step whole.
        double d = static_cast<double>(days) * rate.mbpsReal;
        d *= static_cast<double>(cbrPercent);
        d *= static_cast<double>(channels);
        d *= secondsPerHourPerPercent;
        d *= static_cast<double>(hours);
        if (eventPercent != allTheTime) {
            d *= static_cast<double>(eventPercent);
            d /= 100;
        }
        const auto megabits = toCount(d);
        if (!megabits)
            return std::nullopt;
        // A share can leave a fraction of a Mbit, which the count drops: the
        // TB shown are then those of the count, as for any other rate.
        if (eventPercent != allTheTime)
            return fromMegabits(*megabits, static_cast<double>(*megabits) * megabitToTerabyte);
        return fromMegabits(*megabits, d * megabitToTerabyte);
    }
    const bool kbps = rate.kbps != 0;
    const auto product = multiply({cbrPercent, days, channels, kbps ? rate.kbps : rate.mbps,
                                   secondsPerHourPerPercent, hours});
    if (!product)
        return std::nullopt;
    std::uint64_t recorded = *product;
    if (eventPercent != allTheTime) {
        // Below the product whenever the share is below 100 %.
        __extension__ typedef unsigned __int128 u128;
        const u128 share = u128{*product} * eventPercent / allTheTime;
        if (share > ~std::uint64_t{0})
            return std::nullopt;
        recorded = static_cast<std::uint64_t>(share);
    }
    const std::uint64_t megabits = kbps ? recorded >> 10 : recorded;
    return fromMegabits(megabits, static_cast<double>(megabits) * megabitToTerabyte);
}

bool grouped(Raid raid) { return raid == Raid::Raid50 || raid == Raid::Raid60; }

std::uint64_t groupParity(Raid raid)
{
    return raid == Raid::Raid50 ? 1 : raid == Raid::Raid60 ? 2 : 0;
}

std::optional<std::uint64_t> groupDisks(Raid raid, std::uint64_t bays, std::uint64_t groups)
{
    if (!grouped(raid) || groups == 0 || bays % groups != 0 ||
        bays / groups < groupParity(raid) + 2)
        return std::nullopt;
    return bays / groups;
}

std::uint64_t dataDisksPerArray(Raid raid, std::uint64_t bays, std::uint64_t groups)
{
    switch (raid) {
    case Raid::Raid50:
    case Raid::Raid60:
        return bays - groupParity(raid) * groups;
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
    return bays - 3;
}

bool raidFitsBays(std::uint64_t bays, std::uint64_t dataDisks)
{
    return dataDisks != 0 && dataDisks <= bays;
}

std::optional<Hardware> diskCount(std::uint64_t capacityTB, DiskSize size, std::uint64_t bays,
                                  Raid raid, std::uint64_t groups)
{
    const std::uint64_t dataDisks = dataDisksPerArray(raid, bays, groups);
    const bool typed = size.typedGB != 0;
    const auto arrayTB = perArrayTB(size, dataDisks);
    const auto presetGB = multiply(typed ? 0 : size.presetTB, 1000);
    if (!arrayTB || !presetGB || !(*arrayTB > 0.0))
        return std::nullopt;
    const double array = *arrayTB;

    const double capacity = static_cast<double>(capacityTB);
    const double p = static_cast<double>(bays);
    const double rest = std::fmod(capacity, array);
    double wholeArrays = std::floor(capacity / array);
    const double diskBinaryGB = typed ? static_cast<double>(size.typedGB) * decimalToBinaryGB
                                      : static_cast<double>(*presetGB) * decimalToBinaryGB;
    const auto partialDataOf = [&](double arrays) {
        return std::ceil(((capacity - arrays * array) * 1024) / diskBinaryGB);
    };
    double partialData = partialDataOf(wholeArrays);
    // Where the quotient rounds down to one array too few, the rest holds a
    // whole array or more: that array is full, and what is left (if anything)
    // makes the partial one.
    if (partialData > static_cast<double>(dataDisks)) {
        wholeArrays += 1;
        partialData = partialDataOf(wholeArrays);
    }
    const auto fullArrays = toCount(wholeArrays);
    Hardware counts;
    counts.dataDisksPerArray = dataDisks;
    // Without a remainder the full arrays hold it all. So they do where the
    // quotient rounds up to a whole number of arrays and leaves a remainder
    // that is not positive: a partial array of no data disk would only add
    // its overhead.
    if (rest == 0.0 || !(partialData > 0.0)) {
        const auto disks = toCount(wholeArrays * p);
        if (!disks || !fullArrays)
            return std::nullopt;
        counts.disks = *disks;
        counts.fullArrays = *fullArrays;
        return counts;
    }

    // The partial array keeps the overhead of a full one, but a mirror only
    // for each data disk it holds, and the parity only of the groups its
    // data disks fill.
    double partialOverhead = raid == Raid::Raid1_10
                                 ? partialData + static_cast<double>(bays - 2 * dataDisks)
                                 : p - static_cast<double>(dataDisks);
    if (grouped(raid)) {
        const std::uint64_t parity = groupParity(raid);
        const double groupData = static_cast<double>(dataDisks / groups);
        partialOverhead = std::ceil(partialData / groupData) * static_cast<double>(parity);
    }
    const auto disks = toCount((partialData + partialOverhead) + p * wholeArrays);
    const auto partial = toCount(partialData);
    if (!disks || !partial || !fullArrays)
        return std::nullopt;
    counts.disks = *disks;
    counts.fullArrays = *fullArrays;
    counts.partialDataDisks = *partial;
    return counts;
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
    const auto headBays = multiply(shelvesPerHead + 1, bays);
    if (!headBays || *headBays == 0)
        return std::nullopt;
    return divideRoundingUp(disks, *headBays);
}

std::uint64_t expansionShelfCount(std::uint64_t disks, std::uint64_t bays, std::uint64_t heads)
{
    // Heads whose own bays do not even fit in 64 bits hold every disk.
    const auto ownBays = multiply(bays, heads);
    if (!ownBays || disks < *ownBays)
        return 0;
    return divideRoundingUp(disks - *ownBays, bays);
}

Result<Capacity> capacity(const StreamRate &rate, std::uint64_t channels, std::uint64_t days,
                          std::uint64_t cbrPercent, std::uint64_t hours, std::uint64_t eventPercent)
{
    if (const auto refusal = checkStream(rate, channels, days, cbrPercent))
        return *refusal;
    if (const auto capacity = totalCapacity(rate, channels, days, cbrPercent, hours, eventPercent))
        return *capacity;
    return Refusal::TooLarge;
}

Result<Capacity> combined(const Capacity &a, const Capacity &b)
{
    std::uint64_t megabits = 0;
    if (__builtin_add_overflow(a.megabits, b.megabits, &megabits))
        return Refusal::TooLarge;
    return fromMegabits(megabits, static_cast<double>(megabits) * megabitToTerabyte);
}

Result<double> arrayTerabytes(DiskSize size, std::uint64_t bays, Raid raid, std::uint64_t groups)
{
    if (const auto refusal = checkArray(size, bays, raid, false, groups))
        return *refusal;
    if (const auto arrayTB = perArrayTB(size, dataDisksPerArray(raid, bays, groups)))
        return *arrayTB;
    return Refusal::TooLarge;
}

Result<double> usableTerabytes(DiskSize size, const Hardware &hardware)
{
    // Both counts are below the disks, so the sum fits.
    const std::uint64_t dataDisks =
        hardware.fullArrays * hardware.dataDisksPerArray + hardware.partialDataDisks;
    if (const auto terabytes = perArrayTB(size, dataDisks))
        return *terabytes;
    return Refusal::TooLarge;
}

Result<Budget> arraysBudget(DiskSize size, std::uint64_t bays, Raid raid, std::uint64_t arrays,
                            std::uint64_t groups)
{
    const auto arrayTB = arrayTerabytes(size, bays, raid, groups);
    if (!arrayTB)
        return arrayTB.refusal();
    if (arrays == 0)
        return Refusal::NoArrays;
    return Budget{arrays, *arrayTB};
}

Result<Hardware> hardware(std::uint64_t capacityTB, const HardwareChoice &choice)
{
    const bool noShelves = choice.head == Head::IpSan && choice.shelvesPerHead == 0;
    if (const auto refusal =
            checkArray(choice.size, choice.bays, choice.raid, noShelves, choice.groups))
        return *refusal;
    auto counts = diskCount(capacityTB, choice.size, choice.bays, choice.raid, choice.groups);
    if (!counts)
        return Refusal::TooLarge;
    counts->head = choice.head;
    // The enclosures for the disks: servers, or heads and their shelves.
    const auto house = [&]() {
        if (choice.head == Head::StorageServer) {
            counts->servers = storageServerCount(counts->disks, choice.bays);
            return true;
        }
        const auto heads = ipSanHeadCount(counts->disks, choice.bays, choice.shelvesPerHead);
        if (!heads)
            return false;
        counts->heads = *heads;
        counts->shelves = expansionShelfCount(counts->disks, choice.bays, *heads);
        return true;
    };
    if (!house())
        return Refusal::TooLarge;
    if (choice.sparesPerHead == 0)
        return *counts;
    const auto spares =
        multiply(choice.sparesPerHead, counts->servers != 0 ? counts->servers : counts->heads);
    if (!spares || __builtin_add_overflow(counts->disks, *spares, &counts->disks) || !house())
        return Refusal::TooLarge;
    counts->spares = *spares;
    return *counts;
}

Result<std::uint64_t> retentionDays(const StreamRate &rate, std::uint64_t channels,
                                    std::uint64_t cbrPercent, Budget budget, std::uint64_t hours)
{
    if (const auto refusal = checkStream(rate, channels, std::nullopt, cbrPercent))
        return *refusal;
    // The capacity grows with the days, so the last day that fits is found by
    // bisection over the very function that computes capacities.
    const auto fits = [&](std::uint64_t days) {
        const auto capacity = totalCapacity(rate, channels, days, cbrPercent, hours);
        return capacity && withinBudget(capacity->megabits, budget);
    };
    std::uint64_t lo = 0; // 0 days need 0 Mbit
    std::uint64_t hi = UINT64_MAX;
    if (fits(hi))
        return Refusal::TooLarge;
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    // One day more must be refused for exceeding the budget, not for a
    // capacity too large to count.
    if (!totalCapacity(rate, channels, hi, cbrPercent, hours))
        return Refusal::TooLarge;
    return lo;
}

} // namespace sizing
