// Reading a planning file for batch and columns: the input opened, the
// reading options given to the planner, the whole file fed to it.
#pragma once

#include <QCommandLineParser>
#include <QFile>
#include <QString>

#include "batch.h"
#include "options.h"

namespace plan {

// The message of a file that cannot be read: %1 its name, %2 the reason.
extern const char *const cannotRead;

// A file that cannot be read or written, by the name the user knows it by;
// the system's reason is read from errno at once, as Qt may not keep it
// (a full disk would read "Unknown error").
[[noreturn]] void cannot(const char *what, const QString &name);

// The --encoding given, empty for none; refused when no decoder knows it.
QString encodingName(const QCommandLineParser &parser);

// A planner that reads the file as the reading options say.
void setUpReading(planning::BatchPlanner &planner, const QCommandLineParser &parser);

// Opens the input, standard input when fromStdin; whether it is a workbook.
bool openInput(QFile &input, bool fromStdin, const QString &shown);

// Reads the whole input into the planner; throws BatchFailure or Failure.
void readInput(planning::BatchPlanner &planner, QFile &input, bool workbookIn, bool fromStdin,
               const QString &shown, const QString &sheet);

} // namespace plan
