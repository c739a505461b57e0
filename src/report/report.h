// The plan as a document to hand over: a PDF, A4 portrait, with the project
// summary, the assumptions, each site's groups, hardware and bay map, and
// every refusal. Front ends fill a Project from the planning library; the
// report shows its texts as they are and computes nothing but the layout.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

#include "project.h"
#include "safeoutput.h"
#include "sizing.h"

class QLocale;
class QPagedPaintDevice;
class QTranslator;

namespace report {

// A camera group's row. Its texts are kept one after another in one string,
// so that a plan of many groups costs one allocation a group.
class Group {
public:
    // The cells: hours and redundancy as used (24 and 100 when the file left
    // them empty), the capacity (empty when refused), why the group was
    // refused (empty when it was not), then the carried cells in the order
    // of Project::carried.
    enum Cell { Name, Rate, Channels, Days, Hours, Cbr, CapacityTB, Error, FirstCarried };

    Group() = default;
    explicit Group(const QStringList &cells, std::uint64_t line = 0);
    QStringView cell(int index) const; // empty past the last
    bool refused() const { return !cell(Error).isEmpty(); }

    // Where the row stands: its line in a text file, its row in a workbook
    // or table; 0 when not known.
    std::uint64_t line = 0;

private:
    QString joined;
};

struct Site {
    QString name;
    // The longer units of time its groups keep their days in, as the days
    // each counts (7, 30, 365), for the report's assumptions.
    std::set<std::uint64_t> daysUnits;
    // The first planning::maxReportedGroups groups; those past them are
    // summed in leftOut, and the refused ones among them kept for the list
    // of refusals.
    std::vector<Group> groups, refusedLeftOut;
    planning::SiteSum leftOut;
    QString cameras;
    // The hardware choice as the user named it (disk "2T", RAID level label, ...).
    QString disk, bays, raid, head, shelvesPerHead;
    // The results; empty when the site was refused.
    QString capacityTB, capacityWhole, disks, servers, heads, shelves, usableTB, spareTB;
    QString error; // why the site has no numbers
    // What the bay map is drawn from; absent when the site was refused.
    std::optional<sizing::HardwareChoice> choice;
    std::optional<sizing::Hardware> hardware;
};

struct Project {
    QString title;
    QString customer, designer; // shown under the title when given
    QDate date;
    std::vector<Site> sites;
    // The project total; withheld (and refusedSites named instead) when any
    // site was refused.
    QString groups, cameras, capacityTB, disks, servers, heads, shelves;
    QList<QPair<QString, QString>> disksBySize; // disk size, count
    qsizetype refusedSites = 0;
    QStringList notes;   // about the input as a whole, such as skipped rows
    QStringList carried; // the names of the user's own columns
    bool rows = false;   // groups stand in rows (a workbook, a table), not lines
};

// Draws the report on a paged device (a PDF writer, a printer), setting A4
// portrait pages; false when the device cannot be painted on (a file that
// cannot be opened, say). Needs a QGuiApplication.
bool render(const Project &project, QPagedPaintDevice &device);

// Writes the report as a PDF file in the path's place, whole or not at all;
// false, with the reason, when it cannot.
bool writePdf(const Project &project, const QString &path, QString *error);
// Writes the report as a PDF into the output, which the caller then commits
// (opening it first if it is not open); false, with the reason, when it cannot.
bool writePdf(const Project &project, planning::SafeOutput &output, QString *error);

// The report's message catalogue for the locale, from the library's
// resources; false when there is none (English needs none).
bool loadTranslation(QTranslator &translator, const QLocale &locale);

} // namespace report
