#include "planfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <csv.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "messages.h"
#include "output.h"
#include "planworkbook.h"
#include "presets.h"
#include "safeoutput.h"
#include "xlsxreader.h"

namespace planner {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("planner::PlanFile", text); }

// The records of CSV text split by libcsv, each handed over as it ends.
void eachRecord(const QByteArray &utf8, unsigned char delimiter,
                const std::function<void(QStringList &)> &take)
{
    struct Collect {
        const std::function<void(QStringList &)> &take;
        QStringList row;
    } collect{take, {}};
    csv_parser parser;
    csv_init(&parser, CSV_APPEND_NULL);
    csv_set_delim(&parser, delimiter);
    const auto field = [](void *data, size_t size, void *self) {
        static_cast<Collect *>(self)->row.append(
            QString::fromUtf8(static_cast<const char *>(data), qsizetype(size)));
    };
    const auto record = [](int, void *self) {
        auto *c = static_cast<Collect *>(self);
        c->take(c->row);
        c->row.clear();
    };
    const auto size = std::size_t(utf8.size());
    const bool read = csv_parse(&parser, utf8.constData(), size, field, record, &collect) == size;
    const QString why = QString::fromLatin1(csv_strerror(csv_error(&parser)));
    csv_fini(&parser, field, record, &collect);
    csv_free(&parser);
    if (!read)
        throw FileFailure{why};
}

QList<QStringList> records(const QByteArray &utf8, unsigned char delimiter)
{
    QList<QStringList> rows;
    eachRecord(utf8, delimiter, [&rows](QStringList &row) { rows.append(row); });
    return rows;
}

} // namespace

// Read as storage-plan batch reads it: workbooks, text in any of the usual
// encodings and delimiters, English or Chinese headers, titles above the
// header, merged sites, sum rows and the program's own answers.
PlanContents readPlanFile(const QString &path, PlanSource source)
{
    const bool recovery = source == PlanSource::RecoveryCopy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileFailure{tr("cannot open %1: %2").arg(path, file.errorString())};
    const auto tooLarge = [&] {
        return FileFailure{tr("%1 is larger than %2 MiB, more than a plan holds")
                               .arg(path)
                               .arg(recoveryCopyLimit >> 20)};
    };
    if (recovery && file.size() > recoveryCopyLimit)
        throw tooLarge();
    PlanContents contents;
    planning::BatchPlanner reader(
        QString(),
        [&contents](const planning::BatchRow &row) {
            if (row.kind == planning::BatchRow::Site) {
                planning::Texts hardware;
                for (Column column : hardwareColumns())
                    hardware[std::size_t(column)] = row.hardware[std::size_t(column)];
                contents.hardware.emplace_back(
                    std::string(row.siteName.data(), std::size_t(row.siteName.size())),
                    std::move(hardware));
            }
            if (row.kind != planning::BatchRow::Group)
                return;
            planning::GroupInput &group = contents.groups.emplace_back();
            for (Column column : groupColumns())
                group.text[std::size_t(column)] = row.inputs[std::size_t(column)];
            group.carried.assign(row.carried.begin(), row.carried.end());
        },
        [&contents](const std::vector<std::string> &carried) { contents.carriedNames = carried; });
    try {
        if (!recovery && planning::isWorkbook(path, file.peek(4))) {
            reader.readWorkbook(path, QString());
        } else {
            const QByteArray bytes = recovery ? file.read(recoveryCopyLimit + 1) : file.readAll();
            if (bytes.size() > recoveryCopyLimit)
                throw tooLarge();
            reader.feed(bytes.constData(), std::size_t(bytes.size()));
            reader.finish();
        }
    } catch (const planning::BatchFailure &failure) {
        // The reader's reasons name storage-plan's options; a recovery copy
        // is the planner's own file and gets the planner's words.
        throw FileFailure{recovery ? tr("%1 is not a plan as the planner writes it").arg(path)
                                   : QStringLiteral("%1: %2").arg(path, failure.message)};
    }
    return contents;
}

namespace {

using planning::PlanModel;

QByteArrayView bytes(std::string_view text) { return {text.data(), qsizetype(text.size())}; }

QString text(std::string_view cell)
{
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

// The hours column only when some group gives hours, so that readers that
// do not know it still read the rest.
bool givesHours(const PlanModel &plan)
{
    return std::any_of(plan.groups().begin(), plan.groups().end(),
                       [](const planning::PlanGroup &group) {
                           return !group.input.text[std::size_t(Column::Hours)].empty();
                       });
}

// The planning file's header: the planner's own name of each input column,
// as the batch reader knows it, then the carried columns.
std::string header(const PlanModel &plan, bool hours)
{
    std::string out;
    const auto cell = [&out](std::string_view text) {
        if (!out.empty())
            out += ',';
        planning::appendCsvText(out, bytes(text));
    };
    for (Column column : groupColumns())
        if (column != Column::Hours || hours)
            cell(planning::columnName(column));
    for (Column column : hardwareColumns())
        cell(planning::columnName(column));
    for (const std::string &name : plan.carriedNames())
        cell(name);
    out += '\n';
    return out;
}

// A group's record of the planning file; its site's hardware on the site's
// first row. An empty site cell stays empty: the site above goes on.
void appendRecord(std::string &out, const planning::PlanGroup &group,
                  const planning::Texts *hardware, bool hours)
{
    bool first = true;
    const auto cell = [&](std::string_view text) {
        if (!first)
            out += ',';
        first = false;
        planning::appendCsvText(out, bytes(text));
    };
    for (Column column : groupColumns())
        if (column != Column::Hours || hours)
            cell(group.input.text[std::size_t(column)]);
    for (Column column : hardwareColumns())
        cell(hardware ? std::string_view((*hardware)[std::size_t(column)]) : std::string_view());
    for (const std::string &text : group.input.carried)
        cell(text);
    out += '\n';
}

// The lines a record takes, as a reader of text counts them: LF, CR or CRLF.
std::uint64_t linesOf(std::string_view record)
{
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i < record.size(); ++i)
        if (record[i] == '\n' ||
            (record[i] == '\r' && (i + 1 == record.size() || record[i + 1] != '\n')))
            ++lines;
    return lines;
}

// The rows storage-plan batch writes for the planning file of the plan, in
// its order (groups, sites, the total), made of the plan's own numbers: the
// same words, the same line numbers, without reading or planning anything
// again. The groups were planned as the model holds them; only the rules
// of reading a file are applied here: a site's hardware is read on the row
// that gives it, whose group it refuses when it is not of a form, and a
// site with a refused group names the line of the first.
void eachBatchRow(const PlanModel &plan,
                  const std::function<void(const planning::BatchRow &)> &sink)
{
    const bool hours = givesHours(plan);
    const auto &sites = plan.sites();
    struct SiteLines {
        std::uint64_t first = 0, refused = 0; // 0: none yet
        bool hardwareRefused = false;
    };
    std::vector<SiteLines> lines(sites.size());
    std::uint64_t line = 2; // the header's line is the first
    std::string record, shown;
    planning::Texts cells;
    for (const planning::PlanGroup &group : plan.groups()) {
        SiteLines &site = lines[group.site];
        const bool first = site.first == 0;
        record.clear();
        appendRecord(record, group, first ? &sites[group.site].hardware : nullptr, hours);
        planning::BatchRow row;
        row.line = line;
        line += linesOf(record);
        if (first)
            site.first = row.line;
        const planning::PlanSite &of = sites[group.site];
        for (std::size_t c = 0; c < planning::columnCount; ++c) {
            const bool hardware =
                planning::columnInfo(Column(c)).part == planning::ColumnInfo::Hardware;
            cells[c] = hardware && !first ? std::string()
                                          : std::string(planning::nameText(
                                                hardware ? of.hardware[c] : group.input.text[c]));
        }
        cells[std::size_t(Column::Site)] = of.name;
        if (!hours)
            cells[std::size_t(Column::Hours)].clear();
        for (std::size_t c = 0; c < planning::columnCount; ++c)
            row.inputs[c] = cells[c];
        for (const std::string &cell : group.input.carried)
            row.carried.push_back(planning::nameText(cell));
        row.siteName = bytes(of.name);
        row.group = bytes(cells[std::size_t(Column::Group)]);
        const auto valueOf = [&](planning::Field field) {
            for (std::size_t c = 0; c < planning::columnCount; ++c)
                if (planning::columnInfo(Column(c)).option == field)
                    return text(cells[c]);
            return QString();
        };
        bool given = false;
        for (Column column : hardwareColumns())
            given = given || !cells[std::size_t(column)].empty();
        if (first && given) {
            const planning::Problem problem =
                planning::readHardware(planning::hardwareText(cells)).problem;
            if (problem && problem.kind != planning::Problem::HeadWithoutArray) {
                row.error = planning::problemMessage(problem, planning::Naming::Column, valueOf);
                site.hardwareRefused = true;
            }
        }
        if (row.error.isEmpty() && group.plan.problem)
            row.error =
                planning::problemMessage(group.plan.problem, planning::Naming::Column, valueOf);
        if (row.error.isEmpty()) {
            shown = sizing::fourDecimals(group.plan.capacity.terabytes);
            row.capacityTB = bytes(shown);
            row.capacityWhole = group.plan.capacity.wholeTerabytes;
        } else if (site.refused == 0) {
            site.refused = row.line;
        }
        sink(row);
    }
    for (std::size_t s = 0; s < sites.size(); ++s) {
        const planning::PlanSite &site = sites[s];
        planning::BatchRow row;
        row.kind = planning::BatchRow::Site;
        row.line = lines[s].first;
        row.carried.resize(plan.carriedNames().size());
        row.siteName = bytes(site.name);
        planning::Texts hardware;
        // Hardware refused where it was given is none the site took.
        if (!lines[s].hardwareRefused)
            for (Column column : hardwareColumns())
                hardware[std::size_t(column)] =
                    planning::nameText(site.hardware[std::size_t(column)]);
        for (Column column : hardwareColumns())
            row.hardware[std::size_t(column)] = hardware[std::size_t(column)];
        row.hardware[std::size_t(Column::Site)] = site.name;
        if (lines[s].refused != 0) {
            row.error = planning::tr("the group on line %1 is refused").arg(lines[s].refused);
        } else if (site.plan.problem) {
            row.error = planning::problemMessage(
                site.plan.problem, planning::Naming::Column, [&](planning::Field field) {
                    for (Column column : hardwareColumns())
                        if (planning::columnInfo(column).option == field)
                            return column == Column::Shelves &&
                                           hardware[std::size_t(column)].empty()
                                       ? QString::number(planning::preset::shelvesPerHead)
                                       : text(hardware[std::size_t(column)]);
                    return QString();
                });
        }
        if (row.error.isEmpty()) {
            shown = sizing::fourDecimals(site.plan.total.terabytes);
            row.capacityTB = bytes(shown);
            row.capacityWhole = site.plan.total.wholeTerabytes;
            if (const auto &h = site.plan.hardware) {
                row.disks = h->disks;
                if (h->head == sizing::Head::IpSan) {
                    row.heads = h->heads;
                    row.shelves = h->shelves;
                } else {
                    row.arrays = h->servers;
                }
            }
        }
        row.plan = &site.plan;
        sink(row);
    }
    const planning::ProjectTotal &total = plan.total();
    planning::BatchRow row;
    row.kind = planning::BatchRow::Total;
    row.carried.resize(plan.carriedNames().size());
    row.total = &total;
    if (total.refusedSites != 0) {
        row.error = planning::sitesRefused(total.refusedSites);
    } else if (total.tooLarge) {
        row.error = planning::totalTooLarge();
    } else {
        shown = sizing::fourDecimals(total.capacity.terabytes);
        row.capacityTB = bytes(shown);
        row.capacityWhole = total.capacity.wholeTerabytes;
        const auto counted = [](std::uint64_t n) {
            return n != 0 ? std::optional(n) : std::nullopt;
        };
        row.disks = counted(total.disks);
        row.arrays = counted(total.servers);
        row.heads = counted(total.heads);
        row.shelves = counted(total.shelves);
        row.disksByGB = &total.disksByGB;
    }
    sink(row);
}

// The plan as storage-plan batch writes it from its planning file: the
// groups sheet, itself a planning file, then the sites and the total.
void writeWorkbook(planning::SafeOutput &output, const PlanModel &plan)
{
    try {
        planning::PlanWorkbook workbook(output, QLocale().language() == QLocale::Chinese);
        workbook.start(plan.carriedNames());
        eachBatchRow(plan, [&](const planning::BatchRow &row) { workbook.add(row); });
        workbook.finish();
    } catch (const planning::XlsxFailure &failure) {
        throw FileFailure{failure.message};
    }
    if (!output.commit())
        throw FileFailure{output.errorString()};
}

} // namespace

void writePlanFile(const QString &path, const PlanModel &plan, bool privateFile)
{
    planning::SafeOutput output(path);
    if (privateFile)
        output.setPermissions(0600);
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return writeWorkbook(output, plan);
    const bool hours = givesHours(plan);
    std::string out = header(plan, hours);
    std::vector<bool> given(plan.sites().size()); // sites whose hardware is written
    for (const planning::PlanGroup &group : plan.groups()) {
        appendRecord(out, group, given[group.site] ? nullptr : &plan.sites()[group.site].hardware,
                     hours);
        given[group.site] = true;
    }
    if (!output.open() ||
        output.device()->write(out.data(), qint64(out.size())) != qint64(out.size()) ||
        !output.commit())
        throw FileFailure{output.errorString()};
}

QString blockText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            QString cell = row[i];
            if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('"')) ||
                cell.contains(QLatin1Char('\n')))
                cell = QLatin1Char('"') + cell.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                       QLatin1Char('"');
            text += cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> readBlock(const QString &text)
{
    try {
        return records(text.toUtf8(), '\t');
    } catch (const FileFailure &) {
        return {};
    }
}

} // namespace planner
