// Batch planning: camera groups and sites from a spreadsheet's CSV export,
// one row out per group in input order, then one per site with its total
// capacity and hardware. Reads and writes as it goes, so that memory grows
// with the sites, not the rows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sizing.h"

struct csv_parser;

namespace planning {

// The file as a whole is refused: a header that is not right, or bytes that
// are not text in the chosen encoding.
struct BatchFailure {
    QString message;
};

// One row of the answer, valid while the sink that receives it runs. A
// count or capacity the row does not have is empty.
struct BatchRow {
    std::uint64_t line = 0; // where the group's record, or the site's first, starts
    bool site = false;
    QByteArrayView siteName, group; // UTF-8
    QByteArrayView capacityTB;      // four decimals, as the window shows it
    std::optional<std::uint64_t> capacityWhole, disks, arrays, heads, shelves;
    QString error;
};

class BatchPlanner {
public:
    using Sink = std::function<void(const BatchRow &)>;

    // encoding: a name that QStringDecoder knows, such as UTF-8 or GB18030.
    BatchPlanner(const QString &encoding, Sink sink);
    ~BatchPlanner();

    // Takes the next bytes of the file; throws BatchFailure for a refused file.
    void feed(const char *data, std::size_t size);
    // Takes the end of the file and writes the site rows.
    void finish();
    // The groups and sites written so far, and how many of them were refused.
    struct Counts {
        std::uint64_t groups = 0, refusedGroups = 0, sites = 0, refusedSites = 0;
    };
    const Counts &counts() const { return tally; }

private:
    struct Site;
    enum Column { SiteName, Group, Rate, Channels, Days, Cbr, Disk, Bays, Raid, Head, Shelves };
    static constexpr int columnCount = Shelves + 1;
    static constexpr Column requiredColumns[] = {SiteName, Rate, Channels, Days};
    static constexpr bool required(Column c)
    {
        return c == SiteName || c == Rate || c == Channels || c == Days;
    }

    static void fieldEnded(void *data, std::size_t size, void *self);
    static void recordEnded(int terminator, void *self);
    void takeLine(QByteArrayView line);
    QByteArrayView fieldAt(std::size_t index) const;
    void takeHeader();
    void takeRecord();
    void writeSite(const Site &site);

    Sink sink;
    QStringDecoder decoder;
    bool legacy = false; // not UTF-8: each line is converted
    std::unique_ptr<csv_parser> parser;
    QByteArray pending; // bytes after the last line break
    std::uint64_t lineNumber = 0;
    std::uint64_t recordLine = 0;    // 0: no record begun
    std::uint64_t lastFieldLine = 0; // where the record's last field ended
    bool atStart = true;
    Counts tally;
    std::optional<QString> failure; // set in a parser callback, thrown after it

    QList<QChar> decoded; // a line's text, to check it and to convert it
    QByteArray converted;
    std::string shownCapacity;          // a row's capacity, as the row shows it
    std::string recordBytes;            // the record's fields so far, one after another
    std::vector<std::size_t> fieldEnds; // where each of them ends
    int columnOf[columnCount];          // field index of each column, -1 when absent
    int headerSize = 0;
    bool haveHeader = false;

    std::vector<Site> sites;
    // std::hash, as qHash costs more than the rest of a row.
    std::unordered_map<std::string_view, std::size_t> siteIndex;
};

} // namespace planning
