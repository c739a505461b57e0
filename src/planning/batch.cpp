#include "batch.h"

#include <QCoreApplication>

#include <csv.h>

#include <cstring>

#include "messages.h"
#include "values.h"

namespace planning {

namespace {

const char *const columnNames[] = {"site", "group", "rate", "channels", "days",   "cbr",
                                   "disk", "bays",  "raid", "head",     "shelves"};

QString acceptedColumns()
{
    QStringList names;
    for (const char *name : columnNames)
        names << QLatin1String(name);
    return names.join(QLatin1String(", "));
}

// A site's hardware value and where it was first given.
template <typename T> struct Given {
    std::optional<T> value;
    QByteArray cell; // as the file gives it
    QString text;
    std::uint64_t line = 0;
};

// The batch column of a field that has one (all but capacity and arrays).
int columnIndexFor(Field field)
{
    const QLatin1String name(fieldName(field));
    for (int i = 0; i < int(std::size(columnNames)); ++i)
        if (name == QLatin1String(columnNames[i]))
            return i;
    return 0;
}

bool operator!=(const sizing::DiskSize &a, const sizing::DiskSize &b) { return !sameSize(a, b); }

std::string_view asText(QByteArrayView bytes) { return {bytes.data(), std::size_t(bytes.size())}; }
QByteArrayView asView(std::string_view text) { return {text.data(), qsizetype(text.size())}; }

} // namespace

struct BatchPlanner::Site {
    QByteArray name;
    std::uint64_t firstLine = 0;
    sizing::Capacity total;
    QString error; // the first reason the site is refused
    Given<sizing::DiskSize> disk;
    Given<std::uint64_t> bays;
    Given<sizing::Raid> raid;
    Given<sizing::Head> head;
    Given<std::uint64_t> shelves;
};

BatchPlanner::BatchPlanner(const QString &encoding, Sink sink)
    : sink(std::move(sink)), decoder(qPrintable(encoding)), parser(std::make_unique<csv_parser>())
{
    legacy = decoder.name() != QByteArrayView("UTF-8");
    csv_init(parser.get(), 0);
    siteIndex.max_load_factor(0.25f); // short chains: a lookup for every row
    std::fill(std::begin(columnOf), std::end(columnOf), -1);
}

BatchPlanner::~BatchPlanner() { csv_free(parser.get()); }

void BatchPlanner::feed(const char *data, std::size_t size)
{
    QByteArrayView rest(data, static_cast<qsizetype>(size));
    const auto nextBreak = [&rest] {
        const void *at = std::memchr(rest.data(), '\n', std::size_t(rest.size()));
        return at ? static_cast<const char *>(at) - rest.data() : -1;
    };
    qsizetype end = nextBreak();
    if (!pending.isEmpty()) {
        pending.append(end < 0 ? rest : rest.first(end + 1));
        if (end < 0)
            return;
        takeLine(std::exchange(pending, {}));
        rest = rest.sliced(end + 1);
        end = nextBreak();
    }
    for (; end >= 0; end = nextBreak()) {
        takeLine(rest.first(end + 1));
        rest = rest.sliced(end + 1);
    }
    pending = rest.toByteArray();
}

void BatchPlanner::finish()
{
    if (!pending.isEmpty())
        takeLine(std::exchange(pending, {}));
    // Strict only now: a quoted field that is still open is an error.
    csv_set_opts(parser.get(), CSV_STRICT | CSV_STRICT_FINI);
    if (csv_fini(parser.get(), fieldEnded, recordEnded, this) != 0)
        throw BatchFailure{tr("line %1: a quoted field begins here and is not closed")
                               .arg(fieldEnds.empty() ? recordLine : lastFieldLine)};
    if (failure)
        throw BatchFailure{*failure};
    if (!haveHeader)
        throw BatchFailure{tr("no header row; the columns are %1").arg(acceptedColumns())};
    for (const Site &site : sites)
        writeSite(site);
}

// One line of the file, its line break included: checked in its encoding,
// then handed to the CSV parser as UTF-8.
void BatchPlanner::takeLine(QByteArrayView line)
{
    ++lineNumber;
    bool valid = true;
    if (!legacy) {
        // Only the span from the first to the last byte above ASCII can be
        // wrong; checking it alone is much faster than decoding the line.
        const auto high = [](char c) { return (c & 0x80) != 0; };
        const auto first = std::find_if(line.begin(), line.end(), high);
        if (first != line.end()) {
            const auto last = std::find_if(line.rbegin(), line.rend(), high).base();
            valid = QByteArrayView(first, last).isValidUtf8();
        }
    } else {
        decoded.resize(decoder.requiredSpace(line.size()));
        const QStringView text(decoded.data(), decoder.appendToBuffer(decoded.data(), line));
        valid = !decoder.hasError();
        converted = text.toUtf8();
        line = converted;
    }
    if (!valid) {
        throw BatchFailure{tr("line %1 is not valid %2 text; try --encoding %3")
                               .arg(lineNumber)
                               .arg(QString::fromLatin1(decoder.name()),
                                    legacy ? QStringLiteral("utf-8") : QStringLiteral("gb18030"))};
    }
    if (atStart && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3); // the byte-order mark
    atStart = false;
    if (recordLine == 0 && !trimmed(asText(line)).empty())
        recordLine = lineNumber;
    const auto size = static_cast<std::size_t>(line.size());
    if (csv_parse(parser.get(), line.data(), size, fieldEnded, recordEnded, this) != size)
        throw BatchFailure{QString::fromLatin1(csv_strerror(csv_error(parser.get())))};
    if (failure)
        throw BatchFailure{*failure};
}

void BatchPlanner::fieldEnded(void *data, std::size_t size, void *self)
{
    auto *planner = static_cast<BatchPlanner *>(self);
    if (planner->recordLine == 0)
        planner->recordLine = planner->lineNumber;
    planner->recordBytes.append(static_cast<const char *>(data), size);
    planner->fieldEnds.push_back(planner->recordBytes.size());
    planner->lastFieldLine = planner->lineNumber;
}

QByteArrayView BatchPlanner::fieldAt(std::size_t index) const
{
    const std::size_t start = index == 0 ? 0 : fieldEnds[index - 1];
    return QByteArrayView(recordBytes.data() + start, qsizetype(fieldEnds[index] - start));
}

void BatchPlanner::recordEnded(int, void *self)
{
    auto *planner = static_cast<BatchPlanner *>(self);
    if (!planner->failure) {
        if (planner->haveHeader)
            planner->takeRecord();
        else
            planner->takeHeader();
    }
    planner->recordBytes.clear();
    planner->fieldEnds.clear();
    planner->recordLine = 0;
}

void BatchPlanner::takeHeader()
{
    for (std::size_t i = 0; i < fieldEnds.size(); ++i) {
        const QString name = QString::fromUtf8(fieldAt(i)).trimmed().toLower();
        const auto *known =
            std::find_if(std::begin(columnNames), std::end(columnNames),
                         [&name](const char *c) { return name == QLatin1String(c); });
        if (known == std::end(columnNames)) {
            failure = tr("line %1: unknown column '%2'; the columns are %3")
                          .arg(recordLine)
                          .arg(name, acceptedColumns());
            return;
        }
        int &index = columnOf[known - std::begin(columnNames)];
        if (index >= 0) {
            failure = tr("line %1: column '%2' appears twice").arg(recordLine).arg(name);
            return;
        }
        index = static_cast<int>(i);
    }
    for (Column required : requiredColumns)
        if (columnOf[required] < 0) {
            failure = tr("line %1: the column '%2' is missing; the columns are %3")
                          .arg(recordLine)
                          .arg(QLatin1String(columnNames[required]), acceptedColumns());
            return;
        }
    headerSize = static_cast<int>(fieldEnds.size());
    haveHeader = true;
}

void BatchPlanner::takeRecord()
{
    if (recordBytes.empty())
        return;                        // a row of empty cells, as spreadsheets write after the data
    QByteArrayView cells[columnCount]; // the record's value of each column
    for (int c = 0; c < columnCount; ++c) {
        const auto i = std::size_t(columnOf[c]);
        if (columnOf[c] >= 0 && i < fieldEnds.size())
            cells[c] = asView(trimmed(asText(fieldAt(i))));
    }
    for (Column c : {SiteName, Group})
        cells[c] = asView(withoutFormulaGuard(asText(cells[c])));
    const auto field = [&cells](Column c) { return cells[c]; };
    const auto given = [&cells](Column c) { return !cells[c].isEmpty(); };
    const auto text = [&cells](Column c) { return QString::fromUtf8(cells[c]); };
    // The text of the column that a message names.
    const auto textOf = [&text](Field f) { return text(Column(columnIndexFor(f))); };

    BatchRow row;
    row.line = recordLine;
    row.siteName = field(SiteName);
    row.group = field(Group);
    auto known = siteIndex.find(asText(row.siteName));
    if (known == siteIndex.end()) {
        Site site;
        site.name = row.siteName.toByteArray();
        site.firstLine = recordLine;
        // The key views the name's bytes, which stay where they are.
        known = siteIndex.emplace(asText(site.name), sites.size()).first;
        sites.push_back(std::move(site));
    }
    Site &site = sites[known->second];

    // Reads a column; the first value that is not of its forms refuses the row.
    const auto read = [&](Column c, Field f, auto reader, auto byDefault) {
        using T = decltype(byDefault);
        if (!required(c) && !given(c))
            return std::optional<T>();
        const QByteArrayView cell = field(c);
        const auto reading = reader(std::string_view(cell.data(), std::size_t(cell.size())));
        if (const auto *why = std::get_if<Misread>(&reading)) {
            if (row.error.isEmpty())
                row.error = misreadMessage(f, text(c), *why, Naming::Column);
            return std::optional<T>();
        }
        return std::optional<T>(std::get<T>(reading));
    };
    if (fieldEnds.size() > std::size_t(headerSize))
        row.error = tr("%1 fields where the header has %2").arg(fieldEnds.size()).arg(headerSize);

    // The site's hardware, which any of its rows may give and all must agree on.
    const auto agree = [&](auto &first, Column c, auto value) {
        if (!value)
            return;
        if (!first.value) {
            first = {value, field(c).toByteArray(), text(c), recordLine};
        } else if (*first.value != *value && site.error.isEmpty()) {
            site.error = tr("%1 '%2' on line %3 disagrees with '%4' on line %5")
                             .arg(QLatin1String(columnNames[c]), text(c))
                             .arg(recordLine)
                             .arg(first.text)
                             .arg(first.line);
        }
    };
    // A cell the same as the one that first gave the site's value is not
    // read again: with the hardware on every row, most cells are.
    const auto readHardware = [&](const auto &first, Column c, Field f, auto reader) {
        using T = typename std::decay_t<decltype(first.value)>::value_type;
        return first.value && asText(field(c)) == asText(first.cell) ? first.value
                                                                     : read(c, f, reader, T{});
    };
    const auto disk = readHardware(site.disk, Disk, Field::Disk, readDiskSize);
    const auto bays = readHardware(site.bays, Bays, Field::Bays, readCount);
    const auto raid = readHardware(site.raid, Raid, Field::Raid, readRaid);
    const auto head = readHardware(site.head, Head, Field::Head, readHead);
    const auto shelves = readHardware(site.shelves, Shelves, Field::Shelves, readCount);
    const int arrayColumns = given(Disk) + given(Bays) + given(Raid);
    if (arrayColumns != 0 && arrayColumns != 3 && row.error.isEmpty())
        row.error = tr("disk, bays and raid come together; give all three or none");
    if (row.error.isEmpty()) {
        agree(site.disk, Disk, disk);
        agree(site.bays, Bays, bays);
        agree(site.raid, Raid, raid);
        agree(site.head, Head, head);
        agree(site.shelves, Shelves, shelves);
    }

    const auto rate = read(Rate, Field::Rate, readRate, sizing::StreamRate{});
    const auto channels = read(Channels, Field::Channels, readCount, std::uint64_t{});
    const auto days = read(Days, Field::Days, readCount, std::uint64_t{});
    const auto cbr = read(Cbr, Field::Cbr, readCbr, std::uint64_t{});
    if (row.error.isEmpty()) {
        const auto capacity =
            sizing::capacity(*rate, *channels, *days, cbr.value_or(sizing::defaultCbrPercent));
        if (!capacity) {
            row.error = refusalMessage(capacity.refusal(), Naming::Column, textOf);
        } else {
            shownCapacity = sizing::fourDecimals(capacity->terabytes);
            row.capacityTB = asView(shownCapacity);
            row.capacityWhole = capacity->wholeTerabytes;
            const auto total = sizing::combined(site.total, *capacity);
            if (total)
                site.total = *total;
            else if (site.error.isEmpty())
                site.error = tr("the total capacity is too large to compute");
        }
    }
    ++tally.groups;
    if (!row.error.isEmpty()) {
        ++tally.refusedGroups;
        if (site.error.isEmpty())
            site.error = tr("the group on line %1 is refused").arg(recordLine);
    }
    sink(row);
}

// The site's hardware, or why it cannot be computed; empty when the site
// gives none.
void BatchPlanner::writeSite(const Site &site)
{
    BatchRow row;
    row.site = true;
    row.line = site.firstLine;
    row.siteName = site.name;
    row.error = site.error;
    if (row.error.isEmpty()) {
        shownCapacity = sizing::fourDecimals(site.total.terabytes);
        row.capacityTB = asView(shownCapacity);
        row.capacityWhole = site.total.wholeTerabytes;
        if (!site.disk.value && (site.head.value || site.shelves.value)) {
            row.error = tr("head and shelves need disk, bays and raid");
        } else if (site.disk.value) {
            sizing::HardwareChoice choice{
                *site.disk.value, *site.bays.value, *site.raid.value,
                site.head.value.value_or(sizing::Head::StorageServer),
                site.shelves.value.value_or(sizing::defaultShelvesPerHead)};
            const auto hardware = sizing::hardware(site.total.wholeTerabytes, choice);
            if (!hardware) {
                row.error = refusalMessage(hardware.refusal(), Naming::Column, [&](Field f) {
                    switch (f) {
                    case Field::Disk:
                        return site.disk.text;
                    case Field::Bays:
                        return site.bays.text;
                    case Field::Raid:
                        return site.raid.text;
                    case Field::Shelves:
                        return site.shelves.value ? site.shelves.text : QStringLiteral("3");
                    default:
                        return QString();
                    }
                });
            } else {
                row.disks = hardware->disks;
                if (choice.head == sizing::Head::IpSan) {
                    row.heads = hardware->heads;
                    row.shelves = hardware->shelves;
                } else {
                    row.arrays = hardware->servers;
                }
            }
        }
    }
    ++tally.sites;
    if (!row.error.isEmpty()) {
        ++tally.refusedSites;
        row = {row.line, true, row.siteName, {}, {}, {}, {}, {}, {}, {}, row.error};
    }
    sink(row);
}

} // namespace planning
