// The planner's command line: subcommands, options, answers and messages.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace plan {

// Runs the command line (program name first), writing the answer to out and
// messages to err; returns the exit status: 0, 1 for a refused calculation,
// 2 for a usage error.
int run(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace plan
