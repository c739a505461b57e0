/*
 * Runs the storage-plan command line, from the arguments to an exit status. run() calls
 * runCommand(), which parses twice: once to find the subcommand in the table `commands`, and again
 * after that entry has added its options. The calculator's subcommands read typed values through
 * Options, compute with the sizing functions and print through printAnswer(). Batch and columns
 * set up a BatchPlanner and feed it the same way, so that columns shows how batch would read a
 * file. Errors are thrown as a Failure, which run() turns into a message and a status.
 */
#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "batch.h"
#include "messages.h"
#include "output.h"
#include "planworkbook.h"
#include "presets.h"
#include "report.h"
#include "reportcontent.h"
#include "safeoutput.h"
#include "xlsxfile.h"

namespace plan {

using namespace planning;

namespace {

// Ends a command early with an exit status and a message.
struct Failure {
    // Becomes the exit status. Usage also covers files that can't be read or written; Refused is
    // for input that was understood but can't be accepted.
    Status status;
    QString message;
    bool pointToHelp = true; // for a usage error, not for a file that is refused
};

// One number of an answer: its JSON key, its line for people, and its exact
// digits as the window shows them.
struct Number {
    const char *key;
    const char *line; // translatable, %1 is the number
    // Text rather than a double, so that four decimals such as 12.3400 reach both forms of the
    // answer unchanged.
    QString digits;
};

// QString::number() puts in no group separators, whatever the locale, so printAnswer() can turn
// the text back into an integer.
QString countText(std::uint64_t n) { return QString::number(n); }

// The answer as lines for people, or as one JSON object.
void printAnswer(const QList<Number> &numbers, bool json, QTextStream &out)
{
    // The text form is translated and the JSON form is not: its keys are the same in each
    // language, so scripts can rely on them.
    if (!json) {
        for (const Number &n : numbers)
            out << tr(n.line).arg(n.digits) << '\n';
        return;
    }
    QList<JsonMember> members;
    for (const Number &n : numbers) {
        // The type is told from the digits: "12.3400" has a dot and becomes a decimal, "13"
        // becomes a count. Digits made with a locale's decimal comma would be taken for a count.
        const bool decimal = n.digits.contains(QLatin1Char('.'));
        // Both forms of the value are passed. For a decimal toULongLong() fails and yields 0, and
        // the text holds the real value.
        members.append({n.key,
                        decimal ? JsonMember::Decimal : JsonMember::Count,
                        n.digits.toULongLong(),
                        n.digits.toLatin1(),
                        {}});
    }
    out << QString::fromStdString(exactJson(members)) << '\n';
}

// Shared by the computed capacity and the one given with --capacity, so that both print the same
// line and the same key.
Number wholeCapacity(std::uint64_t terabytes)
{
    return {resultName(Result::CapacityWhole),
            QT_TRANSLATE_NOOP("storage-plan", "rounded up: %1 TB"), countText(terabytes)};
}

QList<Number> capacityNumbers(const sizing::Capacity &capacity)
{
    return {{resultName(Result::CapacityTB),
             QT_TRANSLATE_NOOP("storage-plan", "net capacity: %1 TB"),
             QString::fromStdString(sizing::fourDecimals(capacity.terabytes))},
            wholeCapacity(capacity.wholeTerabytes)};
}

QList<Number> hardwareNumbers(const sizing::Hardware &hardware, sizing::Head head)
{
    QList<Number> numbers{{resultName(Result::Disks),
                           QT_TRANSLATE_NOOP("storage-plan", "disks: %1"),
                           countText(hardware.disks)}};
    // A storage server has no separate heads or shelves, so its answer ends with the number of
    // arrays. Its keys therefore differ from those of an IP SAN answer.
    if (head == sizing::Head::StorageServer) {
        numbers.append({resultName(Result::Arrays), QT_TRANSLATE_NOOP("storage-plan", "arrays: %1"),
                        countText(hardware.servers)});
        return numbers;
    }
    numbers.append({resultName(Result::Heads),
                    QT_TRANSLATE_NOOP("storage-plan", "IP SAN heads: %1"),
                    countText(hardware.heads)});
    numbers.append({resultName(Result::Shelves),
                    QT_TRANSLATE_NOOP("storage-plan", "expansion shelves: %1"),
                    countText(hardware.shelves)});
    return numbers;
}

// The options of one subcommand over a parser that has read the arguments.
class Options {
public:
    // Keeps a reference, so the parser must outlive this object. The parser may be parsed again
    // later; values are looked up at each call and not stored here.
    explicit Options(QCommandLineParser &parser) : parser(parser) {}

    // Registers the option with the parser and keeps it under its field, so that later lookups go
    // by Field and not by a string. It must run before the parse that is to read the option.
    void add(Field field, const char *description, const char *valueName)
    {
        QCommandLineOption option(QLatin1String(fieldName(field)), tr(description), tr(valueName));
        parser.addOption(option);
        options.emplace(field, option);
    }

    // options.at() throws std::out_of_range for a field this subcommand has not added. So a
    // command may ask only for fields its add function registered: retention, for one, must not
    // ask for Field::Days.
    bool given(Field field) const { return parser.isSet(options.at(field)); }
    QString text(Field field) const { return parser.value(options.at(field)); }

    // Reads a required option. A missing one is a usage error; otherwise the reader turns the text
    // into either a value or a Misread, and a Misread is thrown with the text the user gave.
    template <typename T> T read(Field field, Reading<T> (*reader)(std::string_view)) const
    {
        if (!given(field))
            throw Failure{Usage, tr("missing option %1").arg(nameOf(field, Naming::Option))};
        // A named object, because the view passed to the reader points into its bytes.
        const QByteArray bytes = text(field).toUtf8();
        const Reading<T> reading =
            reader(std::string_view(bytes.data(), std::size_t(bytes.size())));
        // A text of the wrong form counts as a usage error. One of the right form with a value
        // that can't be taken is Refused, so the caller can tell the two apart by the exit status.
        if (const auto *why = std::get_if<Misread>(&reading))
            throw Failure{*why == Misread::NotOfForm ? Usage : Refused,
                          misreadMessage(field, text(field), *why, Naming::Option)};
        return std::get<T>(reading);
    }

    template <typename T>
    T read(Field field, Reading<T> (*reader)(std::string_view), T byDefault) const
    {
        // The default stands in for an absent option only. A value that was given but can't be
        // read still fails and does not fall back.
        return given(field) ? read(field, reader) : byDefault;
    }

    // The value of a calculation, or the failure that names its reason.
    template <typename T> T accept(const sizing::Result<T> &result) const
    {
        // The refusal is put in terms of the options: the callback lets the message quote what was
        // typed for a field, which must be among those added.
        if (!result)
            throw Failure{Refused, refusalMessage(result.refusal(), Naming::Option,
                                                  [this](Field field) { return text(field); })};
        return *result;
    }

    // Exactly one of two ways to give an input: the first option, or the
    // others (of which the first is required).
    bool either(Field first, std::initializer_list<Field> others) const
    {
        // The list must not be empty, as its first element is used without a check.
        const Field second = *others.begin();
        // Each of the others is compared with the first, so the message names the very option that
        // clashes: --capacity with --hours is reported as those two, even when --rate is absent.
        for (Field other : others)
            if (given(first) && given(other))
                throw Failure{
                    Usage, tr("%1 and %2 exclude each other")
                               .arg(nameOf(first, Naming::Option), nameOf(other, Naming::Option))};
        // Just the first of the others is asked for here. With --rate alone this check passes, and
        // the later read of --channels reports what is missing; with --channels alone the message
        // asks for --capacity or --rate.
        if (!given(first) && !given(second))
            throw Failure{Usage,
                          tr("missing option %1 or %2")
                              .arg(nameOf(first, Naming::Option), nameOf(second, Naming::Option))};
        // True when the first way was chosen; the caller then reads that option and leaves the
        // others alone.
        return given(first);
    }

private:
    QCommandLineParser &parser;
    std::map<Field, QCommandLineOption> options;
};

void addStreamOptions(Options &options, bool withDays)
{
    options.add(Field::Rate,
                QT_TRANSLATE_NOOP("storage-plan",
                                  "bit rate of one stream: 512K, 1.5M, NM (whole Mbit/s) or NK "
                                  "(Kbit/s)"),
                QT_TRANSLATE_NOOP("storage-plan", "RATE"));
    options.add(Field::Channels, QT_TRANSLATE_NOOP("storage-plan", "number of channels"),
                QT_TRANSLATE_NOOP("storage-plan", "N"));
    // Left out for retention, where the days are the answer. The parser then rejects --days as
    // unknown.
    if (withDays)
        options.add(Field::Days, QT_TRANSLATE_NOOP("storage-plan", "days to keep"),
                    QT_TRANSLATE_NOOP("storage-plan", "N"));
    options.add(Field::Cbr,
                QT_TRANSLATE_NOOP("storage-plan", "CBR redundancy in percent (default 100: none)"),
                QT_TRANSLATE_NOOP("storage-plan", "PCT"));
    options.add(Field::Hours,
                QT_TRANSLATE_NOOP("storage-plan", "recording hours per day, 1 to 24 (default 24)"),
                QT_TRANSLATE_NOOP("storage-plan", "H"));
}

void addArrayOptions(Options &options)
{
    // These three are read together by arrayChoice(), which has no defaults for them.
    options.add(Field::Disk,
                QT_TRANSLATE_NOOP("storage-plan", "size of one disk: NT (TB) or NG (GB)"),
                QT_TRANSLATE_NOOP("storage-plan", "SIZE"));
    options.add(Field::Bays, QT_TRANSLATE_NOOP("storage-plan", "bays of one array"),
                QT_TRANSLATE_NOOP("storage-plan", "N"));
    options.add(Field::Raid,
                QT_TRANSLATE_NOOP("storage-plan", "raid0, raid10, raid5, raid6 or raid6+1"),
                QT_TRANSLATE_NOOP("storage-plan", "LEVEL"));
}

void addCapacityOption(Options &options)
{
    options.add(Field::Capacity, QT_TRANSLATE_NOOP("storage-plan", "net capacity in whole TB"),
                QT_TRANSLATE_NOOP("storage-plan", "TB"));
}

void addJsonOption(QCommandLineParser &parser)
{
    // Added to the parser directly, since it is a switch with no value to read and has no Field.
    parser.addOption({QStringLiteral("json"), tr("print one JSON object")});
}

void addCapacityOptions(QCommandLineParser &parser, Options &options)
{
    addStreamOptions(options, true);
    addJsonOption(parser);
}

void addHardwareOptions(QCommandLineParser &parser, Options &options)
{
    // Both ways of giving the capacity are declared, because the parser can't express a choice
    // between them; hardwareCommand() enforces it. The order of these calls is also the order in
    // the help text.
    addCapacityOption(options);
    addStreamOptions(options, true);
    addArrayOptions(options);
    options.add(Field::Head, QT_TRANSLATE_NOOP("storage-plan", "server (default) or ipsan"),
                QT_TRANSLATE_NOOP("storage-plan", "KIND"));
    options.add(Field::Shelves,
                QT_TRANSLATE_NOOP("storage-plan", "expansion shelves per IP SAN head (default 3)"),
                QT_TRANSLATE_NOOP("storage-plan", "N"));
    addJsonOption(parser);
}

void addRetentionOptions(QCommandLineParser &parser, Options &options)
{
    // Declares both kinds of budget, a capacity or a number of arrays. retentionCommand() sees to
    // it that exactly one is used.
    addCapacityOption(options);
    addStreamOptions(options, false);
    addArrayOptions(options);
    options.add(Field::Arrays, QT_TRANSLATE_NOOP("storage-plan", "number of arrays"),
                QT_TRANSLATE_NOOP("storage-plan", "N"));
    addJsonOption(parser);
}

// Reads the stream options and computes the capacity, for the capacity command and for hardware
// without --capacity. The options are read in turn, so with several missing the first in this
// order is reported.
sizing::Capacity streamCapacity(const Options &options)
{
    const auto rate = options.read(Field::Rate, readRate);
    const auto channels = options.read(Field::Channels, readChannels);
    const auto days = options.read(Field::Days, readDays);
    const auto cbr = options.read(Field::Cbr, readCbr, preset::cbrPercent);
    const auto hours = options.read(Field::Hours, readHours, preset::hours);
    // Each value may be fine alone while the calculation still refuses them together; accept()
    // turns that into a Failure.
    return options.accept(sizing::capacity(rate, channels, days, cbr, hours));
}

// Sets the size, bays and RAID level only. hardwareCommand() fills in the head and shelves
// afterwards, and retentionCommand() passes on just these three.
sizing::HardwareChoice arrayChoice(const Options &options)
{
    sizing::HardwareChoice choice;
    choice.size = options.read(Field::Disk, readDiskSize);
    choice.bays = options.read(Field::Bays, readCount);
    choice.raid = options.read(Field::Raid, readRaid);
    return choice;
}

// What a subcommand runs with: the arguments as parsed with its options, the
// words after its name, and where answers and messages go.
struct Call {
    // The struct holds references to locals of runCommand(), so a Call must not be kept after the
    // command returns.
    const QCommandLineParser &parser;
    const Options &options;
    const QStringList &rest;
    bool chinese; // sheet and column names in Chinese
    QTextStream &out, &err;
};

// A subcommand that answers with numbers: as lines for people, or --json.
template <QList<Number> (*compute)(const Options &)> Status answer(const Call &call)
{
    // Checked before computing, so a stray word, such as a value whose option name was forgotten,
    // is reported and not ignored.
    if (!call.rest.isEmpty())
        throw Failure{Usage, tr("unexpected argument '%1'").arg(call.rest.first())};
    // The numbers are complete before anything is printed, so a failed calculation writes nothing
    // to the output.
    printAnswer(compute(call.options), call.parser.isSet(QStringLiteral("json")), call.out);
    return Answered;
}

QList<Number> capacityCommand(const Options &options)
{
    return capacityNumbers(streamCapacity(options));
}

// Finds the whole terabytes first, given or computed from the streams, and then sizes the hardware
// for them. The capacity comes before the hardware in the answer.
QList<Number> hardwareCommand(const Options &options)
{
    QList<Number> numbers;
    std::uint64_t wholeTB = 0;
    if (options.either(Field::Capacity,
                       {Field::Rate, Field::Channels, Field::Days, Field::Cbr, Field::Hours})) {
        wholeTB = options.read(Field::Capacity, readCount);
        // A given capacity is already whole, so there is no exact figure to print beside it.
        numbers.append(wholeCapacity(wholeTB));
    } else {
        const auto capacity = streamCapacity(options);
        // The hardware is sized from the rounded capacity and not the exact one, so it agrees with
        // the "rounded up" line printed above it.
        wholeTB = capacity.wholeTerabytes;
        numbers = capacityNumbers(capacity);
    }
    sizing::HardwareChoice choice = arrayChoice(options);
    // Read here and not in arrayChoice(), as retention has neither option. --shelves is checked
    // even when the head is a storage server, so a bad value fails there too.
    choice.head = options.read(Field::Head, readHead, sizing::Head::StorageServer);
    choice.shelvesPerHead = options.read(Field::Shelves, readCount, preset::shelvesPerHead);
    // accept() throws on a refusal before the numbers are made, so hardwareNumbers() sees a valid
    // result only.
    numbers.append(hardwareNumbers(options.accept(sizing::hardware(wholeTB, choice)), choice.head));
    return numbers;
}

QList<Number> retentionCommand(const Options &options)
{
    // The streams are read before the budget, so a missing --rate is reported ahead of a missing
    // --capacity or --arrays.
    const auto rate = options.read(Field::Rate, readRate);
    const auto channels = options.read(Field::Channels, readChannels);
    const auto cbr = options.read(Field::Cbr, readCbr, preset::cbrPercent);
    const auto hours = options.read(Field::Hours, readHours, preset::hours);
    sizing::Budget budget;
    // --arrays stands first among the others, so it is the one named beside --capacity when
    // neither is given. The disk, bays and RAID options are then required by arrayChoice().
    if (options.either(Field::Capacity, {Field::Arrays, Field::Disk, Field::Bays, Field::Raid})) {
        budget.count = options.read(Field::Capacity, readCount);
    } else {
        const auto choice = arrayChoice(options);
        const auto arrays = options.read(Field::Arrays, readCount);
        // The arrays are turned into a budget once, so the calculation of days below is the same
        // for both kinds.
        budget =
            options.accept(sizing::arraysBudget(choice.size, choice.bays, choice.raid, arrays));
    }
    const auto days = options.accept(sizing::retentionDays(rate, channels, cbr, budget, hours));
    return {
        {fieldName(Field::Days), QT_TRANSLATE_NOOP("storage-plan", "days: %1"), countText(days)}};
}

// --- batch ---------------------------------------------------------------

// How a planning file is read: its encoding, its sheet, the user's maps.
void addReadingOptions(QCommandLineParser &parser)
{
    // Shared by batch and columns, so a file can be tried with columns and then planned with the
    // same reading options.
    parser.addOption({QStringLiteral("encoding"),
                      tr("encoding of a text file, such as utf-8, utf-16 or gb18030 (default: "
                         "found from the file)"),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("sheet"),
                      tr("the worksheet of a workbook (default: the first)"),
                      QStringLiteral("NAME")});
    // Repeatable, so columnMaps() reads it with values(); value() would give the last one only.
    parser.addOption({QStringLiteral("map"),
                      tr("read the column headed HEADER (or in column letters such as F) as "
                         "FIELD (site, rate, 码流, ...), or carry it as your own with -; "
                         "repeatable"),
                      QStringLiteral("HEADER=FIELD")});
    parser.addOption({QStringLiteral("header-row"),
                      tr("the row of the header: a sheet's row number, or a text file's line "
                         "(default: the first of the first 30 rows that hold something that "
                         "names the columns)"),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("skip-hidden"),
                      tr("leave out the rows a workbook hides (by hand or by a filter); they "
                         "are planned unless told")});
    parser.addOption({QStringLiteral("all-sheets"),
                      tr("read every sheet of a workbook into one plan, each by its own header; "
                         "a sheet with no site column is one site named by the sheet, and a "
                         "sheet with no header is skipped, said why")});
}

void addBatchOptions(QCommandLineParser &parser, Options &)
{
    // The options of this command are read from the parser by name. The Options parameter goes
    // unnamed and is there to fit the type of Command::addOptions.
    addReadingOptions(parser);
    parser.addOption({QStringLiteral("format"),
                      tr("csv (default), jsonl, or xlsx (default for an --output ending in .xlsx)"),
                      QStringLiteral("FORMAT")});
    parser.addOption({QStringLiteral("output"), tr("write to FILE instead of standard output"),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("report"),
                      tr("also write the plan as a PDF report: summary, assumptions, each "
                         "site's groups, hardware and bay map, refusals"),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("title"),
                      tr("the project's name, the report's title (default: the name the "
                         "workbook keeps, else the input file's name)"),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("customer"),
                      tr("the customer named in the report and the workbook (default: the one "
                         "the workbook keeps)"),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("designer"),
                      tr("who designed the plan, named in the report and the workbook (default: "
                         "the one the workbook keeps)"),
                      QStringLiteral("TEXT")});
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        tr("the planning file: .xlsx workbook, or CSV or tab-separated text; - for standard input"),
        QStringLiteral("[FILE]"));
}

// A file that cannot be read or written, by the name the user knows it by;
// the system's reason is read from errno at once, as Qt may not keep it
// (a full disk would read "Unknown error").
[[noreturn]] void cannot(const char *what, const QString &name)
{
    // `what` must hold %1 for the name and %2 for the reason. A caller must reach this with errno
    // still as the failed call left it, so nothing that may change it should come in between. The
    // help hint is off, since the command line was well formed.
    throw Failure{Usage, tr(what).arg(name, QString::fromLocal8Bit(std::strerror(errno))), false};
}

// A workbook that is not a regular file, read into memory up to what the
// workbook reader inflates at most.
QByteArray readWorkbookBytes(QFile &input, const QString &shown, const char *cannotRead)
{
    const qint64 limit = XlsxLimits().inflatedBytes;
    QByteArray bytes;
    QByteArray block(1 << 16, Qt::Uninitialized);
    // read() gives 0 at the end and -1 on an error, and both end the loop; input.error() tells
    // them apart below.
    for (qint64 n; (n = input.read(block.data(), block.size())) > 0;) {
        // Tested before the block is appended, so the bytes held never pass the limit. An input of
        // exactly the limit is still taken.
        if (bytes.size() + n > limit)
            throw Failure{Usage,
                          tr("%1: a workbook read from standard input or a pipe may be at most "
                             "%2 MiB; save it to a file and name the file")
                              .arg(shown)
                              .arg(limit >> 20),
                          false};
        // Appends n bytes and not the whole block, as a pipe often gives less than was asked for.
        bytes.append(block.constData(), n);
    }
    if (input.error() != QFileDevice::NoError)
        cannot(cannotRead, shown);
    return bytes;
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    // The overload with an error code returns false where the other would throw. An output that
    // does not exist yet is thus simply not the same file. Links are followed, so two names for
    // one file are found equal.
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                       QFile::encodeName(b).toStdString(), error);
}

// Whether an output would be the input: the file named, or the file that
// standard input reads (batch --output plan.csv < plan.csv), by device and
// inode.
bool isInput(const QString &output, bool fromStdin, const QString &inputName)
{
    // With a named input the names are enough. For standard input there is no name to compare, so
    // the open descriptor is asked instead.
    if (!fromStdin)
        return sameFile(inputName, output);
    struct stat in {
    }, out{};
    // A pipe or a terminal is not a regular file, so it can't be the output. When stat() fails, as
    // for an output not yet there, the answer is false too. Both the device and the inode must
    // match, because inode numbers repeat between file systems.
    return fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode) &&
           stat(QFile::encodeName(output).constData(), &out) == 0 && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

// Whether the names of sheets and columns are Chinese: --lang, else the locale.
bool chineseNames(const QCommandLineParser &parser)
{
    const QString lang = parser.value(QStringLiteral("lang"));
    // An empty value counts as not given. Any other value but zh and en is refused here, also for
    // commands that write no sheet or column names.
    if (!lang.isEmpty() && lang != QLatin1String("zh") && lang != QLatin1String("en"))
        throw Failure{Usage, tr("--lang '%1': use zh or en").arg(lang)};
    // The option wins over the locale: with --lang en under a Chinese locale the names are
    // English.
    return lang.isEmpty() ? QLocale().language() == QLocale::Chinese : lang == QLatin1String("zh");
}

// The --map options: HEADER=FIELD, or HEADER=- to carry the column.
// The header's row the user names, 0 for none.
std::uint64_t headerRow(const QCommandLineParser &parser)
{
    const QString given = parser.value(QStringLiteral("header-row"));
    if (given.isEmpty())
        return 0;
    bool ok = false;
    const qulonglong row = given.toULongLong(&ok);
    // 0 is refused because it is this function's own answer for "none". Rows 1 to 1048576 pass;
    // "abc" and "-1" leave ok false.
    if (!ok || row == 0 || row > 1048576)
        throw Failure{Usage, tr("--header-row '%1': give a row number from 1").arg(given)};
    return row;
}

std::vector<planning::ColumnMap> columnMaps(const QCommandLineParser &parser)
{
    std::vector<planning::ColumnMap> maps;
    for (const QString &given : parser.values(QStringLiteral("map"))) {
        // Split at the last '=', so a header may hold one itself: "a=b=rate" maps the header "a=b"
        // to rate. Without any '=', `at` is -1 and the check below refuses the text.
        const qsizetype at = given.lastIndexOf(QLatin1Char('='));
        const QString header = given.left(at).trimmed(), field = given.mid(at + 1).trimmed();
        planning::ColumnMap map{header.toStdString(), {}};
        // An empty column means "carry it". So "-" is kept apart from a field name that isn't
        // known, which leaves the column empty too but must be refused.
        if (field != QLatin1String("-"))
            map.column = planning::columnNamed(field.toStdString());
        // `at` is 0 when nothing stands before the '=', and the header is empty when only spaces
        // do. Either way there is no column to map.
        if (at <= 0 || header.isEmpty() || (field != QLatin1String("-") && !map.column))
            throw Failure{Usage, tr("--map '%1': write HEADER=FIELD with a field such as rate "
                                    "or 码流, or HEADER=- to carry the column")
                                     .arg(given)};
        maps.push_back(std::move(map));
    }
    return maps;
}

// A planner that reads the file as the reading options say.
void setUpReading(BatchPlanner &planner, const QCommandLineParser &parser)
{
    // One names a single sheet and the other takes them all, so there is no sensible order between
    // them.
    if (parser.isSet(QStringLiteral("sheet")) && parser.isSet(QStringLiteral("all-sheets")))
        throw Failure{Usage, tr("--sheet and --all-sheets exclude each other")};
    // The planner uses these settings while it reads, so callers run this function before
    // readInput().
    planner.setColumnMaps(columnMaps(parser));
    planner.setHeaderRow(headerRow(parser));
    planner.setSkipHidden(parser.isSet(QStringLiteral("skip-hidden")));
    planner.setAllSheets(parser.isSet(QStringLiteral("all-sheets")));
}

const char *const cannotRead = QT_TRANSLATE_NOOP("storage-plan", "cannot read %1: %2");

// Opens the input, standard input when fromStdin; whether it is a workbook.
bool openInput(QFile &input, bool fromStdin, const QString &shown)
{
    // The flag and not the file's name decides: for standard input the QFile is opened on the C
    // stream, though it was made with the name "-".
    if (!(fromStdin ? input.open(stdin, QIODevice::ReadOnly) : input.open(QIODevice::ReadOnly))) {
        if (QFileInfo(input.fileName()).isDir())
            errno = EISDIR; // Qt refuses a directory with no reason in errno
        cannot(cannotRead, shown);
    }
    // peek() leaves the four bytes in the input, so readInput() still starts at the first byte.
    // They let the kind be told by content, which matters for standard input, whose name says
    // nothing.
    return isWorkbook(input.fileName(), input.peek(4));
}

// Reads the whole input into the planner; throws BatchFailure or Failure.
void readInput(BatchPlanner &planner, QFile &input, bool workbookIn, bool fromStdin,
               const QString &shown, const QString &sheet)
{
    // A named FIFO or device is treated as standard input is: it can't be read from its end
    // either.
    if (workbookIn && (fromStdin || !QFileInfo(input.fileName()).isFile())) {
        // A zip archive is read from its end: from a pipe, all of it first.
        planner.readWorkbookBytes(readWorkbookBytes(input, shown, cannotRead), sheet);
    } else if (workbookIn) {
        // A regular file is handed over by name, so it need not be held in memory here.
        planner.readWorkbook(input.fileName(), sheet);
    } else {
        // The text goes over in blocks of up to 65536 bytes, cut without regard to content: a row
        // or a character of several bytes may be split between two calls of feed().
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (qint64 n; (n = input.read(block.data(), block.size())) > 0;)
            planner.feed(block.constData(), std::size_t(n));
        // Must come before finish(), so that an input cut short by a read error is reported and
        // not closed as if it were complete.
        if (input.error() != QFileDevice::NoError)
            cannot(cannotRead, shown);
        // Tells the planner that no more text follows. The workbook calls above need no such step
        // from here.
        planner.finish();
    }
}

// Checks the options and names first, then opens the input, then the outputs, then reads and
// plans, and puts the named outputs in place last. Keep that order: a mistake in the arguments
// must show before anything is opened for writing, and commitAll() must follow the last write.
// Rows leave through the planner's callbacks while readInput() runs.
Status runBatch(const Call &call)
{
    const QCommandLineParser &parser = call.parser;
    const QStringList &files = call.rest;
    QTextStream &err = call.err;
    // The file's name may be left out, and standard input is then read.
    if (files.size() > 1)
        throw Failure{Usage, tr("unexpected argument '%1'").arg(files[1])};
    const QString encodingName = parser.value(QStringLiteral("encoding"));
    // Asks Qt whether it knows the encoding before any input is opened. An empty name is passed
    // on, and the encoding is then found from the file.
    if (!encodingName.isEmpty() && !QStringDecoder(qPrintable(encodingName)).isValid())
        throw Failure{Usage, tr("--encoding '%1': use utf-8, utf-16 or gb18030").arg(encodingName)};

    // "-" is standard input, and as --output standard output.
    const QString inputName = files.value(0, QStringLiteral("-"));
    const bool fromStdin = inputName == QLatin1String("-");
    const QString outputName = parser.value(QStringLiteral("output"));
    // "--output -" counts as not naming a file, so there is nothing to put in place at the end and
    // a workbook can't be written to it.
    const bool toFile = parser.isSet(QStringLiteral("output")) && outputName != QLatin1String("-");
    // Must be checked before the output is opened, as the plan would otherwise take the place of
    // the file it is made from.
    if (toFile && isInput(outputName, fromStdin, inputName))
        throw Failure{Usage,
                      tr("--output '%1' is the input file; name another file").arg(outputName)};
    const QString reportName = parser.value(QStringLiteral("report"));
    // Named outputs are written whole or not at all, and put in place
    // together at the end (commitAll): on a failure both old files stay as
    // they were.
    std::optional<SafeOutput> savedOutput, reportOutput;
    // Created here and opened further down, once the remaining options and the input have proved
    // usable.
    if (toFile)
        savedOutput.emplace(outputName);
    std::optional<ReportBuilder> reportPlan;
    if (parser.isSet(QStringLiteral("report"))) {
        // The report and the output as one file, by any name, link or
        // redirection, would leave only one of them.
        const auto onOutput = [&] {
            // Has a lasting effect: the report output made for the comparison is the one opened,
            // written and committed later.
            reportOutput.emplace(reportName);
            return toFile ? reportOutput->sameTarget(*savedOutput)
                          : reportOutput->sameTarget(SafeOutput(QStringLiteral("/dev/stdout")));
        };
        // The order of the tests matters. onOutput() runs last, so no SafeOutput is made for an
        // empty name or for the input file.
        if (reportName.isEmpty() || isInput(reportName, fromStdin, inputName) || onOutput())
            throw Failure{Usage, tr("--report '%1' is the input or the output file; name another "
                                    "file")
                                     .arg(reportName)};
        // Checked before the input is read, so that a long run does not end without the report it
        // was asked for.
        if (!QCoreApplication::instance()->inherits("QGuiApplication"))
            throw Failure{Usage, tr("a report needs the graphical toolkit, which is not running"),
                          false};
        reportPlan.emplace();
    }
    // --format wins over the file's ending: "--output plan.XLSX" gives a workbook, whereas
    // "--output plan.xlsx --format csv" writes CSV under that name. With neither, the format is
    // CSV.
    const QString format =
        parser.isSet(QStringLiteral("format")) ? parser.value(QStringLiteral("format"))
        : outputName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? QStringLiteral("xlsx")
                                                                           : QStringLiteral("csv");
    const bool jsonLines = format == QLatin1String("jsonl");
    const bool workbookOut = format == QLatin1String("xlsx");
    if (!jsonLines && !workbookOut && format != QLatin1String("csv"))
        throw Failure{Usage, tr("--format '%1': use csv, jsonl or xlsx").arg(format)};
    // Standard output is no place for a workbook, because PlanWorkbook is built on the named
    // output. This also guarantees that savedOutput has a value when the workbook is made.
    if (workbookOut && !toFile)
        throw Failure{Usage, tr("a workbook is written to a file; name it with --output")};
    // The project's texts given here, over those the workbook read keeps.
    const std::pair<const char *, std::string ProjectInfo::*> projectOptions[] = {
        {"title", &ProjectInfo::name},
        {"customer", &ProjectInfo::customer},
        {"designer", &ProjectInfo::designer}};
    // The table serves twice: here to check the texts and in projectInfo() to apply them, so an
    // option added to it is covered by both.
    for (const auto &[option, field] : projectOptions) {
        const QString name = QLatin1String(option);
        if (!parser.isSet(name))
            continue;
        // CSV and JSON lines have no place for these texts, so an option that would have no effect
        // is refused.
        if (!reportPlan && !workbookOut)
            throw Failure{Usage, tr("--%1 names the project in a report or a workbook; give "
                                    "--report FILE or --output FILE.xlsx too")
                                     .arg(name)};
        // The length is taken after projectText(), the same step projectInfo() applies, so what is
        // measured is what will be kept. QString counts UTF-16 units, so a character outside the
        // basic plane counts as two.
        if (std::size_t(
                QString::fromStdString(projectText(parser.value(name).toStdString())).size()) >
            projectTextLimit)
            throw Failure{Usage, tr("--%1: at most %2 characters, as a workbook keeps them")
                                     .arg(name)
                                     .arg(projectTextLimit)};
    }

    const QString inputShown = fromStdin ? tr("standard input") : inputName;
    const QString outputShown = toFile ? outputName : tr("standard output");
    const char *cannotWrite = QT_TRANSLATE_NOOP("storage-plan", "cannot write %1: %2");

    // Opened before any output is, so that a missing input leaves the outputs untouched.
    QFile input(inputName);
    const bool workbookIn = openInput(input, fromStdin, inputShown);
    // Says whether a group's place is a sheet row or a text line. It must be known before the
    // first row is taken, and openInput() has just found it out.
    if (reportPlan)
        reportPlan->setPlaces(workbookIn ? GroupPlaces::Rows : GroupPlaces::Lines);

    // Unbuffered: the output is written in large blocks already, and a
    // failed write is seen at once, with its reason.
    QFile standardOutput;
    // Points at standard output unless a named text output replaces it. For a workbook it stays
    // unused, as PlanWorkbook writes to savedOutput itself.
    QIODevice *output = &standardOutput;
    std::unique_ptr<PlanWorkbook> workbook;
    try {
        if (workbookOut)
            workbook = std::make_unique<PlanWorkbook>(*savedOutput, call.chinese);
    } catch (const XlsxFailure &failure) {
        throw Failure{Usage, failure.message, false};
    }
    // With two named outputs, one that is written in place (a device, a
    // FIFO) is held until the other is in its place: nothing can take back
    // what it has been given.
    if (toFile && !workbookOut) {
        if (!savedOutput->open(reportOutput.has_value()))
            throw Failure{Usage, savedOutput->errorString(), false};
        output = savedOutput->device();
    } else if (!workbookOut) {
        standardOutput.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    if (reportOutput && !reportOutput->open(toFile))
        throw Failure{Usage, reportOutput->errorString(), false};
    // Holds CSV or JSON text until there is enough for one large write, as the output device does
    // no buffering for standard output.
    std::string buffer;
    const auto flush = [&] {
        // A short write counts as a failure too. The buffer is cleared only when all of it was
        // taken, and an empty one passes, as 0 of 0 bytes are written.
        if (output->write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size()))
            return buffer.clear();
        // A named output knows its own error text; for standard output the reason comes from
        // errno, which cannot() reads.
        if (toFile)
            throw Failure{Usage, savedOutput->errorString(), false};
        cannot(cannotWrite, outputShown);
    };
    // Kept for JSON lines, where each row writes the names beside its values. CSV needs them in
    // its header only.
    std::vector<std::string> carried;
    // A workbook read sheet by sheet names each row's sheet.
    const bool sheetColumn = workbookIn && parser.isSet(QStringLiteral("all-sheets"));
    // The callbacks run inside readInput() and refer to the locals above by reference, so those
    // must be declared before the planner and outlive it. A Failure thrown from flush() passes
    // through the planner and ends the reading.
    BatchPlanner planner(
        encodingName,
        [&](const BatchRow &row) {
            // The report comes first, because the workbook branch below returns.
            if (reportPlan)
                reportPlan->take(row);
            if (workbook)
                return workbook->add(row);
            if (jsonLines)
                appendJsonLine(buffer, row, carried, sheetColumn);
            else
                appendCsv(buffer, row, sheetColumn);
            // Writes once 65536 bytes have gathered; the remainder goes out after the reading.
            if (buffer.size() >= (1u << 16))
                flush();
        },
        [&](const std::vector<std::string> &names) {
            // Copied, as the rows that follow need the names after this call has returned.
            carried = names;
            if (reportPlan)
                reportPlan->carry(names);
            if (workbook)
                workbook->start(names);
            // A UTF-8 byte-order mark, so that spreadsheet programs read the
            // names as UTF-8; the batch reader skips it.
            else if (!jsonLines)
                buffer = "\xEF\xBB\xBF" + batchCsvHeader(names, sheetColumn);
        },
        [&](const QString &note) {
            // Notes go to the error stream, so that a plan sent to standard output stays pure
            // data. The report keeps the same notes.
            err << "storage-plan: " << note << '\n';
            if (reportPlan)
                reportPlan->note(note.toStdString());
        });
    // Starts from what the planner found in the input and lays the given options over it. An
    // option given with an empty text clears the kept one. It is a lambda because the planner's
    // part is complete only after reading; the workbook and the report each call it then.
    const auto projectInfo = [&] {
        ProjectInfo info = planner.projectInfo();
        for (const auto &[option, field] : projectOptions)
            if (parser.isSet(QLatin1String(option)))
                info.*field = projectText(parser.value(QLatin1String(option)).toStdString());
        return info;
    };
    setUpReading(planner, parser);
    try {
        readInput(planner, input, workbookIn, fromStdin, inputShown,
                  parser.value(QStringLiteral("sheet")));
        if (workbook) {
            // Set after the reading, when the kept texts are known, and before finish(), which
            // completes the workbook.
            workbook->setProjectInfo(projectInfo());
            workbook->finish();
            // Asked after finish(). The note has to reach the report before it is written below.
            if (const QString note = shownForFormatNote(workbook->shownForFormat());
                !note.isEmpty()) {
                err << "storage-plan: " << note << '\n';
                if (reportPlan)
                    reportPlan->note(note.toStdString());
            }
        }
    } catch (const BatchFailure &failure) {
        // Both kinds of exception concern a file's content or writing, so neither points to
        // --help.
        throw Failure{Usage, failure.message, false};
    } catch (const XlsxFailure &failure) {
        throw Failure{Usage, failure.message, false};
    }
    // Sends what is left under the 65536 bytes. A small plan is written here in full, its header
    // included.
    if (!workbook)
        flush();
    QString error;
    if (reportPlan) {
        // The second argument is the title to fall back on: "plans/north.v2.xlsx" gives
        // "north.v2", as only the last ending is cut off. Standard input has no name, so a general
        // title is used.
        reportPlan->describe(
            projectInfo(),
            (fromStdin ? tr("Storage plan") : QFileInfo(inputName).completeBaseName())
                .toStdString(),
            QDate::currentDate().toString(Qt::ISODate).toStdString());
        // Done after all rows and notes are in. It writes to the pending report output, so an
        // error here still leaves both named files as they were.
        if (!report::writePdf(reportPlan->finish(), *reportOutput, &error))
            throw Failure{Usage, error, false};
    }
    // A null pointer stands for an output that wasn't asked for. This comes before the counts are
    // looked at: refused groups or sites do not keep the plan from being written.
    if (!commitAll({savedOutput ? &*savedOutput : nullptr, reportOutput ? &*reportOutput : nullptr},
                   &error))
        throw Failure{Usage, error, false};
    const BatchPlanner::Counts &counts = planner.counts();
    const std::uint64_t skippedSheets = planner.skippedSheets();
    // Skipped sheets are reported apart from refused rows, because they have no row in the output
    // to show it.
    if (skippedSheets != 0)
        err << "storage-plan: "
            << tr("%1 of %2 sheets were skipped; see why above")
                   .arg(skippedSheets)
                   .arg(planner.readingPlan().sheets.size())
            << '\n';
    // A complete output can still end with Refused, so that a script notices it: one refused site
    // or one skipped sheet is enough. Only a run with neither returns Answered.
    if (counts.refusedGroups + counts.refusedSites == 0)
        return skippedSheets == 0 ? Answered : Refused;
    err << "storage-plan: "
        << tr("%1 of %2 camera groups and %3 of %4 sites were refused; see the error column")
               .arg(counts.refusedGroups)
               .arg(counts.groups)
               .arg(counts.refusedSites)
               .arg(counts.sites)
        << '\n';
    return Refused;
}

// --- columns ---------------------------------------------------------------

void addColumnsOptions(QCommandLineParser &parser, Options &)
{
    // The same options as batch, so the reading shown is the one batch would use with the same
    // arguments.
    addReadingOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE"), tr("the planning file"));
}

// How one column of the header is read, in words.
QString columnReading(const ReadingPlan::ColumnNote &note)
{
    using How = HeaderMatch::How;
    // Evaluated on call, as it dereferences note.column. Columns that are carried or ignored
    // return below without calling it, since they need not have a field.
    const auto field = [&note] {
        return QStringLiteral("%1 (%2)").arg(QLatin1String(columnName(*note.column)),
                                             QString::fromUtf8(chineseColumnName(*note.column)));
    };
    QString text;
    // The first four cases set a text and go on to the unit. The last three return a full
    // sentence, and no unit is added to it.
    switch (note.how) {
    case How::Name:
        text = tr("%1, by its name").arg(field());
        break;
    case How::Alias:
        text = tr("%1, by another name for it").arg(field());
        break;
    case How::Unit:
        text = tr("%1, by the unit in its header").arg(field());
        break;
    case How::Mapped:
        text = tr("%1, as --map says").arg(field());
        break;
    case How::Carried:
        return tr("carried as your own column");
    case How::Result:
        return tr("ignored: a result of this program");
    case How::Empty:
        return tr("ignored: no header");
    }
    const QString unit = QString::fromUtf8(note.unit.data(), qsizetype(note.unit.size()));
    // Example: a column whose unit has daysEach 30 gets the added "30 days each", so a reader sees
    // that a plain 3 means 90 days. For a unit without such a factor the name alone is added.
    if (note.daysEach > 1)
        text += QLatin1String("; ") +
                tr("plain numbers in %1, %2 days each").arg(unit).arg(note.daysEach);
    else if (!note.unit.empty())
        text += QLatin1String("; ") + tr("plain numbers in %1").arg(unit);
    return text;
}

// Where a header is, the rows above it, how each of its columns is read, and
// the merged ranges read; on the sheet named, when a workbook is read sheet
// by sheet.
void printHeaderReading(QTextStream &out, std::string_view sheet, std::uint64_t headerLine,
                        const std::vector<std::uint64_t> &linesAbove,
                        const std::vector<ReadingPlan::ColumnNote> &columns,
                        const std::vector<XlsxMerge> &merged)
{
    // lineName() gets the sheet together with the line, as line numbers repeat from sheet to
    // sheet. The sheet is empty when the input had a single header.
    out << tr("header: %1").arg(lineName(sheet, headerLine)) << '\n';
    for (std::uint64_t line : linesAbove)
        out << tr("%1: above the header, skipped").arg(lineName(sheet, line)) << '\n';
    // The header is printed as the file writes it, between the column's letters and its reading;
    // the letters are a form --map accepts too.
    for (std::size_t i = 0; i < columns.size(); ++i)
        out << QString::fromStdString(columnLetters(i)) << '\t'
            << QString::fromStdString(columns[i].header) << '\t' << columnReading(columns[i])
            << '\n';
    for (const XlsxMerge &range : merged)
        out << mergedNote(range, sheet) << '\n';
}

// Goes through the same steps as runBatch() up to the end of the reading, then prints the
// planner's reading plan in place of rows. Nothing is written to files.
Status runColumns(const Call &call)
{
    const QCommandLineParser &parser = call.parser;
    // The file is required here, "-" included, while batch falls back to standard input. rest[1]
    // is read only when there are at least two words.
    if (call.rest.size() != 1)
        throw Failure{Usage, call.rest.isEmpty()
                                 ? tr("name the planning file")
                                 : tr("unexpected argument '%1'").arg(call.rest[1])};
    const QString encodingName = parser.value(QStringLiteral("encoding"));
    // The same check as in batch, so a name accepted here is accepted there.
    if (!encodingName.isEmpty() && !QStringDecoder(qPrintable(encodingName)).isValid())
        throw Failure{Usage, tr("--encoding '%1': use utf-8, utf-16 or gb18030").arg(encodingName)};
    const QString inputName = call.rest.first();
    const bool fromStdin = inputName == QLatin1String("-");
    const QString inputShown = fromStdin ? tr("standard input") : inputName;
    QFile input(inputName);
    const bool workbookIn = openInput(input, fromStdin, inputShown);
    // The callback for rows is empty. Groups that batch would refuse therefore cause no error
    // here.
    BatchPlanner planner(encodingName, [](const BatchRow &) {});
    setUpReading(planner, parser);
    try {
        readInput(planner, input, workbookIn, fromStdin, inputShown,
                  parser.value(QStringLiteral("sheet")));
    } catch (const BatchFailure &failure) {
        throw Failure{Usage, failure.message, false};
    }
    // A reference into the planner, which must stay alive until the last line is printed. It is
    // read only after the input has ended.
    const ReadingPlan &plan = planner.readingPlan();
    QTextStream &out = call.out;
    // What the workbook keeps about the project, which batch puts in its
    // report and workbook.
    const ProjectInfo project = planner.projectInfo();
    // Pointers to the texts in `project`, so that local must stay in scope for the loop. Empty
    // texts print no line.
    const std::pair<const char *, const std::string *> kept[] = {
        {QT_TRANSLATE_NOOP("storage-plan", "project: %1"), &project.name},
        {QT_TRANSLATE_NOOP("storage-plan", "customer: %1"), &project.customer},
        {QT_TRANSLATE_NOOP("storage-plan", "designer: %1"), &project.designer},
        {QT_TRANSLATE_NOOP("storage-plan", "date: %1"), &project.date}};
    for (const auto &[label, text] : kept)
        if (!text->empty())
            out << tr(label).arg(QString::fromStdString(*text)) << '\n';
    if (const QString encoding = encodingNote(plan); !encoding.isEmpty())
        out << encoding << '\n';
    // Either this call prints or the loop does: an input read as a whole has an empty list of
    // sheets, and one read sheet by sheet keeps its headers in that list.
    if (plan.sheets.empty())
        printHeaderReading(out, {}, plan.headerLine, plan.linesAbove, plan.columns, plan.merged);
    // Read sheet by sheet: each sheet's header, or why it was skipped.
    for (const ReadingPlan::Sheet &sheet : plan.sheets) {
        if (sheet.skipped)
            out << skippedSheetNote(sheet) << '\n';
        else
            printHeaderReading(out, sheet.name, sheet.headerLine, sheet.linesAbove, sheet.columns,
                               sheet.merged);
    }
    // Printed after the headers they belong under, so the whole reading can be followed from top
    // to bottom.
    for (const ReadingPlan::RowNote &row : plan.rows)
        out << rowNoteMessage(row) << '\n';
    return Answered;
}

// A subcommand: its name, its usage and what it does (translatable), the
// options it takes, and what runs it.
struct Command {
    const char *name;
    // Printed as it stands and not translated, through QLatin1String, so it must hold plain ASCII
    // text. The line breaks and indents inside it show up in the help.
    const char *synopsis;
    const char *description;
    // Called between the two parses. What it adds through `options` can be read by Field; what it
    // adds to the parser is read by name.
    void (*addOptions)(QCommandLineParser &parser, Options &options);
    Status (*run)(const Call &call);
};

// The one place that lists the subcommands: the lookup, the list in error messages and the main
// help all loop over it. For the calculator's entries, answer<...> makes a run function out of a
// function that computes numbers.
const Command commands[] = {
    {"capacity", "capacity --rate RATE --channels N --days N [--cbr PCT] [--hours H] [--json]",
     QT_TRANSLATE_NOOP("storage-plan", "Net capacity in TB, exact and rounded up to whole TB."),
     addCapacityOptions, answer<capacityCommand>},
    {"hardware",
     "hardware (--capacity TB | --rate RATE --channels N --days N [--cbr PCT] [--hours H])\n"
     "         --disk SIZE --bays N --raid LEVEL [--head server|ipsan] [--shelves N] [--json]",
     QT_TRANSLATE_NOOP("storage-plan",
                       "Disks and arrays, or disks, IP SAN heads and expansion shelves, "
                       "for a capacity."),
     addHardwareOptions, answer<hardwareCommand>},
    {"retention",
     "retention --rate RATE --channels N [--cbr PCT] [--hours H]\n"
     "          (--capacity TB | --disk SIZE --bays N --raid LEVEL --arrays N) [--json]",
     QT_TRANSLATE_NOOP("storage-plan",
                       "The largest whole number of days whose net capacity fits the budget."),
     addRetentionOptions, answer<retentionCommand>},
    {"batch",
     "batch [FILE] [--sheet NAME | --all-sheets] [--encoding NAME] [--format csv|jsonl|xlsx]\n"
     "      [--output FILE] [--report FILE] [--title TEXT] [--customer TEXT] [--designer TEXT]\n"
     "      [--map HEADER=FIELD]... [--skip-hidden]\n"
     "      [--lang zh|en]",
     QT_TRANSLATE_NOOP(
         "storage-plan",
         "One row per camera group, one per site with its hardware, and the project total, from "
         "an Excel workbook or a CSV or tab-separated file (standard input when FILE is - or not "
         "given).\n"
         "Columns, in English or Chinese (other columns are carried into the output):\n"
         "  site 站点, group 分组, rate 码流, channels 路数, days 天数 (存储天数, 存储时间),\n"
         "  hours 小时 (1 to 24, default 24), cbr 冗余 (CBR冗余), disk 硬盘 (硬盘容量),\n"
         "  bays 盘位 (盘阵盘位数), raid RAID (RAID级别), head 机头, shelves 扩展柜.\n"
         "site, rate, channels and days are required; the header may follow up to nine rows "
         "of titles."),
     addBatchOptions, runBatch},
    {"columns",
     "columns FILE [--sheet NAME | --all-sheets] [--encoding NAME] [--map HEADER=FIELD]...\n"
     "        [--skip-hidden]",
     QT_TRANSLATE_NOOP("storage-plan",
                       "How batch reads a planning file, without planning it: the header row, "
                       "what each column is read as and why, and the rows set aside."),
     addColumnsOptions, runColumns},
};

QString commandList()
{
    QStringList names;
    for (const Command &command : commands)
        names << QLatin1String(command.name);
    return names.join(QLatin1String(", "));
}

QString unitsText()
{
    // The figures follow from the units: 4 x 2^20 is 4,194,304, about 4.9 % above 4,000,000, and a
    // 2T disk has 2 x 10^12 bytes, which divided by 2^40 (1,099,511,627,776) is about 1.82. If a
    // unit changes in the calculation, this text must change with it.
    return tr("Units: a TB is 2^40 bytes, the unit operating systems show. An Mbit is 2^20\n"
              "bits and a Kbit 2^10 bits, so 1M = 1024K, and a 4 Mbit/s stream counts as\n"
              "4 x 2^20 bit/s, about 5 % above 4,000,000 bit/s. A disk's T or G is its size\n"
              "as sold (10^12 or 10^9 bytes), so a 2T disk holds 1.82 TB here.");
}

QString mainDescription()
{
    QString text = tr("Sizes video-surveillance storage: net capacity, disks and arrays, and the "
                      "days a budget holds.") +
                   QLatin1Char('\n');
    // The synopsis and the translated description are filled in by one arg() call, so a "%1"
    // inside either would not be taken for a placeholder.
    for (const Command &command : commands)
        text += QStringLiteral("\n  storage-plan %1\n      %2")
                    .arg(QLatin1String(command.synopsis), tr(command.description));
    return text + QLatin1Char('\n') + unitsText();
}

// Turns the general parser into that of one subcommand, for both its help and the second parse.
void setUpCommand(const Command &command, QCommandLineParser &parser, Options &options)
{
    const QString name = QLatin1String(command.name);
    parser.setApplicationDescription(
        QStringLiteral("storage-plan %1\n\n%2\n\n%3")
            .arg(QLatin1String(command.synopsis), tr(command.description), unitsText()));
    // Removes the general "command" argument. The subcommand's name takes its place first, so that
    // the usage line shows the name ahead of the FILE that addOptions may add.
    parser.clearPositionalArguments();
    parser.addPositionalArgument(name, QString(), name);
    command.addOptions(parser, options);
}

Status printVersion(QTextStream &out)
{
    out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
        << '\n';
    return Answered;
}

// Returns the status of the command or throws a Failure. One parser serves both passes: it starts
// with the options common to all subcommands, and the chosen one's are added to it.
Status runCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    // "-rate 4M" is read like "--rate 4M", and not as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options follow the subcommand's name, which is itself a positional argument, so they must
    // still be recognised after one.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  tr("Displays help on commandline options."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     tr("Displays version information."));
    // main has set the language from --lang already; it is read here to
    // refuse a language other than these two and to name a workbook's parts.
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        tr("language of messages, sheet and column names: zh or en (default: the locale's)"),
        QStringLiteral("LANG"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(lang);
    parser.setApplicationDescription(mainDescription());
    parser.addPositionalArgument(QStringLiteral("command"), commandList(),
                                 QStringLiteral("command [options]"));

    // The first pass finds the subcommand; its options are added before the
    // second pass reads them.
    parser.parse(arguments);
    // The result of the first pass is ignored, as it fails on each option of a subcommand. An
    // unknown option doesn't take its value along, so the name must come before such options: in
    // "--rate 4M capacity" the first word found is 4M.
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        // Version and help work without a subcommand, and only the lack of both makes the missing
        // name an error.
        if (parser.isSet(version))
            return printVersion(out);
        if (parser.isSet(help)) {
            out << parser.helpText();
            return Answered;
        }
        throw Failure{Usage, tr("missing command; use one of %1").arg(commandList())};
    }
    const Command *command = nullptr;
    for (const Command &c : commands)
        if (words.first() == QLatin1String(c.name))
            command = &c;
    if (!command)
        throw Failure{Usage,
                      tr("unknown command '%1'; use one of %2").arg(words.first(), commandList())};

    // Wraps the parser already used, so the options added next are known to the second pass.
    Options options(parser);
    setUpCommand(*command, parser, options);
    // Parsing again replaces the results of the first pass. Now an unknown option or a missing
    // value is a real error.
    if (!parser.parse(arguments))
        throw Failure{Usage, parser.errorText()};
    // Comes after the second parse, so the help includes the subcommand's own options. It also
    // comes before the command's checks, so "batch --help" needs no file.
    if (parser.isSet(help)) {
        out << parser.helpText();
        return Answered;
    }
    if (parser.isSet(version))
        return printVersion(out);
    // Called for each subcommand, also those that don't use the result, so that a wrong --lang is
    // refused everywhere.
    const bool chinese = chineseNames(parser);
    // Drops the subcommand's name, so that commands see just the words after it.
    const QStringList rest = parser.positionalArguments().mid(1);
    // The Call refers to locals of this function, which live until run returns.
    return command->run({parser, options, rest, chinese, out, err});
}

} // namespace

// The entry point, and the one place where a Failure becomes output: the message goes to the error
// stream and the status to the caller. Other exceptions are not caught here.
Status run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    try {
        return runCommand(arguments, out, err);
    } catch (const Failure &failure) {
        err << "storage-plan: " << failure.message << '\n';
        // The hint is for mistakes in the command line. A Refused status and file errors, thrown
        // with pointToHelp false, print the message alone.
        if (failure.status == Usage && failure.pointToHelp)
            err << tr("Try 'storage-plan --help' for more information.") << '\n';
        return failure.status;
    }
}

} // namespace plan
