/*
 * Gives the planner's messages as QString in the user's language. Apart from tr, which looks up a
 * fixed text directly, the public functions have the wording table build a Words value from their
 * arguments and pass it to say, which fills it through Qt's catalogues. Callbacks that name fields
 * or give their values are first wrapped to return the table's types. No state is kept here, so a
 * message follows the translators installed when it is made.
 */
#include "messages.h"

#include <QCoreApplication>

namespace planning {

// The context must match the one in the catalogues; where no translator has the text, Qt returns
// it as given, so the English shows.
QString tr(const char *text) { return QCoreApplication::translate("storage-plan", text); }

namespace {

// The catalogues' translation of a source text, empty where none has it.
std::string translated(const char *context, const std::string &text)
{
    return QCoreApplication::translate(context, text.c_str()).toStdString();
}

// A front end's names of fields as the wording table takes them.
FieldWords wordsOf(const FieldNames &names)
{
    // An empty function must stay empty: wrapped in the lambda it would look set, and calling it
    // would throw std::bad_function_call instead of leaving the table to its own names.
    if (!names)
        return {};
    return [names](Field field) { return literal(names(field).toStdString()); };
}

ValueOf valuesOf(const std::function<QString(Field)> &valueOf)
{
    // Unlike wordsOf, this has no case for an empty function, so callers must give a valueOf that
    // can be called whenever the wording asks for a value. The lambda keeps its own copy of it.
    return [valueOf](Field field) { return valueOf(field).toStdString(); };
}

} // namespace

QString say(const Words &words) { return QString::fromStdString(fill(words, translated)); }

QString lineName(std::string_view sheet, std::uint64_t line) { return say(lineWords(sheet, line)); }

QString linesName(std::string_view sheet, std::uint64_t first, std::uint64_t last)
{
    return say(linesWords(sheet, first, last));
}

QString nameOf(Field field, Naming naming) { return say(fieldWords(field, naming)); }

QString fieldInCell(Field field, const std::string &header, bool workbook, std::uint64_t line,
                    std::size_t column, std::string_view sheet)
{
    // The table takes the translator here too, while it builds the words, and say then uses the
    // same one to fill them.
    return say(fieldInCellWords(field, header, workbook, line, column, sheet, translated));
}

QString misreadMessage(Field field, const QString &text, Misread why, Naming naming,
                       const FieldNames &names)
{
    return say(misreadWords(field, text.toStdString(), why, naming, wordsOf(names)));
}

QString refusalMessage(sizing::Refusal reason, Naming naming,
                       const std::function<QString(Field)> &valueOf, const FieldNames &names)
{
    return say(refusalWords(reason, naming, valuesOf(valueOf), wordsOf(names)));
}

QString sitesRefused(std::uint64_t count) { return say(sitesRefusedWords(count)); }

QString totalTooLarge() { return say(totalTooLargeWords()); }

QString problemMessage(const Problem &problem, Naming naming,
                       const std::function<QString(Field)> &valueOf, const FieldNames &names)
{
    return say(problemWords(problem, naming, valuesOf(valueOf), wordsOf(names)));
}

QString heldMessage(const std::vector<RowReason> &held) { return say(heldWords(held)); }

QString channelsMerged(std::uint64_t first, std::uint64_t last, std::string_view sheet)
{
    return say(channelsMergedWords(first, last, sheet));
}

QString rowNoteMessage(const ReadingPlan::RowNote &row) { return say(rowNoteWords(row)); }

QString mergedNote(const XlsxMerge &range, std::string_view sheet)
{
    return say(mergedWords(range, sheet));
}

QString noResultNote(const ReadingPlan::RowNote &note) { return say(noResultNoteWords(note)); }

QString xlsxMessage(const XlsxRefusal &refusal) { return say(xlsxWords(refusal)); }

QString xlsxWriteMessage(const XlsxWriteRefusal &refusal, const QString &target)
{
    // The target goes over as UTF-8, which say turns back into a QString, so a Chinese file name
    // survives the round trip.
    return say(xlsxWriteWords(refusal, target.toStdString()));
}

QString shownForFormatNote(const ShownForFormat &shown) { return say(shownForFormatWords(shown)); }

QString encodingReason(std::optional<EncodingReason> reason)
{
    return say(encodingReasonWords(reason));
}

QString encodingNote(const ReadingPlan &reading) { return say(encodingNoteWords(reading)); }

QString undecodableMessage(std::uint64_t line, const QString &encoding,
                           std::optional<EncodingReason> reason)
{
    return say(undecodableWords(line, encoding.toStdString(), reason));
}

QString rowMessage(const BatchRow &row, const FieldNames &names)
{
    // With no names given, wordsOf passes an empty function on and the fields keep the table's
    // names; BatchPlanner::word gives names for group rows.
    return say(rowWords(row, wordsOf(names)));
}

QString readMessage(const ReadRefusal &refusal, bool withOptions)
{
    return say(readWords(refusal, withOptions));
}

QString skippedSheetNote(const ReadingPlan::Sheet &sheet) { return say(skippedSheetWords(sheet)); }

QString noteMessage(const ReadNote &note) { return say(noteWords(note)); }

} // namespace planning
