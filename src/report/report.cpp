#include "report.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QIODevice>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTranslator>

#include <algorithm>

#include "baylayout.h"
#include "xlsxreader.h"

namespace report {
namespace {

QString tr(const char *text) { return QCoreApplication::translate("report", text); }

// Latin text in DejaVu Sans, Chinese in WenQuanYi Micro Hei: both TrueType
// fonts whose glyphs Qt embeds as text that PDF readers can search and copy.
// (Noto Sans CJK maps several ideographs back to radicals and loses digits.)
QFont font(double points, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

struct Column {
    QString title;
    double width; // mm
    bool number = false;
};

using planning::BayRole;

QColor roleColour(BayRole role)
{
    switch (role) {
    case BayRole::Data:
        return QColor(0x8a, 0xb4, 0xf8);
    case BayRole::Parity:
        return QColor(0xfb, 0xbc, 0x04);
    case BayRole::Mirror:
        return QColor(0x81, 0xc9, 0x95);
    case BayRole::HotSpare:
        return QColor(0xf2, 0x8b, 0x82);
    case BayRole::ParityOrSpare:
        return QColor(0xc5, 0x8a, 0xf9);
    case BayRole::Empty:
        break;
    }
    return Qt::white;
}

QString roleName(BayRole role)
{
    switch (role) {
    case BayRole::Data:
        return tr("Data");
    case BayRole::Parity:
        return tr("Parity");
    case BayRole::Mirror:
        return tr("Mirror");
    case BayRole::HotSpare:
        return tr("Hot spare");
    case BayRole::ParityOrSpare:
        return tr("Parity or spare");
    case BayRole::Empty:
        break;
    }
    return tr("Empty");
}

QString enclosureName(const planning::Enclosure &e)
{
    switch (e.kind) {
    case planning::Enclosure::Server:
        return tr("Server %1").arg(e.number);
    case planning::Enclosure::Head:
        return tr("Head %1").arg(e.number);
    case planning::Enclosure::Shelf:
        break;
    }
    return tr("Head %1, shelf %2").arg(e.number).arg(e.shelf);
}

// Lays the report out page by page, top to bottom, in millimetres.
class Writer {
    Q_DECLARE_TR_FUNCTIONS(report)

public:
    Writer(const Project &project, QPagedPaintDevice &device)
        : project(project), device(device), painter(&device), k(device.logicalDpiX() / 25.4)
    {
        if (painter.isActive())
            startPage();
    }

    bool active() const { return painter.isActive(); }
    bool finish() { return painter.end(); }
    void summary();
    void assumptions();
    void site(const Site &site);
    void refusals();

private:
    static constexpr double left = 15, width = 180, top = 22, bottom = 282, pad = 1.2;

    // Geometry in millimetres onto the device's dots.
    QRectF r(double x, double top, double w, double h) const
    {
        return {x * k, top * k, w * k, h * k};
    }
    QPen pen(QColor colour, double w) const { return QPen(colour, w * k); }
    void startPage();
    void need(double height);
    int wrapping(const QFont &f, double w, const QString &text);
    double textHeight(const QFont &f, double w, const QString &text);
    double paragraph(const QString &text, const QFont &f, QColor colour = Qt::black);
    void heading(const QString &text, double points);
    void table(const std::vector<Column> &columns, const std::vector<QStringList> &rows,
               const QList<int> &refusedRows = {});
    double tableRow(const std::vector<Column> &columns, const QStringList &cells, bool header,
                    bool shaded, bool refused, bool measureOnly);
    void bayMap(const Site &site);
    void legend(const planning::RoleCounts &counts);

    const Project &project;
    QPagedPaintDevice &device;
    QPainter painter;
    double k; // dots per mm
    int page = 0;
    double y = top;
};

void Writer::startPage()
{
    if (page++ > 0)
        device.newPage();
    y = top;
    painter.setPen(Qt::darkGray);
    painter.setFont(font(8));
    const QRectF header = r(left, 10, width, 6);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, project.title);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, project.date.toString(Qt::ISODate));
    painter.drawLine(QLineF(left * k, 16.5 * k, (left + width) * k, 16.5 * k));
    painter.drawText(r(left, 287, width, 6), Qt::AlignCenter, tr("Page %1").arg(page));
    painter.setPen(Qt::black);
}

void Writer::need(double height)
{
    if (y + height > bottom && y > top)
        startPage();
}

// Text wraps between words, and within a word only when one is wider than
// the line: then nothing runs out of its box.
int Writer::wrapping(const QFont &f, double w, const QString &text)
{
    painter.setFont(f);
    const QRectF box = painter.boundingRect(r(0, 0, w, 1000), Qt::TextWordWrap, text);
    return box.width() > w * k ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

double Writer::textHeight(const QFont &f, double w, const QString &text)
{
    const int flags = wrapping(f, w, text);
    return painter.boundingRect(r(0, 0, w, 1000), flags, text).height() / k;
}

double Writer::paragraph(const QString &text, const QFont &f, QColor colour)
{
    const double h = textHeight(f, width, text);
    need(h);
    painter.setPen(colour);
    painter.drawText(r(left, y, width, h), wrapping(f, width, text), text);
    painter.setPen(Qt::black);
    y += h + 1;
    return h;
}

void Writer::heading(const QString &text, double points)
{
    const QFont f = font(points, true);
    // A heading stays with at least a few lines of what follows it.
    need(textHeight(f, width, text) + 25);
    y += 2;
    paragraph(text, f);
    y += 1;
}

double Writer::tableRow(const std::vector<Column> &columns, const QStringList &cells, bool header,
                        bool shaded, bool refused, bool measureOnly)
{
    const QFont f = font(7.5, header);
    double h = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
        h = std::max(h, textHeight(f, columns[c].width - 2 * pad, cells.value(int(c))));
    h += 2 * pad;
    if (measureOnly)
        return h;
    if (header || shaded)
        painter.fillRect(r(left, y, width, h),
                         header ? QColor(0xdd, 0xe3, 0xea) : QColor(0xf3, 0xf5, 0xf8));
    painter.setPen(refused ? QColor(0xb0, 0x20, 0x20) : Qt::black);
    double x = left;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double w = columns[c].width - 2 * pad;
        const int flags = wrapping(f, w, cells.value(int(c)));
        painter.drawText(r(x + pad, y + pad, w, h - 2 * pad),
                         flags | (columns[c].number ? Qt::AlignRight : 0), cells.value(int(c)));
        x += columns[c].width;
    }
    painter.setPen(Qt::black);
    y += h;
    return h;
}

// Rows go on as long as the page holds them; a new page repeats the header.
void Writer::table(const std::vector<Column> &columns, const std::vector<QStringList> &rows,
                   const QList<int> &refusedRows)
{
    QStringList titles;
    for (const Column &c : columns)
        titles << c.title;
    const double headerHeight = tableRow(columns, titles, true, false, false, true);
    need(headerHeight + 6);
    tableRow(columns, titles, true, false, false, false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double h = tableRow(columns, rows[r], false, false, false, true);
        if (y + h > bottom) {
            startPage();
            tableRow(columns, titles, true, false, false, false);
        }
        tableRow(columns, rows[r], false, r % 2 == 1, refusedRows.contains(int(r)), false);
    }
    y += 3;
}

void Writer::summary()
{
    paragraph(project.title, font(18, true));
    paragraph(tr("Storage plan, %1").arg(QLocale().toString(project.date, QLocale::LongFormat)),
              font(9), Qt::darkGray);
    heading(tr("Project summary"), 13);

    std::vector<QStringList> figures = {
        {tr("Sites"), QString::number(project.sites.size())},
        {tr("Camera groups"), project.groups},
        {tr("Cameras"), project.cameras},
    };
    if (project.refusedSites > 0) {
        figures.push_back({tr("Disks, servers, heads, shelves"),
                           project.refusedSites == 1
                               ? tr("none: 1 site refused")
                               : tr("none: %1 sites refused").arg(project.refusedSites)});
    } else if (project.capacityTB.isEmpty()) {
        figures.push_back(
            {tr("Disks, servers, heads, shelves"), tr("none: the total is too large to compute")});
    } else {
        figures.push_back({tr("Net capacity (TB)"), project.capacityTB});
        for (const auto &[size, count] : project.disksBySize)
            figures.push_back({tr("Disks of %1").arg(size), count});
        figures.push_back({tr("Storage servers"), project.servers});
        figures.push_back({tr("IP SAN heads"), project.heads});
        figures.push_back({tr("Expansion shelves"), project.shelves});
    }
    table({{tr("Project total"), 60}, {QString(), 40, true}}, figures);

    std::vector<QStringList> rows;
    QList<int> refused;
    for (const Site &s : project.sites) {
        if (!s.error.isEmpty())
            refused << int(rows.size());
        rows.push_back({s.name, QString::number(s.groups.size()), s.cameras,
                        s.error.isEmpty() ? s.capacityTB : tr("refused"), s.disks, s.servers,
                        s.heads, s.shelves, s.usableTB, s.spareTB});
    }
    table({{tr("Site"), 36},
           {tr("Groups"), 13, true},
           {tr("Cameras"), 16, true},
           {tr("TB"), 20, true},
           {tr("Disks"), 14, true},
           {tr("Servers"), 15, true},
           {tr("Heads"), 13, true},
           {tr("Shelves"), 15, true},
           {tr("Usable TB"), 19, true},
           {tr("Spare TB"), 19, true}},
          rows, refused);
}

void Writer::assumptions()
{
    const QString bullet = QStringLiteral("• ");
    const QString text =
        bullet +
        tr("Capacity = rate (bit/s) × 3600 seconds × hours a day × days × channels × "
           "redundancy (CBR, in percent: 110 stores 10 % more than the stream).") +
        QLatin1Char('\n') + bullet +
        tr("Units: a TB is 2^40 bytes, as operating systems count it; an Mbit is 2^20 bits "
           "and a Kbit 2^10 bits (1M = 1024K); a disk's size (2T, 4000G) is its size as sold, "
           "so a 2T disk holds 1.82 TB here. Site capacities are rounded up to whole TB "
           "before disks are counted.") +
        QLatin1Char('\n') + bullet +
        tr("What a RAID array of P bays spends besides its data disks: RAID0 nothing; "
           "RAID1/RAID10 one mirror for each data disk, and one hot spare when P is odd; "
           "RAID3/RAID5 one parity disk; RAID5+1 hot spare/RAID6 two disks, parity or hot "
           "spare; RAID6+1 hot spare two parity disks and one hot spare. A partial last array "
           "holds only the data disks it needs, with the same overhead (under RAID1/RAID10 "
           "one mirror for each of its data disks).") +
        QLatin1Char('\n') + bullet +
        tr("Usable TB: the data disks bought × one disk's size in TB. Spare TB: usable TB "
           "minus the site's net capacity.");
    const QFont body = font(8.5);
    const double h = textHeight(body, width - 8, text);
    heading(tr("Assumptions"), 13);
    need(h + 8);
    painter.setPen(pen(QColor(0x60, 0x70, 0x80), 0.3));
    painter.setBrush(QColor(0xf7, 0xf8, 0xf2));
    painter.drawRect(r(left, y, width, h + 8));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.setFont(body);
    painter.drawText(r(left + 4, y + 4, width - 8, h), Qt::TextWordWrap, text);
    y += h + 12;
}

void Writer::site(const Site &s)
{
    heading(tr("Site: %1").arg(s.name), 12);
    std::vector<QStringList> rows;
    QList<int> refused;
    for (const Group &g : s.groups) {
        if (!g.error.isEmpty())
            refused << int(rows.size());
        rows.push_back({g.name, g.rate, g.channels, g.days, g.hours, g.cbr,
                        g.error.isEmpty() ? g.capacityTB : tr("refused")});
    }
    table({{tr("Camera group"), 52},
           {tr("Rate"), 18},
           {tr("Channels"), 20, true},
           {tr("Days"), 16, true},
           {tr("Hours"), 16, true},
           {tr("Redundancy %"), 28, true},
           {tr("TB"), 30, true}},
          rows, refused);

    // No head named means storage servers, as in every other front end.
    const QString head = s.head.isEmpty() ? tr("storage servers") : s.head;
    const bool hardwareGiven = !(s.disk.isEmpty() && s.bays.isEmpty() && s.raid.isEmpty());
    paragraph(hardwareGiven
                  ? tr("Hardware: %1 disks, %2 bays an array, %3, %4")
                        .arg(s.disk, s.bays, s.raid,
                             s.shelvesPerHead.isEmpty()
                                 ? head
                                 : tr("%1, %2 shelves per head").arg(head, s.shelvesPerHead))
                  : tr("Hardware: none chosen"),
              font(8.5));
    if (!s.error.isEmpty()) {
        paragraph(tr("Refused: %1").arg(s.error), font(8.5, true), QColor(0xb0, 0x20, 0x20));
        return;
    }
    if (s.disks.isEmpty()) {
        paragraph(tr("Net capacity %1 TB (%2 TB whole)").arg(s.capacityTB, s.capacityWhole),
                  font(8.5, true));
        return;
    }
    QString result = tr("Net capacity %1 TB (%2 TB whole), %3 disks")
                         .arg(s.capacityTB, s.capacityWhole, s.disks);
    // The kind of head the plan chose, not one guessed from the counts.
    result += s.hardware && s.hardware->head == sizing::Head::IpSan
                  ? tr(", %1 IP SAN heads, %2 expansion shelves").arg(s.heads, s.shelves)
                  : tr(", %1 storage servers").arg(s.servers);
    paragraph(result, font(8.5, true));
    paragraph(tr("Usable %1 TB, spare %2 TB").arg(s.usableTB, s.spareTB), font(8.5, true));
    bayMap(s);
}

void Writer::legend(const planning::RoleCounts &counts)
{
    painter.setFont(font(7.5));
    const QFontMetricsF metrics(painter.font(), &device);
    double x = left;
    need(7);
    for (int i = 0; i < planning::bayRoleCount; ++i) {
        if (counts[i] == 0)
            continue;
        const auto role = BayRole(i);
        const QString text = tr("%1: %2").arg(roleName(role)).arg(counts[i]);
        const double w = metrics.horizontalAdvance(text) / k + 7;
        if (x + w > left + width) {
            x = left;
            y += 5;
            need(7);
        }
        painter.setPen(pen(Qt::gray, 0.2));
        painter.setBrush(roleColour(role));
        painter.drawRect(r(x, y + 0.5, 3.5, 3.5));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        painter.drawText(r(x + 5, y, w, 4.5), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += w + 3;
    }
    y += 7;
}

// One line per enclosure: its name, then its bays in rows, numbered and
// coloured by role. Enclosures that the page does not hold go on the next.
void Writer::bayMap(const Site &s)
{
    if (!s.choice || !s.hardware)
        return;
    const planning::BayLayout layout(*s.choice, *s.hardware);
    if (const auto tooLarge = layout.tooLargeToDraw()) {
        paragraph(*tooLarge == planning::TooLargeToDraw::Enclosures
                      ? tr("Bay map left out: %1 enclosures, more than the %2 drawn.")
                            .arg(layout.enclosureCount())
                            .arg(planning::maxDrawnEnclosures)
                      : tr("Bay map left out: %1 bays an enclosure, more than the %2 drawn.")
                            .arg(layout.baysPerEnclosure())
                            .arg(planning::maxDrawnBays),
                  font(8.5));
        return;
    }
    if (layout.enclosureCount() == 0)
        return;
    heading(tr("Bay map"), 10);
    legend(layout.counts());

    constexpr double label = 30, cell = 5.2, gap = 0.8, spacing = 1.6;
    const auto bays = layout.baysPerEnclosure();
    const auto fit = std::uint64_t((width - label) / (cell + gap));
    const auto rowsPer = (bays + fit - 1) / fit;
    const auto perRow = (bays + rowsPer - 1) / rowsPer;
    const double height = double(rowsPer) * (cell + gap) + gap;
    const QFont name = font(7.5), number = font(bays >= 100 ? 4.5 : 5.5);
    for (std::uint64_t e = 0; e < layout.enclosureCount(); ++e) {
        need(height + spacing);
        painter.setPen(pen(QColor(0x50, 0x50, 0x50), 0.3));
        painter.setBrush(QColor(0xee, 0xee, 0xee));
        painter.drawRect(r(left, y, width, height));
        painter.setFont(name);
        painter.setPen(Qt::black);
        painter.drawText(r(left + 1.5, y, label - 2, height), Qt::AlignVCenter | Qt::TextWordWrap,
                         enclosureName(layout.enclosure(e)));
        painter.setFont(number);
        for (std::uint64_t bay = 0; bay < bays; ++bay) {
            const BayRole role = layout.role(e, bay);
            const QRectF box = r(left + label + double(bay % perRow) * (cell + gap),
                                 y + gap + double(bay / perRow) * (cell + gap), cell, cell);
            painter.setPen(pen(QColor(0x70, 0x70, 0x70), 0.2));
            painter.setBrush(roleColour(role));
            painter.drawRect(box);
            painter.setPen(role == BayRole::Empty ? Qt::gray : Qt::black);
            painter.drawText(box, Qt::AlignCenter, QString::number(bay + 1));
        }
        painter.setBrush(Qt::NoBrush);
        y += height + spacing;
    }
    y += 2;
}

void Writer::refusals()
{
    QStringList lines;
    for (const Site &s : project.sites) {
        for (const Group &g : s.groups)
            if (!g.error.isEmpty())
                lines << tr("%1, camera group %2: %3").arg(s.name, g.name, g.error);
        if (!s.error.isEmpty())
            lines << tr("%1: %2").arg(s.name, s.error);
    }
    if (lines.isEmpty() && project.notes.isEmpty())
        return;
    heading(tr("Refused rows and sites"), 13);
    for (const QString &line : lines + project.notes)
        paragraph(line, font(8.5));
}

} // namespace

bool render(const Project &project, QPagedPaintDevice &device)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    Writer writer(project, device);
    if (!writer.active())
        return false;
    writer.summary();
    writer.assumptions();
    for (const Site &site : project.sites)
        writer.site(site);
    writer.refusals();
    return writer.finish();
}

namespace {

// The first text of the project that no table cell could show: a name
// longer than a spreadsheet cell holds would take the layout minutes.
const QString *tooLong(const Project &project)
{
    const auto fits = [](const QString &text) {
        return std::size_t(text.size()) <= planning::cellCharacterLimit;
    };
    if (!fits(project.title))
        return &project.title;
    for (const Site &site : project.sites) {
        if (!fits(site.name))
            return &site.name;
        for (const Group &group : site.groups)
            for (const QString *text : {&group.name, &group.rate, &group.channels, &group.days,
                                        &group.hours, &group.cbr, &group.error})
                if (!fits(*text))
                    return text;
    }
    return nullptr;
}

} // namespace

bool writePdf(const Project &project, planning::SafeOutput &output, QString *error)
{
    if (const QString *text = tooLong(project)) {
        if (error)
            *error = tr("a report shows no text longer than %1 characters, as '%2…' is")
                         .arg(planning::cellCharacterLimit)
                         .arg(text->left(20));
        return false;
    }
    bool written = output.device()->isOpen() || output.open();
    if (written) {
        QPdfWriter pdf(output.device());
        pdf.setTitle(project.title);
        pdf.setCreator(QStringLiteral("storage-plan"));
        pdf.setResolution(300);
        written = render(project, pdf);
    } // the writer has flushed the last page
    written = written && output.finish();
    if (!written && error)
        *error = output.errorString();
    return written;
}

bool writePdf(const Project &project, const QString &path, QString *error)
{
    planning::SafeOutput output(path);
    if (!writePdf(project, output, error))
        return false;
    if (output.commit())
        return true;
    if (error)
        *error = output.errorString();
    return false;
}

bool loadTranslation(QTranslator &translator, const QLocale &locale)
{
    return translator.load(locale, QStringLiteral("report"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

} // namespace report
