// The values that the planner reads from its options and from the columns of
// a batch file, each mapped onto the window's own choices: stream rates, disk
// sizes, RAID levels, kinds of head and counts. Every accepted form is ASCII,
// so they are read as bytes.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

#include "sizing.h"

namespace plan {

// The inputs a planner names, as options (--rate) or as batch columns (rate).
enum class Field { Rate, Channels, Days, Cbr, Capacity, Disk, Bays, Raid, Head, Shelves, Arrays };

// The name of a field without the option's dashes.
QString fieldName(Field field);

// Why a text is not a value: not of the accepted forms, or a number above
// 2^64 - 1.
enum class Misread { NotOfForm, TooLarge };

template <typename T> using Reading = std::variant<T, Misread>;

// 512K (the window's 512 Kbps preset), 1.5M (its 1.5 Mbps preset), NM for N
// whole Mbit/s and NK for N Kbit/s typed; case-insensitive, with an optional
// "bps" after the unit.
Reading<sizing::StreamRate> readRate(QByteArrayView text);

// NT for a preset size in TB, NG for a size typed in GB (TB, GB accepted).
Reading<sizing::DiskSize> readDiskSize(QByteArrayView text);

// raid0, raid10, raid5, raid6, raid6+1 for the window's five choices in order;
// raid1, raid3 and raid5+1 as the second, third and fourth.
Reading<sizing::Raid> readRaid(QByteArrayView text);

// server or ipsan.
Reading<sizing::Head> readHead(QByteArrayView text);

// A whole number of digits, at most 2^64 - 1.
Reading<std::uint64_t> readCount(QByteArrayView text);

} // namespace plan
