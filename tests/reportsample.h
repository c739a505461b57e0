// A project to report on, made from the sizing arithmetic: sites of every
// RAID level, storage servers and IP SAN heads with shelves, a refused group
// that refuses its site, and a site of 40 storage servers. The sites repeat,
// numbered, for as many as asked.
#pragma once

#include <QString>

#include "messages.h"
#include "report.h"
#include "reportcontent.h"
#include "sizing.h"

namespace sample {

// Turns a fixed table of sites into finished report content through the planning library's own
// calls, so capacities, totals and refusals are computed and not typed in. project() walks the
// table, starting over when more sites are asked for, and site() plans one entry, handing the
// ReportBuilder a row for each group and then one for the site. ProjectSum gathers groups and
// sites on the way, so its total is taken after the last site.
struct GroupInput {
    const char *name;
    std::uint64_t mbps, channels, days, hours, cbr;
};

// The plan is computed from choice, while raid and head are just the labels shown in the site's
// row, so a change to one must be made in the other by hand.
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
    // Yard repeats Gate's figures except for a cbr of 90 instead of 100. It feeds the refused
    // branch in site(), so raising it could leave the sample without a refusal.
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

// The site planned as the front ends plan it, through the planning library,
// and handed to the report as the rows of a batch run: its groups, then
// itself.
inline void site(const SiteInput &in, const std::string &name, std::size_t index,
                 planning::ProjectSum &sum, planning::ReportBuilder &report)
{
    planning::PlanSite site;
    site.name = name;
    // The rows hold views of these texts, so they are named locals that outlive the calls to
    // take().
    const std::string disk = std::to_string(in.choice.size.presetTB) + "T";
    const std::string bays = std::to_string(in.choice.bays);
    const bool ipsan = in.choice.head == sizing::Head::IpSan;
    // The choice carries a shelf number for storage servers too, but the row shows one for IP SAN
    // alone.
    const std::string shelves = ipsan ? std::to_string(in.choice.shelvesPerHead) : "";
    planning::SiteSum total;
    bool refused = false;
    // Starts again at 2 for each site, so line numbers repeat across the project.
    std::uint64_t line = 2;
    for (const GroupInput &g : in.groups) {
        const std::string rate = std::to_string(g.mbps) + "M",
                          channels = std::to_string(g.channels), days = std::to_string(g.days),
                          cbr = std::to_string(g.cbr);
        const std::string hours = std::to_string(g.hours);
        // The cbr goes before the hours here, the reverse of their order in GroupInput; all are
        // strings, so a swap would still compile.
        const planning::GroupPlan plan = planning::planGroup({rate, channels, days, cbr, hours});
        // Refused groups enter both sums as well. The capacity in total, which sizes the site,
        // takes accepted groups only.
        sum.addGroup(plan);
        site.sum.add(plan);
        planning::BatchRow row;
        row.line = line++;
        row.siteName = site.name;
        row.siteIndex = index;
        row.group = g.name;
        const auto input = [&row](planning::Column c) -> std::string_view & {
            return row.inputs[std::size_t(c)];
        };
        input(planning::Column::Rate) = rate;
        input(planning::Column::Channels) = channels;
        input(planning::Column::Days) = days;
        input(planning::Column::Cbr) = cbr;
        input(planning::Column::Hours) = hours;
        // Declared outside the branch because row.capacityTB refers to it until the row is taken.
        std::string capacity;
        if (plan.problem) {
            refused = true;
            row.reasons.emplace_back(plan.problem);
            // Answers with the cbr whatever field is asked for, which fits as long as that is the
            // input being refused.
            row.error = planning::problemMessage(
                            plan.problem, planning::Naming::Column,
                            [&](planning::Field) { return QString::fromStdString(cbr); })
                            .toStdString();
        } else {
            total.add(plan.capacity);
            capacity = sizing::fourDecimals(plan.capacity.terabytes);
            row.capacityTB = capacity;
        }
        report.take(row);
    }
    // The sample names its RAID level by the window's label, so it gives the
    // choice itself rather than the cells' texts.
    const planning::HardwareReading reading{in.choice, {}};
    // The total lacks the refused groups, so the flag is what keeps the site from being planned on
    // a partial capacity.
    site.plan = planning::planSite(total.capacity(), reading, refused);
    sum.addSite(site.plan);
    planning::BatchRow row;
    row.kind = planning::BatchRow::Site;
    row.siteName = site.name;
    row.siteIndex = index;
    const auto hardware = [&row](planning::Column c) -> std::string_view & {
        return row.hardware[std::size_t(c)];
    };
    hardware(planning::Column::Disk) = disk;
    hardware(planning::Column::Bays) = bays;
    hardware(planning::Column::Raid) = in.raid;
    hardware(planning::Column::Head) = in.head;
    hardware(planning::Column::Shelves) = shelves;
    if (site.plan.problem) {
        row.reasons.emplace_back(site.plan.problem);
        row.error = planning::problemMessage(site.plan.problem, planning::Naming::Column,
                                             [](planning::Field) { return QString(); })
                        .toStdString();
    }
    // These are pointers to a local of this call, so the row must be taken before it returns.
    row.plan = &site.plan;
    row.site = &site;
    report.take(row);
}

inline planning::ReportContent project(std::size_t count)
{
    planning::ReportBuilder report;
    report.describe({}, "Sample surveillance project 示例项目", "2024-05-17");
    planning::ProjectSum sum;
    for (std::size_t i = 0; i < count; ++i) {
        const SiteInput &in = sites()[i % sites().size()];
        // The first pass keeps the plain names. With five inputs, i = 5 uses the first again and
        // appends " 6", which keeps repeated sites apart.
        const std::string name =
            i < sites().size() ? in.name : in.name + (" " + std::to_string(i + 1));
        site(in, name, i, sum, report);
    }
    const planning::ProjectTotal total = sum.total();
    planning::BatchRow row;
    row.kind = planning::BatchRow::Total;
    row.total = &total;
    report.take(row);
    // A fixed text that gives the report a note to show; it does not come from the rows above.
    report.note("Line 9: a row whose site is Total was skipped.");
    return report.finish();
}

} // namespace sample
