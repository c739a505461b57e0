// Where the disks of a site's hardware sit: the enclosures (storage servers,
// or IP SAN heads each followed by its expansion shelves) and the role of
// every bay. Plain C++, and lazy: a bay's role is computed when asked, so that
// no layout allocates in proportion to its bays.
//
// Placement. An enclosure has as many bays as an array, so array k fills
// enclosure k. Full arrays come first; the partial last array, when there is
// one, starts at bay 1 of the last enclosure and leaves the rest of it empty.
// Within an array the data disks come first and the overhead last, except
// under RAID1/RAID10, where each data disk is followed by its mirror and an
// odd number of bays ends with the hot spare. IP SAN heads take their shelves
// in order: every head but the last has all of its shelves, the last has the
// rest, which is how the shelf count is reckoned.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sizing.h"

namespace planning {

enum class BayRole { Data, Parity, Mirror, HotSpare, ParityOrSpare, Empty };
constexpr int bayRoleCount = static_cast<int>(BayRole::Empty) + 1;

// How many bays hold each role, indexed by BayRole.
using RoleCounts = std::array<std::uint64_t, bayRoleCount>;

struct Enclosure {
    enum Kind { Server, Head, Shelf };
    Kind kind = Server;
    std::uint64_t number = 0; // of the server or head, from 1
    std::uint64_t shelf = 0;  // of the shelf behind its head, from 1; 0 otherwise
};

// Bay maps beyond these sizes are summarised rather than drawn.
constexpr std::uint64_t maxDrawnEnclosures = 400;
constexpr std::uint64_t maxDrawnBays = 128;
enum class TooLargeToDraw { Enclosures, Bays };

class BayLayout {
public:
    // hardware: what sizing::hardware() gave for this choice.
    BayLayout(const sizing::HardwareChoice &choice, const sizing::Hardware &hardware);

    std::uint64_t enclosureCount() const { return enclosures; }
    std::uint64_t baysPerEnclosure() const { return bays; }
    Enclosure enclosure(std::uint64_t index) const; // index from 0
    BayRole role(std::uint64_t enclosure, std::uint64_t bay) const;
    // The bays of each role over all enclosures, without visiting them.
    RoleCounts counts() const;
    std::optional<TooLargeToDraw> tooLargeToDraw() const;

private:
    RoleCounts arrayCounts(std::uint64_t dataDisks) const;
    BayRole arrayRole(std::uint64_t bay, std::uint64_t dataDisks) const;

    sizing::Raid raid;
    sizing::Head head;
    std::uint64_t bays, shelvesPerHead, enclosures, fullArrays, dataPerArray, partialData;
};

} // namespace planning
