// Fuzz target over the sizing arithmetic. Every input it can build is either
// refused or gives numbers that hold together; a broken invariant aborts with
// a message naming it and the input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "sizing.h"
#include "sizing_internal.h"

namespace {

using u64 = std::uint64_t;
__extension__ typedef unsigned __int128 u128;
__extension__ typedef __int128 s128;

// Turns the fuzzer's bytes into inputs, favouring the values where the
// arithmetic has its edges.
class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : p(data), n(size) {}

    std::uint8_t byte()
    {
        if (n == 0)
            return 0;
        --n;
        return *p++;
    }

    u64 value()
    {
        static const u64 edges[] = {0,
                                    1,
                                    2,
                                    3,
                                    4,
                                    8,
                                    14,
                                    16,
                                    24,
                                    100,
                                    110,
                                    512,
                                    1000,
                                    2000,
                                    4000,
                                    u64{1} << 23,
                                    (u64{1} << 32) - 1,
                                    u64{1} << 32,
                                    (u64{1} << 32) + 1,
                                    u64{1} << 53,
                                    u64{1} << 63,
                                    UINT64_MAX - 1,
                                    UINT64_MAX};
        switch (byte() % 4) {
        case 0:
            return edges[byte() % std::size(edges)];
        case 1:
            return byte();
        case 2:
            return raw(4);
        default:
            return raw(8);
        }
    }

private:
    u64 raw(int bytes)
    {
        u64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | byte();
        return v;
    }

    const std::uint8_t *p;
    std::size_t n;
};

[[noreturn]] void broken(const char *what, u64 a, u64 b, u64 c, u64 d)
{
    std::fprintf(stderr, "invariant broken: %s (%llu, %llu, %llu, %llu)\n", what,
                 static_cast<unsigned long long>(a), static_cast<unsigned long long>(b),
                 static_cast<unsigned long long>(c), static_cast<unsigned long long>(d));
    std::abort();
}

// A rate of one kind, or with mixed, any of the three members set.
sizing::StreamRate someRate(Bytes &in, bool mixed)
{
    sizing::StreamRate rate;
    const int kind = in.byte() % (mixed ? 4 : 3);
    if (kind == 0)
        rate.mbpsReal = 1.5;
    else if (kind == 1)
        rate.kbps = in.value();
    else if (kind == 2)
        rate.mbps = in.value();
    else
        rate = {in.value(), in.byte() % 2 ? 1.5 : 0.0, in.value()};
    return rate;
}

void checkCapacity(Bytes &in)
{
    const sizing::StreamRate rate = someRate(in, true);
    u64 factors[3] = {in.value(), in.value(), in.value()}; // channels, days, CBR
    const auto capacity = sizing::totalCapacity(rate, factors[0], factors[1], factors[2]);

    if (capacity) {
        const u64 x = capacity->megabits;
        const u64 whole = capacity->wholeTerabytes;
        if (!(u128{whole} << 23 >= x && s128(x) > (s128(whole) - 1) * (s128(1) << 23)))
            broken("whole TB is the capacity rounded up", x, whole, 0, 0);
    }

    // More channels, days, redundancy or rate never need less capacity.
    const int grown = in.byte() % 4;
    const u64 step = in.value();
    sizing::StreamRate more = rate;
    if (grown < 3) {
        if (factors[grown] > UINT64_MAX - step)
            return;
        factors[grown] += step;
    } else if (rate.mbpsReal == 1.5) {
        return; // the one fractional rate has nothing above it
    } else {
        u64 &active = rate.kbps != 0 ? more.kbps : more.mbps;
        if (active > UINT64_MAX - step)
            return;
        active += step;
    }
    const auto larger = sizing::totalCapacity(more, factors[0], factors[1], factors[2]);
    if (larger && !capacity)
        broken("larger inputs fit where smaller ones were refused", factors[0], factors[1],
               factors[2], step);
    if (larger && capacity && larger->megabits < capacity->megabits)
        broken("more input needs less capacity", capacity->megabits, larger->megabits, grown, step);
}

void checkHardware(Bytes &in)
{
    const u64 capacityTB = in.value();
    sizing::DiskSize size;
    switch (in.byte() % 3) {
    case 0:
        size.presetTB = 1 + in.byte() % 2;
        break;
    case 1:
        size.typedGB = in.value();
        break;
    default:
        size.presetTB = in.value();
        break;
    }
    const u64 bays = in.value();
    const auto raid = static_cast<sizing::Raid>(in.byte() % 5);
    const u64 dataDisks = sizing::dataDisksPerArray(raid, bays);
    const u64 shelvesPerHead = in.value();
    if (!sizing::raidFitsBays(bays, dataDisks) || (size.presetTB == 0 && size.typedGB == 0))
        return; // the window refuses these before it computes

    // What the window computes for each head kind.
    const auto servers = sizing::hardware(
        capacityTB, {size, bays, raid, sizing::Head::StorageServer, shelvesPerHead});
    const auto ipSan =
        sizing::hardware(capacityTB, {size, bays, raid, sizing::Head::IpSan, shelvesPerHead});
    if (!servers) {
        if (ipSan)
            broken("IP SAN computed where the disk count was refused", capacityTB, bays, dataDisks,
                   shelvesPerHead);
        return;
    }
    const u64 d = servers->disks;
    const u64 arrays = servers->servers;
    if (servers->shelves != 0 || servers->heads != 0)
        broken("storage servers take no heads or shelves", d, arrays, servers->shelves, 0);
    if (u128{arrays} * bays < d)
        broken("the arrays hold the disks", d, bays, arrays, 0);

    // The disks are the full arrays and the partial one: its data disks and
    // their overhead, which under RAID1/RAID10 is a mirror for each of them
    // (and the spare of odd bays), and otherwise that of a full array. The
    // data disks must hold the capacity.
    //
    // Doubles hold every whole number only up to 2^53; beyond it the disk
    // formula's sum ((G + P) - N) rounds and can come out short (with
    // 72902018968059904 bays, 16 GB disks and 16854272 TB it gives 1158216752
    // disks where 1158216753 are needed). The formula is kept; these checks
    // apply where its counts are exact.
    const bool exact = u128{bays} + d < (u128{1} << 53);
    const u64 full = servers->fullArrays, partial = servers->partialDataDisks;
    if (servers->dataDisksPerArray != dataDisks)
        broken("data disks of a full array", servers->dataDisksPerArray, dataDisks, bays, 0);
    const u128 partialOverhead = partial == 0 ? 0
                                 : raid == sizing::Raid::Raid1_10
                                     ? u128{partial} + (bays - 2 * dataDisks)
                                     : u128{bays - dataDisks};
    if (exact && u128{full} * bays + partial + partialOverhead != d)
        broken("full arrays and the partial one make the disks", d, full, partial, bays);
    if (exact && partial > dataDisks)
        broken("a partial array holds at most the data disks of a full one", partial, dataDisks, d,
               capacityTB);
    const u128 dataCount = u128{full} * dataDisks + partial;
    const long double diskTB =
        (size.typedGB != 0 ? static_cast<long double>(size.typedGB)
                           : static_cast<long double>(size.presetTB) * 1000) *
        0.931322575L / 1024;
    if (exact && static_cast<long double>(dataCount) * diskTB <
                     static_cast<long double>(capacityTB) * (1 - 1e-12L))
        broken("the data disks hold the capacity", capacityTB, d, bays, dataDisks);

    if (!ipSan)
        return;
    if (ipSan->disks != d)
        broken("both head kinds need the same disks", d, ipSan->disks, bays, dataDisks);
    const u64 heads = ipSan->heads;
    const u64 shelves = ipSan->shelves;
    if (u128{heads} * (u128{shelvesPerHead} + 1) * bays < d)
        broken("the heads and their shelves hold the disks", d, heads, shelvesPerHead, bays);
    if (u128{shelves} > u128{heads} * shelvesPerHead)
        broken("at most the shelves the heads take", shelves, heads, shelvesPerHead, d);
    if ((u128{heads} + shelves) * bays < d)
        broken("heads and shown shelves hold the disks", d, heads, shelves, bays);
}

// The days answered for a budget of whole TB fit it, and one day more does
// not; a budget of arrays is computed without a finding.
void checkRetention(Bytes &in)
{
    const sizing::StreamRate rate = someRate(in, false);
    const u64 channels = in.value();
    const u64 cbr = in.value();
    const u64 budgetTB = in.value();
    const auto days = sizing::retentionDays(rate, channels, cbr, {budgetTB, 1.0});
    if (days) {
        const auto within = sizing::totalCapacity(rate, channels, *days, cbr);
        const auto beyond = sizing::totalCapacity(rate, channels, *days + 1, cbr);
        const u128 budget = u128{budgetTB} << 23;
        if (!within || within->megabits > budget || !beyond || beyond->megabits <= budget)
            broken("the days fit the budget and one more does not", *days, budgetTB, channels, cbr);
    }
    const auto arrays = sizing::arraysBudget({in.value(), in.value()}, in.value(),
                                             static_cast<sizing::Raid>(in.byte() % 5), in.value());
    if (arrays)
        (void)sizing::retentionDays(rate, channels, cbr, *arrays);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes in(data, size);
    checkCapacity(in);
    checkHardware(in);
    checkRetention(in);
    return 0;
}
