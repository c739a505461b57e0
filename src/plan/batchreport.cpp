#include "batchreport.h"

#include "fromplan.h"
#include "values.h"

namespace plan {

using planning::BatchRow;
using planning::Column;

namespace {

QString text(std::string_view cell)
{
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

} // namespace

BatchReport::BatchReport(const QString &title)
{
    gathered.title = title;
    gathered.date = QDate::currentDate();
}

// Sites come in the order of their first group, as the site rows do.
std::size_t BatchReport::siteAt(QByteArrayView name)
{
    const QByteArray key = name.toByteArray();
    auto found = siteIndex.constFind(key);
    if (found == siteIndex.constEnd()) {
        found = siteIndex.insert(key, gathered.sites.size());
        gathered.sites.emplace_back().name = QString::fromUtf8(name);
    }
    return *found;
}

void BatchReport::take(const BatchRow &row)
{
    if (row.kind == BatchRow::Total) {
        if (row.total)
            report::fillTotal(gathered, *row.total);
        return;
    }
    const std::size_t index = siteAt(row.siteName);
    report::Site &s = gathered.sites[index];
    if (row.kind == BatchRow::Group) {
        const auto cell = [&row](Column c) { return text(row.inputs[std::size_t(c)]); };
        const bool refused = !row.error.isEmpty();
        s.groups.push_back({QString::fromUtf8(row.group), cell(Column::Rate),
                            cell(Column::Channels), cell(Column::Days), cell(Column::Hours),
                            cell(Column::Cbr),
                            refused ? QString() : QString::fromUtf8(row.capacityTB), row.error});
        return;
    }
    const auto hardware = [&row](Column c) { return text(row.hardware[std::size_t(c)]); };
    s.disk = hardware(Column::Disk);
    s.bays = hardware(Column::Bays);
    s.raid = hardware(Column::Raid);
    s.head = hardware(Column::Head);
    s.shelvesPerHead = hardware(Column::Shelves);
    s.error = row.error;
    if (const auto count = row.site ? row.site->sum.cameraCount() : std::nullopt)
        s.cameras = QString::number(*count);
    if (row.plan)
        report::fillResults(s, *row.plan);
}

} // namespace plan
