// The command line's options, each once: its long and short name, the name
// of its argument, its help text and the subcommands that take it. The
// parser, --help and the checks of the completion script and the man page
// all read this one table.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

#include <initializer_list>
#include <vector>

#include "commands.h"

namespace plan {

// The subcommands, as bits of the set that takes an option.
enum CommandBit : unsigned {
    CapacityCommand = 1u << 0,
    HardwareCommand = 1u << 1,
    RetentionCommand = 1u << 2,
    BatchCommand = 1u << 3,
    ColumnsCommand = 1u << 4,
    EveryCommand =
        CapacityCommand | HardwareCommand | RetentionCommand | BatchCommand | ColumnsCommand,
};

struct OptionEntry {
    const char *name;      // the long name, without its dashes
    const char *shortName; // one letter, or nullptr
    const char *valueName; // translatable; nullptr for a switch
    const char *help;      // translatable
    bool global;           // taken before the subcommand is known, and by every one
    unsigned commands;     // CommandBit set
};

// Every option, in the order --help lists them.
const std::vector<OptionEntry> &optionTable();

// The options of the subcommand (0: none, only the global ones) added to
// the parser, in the table's order.
void addOptions(QCommandLineParser &parser, unsigned command);

// Ends a command early with an exit status and a message.
struct Failure {
    Status status;
    QString message;
    bool pointToHelp = true; // for a usage error, not for a file that is refused
};

// What a subcommand runs with: the arguments as parsed with its options, the
// words after its name, and where answers and messages go.
struct Call {
    const QCommandLineParser &parser;
    const QStringList &rest;
    bool chinese; // sheet and column names in Chinese
    QTextStream &out, &err;
};

// The subcommands.
Status runCapacity(const Call &call);
Status runHardware(const Call &call);
Status runRetention(const Call &call);
Status runBatch(const Call &call);
Status runColumns(const Call &call);

} // namespace plan
