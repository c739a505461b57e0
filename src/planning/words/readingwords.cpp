/*
 * Words how a file was read for the reading view, as templates with nested arguments; filling and
 * translating them comes later. readingNotesWords walks the plan and passes row notes to rowNote,
 * which words the kinds the view has its own phrase for and leaves the others to rowNoteWords in
 * storage-plan's context. columnHowWords and columnChoosable answer for a single column and do not
 * depend on the notes.
 */
#include "readingwords.h"

#include "columns.h"

namespace planning {

const char *const readingContext = "planner::ReadingView";

namespace {

using How = HeaderMatch::How;
using RowNote = ReadingPlan::RowNote;

// The source text is also the key of its translation: change a phrase and its catalogue entry must
// change with it, or the source text is shown.
Words viewText(const char *text, std::vector<Words> args = {})
{
    return {Words::Template, readingContext, text, std::move(args)};
}

// Rows as the view names them; with their sheet, where a workbook is read
// sheet by sheet, as storage-plan does.
Words lines(const std::string &sheet, std::uint64_t first, std::uint64_t last)
{
    if (!sheet.empty())
        return linesWords(sheet, first, last);
    return last > first ? viewText("lines %1–%2", {number(first), number(last)})
                        : viewText("line %1", {number(first)});
}

Words lines(const RowNote &note) { return lines(note.sheet, note.line, note.lastLine); }

// A column as the tables title it.
Words title(Column column)
{
    // The title brings its own context, so one message can mix catalogues: fill looks up a nested
    // template by the context it carries.
    const ShownText &shown = columnInfo(column).title;
    return {Words::Template, shown.context, shown.source, {}};
}

Words rowNote(const RowNote &note)
{
    switch (note.why) {
    case RowNote::SumRow:
        return viewText("%1: a row of sums ('%2'), left out", {lines(note), literal(note.text)});
    case RowNote::OwnRow:
        return viewText("%1: a site or total row of this program, left out", {lines(note)});
    case RowNote::Hidden:
        return viewText("%1: hidden in the sheet, planned", {lines(note)});
    case RowNote::HiddenSkipped:
        return viewText("%1: hidden in the sheet, left out", {lines(note)});
    case RowNote::Disagrees:
        // %4 stands twice in this template and is given once, as fill repeats an argument wherever
        // its number appears. The last argument is a place too, with a sheet of its own.
        return viewText("%1: %2 '%3' disagrees with '%4' on %5; the site shows '%4', refused "
                        "until you set it",
                        {lines(note), title(note.column), literal(note.text), literal(note.other),
                         lines(note.otherSheet, note.otherLine, note.otherLine)});
    case RowNote::ChannelsMerged:
        return viewText("%1: one channels cell merged over the rows; the first row keeps the "
                        "count, write each other row's own",
                        {lines(note)});
    case RowNote::NoResult:
        return viewText("%1: formulas without saved results in column %2; the rows are refused "
                        "until you edit them, or open the workbook in Excel or WPS and save it "
                        "again",
                        {lines(note), literal(note.text)});
    case RowNote::ExtraFields:
        return viewText("%1: %2 fields where the header has %3; the row is refused until you "
                        "edit it",
                        {lines(note), number(note.fields), number(note.headerFields)});
    case RowNote::SiteSpelling:
        return viewText(
            "%1: site '%2' is the site '%3' of line %4 written another way; planned "
            "as one site",
            {lines(note), literal(note.text), literal(note.other), number(note.otherLine)});
    // These kinds have no phrase of the view's and fall through to rowNoteWords. A kind moved
    // above needs a text in the view's catalogue.
    case RowNote::SumHardware:
    case RowNote::SumHardwareIgnored:
    case RowNote::Unnamed:
    case RowNote::Placeholder:
    case RowNote::UnitsRow:
    case RowNote::SiteOnSheets:
    case RowNote::CarriedLeftOut:
    case RowNote::LongFormat:
    case RowNote::NoResultCarried:
        break;
    }
    return rowNoteWords(note);
}

} // namespace

Words columnHowWords(const ReadingPlan::ColumnNote &note)
{
    Words how;
    switch (note.how) {
    case How::Name:
        how = viewText("its name");
        break;
    case How::Alias:
        how = viewText("another name for it");
        break;
    case How::Unit:
        how = viewText("the unit in its header; plain numbers in %1",
                       {literal(std::string(note.unit))});
        break;
    case How::Mapped:
        how = viewText("your choice");
        break;
    case How::Carried:
        how = viewText("your own column");
        break;
    case How::Result:
        how = viewText("a result of this program, left out");
        break;
    case How::Empty:
        how = viewText("no header, left out");
        break;
    }
    // 0 and 1 both mean that a unit counts no extra days. With 7, a column taken by its name
    // reads: its name; 7 days each.
    if (note.daysEach <= 1)
        return how;
    // The join has no context, so its empty separator is not looked up. The semicolon belongs to
    // the second template, which is found in storage-plan's context.
    return {Words::Joined,
            nullptr,
            "",
            {how, {Words::Template, planContext, "; %1 days each", {number(note.daysEach)}}}};
}

bool columnChoosable(const ReadingPlan::ColumnNote &note)
{
    return note.how != How::Result && note.how != How::Empty;
}

std::vector<Words> readingNotesWords(const ReadingPlan &reading)
{
    std::vector<Words> notes;
    // The list keeps this order for the reader: the sheets left out, then the rows, then the
    // merged ranges.
    for (const ReadingPlan::Sheet &sheet : reading.sheets)
        if (sheet.skipped)
            notes.push_back(skippedSheetWords(sheet));
    for (const RowNote &note : reading.rows)
        notes.push_back(rowNote(note));
    for (const XlsxMerge &range : reading.merged)
        notes.push_back(mergedWords(range));
    // A second pass over the sheets, so that their ranges come after the rows' notes. The sheet's
    // name goes along to tell equal ranges of two sheets apart.
    for (const ReadingPlan::Sheet &sheet : reading.sheets)
        for (const XlsxMerge &range : sheet.merged)
            notes.push_back(mergedWords(range, sheet.name));
    return notes;
}

} // namespace planning
