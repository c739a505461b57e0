// How a file was read, as the planner's and the page's reading view word it:
// how each column was taken and the notes on rows, sheets and merged ranges.
// Storage-plan words its own notes (noteWords); the view words some of them
// for a user who can choose again, in its own catalogue context.
#pragma once

#include <vector>

#include "headers.h"
#include "words.h"

namespace planning {

extern const char *const readingContext; // planner::ReadingView

// Why a column was read as it was: "its name", "the unit in its header;
// plain numbers in M", with the days a unit counts.
Words columnHowWords(const ReadingPlan::ColumnNote &note);

// Whether the user may choose what a column holds: not for the program's
// own results or a column with no header.
bool columnChoosable(const ReadingPlan::ColumnNote &note);

// The notes of a reading as the view lists them: skipped sheets, rows,
// then merged ranges, the file's and each sheet's. The encoding's note
// (encodingNoteWords) comes before them where a front end shows it.
std::vector<Words> readingNotesWords(const ReadingPlan &reading);

} // namespace planning
