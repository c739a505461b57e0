// storage-plan columns: how batch reads a planning file, without planning it.
#include <QFile>

#include "messages.h"
#include "options.h"
#include "planfileinput.h"
#include "xlsxfile.h"

namespace plan {

using namespace planning;

namespace {

// How one column of the header is read, in words.
QString columnReading(const ReadingPlan::ColumnNote &note)
{
    using How = HeaderMatch::How;
    // A lambda rather than a ready string, because it dereferences note.column. It is called just
    // in the four cases that print a field; the others return without touching the column.
    const auto field = [&note] {
        return QStringLiteral("%1 (%2)").arg(QLatin1String(columnName(*note.column)),
                                             QString::fromUtf8(chineseColumnName(*note.column)));
    };
    QString text;
    // Name, Alias, Unit and Mapped go on to the unit below. Carried, Result and Empty return at
    // once, as no field is read from such a column and a unit would mean nothing.
    switch (note.how) {
    case How::Name:
        text = tr("%1, by its name").arg(field());
        break;
    case How::Alias:
        text = tr("%1, by another name for it").arg(field());
        break;
    case How::Unit:
        text = tr("%1, by the unit in its header").arg(field());
        break;
    case How::Mapped:
        text = tr("%1, as --map says").arg(field());
        break;
    case How::Carried:
        return tr("carried as your own column");
    case How::Result:
        return tr("ignored: a result of this program");
    case How::Empty:
        return tr("ignored: no header");
    }
    const QString unit = QString::fromUtf8(note.unit.data(), qsizetype(note.unit.size()));
    // A unit of several days is spelled out, since a plain number is multiplied by it: with
    // daysEach 7, a cell of 2 stands for 14 days. With daysEach 1 or less just the unit is named,
    // if there is one.
    if (note.daysEach > 1)
        text += QLatin1String("; ") +
                tr("plain numbers in %1, %2 days each").arg(unit).arg(note.daysEach);
    else if (!note.unit.empty())
        text += QLatin1String("; ") + tr("plain numbers in %1").arg(unit);
    return text;
}

// Where a header is, the rows above it, how each of its columns is read, and
// the merged ranges read; on the sheet named, when a workbook is read sheet
// by sheet.
void printHeaderReading(QTextStream &out, std::string_view sheet, std::uint64_t headerLine,
                        const std::vector<std::uint64_t> &linesAbove,
                        const std::vector<ReadingPlan::ColumnNote> &columns,
                        const std::vector<XlsxMerge> &merged)
{
    out << tr("header: %1").arg(lineName(sheet, headerLine)) << '\n';
    for (std::uint64_t line : linesAbove)
        out << tr("%1: above the header, skipped").arg(lineName(sheet, line)) << '\n';
    // One line for each column, with tabs between its letters, its header as written and its
    // reading.
    for (std::size_t i = 0; i < columns.size(); ++i)
        out << QString::fromStdString(columnLetters(i)) << '\t'
            << QString::fromStdString(columns[i].header) << '\t' << columnReading(columns[i])
            << '\n';
    for (const XlsxMerge &range : merged)
        out << mergedNote(range, sheet) << '\n';
}

} // namespace

Status runColumns(const Call &call)
{
    const QCommandLineParser &parser = call.parser;
    // Unlike batch, this command has no default input: standard input must be asked for with "-".
    // The second message may use rest[1], because with an empty list the first one is chosen.
    if (call.rest.size() != 1)
        throw Failure{Usage, call.rest.isEmpty()
                                 ? tr("name the planning file")
                                 : tr("unexpected argument '%1'").arg(call.rest[1])};
    const QString encodingGiven = encodingName(parser);
    const QString inputName = call.rest.first();
    const bool fromStdin = inputName == QLatin1String("-");
    const QString inputShown = fromStdin ? tr("standard input") : inputName;
    QFile input(inputName);
    const bool workbookIn = openInput(input, fromStdin, inputShown);
    // The planner still goes through the whole file, but its rows are dropped; what is printed
    // below comes from its reading plan.
    BatchPlanner planner(encodingGiven, [](const BatchRow &) {});
    // The maps, the header row and the sheet choices must be set before the first data is read.
    setUpReading(planner, parser);
    try {
        readInput(planner, input, workbookIn, fromStdin, inputShown,
                  parser.value(QStringLiteral("sheet")));
    } catch (const BatchFailure &failure) {
        // The fault lies in the file and not in the command line, so the hint about --help is
        // turned off.
        throw Failure{Usage, failure.message, false};
    }
    // Taken after readInput() has returned, when the header, sheets and row notes are all known.
    const ReadingPlan &plan = planner.readingPlan();
    QTextStream &out = call.out;
    // What the workbook keeps about the project, which batch puts in its
    // report and workbook.
    const ProjectInfo project = planner.projectInfo();
    // The pairs point into `project`, which is therefore a named local that outlives the loop. The
    // labels are only marked for translation here and translated when printed.
    const std::pair<const char *, const std::string *> kept[] = {
        {QT_TRANSLATE_NOOP("storage-plan", "project: %1"), &project.name},
        {QT_TRANSLATE_NOOP("storage-plan", "customer: %1"), &project.customer},
        {QT_TRANSLATE_NOOP("storage-plan", "designer: %1"), &project.designer},
        {QT_TRANSLATE_NOOP("storage-plan", "date: %1"), &project.date}};
    for (const auto &[label, text] : kept)
        if (!text->empty())
            out << tr(label).arg(QString::fromStdString(*text)) << '\n';
    if (const QString encoding = encodingNote(plan); !encoding.isEmpty())
        out << encoding << '\n';
    // An empty list of sheets means the input had one header, kept in the plan itself. Otherwise
    // each sheet has its own, and the loop below prints them; for a single header that loop does
    // nothing.
    if (plan.sheets.empty())
        printHeaderReading(out, {}, plan.headerLine, plan.linesAbove, plan.columns, plan.merged);
    // Read sheet by sheet: each sheet's header, or why it was skipped.
    for (const ReadingPlan::Sheet &sheet : plan.sheets) {
        if (sheet.skipped)
            out << skippedSheetNote(sheet) << '\n';
        else
            printHeaderReading(out, sheet.name, sheet.headerLine, sheet.linesAbove, sheet.columns,
                               sheet.merged);
    }
    // These come after the headers, in the order the plan holds them.
    for (const ReadingPlan::RowNote &row : plan.rows)
        out << rowNoteMessage(row) << '\n';
    return Answered;
}

} // namespace plan
