// The plan as a document to hand over: a PDF, A4 portrait, with the project
// summary, the assumptions, each site's groups, hardware and bay map, and
// every refusal. Front ends fill a Project from the planning library; the
// report shows its texts as they are and computes nothing but the layout.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

#include "safeoutput.h"
#include "sizing.h"

class QLocale;
class QPagedPaintDevice;
class QTranslator;

namespace report {

struct Group {
    QString name, rate, channels, days, hours, cbr, capacityTB;
    QString error; // why the group was refused; empty when it was not
};

struct Site {
    QString name;
    std::vector<Group> groups;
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
    QDate date;
    std::vector<Site> sites;
    // The project total; withheld (and refusedSites named instead) when any
    // site was refused.
    QString groups, cameras, capacityTB, servers, heads, shelves;
    QList<QPair<QString, QString>> disksBySize; // disk size, count
    qsizetype refusedSites = 0;
    QStringList notes; // about the input as a whole, such as skipped rows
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
