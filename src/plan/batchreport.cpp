/*
 * Gathers the rows of a batch run into one report project. take() sorts each row by its kind: the
 * total fills the project's total, a group is planned from its own texts and added to its site,
 * and a row of the remaining kind sets the site's hardware, error and results. The methods share
 * the member `gathered`, in which siteOf() finds or appends the site. A row may name a site
 * already seen or the next new one, since siteIndex is used directly as the position in the list.
 */
#include "batchreport.h"

#include "fromplan.h"
#include "values.h"

namespace plan {

using planning::BatchRow;
using planning::Column;

namespace {

// The size is passed along because a string_view need not end in a zero byte. The QString holds
// its own copy, so the report does not depend on the row's buffers.
QString text(std::string_view cell)
{
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

} // namespace

BatchReport::BatchReport() { gathered.date = QDate::currentDate(); }

void BatchReport::describe(const planning::ProjectInfo &info, const QString &fallbackTitle)
{
    gathered.title = info.name.empty() ? fallbackTitle : QString::fromStdString(info.name);
    gathered.customer = QString::fromStdString(info.customer);
    gathered.designer = QString::fromStdString(info.designer);
    // With no date in the project, the one set by the constructor stands.
    if (!info.date.empty())
        gathered.date = QDate::fromString(QString::fromStdString(info.date), Qt::ISODate);
}

void BatchReport::carry(const std::vector<std::string> &names)
{
    for (const std::string &name : names)
        gathered.carried << QString::fromStdString(name);
}

// Sites come in the order of their first group, as the site rows do, and
// are named as their first group writes them: another way of writing the
// name on a later row is the same site.
report::Site &BatchReport::siteOf(const BatchRow &row)
{
    // One site at most is appended, so a new siteIndex must equal the current size: with two sites
    // gathered, index 2 appends the third and returns it.
    if (row.siteIndex >= gathered.sites.size())
        gathered.sites.emplace_back().name = text(row.siteName);
    return gathered.sites[row.siteIndex];
}

void BatchReport::take(const BatchRow &row)
{
    // Handled before siteOf(), so that the total row can't append a site.
    if (row.kind == BatchRow::Total) {
        if (row.total)
            report::fillTotal(gathered, *row.total);
        return;
    }
    report::Site &s = siteOf(row);
    if (row.kind == BatchRow::Group) {
        const planning::GroupText cells{
            row.inputs[std::size_t(Column::Rate)], row.inputs[std::size_t(Column::Channels)],
            row.inputs[std::size_t(Column::Days)], row.inputs[std::size_t(Column::Cbr)],
            row.inputs[std::size_t(Column::Hours)]};
        // The plan the site's sum took: the group's, or a refused one.
        planning::GroupPlan plan;
        if (!row.refused())
            plan = planning::planGroup(cells);
        else
            plan.problem.kind = planning::Problem::Refused;
        QStringList carried;
        for (std::string_view cell : row.carried)
            carried << text(cell);
        report::addGroup(s,
                         report::groupRow(text(row.group), cells, text(row.capacityTB),
                                          QString::fromStdString(row.error), carried, row.line),
                         plan);
        return;
    }
    const auto hardware = [&row](Column c) { return text(row.hardware[std::size_t(c)]); };
    s.disk = hardware(Column::Disk);
    s.bays = hardware(Column::Bays);
    s.raid = hardware(Column::Raid);
    s.head = hardware(Column::Head);
    s.shelvesPerHead = hardware(Column::Shelves);
    s.error = QString::fromStdString(row.error);
    // The camera text is left unset when the row has no site or its count has no value, so an
    // unknown count is not shown as 0.
    if (const auto count = row.site ? row.site->sum.cameraCount() : std::nullopt)
        s.cameras = QString::number(*count);
    if (row.plan)
        report::fillResults(s, *row.plan);
}

} // namespace plan
