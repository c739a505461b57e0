// Sizing arithmetic of the storage calculator: from stream rate, channels and
// days to net capacity, from capacity to disks, arrays, heads and shelves, and
// back from a storage budget to the days it holds. Plain integers and doubles
// only; the window and the command-line planner call these with their inputs
// and turn a refusal into their own message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
    GroupsDoNotFit,   // RAID50/60: the bays split into no equal groups of enough disks
    TooLarge,         // a count does not fit in 64 bits
};

// A value, or the reason it could not be computed.
template <typename T> class [[nodiscard]] Result {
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

// The CBR redundancy that stores the stream as it is, and the expansion
// shelves one IP SAN head takes unless told otherwise.
constexpr std::uint64_t defaultCbrPercent = 100;
constexpr std::uint64_t defaultShelvesPerHead = 3;

// Hours of recording per day unless a camera records less.
constexpr std::uint64_t fullDayHours = 24;
// The share of those hours recorded, in percent, unless a camera records
// only on events.
constexpr std::uint64_t allTheTime = 100;

// A capacity in TB as every front end shows it: four decimals, rounded to
// nearest, a point whatever the locale.
[[nodiscard]] std::string fourDecimals(double terabytes);

// The window's five levels, then RAID50 and RAID60: an array striped over
// groups of equal bays, each a RAID5 (one parity disk) or a RAID6 (two).
enum class Raid { Raid0, Raid1_10, Raid3_5, Raid5_1_6, Raid6_1, Raid50, Raid60 };

// The groups of a RAID50 or RAID60 array unless told; the other levels
// have none.
constexpr std::uint64_t defaultRaidGroups = 2;

// Whether the level stripes its array over groups.
[[nodiscard]] bool grouped(Raid raid);

// The disks of one group of a grouped level, the bays split into that many
// equal groups of at least 3 disks (RAID50) or 4 (RAID60); empty when they do not
// split so, or the level has no groups.
[[nodiscard]] std::optional<std::uint64_t> groupDisks(Raid raid, std::uint64_t bays,
                                                      std::uint64_t groups);

// Parity disks of one group: 1 for RAID50, 2 for RAID60, 0 otherwise.
[[nodiscard]] std::uint64_t groupParity(Raid raid);

// Data disks of one array after the RAID overhead. Bays below the overhead
// wrap modulo 2^64; hardware() refuses such a pair, and bays that do not
// split into the groups.
[[nodiscard]] std::uint64_t dataDisksPerArray(Raid raid, std::uint64_t bays,
                                              std::uint64_t groups = defaultRaidGroups);

// Size of one disk as sold: a preset in decimal TB, or a typed size in decimal
// GB, which takes precedence when it is not 0.
struct DiskSize {
    std::uint64_t presetTB = 0;
    std::uint64_t typedGB = 0;
};

enum class Head { StorageServer, IpSan };

// The hardware for a capacity: the disks, how they stand in arrays, and
// either the storage servers or the IP SAN heads with their expansion
// shelves. Every array but a partial last one is full: its bays hold
// dataDisksPerArray data disks and the RAID overhead. The partial array holds
// partialDataDisks data disks (0: there is none) and its overhead; under
// RAID1/RAID10 that is one mirror for each of its data disks, plus the hot
// spare of an odd number of bays; under RAID50/60 the parity of as many
// groups as its data disks need, each holding at most a full group's data
// disks.
struct Hardware {
    Head head = Head::StorageServer;
    std::uint64_t disks = 0;
    std::uint64_t servers = 0; // storage servers; 0 behind IP SAN heads
    std::uint64_t heads = 0;   // IP SAN heads; 0 for storage servers
    std::uint64_t shelves = 0; // expansion shelves of the IP SAN heads
    std::uint64_t fullArrays = 0;
    std::uint64_t dataDisksPerArray = 0;
    std::uint64_t partialDataDisks = 0;
    std::uint64_t spares = 0; // global hot spares, counted in disks
};

// What holds the capacity: disks of one size in arrays of the given bays and
// RAID level, behind one kind of head.
struct HardwareChoice {
    DiskSize size;
    std::uint64_t bays = 0;
    Raid raid = Raid::Raid5_1_6;
    Head head = Head::StorageServer;
    std::uint64_t shelvesPerHead = defaultShelvesPerHead; // IP SAN only
    std::uint64_t groups = defaultRaidGroups;             // RAID50/60 only
    // Global hot spares for each IP SAN head or storage server the arrays
    // take. They take bays after the arrays: the free bays of the last
    // enclosure first, then one more shelf, head or server as the same
    // counts go; a head or server taken for spares alone has none of its
    // own.
    std::uint64_t sparesPerHead = 0;
};

// Net capacity for the given channels, days and CBR redundancy, refusing a
// zero count and a capacity that does not fit in 64 bits. A camera that
// records only on events keeps eventPercent of its hours (1 to 100): the
// count of Mbit is scaled before it is rounded down, as the hours are.
Result<Capacity> capacity(const StreamRate &rate, std::uint64_t channels, std::uint64_t days,
                          std::uint64_t cbrPercent, std::uint64_t hours = fullDayHours,
                          std::uint64_t eventPercent = allTheTime);

// The net capacity of two sets of cameras together: their counts of Mbit
// added exactly, then shown and rounded up as one capacity.
Result<Capacity> combined(const Capacity &a, const Capacity &b);

// Binary TB that the data disks of one array hold, as diskCount counts them.
Result<double> arrayTerabytes(DiskSize size, std::uint64_t bays, Raid raid,
                              std::uint64_t groups = defaultRaidGroups);

// The counts above for one head kind, refusing a zero disk size, bay or (for
// IP SAN) shelf count, bays that do not fit the RAID level, and counts that
// do not fit in 64 bits.
Result<Hardware> hardware(std::uint64_t capacityTB, const HardwareChoice &choice);

// What the data disks bought hold, in TB: the data disks of every full
// array and of the partial one, times one disk's size as arrayTerabytes
// counts it. Refused when the product does not fit in 64 bits.
Result<double> usableTerabytes(DiskSize size, const Hardware &hardware);

// A storage budget: count times unitTB, in TB of 2^23 Mbit.
struct Budget {
    std::uint64_t count = 0;
    double unitTB = 1.0;
};

// The budget of the given number of arrays, each holding arrayTerabytes.
Result<Budget> arraysBudget(DiskSize size, std::uint64_t bays, Raid raid, std::uint64_t arrays,
                            std::uint64_t groups = defaultRaidGroups);

// The largest whole number of days whose net capacity (before rounding) is at
// most the budget; 0 when not even one day fits. Refused for zero channels,
// CBR or rate, and when the days or the capacity of one day more do not fit
// in 64 bits.
Result<std::uint64_t> retentionDays(const StreamRate &rate, std::uint64_t channels,
                                    std::uint64_t cbrPercent, Budget budget,
                                    std::uint64_t hours = fullDayHours);

} // namespace sizing
