/*
 * Writes the whole report as a PDF. writePdf opens the output and sets up the PDF writer, and
 * render runs the same sequence of sections twice over the same content, first without a painter
 * to learn the page count and then to paint. Writer holds the sections; they share one PageLayout,
 * whose y carries the position from one section to the next. Whatever moves y must therefore not
 * depend on the painter, or the page numbers would be wrong.
 */
#include "report.h"

#include <QCoreApplication>
#include <QDate>
#include <QIODevice>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTranslator>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "baymap.h"
#include "pagelayout.h"
#include "phrases.h"
#include "xlsxreader.h"

namespace report {
namespace {

using planning::ReportContent;
using planning::ReportGroup;
using planning::ReportSite;

// The same context as in PageLayout and phrases.cpp, so one catalogue serves them.
QString tr(const char *text) { return QCoreApplication::translate("report", text); }

// The report's sections, each laid out on the pages in turn.
class Writer {
public:
    // Keeps references only: the content and the page must outlive the Writer.
    Writer(const ReportContent &content, PageLayout &page) : content(content), page(page) {}

    void summary();
    void assumptions();
    void site(const ReportSite &site);
    void refusals();

private:
    static constexpr double left = PageLayout::left, width = PageLayout::width,
                            pad = PageLayout::pad;

    std::vector<Column> groupColumns(const ReportSite &s, std::vector<std::size_t> &carried,
                                     QStringList &leftOut) const;

    const ReportContent &content;
    PageLayout &page;
};

void Writer::summary()
{
    page.paragraph(shown(content.title), page.title);
    const QDate date = QDate::fromString(shown(content.date), Qt::ISODate);
    page.paragraph(tr("Storage plan, %1").arg(QLocale().toString(date, QLocale::LongFormat)),
                   page.subtitle, Qt::darkGray);
    if (!content.customer.empty())
        page.paragraph(tr("Customer: %1").arg(shown(content.customer)), page.subtitle,
                       Qt::darkGray);
    if (!content.designer.empty())
        page.paragraph(tr("Designed by: %1").arg(shown(content.designer)), page.subtitle,
                       Qt::darkGray);
    page.heading(tr("Project summary"), page.large);

    const planning::ProjectFigures &total = content.total.figures;
    std::vector<QStringList> figures = {
        {tr("Sites"), shown(content.total.sites)},
        {tr("Camera groups"), shown(total.groups)},
        {tr("Cameras"), shown(total.cameras)},
    };
    // A withheld total takes a single row with its reason in place of the hardware figures. The
    // counts of sites, groups and cameras stay.
    if (content.total.withheld) {
        figures.push_back({tr("Disks, servers, heads, shelves"), shown(*content.total.withheld)});
    } else {
        figures.push_back({tr("Net capacity (TB)"), shown(total.capacityTB)});
        for (const auto &[size, count] : total.disksBySize)
            figures.push_back({tr("Disks of %1").arg(shown(size)), shown(count)});
        figures.push_back({tr("Disks in all"), shown(total.disks)});
        figures.push_back({tr("Storage servers"), shown(total.servers)});
        figures.push_back({tr("IP SAN heads"), shown(total.heads)});
        figures.push_back({tr("Expansion shelves"), shown(total.shelves)});
    }
    page.table({{tr("Project total"), 60}, {QString(), 40, true}}, figures);

    std::vector<QStringList> rows;
    QList<int> refused;
    for (const ReportSite &s : content.sites) {
        // The index of the row about to be added, which table uses to print it in red.
        if (!s.error.empty())
            refused << int(rows.size());
        const planning::SiteFigures &f = s.figures;
        rows.push_back({shown(s.name), shown(s.groupCount), shown(s.cameras),
                        s.error.empty() ? shown(f.capacityTB) : tr("refused"), shown(f.disks),
                        shown(f.servers), shown(f.heads), shown(f.shelves), shown(f.usableTB),
                        shown(f.spareTB)});
    }
    // The widths add up to 180, the page's whole width, so widening one column means narrowing
    // another.
    page.table({{tr("Site"), 36},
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
    QStringList paragraphs;
    for (const planning::Phrase &phrase : content.assumptions)
        paragraphs << QStringLiteral("• ") + shown(phrase);
    const QString text = paragraphs.join(QLatin1Char('\n'));
    // Measured at the width it is drawn at below, 4 mm in from either side of the box. heading
    // gets the box's full height to keep, so the box is not split from it.
    const double h = page.textHeight(page.body, width - 8, text);
    page.heading(tr("Assumptions"), page.large, h + 8);
    if (QPainter *painter = page.painter) {
        painter->setPen(page.pen(QColor(0x60, 0x70, 0x80), 0.3));
        painter->setBrush(QColor(0xf7, 0xf8, 0xf2));
        // Before the text, which the filled box would otherwise cover.
        painter->drawRect(page.r(left, page.y, width, h + 8));
        painter->setBrush(Qt::NoBrush);
    }
    page.drawText(page.body, {left + 4, page.y + 4, width - 8, h}, text);
    // 8 mm for the space inside the box and 4 mm below it.
    page.y += h + 12;
}

// The group table's columns: the inputs, then the carried columns that the
// site fills (in the content's order), as many as the width holds; the
// group's name takes the room left. carried: the carried cells shown, by
// index; leftOut: the names of those the width leaves out.
std::vector<Column> Writer::groupColumns(const ReportSite &s, std::vector<std::size_t> &carried,
                                         QStringList &leftOut) const
{
    std::vector<Column> columns = {{tr("Camera group"), 0},    {tr("Rate"), 14},
                                   {tr("Channels"), 16, true}, {tr("Days"), 11, true},
                                   {tr("Hours"), 12, true},    {tr("Redundancy %"), 21, true},
                                   {tr("TB"), 20, true}};
    constexpr double nameWidth = 30, narrowest = 14, widest = 60;
    // The fixed columns take 94 mm and the name at least 30, which leaves 56 for carried columns.
    // The name's own width is still 0 in this sum.
    double room = width - nameWidth;
    for (const Column &c : columns)
        room -= c.width;
    for (std::size_t i : content.carriedOrder) {
        const QString name = shown(content.carried[i]);
        double w = 0;
        for (const ReportGroup &g : s.groups)
            w = std::max(w,
                         page.textWidth(page.cell, shown(g.cell(ReportGroup::FirstCarried + i))));
        if (w == 0)
            continue; // the site leaves it empty
        // The 0.5 mm beyond the padding keeps rounding from wrapping the widest text. A text of 20
        // mm asks for 22.9; one of 5 gets the minimum of 14, and one of 70 is held to 60 and
        // wraps.
        w = std::clamp(std::max(w, page.textWidth(page.cellBold, name)) + 2 * pad + 0.5, narrowest,
                       widest);
        if (w > room) {
            leftOut << name;
            // Narrower columns further on may still fit: of 56 mm a first column takes 30, one of
            // 28 is left out, and one of 20 then goes into the remaining 26.
            continue;
        }
        room -= w;
        carried.push_back(i);
        columns.push_back({name, w});
    }
    // The room left goes to the name, and past what it needs to the carried
    // columns.
    double nameNeeds = 0;
    for (const ReportGroup &g : s.groups)
        nameNeeds = std::max(
            nameNeeds, page.textWidth(page.cell, shown(g.cell(ReportGroup::Name))) + 2 * pad + 0.5);
    // With 20 mm of room and a name that needs 42, the name gets 12 more and two carried columns
    // share the other 8, 4 each. The widths add up to the page's width again.
    const double toName = carried.empty() ? room : std::clamp(nameNeeds - nameWidth, 0.0, room);
    columns[0].width = nameWidth + toName;
    // 7 is the number of fixed columns above. Without carried columns the loop does not run, so
    // nothing is divided by zero.
    for (std::size_t c = 7; c < columns.size(); ++c)
        columns[c].width += (room - toName) / double(carried.size());
    return columns;
}

void Writer::site(const ReportSite &s)
{
    page.continued.clear();
    std::vector<std::size_t> carried;
    QStringList leftOutColumns;
    const std::vector<Column> columns = groupColumns(s, carried, leftOutColumns);
    std::vector<QStringList> rows;
    QList<int> refused;
    for (const ReportGroup &g : s.groups) {
        if (g.refused())
            refused << int(rows.size());
        QStringList cells;
        // The cells from Name up to CapacityTB must keep the order of the fixed columns. Capacity
        // is added apart, as a refused group shows a word there, and then the carried cells in the
        // order groupColumns chose.
        for (std::size_t c = ReportGroup::Name; c < ReportGroup::CapacityTB; ++c)
            cells << shown(g.cell(c));
        cells << (g.refused() ? tr("refused") : shown(g.cell(ReportGroup::CapacityTB)));
        for (std::size_t i : carried)
            cells << shown(g.cell(ReportGroup::FirstCarried + i));
        rows.push_back(cells);
    }
    // The heading stays with the table's header and first row.
    QStringList titles;
    for (const Column &c : columns)
        titles << c.title;
    const QString name = shown(s.name);
    page.heading(tr("Site: %1").arg(name), page.medium,
                 page.rowHeight(columns, titles, page.cellBold) +
                     (rows.empty() ? 0 : page.rowHeight(columns, rows.front(), page.cell)));
    // Set only after the heading: if that starts a new page, the page must not call the site
    // continued. From here on a page break repeats the name.
    page.continued = tr("%1 (continued)").arg(name);
    page.table(columns, rows, refused, s.leftOut ? shown(*s.leftOut) : QString());
    if (!leftOutColumns.isEmpty())
        page.paragraph(
            tr("Columns left out for want of room: %1").arg(leftOutColumns.join(tr(", "))),
            page.cell, Qt::darkGray);

    page.paragraph(shown(s.hardware), page.body);
    // For a refused site the results are printed in red, the same red as its rows in a table.
    for (const planning::Phrase &result : s.results)
        page.paragraph(shown(result), page.bodyBold,
                       s.error.empty() ? QColor(Qt::black) : QColor(0xb0, 0x20, 0x20));
    if (s.bayMap)
        drawBayMap(page, *s.bayMap);
    // Otherwise a page started by the section after the last site would carry that site's name.
    page.continued.clear();
}

void Writer::refusals()
{
    if (content.refusals.empty() && content.notes.empty())
        return;
    page.heading(tr("Refused rows and sites"), page.large);
    for (const planning::Phrase &line : content.refusals)
        page.paragraph(shown(line), page.body);
    for (const std::string &note : content.notes)
        page.paragraph(shown(note), page.body);
}

} // namespace

// Laid out once to count the pages, then painted.
bool render(const ReportContent &content, QPagedPaintDevice &device)
{
    // No device margins, as PageLayout measures from the paper's edge and keeps its own. This has
    // to come before the painter starts on the device.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    const QString title = shown(content.title),
                  date = QDate::fromString(shown(content.date), Qt::ISODate).toString(Qt::ISODate);
    const auto write = [&](QPainter *painter, int pages) {
        // A fresh layout for each pass, so both begin at page 1 with no continued line.
        PageLayout page(title, date, device, painter, pages);
        Writer writer(content, page);
        writer.summary();
        writer.assumptions();
        for (const ReportSite &site : content.sites)
            writer.site(site);
        writer.refusals();
        return page.pageCount();
    };
    // The 0 is never printed, since the page number is drawn only with a painter.
    const int pages = write(nullptr, 0);
    QPainter painter(&device);
    // The painter could not start on the device, for example because its file cannot be written.
    if (!painter.isActive())
        return false;
    write(&painter, pages);
    // Ends the painting here to learn whether it succeeded, instead of leaving that to the
    // destructor.
    return painter.end();
}

bool writePdf(const ReportContent &content, planning::SafeOutput &output, QString *error)
{
    // Checked before the output is opened, so a refused report writes nothing. In the message the
    // number goes in before the quoted text, so a %1 within that text is not replaced.
    if (const auto text = planning::tooLongForReport(content)) {
        if (error)
            *error = tr("a report shows no text longer than %1 characters, as '%2…' is")
                         .arg(planning::cellCharacterLimit)
                         .arg(shown(*text).left(20));
        return false;
    }
#ifdef __GLIBC__
    // Each page is compressed through buffers of a few hundred KiB that are
    // freed once it is written. By default glibc maps such blocks afresh
    // and hands them back, and every page then faults them in again: a
    // quarter of the time of a long report.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Both settings hold for the whole process and stay after the report is written: blocks under
    // 32 MiB come from the heap, which keeps up to 64 MiB free at its top.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    // An output the caller has already opened is used as it is.
    bool written = output.device()->isOpen() || output.open();
    if (written) {
        QPdfWriter pdf(output.device());
        pdf.setTitle(shown(content.title));
        pdf.setCreator(QStringLiteral("storage-plan"));
        // Set before render, because PageLayout takes its dots per millimetre from the device when
        // it is made.
        pdf.setResolution(300);
        written = render(content, pdf);
    } // the writer has flushed the last page
    // Must follow the block above, whose end destroys the PDF writer: finishing sooner would miss
    // its last bytes.
    written = written && output.finish();
    if (!written && error)
        *error = output.errorString();
    return written;
}

bool writePdf(const ReportContent &content, const QString &path, QString *error)
{
    planning::SafeOutput output(path);
    if (!writePdf(content, output, error))
        return false;
    // Reached only when the whole report was written and finished; a failure before this returns
    // without a commit.
    if (output.commit())
        return true;
    if (error)
        *error = output.errorString();
    return false;
}

bool loadTranslation(QTranslator &translator, const QLocale &locale)
{
    // Looks in the program's resources for a name such as report_de.qm, and gives false when there
    // is none for the locale. The caller still has to install the translator before it renders.
    return translator.load(locale, QStringLiteral("report"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

} // namespace report
