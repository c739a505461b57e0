// A project to report on, made from the sizing arithmetic: sites of every
// RAID level, storage servers and IP SAN heads with shelves, a refused group
// that refuses its site, and a site of 40 storage servers. The sites repeat,
// numbered, for as many as asked.
#pragma once

#include <QString>

#include "baylayout.h"
#include "report.h"
#include "sizing.h"

namespace sample {

struct GroupInput {
    const char *name;
    std::uint64_t mbps, channels, days, hours, cbr;
};

struct SiteInput {
    const char *name;
    std::vector<GroupInput> groups;
    sizing::HardwareChoice choice;
    const char *raid, *head;
};

inline const std::vector<SiteInput> &sites()
{
    using sizing::Head;
    using sizing::Raid;
    static const std::vector<SiteInput> inputs = {
        {"深圳南山机房",
         {{"大门 entrance", 4, 36, 30, 24, 100}, {"停车场", 2, 20, 30, 24, 110}},
         {{2, 0}, 16, Raid::Raid5_1_6, Head::StorageServer, 3},
         "RAID5+1热备盘/RAID6",
         "storage server"},
        {"Beijing Haidian campus",
         {{"Lobby", 4, 60, 90, 24, 110}, {"Perimeter", 6, 80, 60, 12, 100}},
         {{2, 0}, 15, Raid::Raid1_10, Head::IpSan, 1},
         "RAID1/RAID10",
         "IP SAN"},
        {"上海浦东仓库",
         {{"库区", 8, 120, 30, 24, 100}},
         {{4, 0}, 24, Raid::Raid6_1, Head::IpSan, 2},
         "RAID6+1热备盘",
         "IP SAN"},
        {"Refused depot",
         {{"Gate", 4, 10, 30, 24, 100}, {"Yard, redundancy too low", 4, 10, 30, 24, 90}},
         {{2, 0}, 12, Raid::Raid3_5, Head::StorageServer, 3},
         "RAID3/RAID5",
         "storage server"},
        {"Guangzhou city grid",
         {{"Crossroads", 4, 680, 30, 24, 100}, {"Subway", 2, 400, 30, 24, 100}},
         {{2, 0}, 16, Raid::Raid3_5, Head::StorageServer, 3},
         "RAID3/RAID5",
         "storage server"},
    };
    return inputs;
}

inline QString decimals(double terabytes)
{
    return QString::fromStdString(sizing::fourDecimals(terabytes));
}

inline report::Site site(const SiteInput &in, const QString &name)
{
    report::Site out;
    out.name = name;
    out.disk = QStringLiteral("%1T").arg(in.choice.size.presetTB);
    out.bays = QString::number(in.choice.bays);
    out.raid = QString::fromUtf8(in.raid);
    out.head = QString::fromUtf8(in.head);
    if (in.choice.head == sizing::Head::IpSan)
        out.shelvesPerHead = QString::number(in.choice.shelvesPerHead);
    sizing::Capacity total;
    std::uint64_t cameras = 0;
    for (const GroupInput &g : in.groups) {
        report::Group group{QString::fromUtf8(g.name),
                            QStringLiteral("%1M").arg(g.mbps),
                            QString::number(g.channels),
                            QString::number(g.days),
                            QString::number(g.hours),
                            QString::number(g.cbr),
                            {},
                            {}};
        cameras += g.channels;
        if (g.cbr < 100) {
            group.error = QStringLiteral("cbr %1: below 100, the stored share of the stream in "
                                         "percent (110 keeps 10 % headroom)")
                              .arg(g.cbr);
            out.error = QStringLiteral("group \"%1\" was refused").arg(group.name);
        } else {
            // Hours are reckoned as a share of whole days here.
            const auto capacity =
                sizing::capacity({g.mbps, 0, 0}, g.channels * g.hours, g.days, g.cbr);
            const sizing::Capacity c = *capacity;
            group.capacityTB = decimals(c.terabytes / 24);
            total = *sizing::combined(total, c);
        }
        out.groups.push_back(group);
    }
    out.cameras = QString::number(cameras);
    if (!out.error.isEmpty())
        return out;
    const double terabytes = total.terabytes / 24;
    const auto whole = std::uint64_t(std::ceil(terabytes));
    const auto hardware = sizing::hardware(whole, in.choice);
    out.capacityTB = decimals(terabytes);
    out.capacityWhole = QString::number(whole);
    out.disks = QString::number(hardware->disks);
    out.servers = QString::number(hardware->servers);
    out.heads = QString::number(hardware->heads);
    out.shelves = QString::number(hardware->shelves);
    const auto data =
        hardware->fullArrays * hardware->dataDisksPerArray + hardware->partialDataDisks;
    const double usable = double(data) * double(in.choice.size.presetTB) * 1e12 / 1099511627776.0;
    out.usableTB = decimals(usable);
    out.spareTB = decimals(usable - terabytes);
    out.choice = in.choice;
    out.hardware = *hardware;
    return out;
}

inline report::Project project(std::size_t count)
{
    report::Project p;
    p.title = QStringLiteral("Sample surveillance project 示例项目");
    p.date = QDate(2024, 5, 17);
    for (std::size_t i = 0; i < count; ++i) {
        const SiteInput &in = sites()[i % sites().size()];
        const QString name =
            i < sites().size() ? QString::fromUtf8(in.name)
                               : QStringLiteral("%1 %2").arg(QString::fromUtf8(in.name)).arg(i + 1);
        p.sites.push_back(site(in, name));
        p.refusedSites += !p.sites.back().error.isEmpty();
    }
    p.groups = QString::number(count * 2);
    p.cameras = QStringLiteral("—");
    p.notes << QStringLiteral("Line 9: a row whose site is Total was skipped.");
    return p;
}

} // namespace sample
