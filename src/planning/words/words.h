// The planner's wording table: each refusal and note code of the planning
// library as the English source text of its message, the catalogue context
// that translates it and the arguments that fill its %1, %2, ... Every front
// end words a code through this table and its own catalogue lookup, so a
// message is written once and translated once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headers.h"
#include "project.h"
#include "ratefile.h"
#include "rowreader.h"
#include "sizing.h"
#include "textencoding.h"
#include "values.h"
#include "workbookwriter.h"
#include "xlsxreader.h"

namespace planning {

// A message, or a piece of one, before it is translated.
struct Words {
    enum Kind {
        Literal,  // text as it is: a value given, a name, a number
        Template, // text is a source text of context's catalogue, args fill its %1, %2, ...;
                  // with no context, a template that is not translated
        Joined,   // args one after the other, with text of context between them
    };
    Kind kind = Literal;
    const char *context = nullptr;
    std::string text;
    std::vector<Words> args;
};

// The catalogue contexts the table's templates come from.
extern const char *const planContext;   // storage-plan
extern const char *const columnContext; // planning::Column

Words literal(std::string text);
Words number(std::uint64_t value);

// A source text in the language of the messages; empty for none.
using Translate = std::function<std::string(const char *context, const std::string &text)>;

// The message as text: each template translated (English without
// translate) and its %1, %2, ... filled in one pass, so that no marker an
// argument holds is taken for one of the template's.
std::string fill(const Words &words, const Translate &translate = {});

// Each template of the message with its context, the message's first, for
// the checks that every one is in its catalogue.
void eachTemplate(const Words &words,
                  const std::function<void(const char *context, const std::string &text)> &visit);

enum class Naming { Option, Column };

// "--rate", or the column by its translated name: rate, 码流.
Words fieldWords(Field field, Naming naming);

// How a row's messages name a field, in place of nameOf; empty for nameOf.
using FieldWords = std::function<Words(Field)>;
// The text given for a field.
using ValueOf = std::function<std::string(Field)>;

// A row of a file: "line 12", or where a workbook is read sheet by sheet
// 一号楼!12 ('Sheet 1'!12 for a name with a blank); rows first to last.
Words lineWords(std::string_view sheet, std::uint64_t line);
Words linesWords(std::string_view sheet, std::uint64_t first, std::uint64_t last);

// A field as a row of a file gives it: its column as the header writes it,
// when that is not the field's name in the messages' language, and its
// cell (column from 0).
Words fieldInCellWords(Field field, const std::string &header, bool workbook, std::uint64_t line,
                       std::size_t column, std::string_view sheet = {},
                       const Translate &translate = {});

Words misreadWords(Field field, const std::string &text, Misread why, Naming naming,
                   const FieldWords &names = {});
// The fields a refusal names, those whose values to change.
std::vector<Field> refusedFields(sizing::Refusal reason);
Words refusalWords(sizing::Refusal reason, Naming naming, const ValueOf &valueOf,
                   const FieldWords &names = {});
Words problemWords(const Problem &problem, Naming naming, const ValueOf &valueOf,
                   const FieldWords &names = {});
Words sitesRefusedWords(std::uint64_t count);
Words totalTooLargeWords();
Words channelsMergedWords(std::uint64_t first, std::uint64_t last, std::string_view sheet = {});

Words rowErrorWords(const std::optional<GroupText> &group, const Problem &hardware,
                    const ValueOf &valueOf, const FieldWords &names = {},
                    const std::function<bool(const Problem &)> &said = {});
Words heldWords(const std::vector<RowReason> &held);
// Why a row of the answer has no numbers, every reason in one message.
Words rowWords(const BatchRow &row, const FieldWords &names = {});

Words readWords(const ReadRefusal &refusal, bool withOptions = true);
Words skippedSheetWords(const ReadingPlan::Sheet &sheet);
Words rowNoteWords(const ReadingPlan::RowNote &row);
Words hiddenRowsWords(const ReadingPlan::RowNote &note);
Words siteSpellingWords(const ReadingPlan::RowNote &note);
Words noResultNoteWords(const ReadingPlan::RowNote &note);
Words mergedWords(const XlsxMerge &range, std::string_view sheet = {});
Words noteWords(const ReadNote &note);

Words xlsxWords(const XlsxRefusal &refusal);
// target: the workbook as the user named it.
Words xlsxWriteWords(const XlsxWriteRefusal &refusal, const std::string &target);
// Why a plan was not saved where the user names no file and sees no
// sheet's rows (the page): empty where the refusal has no words of its own.
Words savingWords(const XlsxWriteRefusal &refusal);
Words shownForFormatWords(const ShownForFormat &shown);

// Why a table of reference rates (--rates) was not read.
Words rateFileWords(const RateFileProblem &problem);

Words encodingReasonWords(std::optional<EncodingReason> reason);
Words encodingNoteWords(const ReadingPlan &reading);
Words encodingNoteWords(const std::string &encoding, std::optional<EncodingReason> reason);
// A text file's first line, from 1, that is not text in the encoding chosen.
Words undecodableWords(std::uint64_t line, const std::string &encoding,
                       std::optional<EncodingReason> reason);

} // namespace planning
