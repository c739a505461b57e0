/*
 * Answers where disks sit by arithmetic on a few numbers taken from the sized hardware. The
 * placement is worked out twice: role goes through arrayRole for a single bay, and counts goes
 * through arrayCounts for whole arrays. A change to the placement has to be made in both, or the
 * totals no longer agree with the bays.
 */
#include "baylayout.h"

namespace planning {

// Under IP SAN both heads and shelves hold bays, so 2 heads with 5 shelves make 7 enclosures.
BayLayout::BayLayout(const sizing::HardwareChoice &choice, const sizing::Hardware &hardware)
    : raid(choice.raid), head(hardware.head), bays(choice.bays),
      shelvesPerHead(choice.shelvesPerHead),
      enclosures(hardware.head == sizing::Head::IpSan ? hardware.heads + hardware.shelves
                                                      : hardware.servers),
      fullArrays(hardware.fullArrays), dataPerArray(hardware.dataDisksPerArray),
      partialData(hardware.partialDataDisks)
{
}

Enclosure BayLayout::enclosure(std::uint64_t index) const
{
    if (head == sizing::Head::StorageServer)
        return {Enclosure::Server, index + 1, 0};
    // A head and its shelves; shelvesPerHead + 1 fits, as the sizing refuses
    // the largest count.
    const std::uint64_t group = shelvesPerHead + 1;
    // With 4 shelves per head a group is 5 enclosures: index 7 gives slot 2 and number 2, the
    // second shelf of the second head.
    const std::uint64_t slot = index % group;
    return {slot == 0 ? Enclosure::Head : Enclosure::Shelf, index / group + 1, slot};
}

BayRole BayLayout::arrayRole(std::uint64_t bay, std::uint64_t dataDisks) const
{
    using sizing::Raid;
    // With 5 bays and 2 data disks, bays 0 to 3 alternate data and mirror and bay 4 is the hot
    // spare. In a partial array the spare directly follows the last pair.
    if (raid == Raid::Raid1_10) {
        if (bay < 2 * dataDisks)
            return bay % 2 == 0 ? BayRole::Data : BayRole::Mirror;
        return bay == 2 * dataDisks && bays % 2 == 1 ? BayRole::HotSpare : BayRole::Empty;
    }
    if (bay < dataDisks)
        return BayRole::Data;
    const std::uint64_t overhead = bay - dataDisks; // from 0
    // A partial array has as much overhead as a full one. With 16 bays, 13 data disks in a full
    // array and 5 in this one, bays 5 to 7 are overhead and the rest is empty.
    if (overhead >= bays - dataPerArray)
        return BayRole::Empty;
    switch (raid) {
    case Raid::Raid5_1_6:
        return BayRole::ParityOrSpare;
    case Raid::Raid6_1:
        return overhead < 2 ? BayRole::Parity : BayRole::HotSpare;
    default:
        return BayRole::Parity;
    }
}

BayRole BayLayout::role(std::uint64_t enclosure, std::uint64_t bay) const
{
    // Positions outside the hardware read as empty instead of failing.
    if (enclosure >= enclosures || bay >= bays)
        return BayRole::Empty;
    if (enclosure < fullArrays)
        return arrayRole(bay, dataPerArray);
    return enclosure == fullArrays && partialData != 0 ? arrayRole(bay, partialData)
                                                       : BayRole::Empty;
}

RoleCounts BayLayout::arrayCounts(std::uint64_t dataDisks) const
{
    RoleCounts counts{};
    auto &data = counts[int(BayRole::Data)];
    data = dataDisks;
    const std::uint64_t overhead = bays - dataPerArray;
    switch (raid) {
    case sizing::Raid::Raid0:
        break;
    case sizing::Raid::Raid1_10:
        counts[int(BayRole::Mirror)] = dataDisks;
        counts[int(BayRole::HotSpare)] = bays % 2;
        break;
    case sizing::Raid::Raid3_5:
        counts[int(BayRole::Parity)] = overhead;
        break;
    case sizing::Raid::Raid5_1_6:
        counts[int(BayRole::ParityOrSpare)] = overhead;
        break;
    case sizing::Raid::Raid6_1:
        // The same split as in arrayRole: two parity disks, then one spare.
        counts[int(BayRole::Parity)] = 2;
        counts[int(BayRole::HotSpare)] = 1;
        break;
    case sizing::Raid::Raid50:
    case sizing::Raid::Raid60:
        counts[int(BayRole::Parity)] = overhead;
        break;
    }
    // Relies on Empty being the last role. The roles before it must not add up to more than bays,
    // or the unsigned difference wraps.
    std::uint64_t used = 0;
    for (int role = 0; role < int(BayRole::Empty); ++role)
        used += counts[role];
    counts[int(BayRole::Empty)] = bays - used;
    return counts;
}

RoleCounts BayLayout::counts() const
{
    RoleCounts total{};
    const RoleCounts full = arrayCounts(dataPerArray);
    // Must not call arrayCounts for 0 data disks, which would still count the overhead of an array
    // that is not there.
    const RoleCounts partial = partialData != 0 ? arrayCounts(partialData) : RoleCounts{};
    // Enclosures holding no array: 5 enclosures with 3 full arrays and a partial one leave 1,
    // whose bays are all added to Empty.
    const std::uint64_t emptyEnclosures = enclosures - fullArrays - (partialData != 0 ? 1 : 0);
    for (int role = 0; role < bayRoleCount; ++role)
        total[role] = full[role] * fullArrays + partial[role];
    total[int(BayRole::Empty)] += emptyEnclosures * bays;
    return total;
}

std::optional<TooLargeToDraw> BayLayout::tooLargeToDraw() const
{
    // Enclosures are checked first, so they are the reason given when both are too many. The
    // limits themselves are still drawn: 400 passes, 401 does not.
    if (enclosures > maxDrawnEnclosures)
        return TooLargeToDraw::Enclosures;
    if (bays > maxDrawnBays)
        return TooLargeToDraw::Bays;
    return std::nullopt;
}

} // namespace planning
