/*
 * Keeps the options as data and loads a chosen part of them into a Qt command line parser. The
 * masks name groups of subcommands that share options; an entry carries such a mask, and
 * addOptions tests it against the bit it is given. A parser that is to know the global options and
 * a subcommand's own needs two calls, one with 0 and one with the bit. Texts are translated only
 * as they are added, so the translators have to be installed before that.
 */
#include "options.h"

#include "messages.h"

namespace plan {

using planning::tr;

namespace {

// What describes the recorded streams, such as --rate and --hours. --days spells out its own mask
// instead, as retention does not take it.
constexpr unsigned stream = CapacityCommand | HardwareCommand | RetentionCommand;
// Disks and the arrays built from them, plus --capacity. The mask is 2 | 4 = 6, so the capacity
// subcommand, bit 1, passes them over: 6 & 1 is 0.
constexpr unsigned arrays = HardwareCommand | RetentionCommand;
// The reading code looks these options up by their literal names, such as header-row, so an entry
// renamed in the table has to be renamed there too.
constexpr unsigned files = BatchCommand | ColumnsCommand;

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid.
// QT_TRANSLATE_NOOP only marks a text for the translation tools; the stored pointer is the source
// text. main searches the raw arguments for report and lang before it calls run, so those two
// names are tied to its code as well.
const std::vector<OptionEntry> &optionTable()
{
    static const std::vector<OptionEntry> table = {
        {"help", "h", nullptr,
         QT_TRANSLATE_NOOP("storage-plan", "Displays help on commandline options."), true,
         EveryCommand},
        {"version", nullptr, nullptr,
         QT_TRANSLATE_NOOP("storage-plan", "Displays version information."), true, EveryCommand},
        // main has set the language from --lang already; it is read again to
        // refuse a language other than these two and to name a workbook's parts.
        {"lang", nullptr, "LANG",
         QT_TRANSLATE_NOOP("storage-plan", "language of messages, sheet and column names: zh or en "
                                           "(default: the locale's)"),
         true, EveryCommand},
        {"capacity", nullptr, QT_TRANSLATE_NOOP("storage-plan", "TB"),
         QT_TRANSLATE_NOOP("storage-plan", "net capacity in whole TB"), false, arrays},
        {"rate", nullptr, QT_TRANSLATE_NOOP("storage-plan", "RATE"),
         QT_TRANSLATE_NOOP("storage-plan",
                           "bit rate of one stream: 512K, 1.5M, NM (whole Mbit/s) or NK "
                           "(Kbit/s)"),
         false, stream},
        {"channels", nullptr, QT_TRANSLATE_NOOP("storage-plan", "N"),
         QT_TRANSLATE_NOOP("storage-plan", "number of channels"), false, stream},
        {"days", nullptr, QT_TRANSLATE_NOOP("storage-plan", "N"),
         QT_TRANSLATE_NOOP("storage-plan", "days to keep"), false,
         CapacityCommand | HardwareCommand},
        {"cbr", nullptr, QT_TRANSLATE_NOOP("storage-plan", "PCT"),
         QT_TRANSLATE_NOOP("storage-plan", "CBR redundancy in percent (default 100: none)"), false,
         stream},
        {"hours", nullptr, QT_TRANSLATE_NOOP("storage-plan", "H"),
         QT_TRANSLATE_NOOP("storage-plan", "recording hours per day, 1 to 24 (default 24)"), false,
         stream},
        {"disk", nullptr, QT_TRANSLATE_NOOP("storage-plan", "SIZE"),
         QT_TRANSLATE_NOOP("storage-plan", "size of one disk: NT (TB) or NG (GB)"), false, arrays},
        {"bays", nullptr, QT_TRANSLATE_NOOP("storage-plan", "N"),
         QT_TRANSLATE_NOOP("storage-plan", "bays of one array"), false, arrays},
        {"raid", nullptr, QT_TRANSLATE_NOOP("storage-plan", "LEVEL"),
         QT_TRANSLATE_NOOP("storage-plan", "raid0, raid10, raid5, raid6 or raid6+1"), false,
         arrays},
        {"head", nullptr, QT_TRANSLATE_NOOP("storage-plan", "KIND"),
         QT_TRANSLATE_NOOP("storage-plan", "server (default) or ipsan"), false, HardwareCommand},
        {"shelves", nullptr, QT_TRANSLATE_NOOP("storage-plan", "N"),
         QT_TRANSLATE_NOOP("storage-plan", "expansion shelves per IP SAN head (default 3)"), false,
         HardwareCommand},
        {"arrays", nullptr, QT_TRANSLATE_NOOP("storage-plan", "N"),
         QT_TRANSLATE_NOOP("storage-plan", "number of arrays"), false, RetentionCommand},
        {"json", nullptr, nullptr, QT_TRANSLATE_NOOP("storage-plan", "print one JSON object"),
         false, stream},
        // How a planning file is read: its encoding, its sheet, the user's maps.
        {"encoding", nullptr, "NAME",
         QT_TRANSLATE_NOOP("storage-plan",
                           "encoding of a text file, such as utf-8, utf-16 or gb18030 (default: "
                           "found from the file)"),
         false, files},
        {"sheet", nullptr, "NAME",
         QT_TRANSLATE_NOOP("storage-plan", "the worksheet of a workbook (default: the first)"),
         false, files},
        {"map", nullptr, "HEADER=FIELD",
         QT_TRANSLATE_NOOP("storage-plan",
                           "read the column headed HEADER (or in column letters such as F) as "
                           "FIELD (site, rate, 码流, ...), or carry it as your own with -; "
                           "repeatable"),
         false, files},
        {"header-row", nullptr, "N",
         QT_TRANSLATE_NOOP("storage-plan",
                           "the row of the header: a sheet's row number, or a text file's line "
                           "(default: the first of the first 30 rows that hold something that "
                           "names the columns)"),
         false, files},
        {"skip-hidden", nullptr, nullptr,
         QT_TRANSLATE_NOOP("storage-plan",
                           "leave out the rows a workbook hides (by hand or by a filter); they "
                           "are planned unless told"),
         false, files},
        {"all-sheets", nullptr, nullptr,
         QT_TRANSLATE_NOOP("storage-plan",
                           "read every sheet of a workbook into one plan, each by its own header; "
                           "a sheet with no site column is one site named by the sheet, and a "
                           "sheet with no header is skipped, said why"),
         false, files},
        // What batch writes, and the project it names.
        {"format", nullptr, "FORMAT",
         QT_TRANSLATE_NOOP("storage-plan",
                           "csv (default), jsonl, or xlsx (default for an --output ending in "
                           ".xlsx)"),
         false, BatchCommand},
        {"output", nullptr, "FILE",
         QT_TRANSLATE_NOOP("storage-plan", "write to FILE instead of standard output"), false,
         BatchCommand},
        {"report", nullptr, "FILE",
         QT_TRANSLATE_NOOP("storage-plan",
                           "also write the plan as a PDF report: summary, assumptions, each "
                           "site's groups, hardware and bay map, refusals"),
         false, BatchCommand},
        {"title", nullptr, "TEXT",
         QT_TRANSLATE_NOOP("storage-plan",
                           "the project's name, the report's title (default: the name the "
                           "workbook keeps, else the input file's name)"),
         false, BatchCommand},
        {"customer", nullptr, "TEXT",
         QT_TRANSLATE_NOOP("storage-plan",
                           "the customer named in the report and the workbook (default: the one "
                           "the workbook keeps)"),
         false, BatchCommand},
        {"designer", nullptr, "TEXT",
         QT_TRANSLATE_NOOP("storage-plan",
                           "who designed the plan, named in the report and the workbook (default: "
                           "the one the workbook keeps)"),
         false, BatchCommand},
    };
    return table;
}

// Qt's parser rejects a name it already holds; as a call with a bit leaves the global entries out,
// it can follow a call with 0 on the same parser. help and version go in as ordinary options, so
// the parser records them without acting on them.
void addOptions(QCommandLineParser &parser, unsigned command)
{
    for (const OptionEntry &entry : optionTable()) {
        // For retention, bit 4, --days has 1 | 2 = 3 and 3 & 4 is 0, so it is left out, while
        // --arrays has 4 and goes in. The mask of a global entry is not consulted.
        if (command == 0 ? !entry.global : entry.global || !(entry.commands & command))
            continue;
        QStringList names{QLatin1String(entry.name)};
        if (entry.shortName)
            names.prepend(QLatin1String(entry.shortName));
        // An empty value name is how Qt knows a switch, hence the empty string for nullptr. No
        // default value is handed over: parser.value() is empty for an option left out, which
        // headerRow and encodingName take as not given.
        parser.addOption(QCommandLineOption(names, tr(entry.help),
                                            entry.valueName ? tr(entry.valueName) : QString()));
    }
}

} // namespace plan
