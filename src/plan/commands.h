// The planner's command line: subcommands, options, answers and messages.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace plan {

// The exit statuses of storage-plan.
enum Status : int {
    Answered = 0,
    Refused = 1, // a refused calculation, or in batch a refused group or site
    Usage = 2,   // a usage error, a refused file, or one that cannot be read or written
};

// Runs the command line (program name first), writing the answer to out and
// messages to err; returns the exit status.
Status run(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace plan
