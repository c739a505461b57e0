// A project to report on, made from the sizing arithmetic: sites of every
// RAID level, storage servers and IP SAN heads with shelves, a refused group
// that refuses its site, and a site of 40 storage servers. The sites repeat,
// numbered, for as many as asked.
#pragma once

#include <QString>

#include "baylayout.h"
#include "fromplan.h"
#include "messages.h"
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
         {{"Lobby", 4, 60, 90, 24, 110}, {"Perimeter", 6, 80, 60, 24, 100}},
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

// The site planned as the front ends plan it, through the planning library.
inline report::Site site(const SiteInput &in, const QString &name, planning::ProjectSum &sum)
{
    report::Site out;
    out.name = name;
    const std::string disk = std::to_string(in.choice.size.presetTB) + "T";
    const std::string bays = std::to_string(in.choice.bays);
    const std::string raid = in.raid;
    const bool ipsan = in.choice.head == sizing::Head::IpSan;
    const std::string shelves = ipsan ? std::to_string(in.choice.shelvesPerHead) : "";
    out.disk = QString::fromStdString(disk);
    out.bays = QString::fromStdString(bays);
    out.raid = QString::fromUtf8(in.raid);
    out.head = QString::fromUtf8(in.head);
    out.shelvesPerHead = QString::fromStdString(shelves);
    planning::SiteSum total;
    bool refused = false;
    std::uint64_t cameras = 0;
    for (const GroupInput &g : in.groups) {
        const std::string rate = std::to_string(g.mbps) + "M",
                          channels = std::to_string(g.channels), days = std::to_string(g.days),
                          cbr = std::to_string(g.cbr);
        const std::string hours = std::to_string(g.hours);
        const planning::GroupPlan plan = planning::planGroup({rate, channels, days, cbr, hours});
        sum.addGroup(plan);
        cameras += g.channels;
        QString capacity, error;
        if (plan.problem) {
            refused = true;
            error = planning::problemMessage(
                plan.problem, planning::Naming::Column,
                [&](planning::Field) { return QString::fromStdString(cbr); });
        } else {
            total.add(plan.capacity);
            capacity = QString::fromStdString(sizing::fourDecimals(plan.capacity.terabytes));
        }
        report::addGroup(out,
                         report::groupRow(QString::fromUtf8(g.name),
                                          {rate, channels, days, cbr, hours}, capacity, error, {},
                                          out.groups.size() + 2),
                         plan);
    }
    out.cameras = QString::number(cameras);
    // The sample names its RAID level by the window's label, so it gives the
    // choice itself rather than the cells' texts.
    const planning::HardwareReading reading{in.choice, {}};
    const planning::SitePlan plan = planning::planSite(total.capacity(), reading, refused);
    sum.addSite(plan);
    if (plan.problem)
        out.error = planning::problemMessage(plan.problem, planning::Naming::Column,
                                             [](planning::Field) { return QString(); });
    report::fillResults(out, plan);
    return out;
}

inline report::Project project(std::size_t count)
{
    report::Project p;
    p.title = QStringLiteral("Sample surveillance project 示例项目");
    p.date = QDate(2024, 5, 17);
    planning::ProjectSum sum;
    for (std::size_t i = 0; i < count; ++i) {
        const SiteInput &in = sites()[i % sites().size()];
        const QString name =
            i < sites().size() ? QString::fromUtf8(in.name)
                               : QStringLiteral("%1 %2").arg(QString::fromUtf8(in.name)).arg(i + 1);
        p.sites.push_back(site(in, name, sum));
    }
    report::fillTotal(p, sum.total());
    p.notes << QStringLiteral("Line 9: a row whose site is Total was skipped.");
    return p;
}

} // namespace sample
