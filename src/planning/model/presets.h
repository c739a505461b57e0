// The plan every front end starts from, the calculator's first choices: a
// 4M stream, 36 channels kept 30 days, no CBR redundancy, recording all day;
// 2T disks in arrays of 16 bays under RAID5+1热备盘/RAID6, one storage server
// per array, three expansion shelves per IP SAN head. And the choices the
// windows offer in their lists, in the calculator's order. Texts are in the
// forms the planning readers take.
#pragma once

#include <cstdint>

#include "sizing.h"

namespace planning::preset {

constexpr const char *rate = "4M";
constexpr std::uint64_t rateMbps = 4;
constexpr std::uint64_t channels = 36;
constexpr const char *channelsText = "36";
constexpr std::uint64_t days = 30;
constexpr const char *daysText = "30";
constexpr std::uint64_t cbrPercent = sizing::defaultCbrPercent;
constexpr std::uint64_t hours = sizing::fullDayHours;

constexpr const char *disk = "2T";
constexpr std::uint64_t diskTB = 2;
constexpr std::uint64_t bays = 16;
constexpr const char *baysText = "16";
constexpr const char *raid = "raid6";
constexpr sizing::Raid raidLevel = sizing::Raid::Raid5_1_6;
constexpr const char *head = "server";
constexpr sizing::Head headKind = sizing::Head::StorageServer;
constexpr std::uint64_t shelvesPerHead = sizing::defaultShelvesPerHead;
constexpr const char *shelvesText = "3";
static_assert(shelvesPerHead == 3 && channels == 36 && days == 30 && bays == 16,
              "the texts above say the numbers");

constexpr const char *rates[] = {"512K", "1M", "1.5M", "2M", "3M", "4M", "5M", "6M", "8M"};
constexpr const char *disks[] = {"1T", "2T"};
// What the page's calculator suggests beside a typed disk size and bay count.
constexpr const char *diskSuggestions[] = {"1T", "2T",  "3T",  "4T",  "6T",
                                           "8T", "10T", "12T", "16T", "18T"};
constexpr const char *baySuggestions[] = {"8", "12", "16", "24", "36", "48"};
constexpr const char *raids[] = {"raid0", "raid10", "raid5", "raid6", "raid6+1"};
constexpr const char *heads[] = {"server", "ipsan"};

} // namespace planning::preset
