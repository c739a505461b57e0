// The planner's messages in the language of the installed catalogue: the
// wording table's (words.h) translated through Qt's catalogues, for the
// desktop programs.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "headers.h"
#include "project.h"
#include "rowreader.h"
#include "sizing.h"
#include "textencoding.h"
#include "values.h"
#include "words.h"
#include "workbookwriter.h"
#include "xlsxreader.h"

namespace planning {

// A text of the planner's catalogue in the user's language.
QString tr(const char *text);

// Any message of the wording table in the user's language.
QString say(const Words &words);

// "--rate" or "rate".
QString nameOf(Field field, Naming naming);

// How a row's messages name a field, in place of nameOf; empty for nameOf.
using FieldNames = std::function<QString(Field)>;

// A row of a file as messages name it: "line 12"; or where a workbook is
// read sheet by sheet, with its sheet as a workbook names a cell's,
// "一号楼!12" ('Sheet 1'!12 for a name with a blank). Rows first to last:
// "lines 5–7", "一号楼!5–7"; one row as lineName.
QString lineName(std::string_view sheet, std::uint64_t line);
QString linesName(std::string_view sheet, std::uint64_t first, std::uint64_t last);

// A field as a row of a file gives it: its column as the header writes it,
// when that is not the field's own name, and its cell, as D7 in a workbook
// (一号楼!D7 with its sheet) or line 7, column 4 in a text file (column from
// 0 here).
QString fieldInCell(Field field, const std::string &header, bool workbook, std::uint64_t line,
                    std::size_t column, std::string_view sheet = {});

// Why the text given for the field is not a value.
QString misreadMessage(Field field, const QString &text, Misread why, Naming naming,
                       const FieldNames &names = {});

// Why the calculation was refused; valueOf gives the text given for a field.
QString refusalMessage(sizing::Refusal reason, Naming naming,
                       const std::function<QString(Field)> &valueOf, const FieldNames &names = {});

// The note in place of a project's numbers: "1 site refused", "2 sites
// refused"; and a total that no number holds.
QString sitesRefused(std::uint64_t count);
QString totalTooLarge();

// Why a group or a site has no numbers; valueOf gives the text given for a
// field.
QString problemMessage(const Problem &problem, Naming naming,
                       const std::function<QString(Field)> &valueOf, const FieldNames &names = {});

// Why the file's reader refused rows of a plan opened from it
// (GroupInput::held).
QString heldMessage(const std::vector<RowReason> &held);

// Why a row is refused whose channels are one cell merged over rows first
// to last: copied to each, they would count the cameras once a row.
QString channelsMerged(std::uint64_t first, std::uint64_t last, std::string_view sheet = {});

// A row the reading set aside or read in a way of its own, or one that
// batch refuses as it reads it.
QString rowNoteMessage(const ReadingPlan::RowNote &row);

// A merged range whose cells were read as its top-left one, on the sheet
// named when a workbook is read sheet by sheet.
QString mergedNote(const XlsxMerge &range, std::string_view sheet = {});

// Cells that are formulas whose results the workbook does not hold: of the
// columns read on a line or lines (refused there), or of the carried
// columns, once for the sheet (carried as empty).
QString noResultNote(const ReadingPlan::RowNote &note);

// Why a workbook was not read.
QString xlsxMessage(const XlsxRefusal &refusal);

// Why the workbook for target (as the user named it) was not written.
QString xlsxWriteMessage(const XlsxWriteRefusal &refusal, const QString &target);
// The carried numbers a workbook written holds as the text they showed;
// empty for none.
QString shownForFormatNote(const ShownForFormat &shown);

// Why a text file was taken to be in the encoding found; none: the user
// named it.
QString encodingReason(std::optional<EncodingReason> reason);
// A text file's first line, from 1, that is not text in the encoding chosen.
QString undecodableMessage(std::uint64_t line, const QString &encoding,
                           std::optional<EncodingReason> reason);
// A text file's encoding as read, and why: "encoding: GB18030 (...)";
// empty for a workbook.
QString encodingNote(const ReadingPlan &reading);

// Why a row of the answer has no numbers, every reason in one message;
// names, when given, name the row's fields by their cells.
QString rowMessage(const BatchRow &row, const FieldNames &names = {});

// Why a file's rows were refused as a whole.
// withOptions: with storage-plan's remedy (a --map or --header-row to give);
// a front end with its own ways to name a column or a row words it without.
QString readMessage(const ReadRefusal &refusal, bool withOptions = true);

// A sheet skipped where a workbook is read sheet by sheet, and why.
QString skippedSheetNote(const ReadingPlan::Sheet &sheet);

// A note of how a row or a column was read, for standard error.
QString noteMessage(const ReadNote &note);

} // namespace planning
