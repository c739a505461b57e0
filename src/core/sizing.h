// Sizing arithmetic of the storage calculator: from stream rate, channels and
// days to net capacity, from capacity to disks, arrays, heads and shelves, and
// back from a storage budget to the days it holds. Plain integers and doubles
// only; the window and the command-line planner call these with their inputs
// and turn a refusal into their own message.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

namespace sizing {

// Why a calculation was refused. The zero inputs come first, in the order in
// which the window checks its fields.
enum class Refusal {
    NoChannels,
    NoDays,
    NoCbr,
    NoRate,
    NoDiskSize,
    NoShelves,
    NoBays,
    NoArrays,
    BaysDoNotFitRaid, // the bays leave no data disk after the RAID overhead
    TooLarge,         // a count does not fit in 64 bits
};

// A value, or the reason it could not be computed.
template <typename T> class Result {
public:
    Result(T value) : state(std::move(value)) {}
    Result(Refusal reason) : state(reason) {}
    explicit operator bool() const { return std::holds_alternative<T>(state); }
    const T &operator*() const { return std::get<T>(state); }
    const T *operator->() const { return &std::get<T>(state); }
    Refusal refusal() const { return std::get<Refusal>(state); }

private:
    std::variant<T, Refusal> state;
};

// The stream rate as the window keeps it. The first kind that applies wins:
// exactly 1.5 Mbit/s, then a non-zero rate in Kbit/s, then whole Mbit/s.
struct StreamRate {
    std::uint64_t mbps = 0;
    double mbpsReal = 0.0;
    std::uint64_t kbps = 0;
};

struct Capacity {
    std::uint64_t megabits = 0;       // net capacity in Mbit
    double terabytes = 0.0;           // the same in TB of 2^23 Mbit
    std::uint64_t wholeTerabytes = 0; // rounded up to whole TB
};

// Net capacity for the given channels, days and CBR redundancy (100 = none).
// Empty when the count of Mbit does not fit in 64 bits.
std::optional<Capacity> totalCapacity(const StreamRate &rate, std::uint64_t channels,
                                      std::uint64_t days, std::uint64_t cbrPercent);

// Mbit divided by 2^23, rounded up.
std::uint64_t wholeTerabytes(std::uint64_t megabits);

enum class Raid { Raid0, Raid1_10, Raid3_5, Raid5_1_6, Raid6_1 };

// Data disks of one array after the RAID overhead. Bays below the overhead
// wrap modulo 2^64; raidFitsBays() tells whether the pair is usable.
std::uint64_t dataDisksPerArray(Raid raid, std::uint64_t bays);

// True when an array of the given bays keeps at least one data disk and room
// for the RAID overhead.
bool raidFitsBays(std::uint64_t bays, std::uint64_t dataDisks);

// Size of one disk as sold: a preset in decimal TB, or a typed size in decimal
// GB, which takes precedence when it is not 0.
struct DiskSize {
    std::uint64_t presetTB = 0;
    std::uint64_t typedGB = 0;
};

// Disks needed for a capacity in whole TB: full arrays, plus a partial array
// with just enough data disks and the whole RAID overhead. Empty when an
// intermediate product or the count does not fit in 64 bits, or when the
// inputs leave an array without capacity.
std::optional<std::uint64_t> diskCount(std::uint64_t capacityTB, DiskSize size, std::uint64_t bays,
                                       std::uint64_t dataDisks);

// Storage servers (heads without expansion) for the disks; bays must not be 0.
std::uint64_t storageServerCount(std::uint64_t disks, std::uint64_t bays);

// IP SAN heads, each holding its own bays and shelvesPerHead shelves of the
// same bays. Empty when the bays of one head do not fit in 64 bits (or are 0).
std::optional<std::uint64_t> ipSanHeadCount(std::uint64_t disks, std::uint64_t bays,
                                            std::uint64_t shelvesPerHead);

// Expansion shelves for the disks that the heads' own bays do not hold;
// bays must not be 0.
std::uint64_t expansionShelfCount(std::uint64_t disks, std::uint64_t bays, std::uint64_t heads);

enum class Head { StorageServer, IpSan };

// The hardware for a capacity: the disks, and either the storage servers or
// the IP SAN heads with their expansion shelves.
struct Hardware {
    std::uint64_t disks = 0;
    std::uint64_t arrays = 0;  // storage servers, or IP SAN heads
    std::uint64_t shelves = 0; // expansion shelves; 0 for storage servers
};

// What holds the capacity: disks of one size in arrays of the given bays and
// RAID level, behind one kind of head.
struct HardwareChoice {
    DiskSize size;
    std::uint64_t bays = 0;
    Raid raid = Raid::Raid5_1_6;
    Head head = Head::StorageServer;
    std::uint64_t shelvesPerHead = 0; // IP SAN only
};

// Net capacity for the given channels, days and CBR redundancy, refusing a
// zero count and a capacity that does not fit in 64 bits.
Result<Capacity> capacity(const StreamRate &rate, std::uint64_t channels, std::uint64_t days,
                          std::uint64_t cbrPercent);

// The net capacity of two sets of cameras together: their counts of Mbit
// added exactly, then shown and rounded up as one capacity.
Result<Capacity> combined(const Capacity &a, const Capacity &b);

// Binary TB that the data disks of one array hold, as diskCount counts them.
Result<double> arrayTerabytes(DiskSize size, std::uint64_t bays, Raid raid);

// The counts above for one head kind, refusing a zero disk size, bay or (for
// IP SAN) shelf count, bays that do not fit the RAID level, and counts that
// do not fit in 64 bits.
Result<Hardware> hardware(std::uint64_t capacityTB, const HardwareChoice &choice);

// A storage budget: count times unitTB, in TB of 2^23 Mbit.
struct Budget {
    std::uint64_t count = 0;
    double unitTB = 1.0;
};

// The budget of the given number of arrays, each holding arrayTerabytes.
Result<Budget> arraysBudget(DiskSize size, std::uint64_t bays, Raid raid, std::uint64_t arrays);

// The largest whole number of days whose net capacity (before rounding) is at
// most the budget; 0 when not even one day fits. Refused for zero channels,
// CBR or rate, and when the days or the capacity of one day more do not fit
// in 64 bits.
Result<std::uint64_t> retentionDays(const StreamRate &rate, std::uint64_t channels,
                                    std::uint64_t cbrPercent, Budget budget);

} // namespace sizing
