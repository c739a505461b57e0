#include "report.h"

#include <set>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTranslator>

#include <algorithm>
#include <array>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "baylayout.h"
#include "figures.h"
#include "values.h"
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

// A font with its metrics on the device, made once. Measuring is most of
// the layout's work, and shaping a text to measure it costs far more than
// adding up its characters' advances, which are kept as they are asked for.
// (Neither font kerns digits.)
struct Face {
    Face(double points, bool bold, const QPaintDevice &device)
        : font(report::font(points, bold)), metrics(font, &device),
          raw(QRawFont::fromFont(QFont(font, &device)))
    {
    }
    double advance(const QString &text) const
    {
        double sum = 0;
        for (const QChar c : text) {
            if (c.isSurrogate())
                return metrics.horizontalAdvance(text);
            auto found = advances.constFind(c.unicode());
            if (found == advances.constEnd())
                found = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
            sum += *found;
        }
        return sum;
    }
    // The glyphs of a text in the first family, set one after another, and
    // its advance; false when the family lacks one of them (a Chinese
    // character, say). Drawing glyphs found once skips shaping the text,
    // which is most of the cost of drawing it.
    bool glyphs(const QString &text, QGlyphRun &run, double &advance) const
    {
        if (!raw.isValid())
            return false;
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(text.size());
        positions.reserve(text.size());
        advance = 0;
        for (const QChar c : text) {
            auto found = glyphTable.constFind(c.unicode());
            if (found == glyphTable.constEnd()) {
                const QList<quint32> glyph = raw.glyphIndexesForString(QString(c));
                const quint32 index = glyph.size() == 1 && !c.isSurrogate() ? glyph[0] : 0;
                const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{index});
                found = glyphTable.insert(c.unicode(), {index, advances.value(0).x()});
            }
            if (found->first == 0)
                return false;
            indexes << found->first;
            positions << QPointF(advance, 0);
            advance += found->second;
        }
        run.setRawFont(raw);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        return true;
    }
    QFont font;
    QFontMetricsF metrics;
    QRawFont raw;
    mutable QHash<char16_t, double> advances;
    mutable QHash<char16_t, std::pair<quint32, double>> glyphTable;
};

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

// Carried columns that explain a row go first: a remark says most about it.
bool isRemark(const QString &name)
{
    static const QStringList remarks = {QStringLiteral("备注"), QStringLiteral("说明"),
                                        QStringLiteral("remark"), QStringLiteral("note"),
                                        QStringLiteral("notes")};
    QString bare = name.trimmed().toLower();
    while (bare.endsWith(QLatin1Char(':')) || bare.endsWith(QChar(0xFF1A)))
        bare.chop(1);
    return remarks.contains(bare);
}

// Lays the report out page by page, top to bottom, in millimetres. Without a
// painter it only lays out, counting the pages; with one it also paints, so
// that each page can say how many there are.
class Writer {
    Q_DECLARE_TR_FUNCTIONS(report)

public:
    Writer(const Project &project, QPagedPaintDevice &device, QPainter *painter, int pages)
        : project(project), device(device), painter(painter), pages(pages),
          k(device.logicalDpiX() / 25.4), title(18, true, device), subtitle(9, false, device),
          large(13, true, device), medium(12, true, device), small(10, true, device),
          body(8.5, false, device), bodyBold(8.5, true, device), cell(7.5, false, device),
          cellBold(7.5, true, device), margin(8, false, device), continuing(9, true, device),
          bayNumber(5.5, false, device), smallBayNumber(4.5, false, device)
    {
        startPage();
    }

    int pageCount() const { return page; }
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
    bool oneLine(const Face &f, double w, const QString &text) const;
    int wrapping(const Face &f, double w, const QString &text) const;
    double textHeight(const Face &f, double w, const QString &text) const;
    double textWidth(const Face &f, const QString &text) const { return f.advance(text) / k; }
    void drawText(const Face &f, const QRectF &mm, const QString &text, int flags = 0,
                  QColor colour = Qt::black);
    void paragraph(const QString &text, const Face &f, QColor colour = Qt::black);
    void heading(const QString &text, const Face &f, double keep = 25);
    void table(const std::vector<Column> &columns, const std::vector<QStringList> &rows,
               const QList<int> &refusedRows = {}, const QString &last = {});
    double rowHeight(const std::vector<Column> &columns, const QStringList &cells,
                     const Face &f) const;
    void tableRow(const std::vector<Column> &columns, const QStringList &cells, double h,
                  const Face &f, QColor fill, QColor colour);
    std::vector<Column> groupColumns(const Site &s, std::vector<int> &carried,
                                     QStringList &leftOut) const;
    void bayMap(const Site &site);
    void legend(const planning::RoleCounts &counts);

    const Project &project;
    QPagedPaintDevice &device;
    QPainter *painter; // none while laying out
    int pages;         // known when painting
    double k;          // dots per mm
    const Face title, subtitle, large, medium, small, body, bodyBold, cell, cellBold, margin,
        continuing, bayNumber, smallBayNumber;
    int page = 0;
    double y = top;
    QString continued;                 // the short heading a page takes when a site runs on to it
    const Face *painterFace = nullptr; // the painter's font
};

void Writer::startPage()
{
    if (page++ > 0 && painter) {
        device.newPage();
        painterFace = nullptr;
    }
    y = top;
    if (painter) {
        // The title on one line, cut short with an ellipsis before the date.
        const QString date = project.date.toString(Qt::ISODate);
        const double room = width - textWidth(margin, date) - 5;
        drawText(margin, {left, 10, room, 6},
                 margin.metrics.elidedText(project.title, Qt::ElideRight, room * k),
                 Qt::AlignVCenter, Qt::darkGray);
        drawText(margin, {left, 10, width, 6}, date, Qt::AlignRight | Qt::AlignVCenter,
                 Qt::darkGray);
        painter->setPen(Qt::darkGray);
        painter->drawLine(QLineF(left * k, 16.5 * k, (left + width) * k, 16.5 * k));
        drawText(margin, {left, 287, width, 6}, tr("Page %1 of %2").arg(page).arg(pages),
                 Qt::AlignHCenter | Qt::AlignVCenter, Qt::darkGray);
    }
    if (!continued.isEmpty()) {
        const double h = textHeight(continuing, width, continued);
        drawText(continuing, {left, y, width, h}, continued, 0, Qt::darkGray);
        y += h + 2;
    }
}

void Writer::need(double height)
{
    if (y + height > bottom && y > top)
        startPage();
}

bool Writer::oneLine(const Face &f, double w, const QString &text) const
{
    return !text.contains(QLatin1Char('\n')) && f.advance(text) <= w * k;
}

// Text wraps between words, and within a word only when one is wider than
// the line: then nothing runs out of its box.
int Writer::wrapping(const Face &f, double w, const QString &text) const
{
    const QRectF box = f.metrics.boundingRect(r(0, 0, w, 1000), Qt::TextWordWrap, text);
    return box.width() > w * k ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
}

double Writer::textHeight(const Face &f, double w, const QString &text) const
{
    if (oneLine(f, w, text))
        return f.metrics.height() / k;
    return f.metrics.boundingRect(r(0, 0, w, 1000), wrapping(f, w, text), text).height() / k;
}

// A line that fits is set at its baseline, which costs a fraction of a
// laid-out paragraph; flags: alignment only.
void Writer::drawText(const Face &f, const QRectF &mm, const QString &text, int flags,
                      QColor colour)
{
    if (!painter || text.isEmpty())
        return;
    // Setting a font makes the painter resolve it afresh, losing the fonts
    // it found for each script: set only on a change.
    if (&f != painterFace) {
        painter->setFont(f.font);
        painterFace = &f;
    }
    if (painter->pen() != QPen(colour))
        painter->setPen(colour);
    if (!oneLine(f, mm.width(), text)) {
        painter->drawText(r(mm.x(), mm.y(), mm.width(), mm.height()),
                          flags | wrapping(f, mm.width(), text), text);
        return;
    }
    const double advance = f.advance(text);
    double x = mm.x() * k;
    if (flags & Qt::AlignRight)
        x += mm.width() * k - advance;
    else if (flags & Qt::AlignHCenter)
        x += (mm.width() * k - advance) / 2;
    double base = mm.y() * k + f.metrics.ascent();
    if (flags & Qt::AlignVCenter)
        base += (mm.height() * k - f.metrics.height()) / 2;
    QGlyphRun run;
    double glyphAdvance = 0;
    if (f.glyphs(text, run, glyphAdvance))
        painter->drawGlyphRun(QPointF(x, base), run);
    else
        painter->drawText(QPointF(x, base), text);
}

void Writer::paragraph(const QString &text, const Face &f, QColor colour)
{
    const double h = textHeight(f, width, text);
    need(h);
    drawText(f, {left, y, width, h}, text, 0, colour);
    y += h + 1;
}

// A heading stays on the page with at least keep mm of what follows it.
void Writer::heading(const QString &text, const Face &f, double keep)
{
    need(textHeight(f, width, text) + 3 + keep);
    y += 2;
    paragraph(text, f);
    y += 1;
}

double Writer::rowHeight(const std::vector<Column> &columns, const QStringList &cells,
                         const Face &f) const
{
    double h = 0;
    for (std::size_t c = 0; c < columns.size(); ++c)
        h = std::max(h, textHeight(f, columns[c].width - 2 * pad, cells.value(int(c))));
    return h + 2 * pad;
}

void Writer::tableRow(const std::vector<Column> &columns, const QStringList &cells, double h,
                      const Face &f, QColor fill, QColor colour)
{
    if (painter && fill.isValid())
        painter->fillRect(r(left, y, width, h), fill);
    double x = left;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        drawText(f, {x + pad, y + pad, columns[c].width - 2 * pad, h - 2 * pad},
                 cells.value(int(c)), columns[c].number ? Qt::AlignRight : 0, colour);
        x += columns[c].width;
    }
    y += h;
}

// Rows go on as long as the page holds them; a new page repeats the header.
// The last line, when there is one, spans the table.
void Writer::table(const std::vector<Column> &columns, const std::vector<QStringList> &rows,
                   const QList<int> &refusedRows, const QString &last)
{
    const QColor headerFill(0xdd, 0xe3, 0xea), shade(0xf3, 0xf5, 0xf8), red(0xb0, 0x20, 0x20);
    QStringList titles;
    for (const Column &c : columns)
        titles << c.title;
    const double headerHeight = rowHeight(columns, titles, cellBold);
    const auto header = [&] {
        tableRow(columns, titles, headerHeight, cellBold, headerFill, Qt::black);
    };
    need(headerHeight + (rows.empty() ? 0 : rowHeight(columns, rows.front(), cell)));
    header();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double h = rowHeight(columns, rows[i], cell);
        if (y + h > bottom) {
            startPage();
            header();
        }
        tableRow(columns, rows[i], h, cell, i % 2 == 1 ? shade : QColor(),
                 refusedRows.contains(int(i)) ? red : QColor(Qt::black));
    }
    if (!last.isEmpty()) {
        const std::vector<Column> span = {{QString(), width}};
        const double h = rowHeight(span, {last}, cell);
        if (y + h > bottom) {
            startPage();
            header();
        }
        tableRow(span, {last}, h, cell, rows.size() % 2 == 1 ? shade : QColor(), Qt::darkGray);
    }
    y += 3;
}

void Writer::summary()
{
    paragraph(project.title, title);
    paragraph(tr("Storage plan, %1").arg(QLocale().toString(project.date, QLocale::LongFormat)),
              subtitle, Qt::darkGray);
    if (!project.customer.isEmpty())
        paragraph(tr("Customer: %1").arg(project.customer), subtitle, Qt::darkGray);
    if (!project.designer.isEmpty())
        paragraph(tr("Designed by: %1").arg(project.designer), subtitle, Qt::darkGray);
    heading(tr("Project summary"), large);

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
        figures.push_back({tr("Disks in all"), project.disks});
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
        rows.push_back({s.name, QString::number(s.groups.size() + s.leftOut.groups()), s.cameras,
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
    QString text =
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
    // Days kept in weeks, months or years: how many days each counts.
    std::set<std::uint64_t> units;
    for (const Site &site : project.sites)
        units.insert(site.daysUnits.begin(), site.daysUnits.end());
    QStringList counted;
    for (const std::uint64_t each : units)
        counted << (each == 7     ? tr("1 week = 7 days")
                    : each == 30  ? tr("1 month = 30 days")
                    : each == 365 ? tr("1 year = 365 days")
                                  : QString());
    counted.removeAll(QString());
    if (!counted.isEmpty())
        text += QLatin1Char('\n') + bullet +
                tr("Days kept in longer units: %1.").arg(counted.join(tr(", ")));
    const double h = textHeight(body, width - 8, text);
    heading(tr("Assumptions"), large, h + 8);
    if (painter) {
        painter->setPen(pen(QColor(0x60, 0x70, 0x80), 0.3));
        painter->setBrush(QColor(0xf7, 0xf8, 0xf2));
        painter->drawRect(r(left, y, width, h + 8));
        painter->setBrush(Qt::NoBrush);
    }
    drawText(body, {left + 4, y + 4, width - 8, h}, text);
    y += h + 12;
}

// The group table's columns: the inputs, then the carried columns that the
// site fills (remarks first), as many as the width holds; the group's name
// takes the room left. carried: the carried cells shown, by index; leftOut:
// the names of those the width leaves out.
std::vector<Column> Writer::groupColumns(const Site &s, std::vector<int> &carried,
                                         QStringList &leftOut) const
{
    std::vector<Column> columns = {{tr("Camera group"), 0},    {tr("Rate"), 14},
                                   {tr("Channels"), 16, true}, {tr("Days"), 11, true},
                                   {tr("Hours"), 12, true},    {tr("Redundancy %"), 21, true},
                                   {tr("TB"), 20, true}};
    constexpr double nameWidth = 30, narrowest = 14, widest = 60;
    double room = width - nameWidth;
    for (const Column &c : columns)
        room -= c.width;
    std::vector<int> order;
    for (int i = 0; i < project.carried.size(); ++i)
        if (isRemark(project.carried[i]))
            order.push_back(i);
    for (int i = 0; i < project.carried.size(); ++i)
        if (!isRemark(project.carried[i]))
            order.push_back(i);
    for (int i : order) {
        double w = 0;
        for (const Group &g : s.groups)
            w = std::max(w, textWidth(cell, g.cell(Group::FirstCarried + i).toString()));
        if (w == 0)
            continue; // the site leaves it empty
        w = std::clamp(std::max(w, textWidth(cellBold, project.carried[i])) + 2 * pad + 0.5,
                       narrowest, widest);
        if (w > room) {
            leftOut << project.carried[i];
            continue;
        }
        room -= w;
        carried.push_back(i);
        columns.push_back({project.carried[i], w});
    }
    // The room left goes to the name, and past what it needs to the carried
    // columns.
    double nameNeeds = 0;
    for (const Group &g : s.groups)
        nameNeeds =
            std::max(nameNeeds, textWidth(cell, g.cell(Group::Name).toString()) + 2 * pad + 0.5);
    const double toName = carried.empty() ? room : std::clamp(nameNeeds - nameWidth, 0.0, room);
    columns[0].width = nameWidth + toName;
    for (std::size_t c = 7; c < columns.size(); ++c)
        columns[c].width += (room - toName) / double(carried.size());
    return columns;
}

void Writer::site(const Site &s)
{
    continued.clear();
    std::vector<int> carried;
    QStringList leftOutColumns;
    const std::vector<Column> columns = groupColumns(s, carried, leftOutColumns);
    std::vector<QStringList> rows;
    QList<int> refused;
    for (const Group &g : s.groups) {
        if (g.refused())
            refused << int(rows.size());
        QStringList cells;
        for (int c = Group::Name; c < Group::CapacityTB; ++c)
            cells << g.cell(c).toString();
        cells << (g.refused() ? tr("refused") : g.cell(Group::CapacityTB).toString());
        for (int i : carried)
            cells << g.cell(Group::FirstCarried + i).toString();
        rows.push_back(cells);
    }
    QString more;
    if (s.leftOut.groups() > 0) {
        const planning::LeftOutFigures f = planning::leftOutFigures(s.leftOut);
        more = tr("… %1 more groups, %2 cameras, %3 TB (see the workbook)")
                   .arg(QString::fromStdString(f.groups), QString::fromStdString(f.cameras),
                        QString::fromStdString(f.capacityTB));
    }
    // The heading stays with the table's header and first row.
    QStringList titles;
    for (const Column &c : columns)
        titles << c.title;
    heading(tr("Site: %1").arg(s.name), medium,
            rowHeight(columns, titles, cellBold) +
                (rows.empty() ? 0 : rowHeight(columns, rows.front(), cell)));
    continued = tr("%1 (continued)").arg(s.name);
    table(columns, rows, refused, more);
    if (!leftOutColumns.isEmpty())
        paragraph(tr("Columns left out for want of room: %1").arg(leftOutColumns.join(tr(", "))),
                  cell, Qt::darkGray);

    // No head named means storage servers, as in every other front end.
    // Shelves are said only of heads that take them.
    const QString head = s.head.isEmpty() ? tr("storage servers") : s.head;
    const auto kind = planning::readHead(s.head.toStdString());
    const auto *headKind = std::get_if<sizing::Head>(&kind);
    const bool shelves =
        headKind && *headKind == sizing::Head::IpSan && !s.shelvesPerHead.isEmpty();
    const bool hardwareGiven = !(s.disk.isEmpty() && s.bays.isEmpty() && s.raid.isEmpty());
    paragraph(
        hardwareGiven
            ? tr("Hardware: %1 disks, %2 bays an array, %3, %4")
                  .arg(s.disk, s.bays, s.raid,
                       shelves ? tr("%1, %2 shelves per head").arg(head, s.shelvesPerHead) : head)
            : tr("Hardware: none chosen"),
        body);
    if (!s.error.isEmpty()) {
        paragraph(tr("Refused: %1").arg(s.error), bodyBold, QColor(0xb0, 0x20, 0x20));
    } else if (s.disks.isEmpty()) {
        paragraph(tr("Net capacity %1 TB (%2 TB whole)").arg(s.capacityTB, s.capacityWhole),
                  bodyBold);
    } else {
        QString result = tr("Net capacity %1 TB (%2 TB whole), %3 disks")
                             .arg(s.capacityTB, s.capacityWhole, s.disks);
        // The kind of head the plan chose, not one guessed from the counts.
        result += s.hardware && s.hardware->head == sizing::Head::IpSan
                      ? tr(", %1 IP SAN heads, %2 expansion shelves").arg(s.heads, s.shelves)
                      : tr(", %1 storage servers").arg(s.servers);
        paragraph(result, bodyBold);
        paragraph(tr("Usable %1 TB, spare %2 TB").arg(s.usableTB, s.spareTB), bodyBold);
        bayMap(s);
    }
    continued.clear();
}

void Writer::legend(const planning::RoleCounts &counts)
{
    double x = left;
    need(7);
    for (int i = 0; i < planning::bayRoleCount; ++i) {
        if (counts[i] == 0)
            continue;
        const auto role = BayRole(i);
        const QString text = tr("%1: %2").arg(roleName(role)).arg(counts[i]);
        const double w = textWidth(cell, text) + 7;
        if (x + w > left + width) {
            x = left;
            y += 5;
            need(7);
        }
        if (painter) {
            painter->setPen(pen(Qt::gray, 0.2));
            painter->setBrush(roleColour(role));
            painter->drawRect(r(x, y + 0.5, 3.5, 3.5));
            painter->setBrush(Qt::NoBrush);
        }
        drawText(cell, {x + 5, y, w, 4.5}, text, Qt::AlignVCenter);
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
                  body);
        return;
    }
    if (layout.enclosureCount() == 0)
        return;
    constexpr double label = 30, box = 5.2, gap = 0.8, spacing = 1.6;
    const auto bays = layout.baysPerEnclosure();
    const auto fit = std::uint64_t((width - label) / (box + gap));
    const auto rowsPer = (bays + fit - 1) / fit;
    const auto perRow = (bays + rowsPer - 1) / rowsPer;
    const double height = double(rowsPer) * (box + gap) + gap;
    // The heading stays with the legend and the first enclosure.
    heading(tr("Bay map"), small, 7 + height + spacing);
    legend(layout.counts());

    const Face &number = bays >= 100 ? smallBayNumber : bayNumber;
    for (std::uint64_t e = 0; e < layout.enclosureCount(); ++e) {
        need(height + spacing);
        if (painter) {
            painter->setPen(pen(QColor(0x50, 0x50, 0x50), 0.3));
            painter->setBrush(QColor(0xee, 0xee, 0xee));
            painter->drawRect(r(left, y, width, height));
        }
        drawText(cell, {left + 1.5, y, label - 2, height}, enclosureName(layout.enclosure(e)),
                 Qt::AlignVCenter);
        if (painter) {
            // The bays by role, each role's boxes in one go, then the numbers:
            // the page says each colour once.
            const auto at = [&](std::uint64_t bay) {
                return QRectF(left + label + double(bay % perRow) * (box + gap),
                              y + gap + double(bay / perRow) * (box + gap), box, box);
            };
            std::array<std::vector<std::uint64_t>, planning::bayRoleCount> byRole;
            for (std::uint64_t bay = 0; bay < bays; ++bay)
                byRole[std::size_t(layout.role(e, bay))].push_back(bay);
            painter->setPen(pen(QColor(0x70, 0x70, 0x70), 0.2));
            for (int role = 0; role < planning::bayRoleCount; ++role) {
                QList<QRectF> boxes;
                for (std::uint64_t bay : byRole[std::size_t(role)]) {
                    const QRectF mm = at(bay);
                    boxes << r(mm.x(), mm.y(), box, box);
                }
                painter->setBrush(roleColour(BayRole(role)));
                painter->drawRects(boxes);
            }
            painter->setBrush(Qt::NoBrush);
            for (int role = 0; role < planning::bayRoleCount; ++role)
                for (std::uint64_t bay : byRole[std::size_t(role)])
                    drawText(number, at(bay), QString::number(bay + 1), Qt::AlignCenter,
                             BayRole(role) == BayRole::Empty ? Qt::gray : Qt::black);
        }
        y += height + spacing;
    }
    y += 2;
}

void Writer::refusals()
{
    QStringList lines;
    for (const Site &s : project.sites) {
        for (const auto *groups : {&s.groups, &s.refusedLeftOut})
            for (const Group &g : *groups) {
                if (!g.refused())
                    continue;
                const QString name = g.cell(Group::Name).toString(),
                              error = g.cell(Group::Error).toString();
                lines << (g.line == 0
                              ? tr("%1, camera group %2: %3").arg(s.name, name, error)
                              : tr("%1, camera group %2, %3: %4")
                                    .arg(s.name, name,
                                         (project.rows ? tr("row %1") : tr("line %1")).arg(g.line),
                                         error));
            }
        if (!s.error.isEmpty())
            lines << tr("%1: %2").arg(s.name, s.error);
    }
    if (lines.isEmpty() && project.notes.isEmpty())
        return;
    heading(tr("Refused rows and sites"), large);
    for (const QString &line : lines + project.notes)
        paragraph(line, body);
}

} // namespace

constexpr QChar separator(0x1f);

Group::Group(const QStringList &cells, std::uint64_t line) : line(line)
{
    qsizetype size = 0;
    for (const QString &cell : cells)
        size += cell.size() + 1;
    joined.reserve(size);
    for (const QString &cell : cells) {
        // A separator within a cell would split it.
        joined += cell.contains(separator) ? QString(cell).replace(separator, QChar(u' ')) : cell;
        joined += separator;
    }
}

QStringView Group::cell(int index) const
{
    qsizetype from = 0;
    for (int i = 0; i < index; ++i) {
        from = joined.indexOf(separator, from);
        if (from < 0)
            return {};
        ++from;
    }
    const qsizetype to = joined.indexOf(separator, from);
    return to < 0 ? QStringView() : QStringView(joined).mid(from, to - from);
}

// Laid out once to count the pages, then painted.
bool render(const Project &project, QPagedPaintDevice &device)
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto write = [&](QPainter *painter, int pages) {
        Writer writer(project, device, painter, pages);
        writer.summary();
        writer.assumptions();
        for (const Site &site : project.sites)
            writer.site(site);
        writer.refusals();
        return writer.pageCount();
    };
    const int pages = write(nullptr, 0);
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    write(&painter, pages);
    return painter.end();
}

namespace {

// The first text of the project that no table cell could show: a name
// longer than a spreadsheet cell holds would take the layout minutes.
QStringView tooLong(const Project &project)
{
    const auto fits = [](QStringView text) {
        return std::size_t(text.size()) <= planning::cellCharacterLimit;
    };
    if (!fits(project.title))
        return project.title;
    for (const Site &site : project.sites) {
        if (!fits(site.name))
            return site.name;
        for (const auto *groups : {&site.groups, &site.refusedLeftOut})
            for (const Group &group : *groups)
                for (int c = 0; !group.cell(c).isNull(); ++c)
                    if (!fits(group.cell(c)))
                        return group.cell(c);
    }
    return {};
}

} // namespace

bool writePdf(const Project &project, planning::SafeOutput &output, QString *error)
{
    if (const QStringView text = tooLong(project); !text.isNull()) {
        if (error)
            *error = tr("a report shows no text longer than %1 characters, as '%2…' is")
                         .arg(planning::cellCharacterLimit)
                         .arg(text.left(20));
        return false;
    }
#ifdef __GLIBC__
    // Each page is compressed through buffers of a few hundred KiB that are
    // freed once it is written. By default glibc maps such blocks afresh
    // and hands them back, and every page then faults them in again: a
    // quarter of the time of a long report.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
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
