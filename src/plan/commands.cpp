#include "commands.h"

#include <QCoreApplication>
#include <QLocale>

#include "messages.h"
#include "options.h"

namespace plan {

using namespace planning;

namespace {

// Whether the names of sheets and columns are Chinese: --lang, else the locale.
bool chineseNames(const QCommandLineParser &parser)
{
    const QString lang = parser.value(QStringLiteral("lang"));
    if (!lang.isEmpty() && lang != QLatin1String("zh") && lang != QLatin1String("en"))
        throw Failure{Usage, tr("--lang '%1': use zh or en").arg(lang)};
    return lang.isEmpty() ? QLocale().language() == QLocale::Chinese : lang == QLatin1String("zh");
}

// A subcommand: its name, its bit in the option table, its usage and what
// it does (translatable), the file it reads if any, and what runs it.
struct Command {
    const char *name;
    CommandBit bit;
    const char *synopsis;
    const char *description;
    const char *fileHelp;   // translatable; nullptr: it reads no file
    const char *fileSyntax; // how the usage line shows the file
    Status (*run)(const Call &call);
};

const Command commands[] = {
    {"capacity", CapacityCommand,
     "capacity --rate RATE --channels N --days N [--cbr PCT] [--hours H] [--json]",
     QT_TRANSLATE_NOOP("storage-plan", "Net capacity in TB, exact and rounded up to whole TB."),
     nullptr, nullptr, runCapacity},
    {"hardware", HardwareCommand,
     "hardware (--capacity TB | --rate RATE --channels N --days N [--cbr PCT] [--hours H])\n"
     "         --disk SIZE --bays N --raid LEVEL [--head server|ipsan] [--shelves N] [--json]",
     QT_TRANSLATE_NOOP("storage-plan",
                       "Disks and arrays, or disks, IP SAN heads and expansion shelves, "
                       "for a capacity."),
     nullptr, nullptr, runHardware},
    {"retention", RetentionCommand,
     "retention --rate RATE --channels N [--cbr PCT] [--hours H]\n"
     "          (--capacity TB | --disk SIZE --bays N --raid LEVEL --arrays N) [--json]",
     QT_TRANSLATE_NOOP("storage-plan",
                       "The largest whole number of days whose net capacity fits the budget."),
     nullptr, nullptr, runRetention},
    {"batch", BatchCommand,
     "batch [FILE] [--sheet NAME | --all-sheets] [--encoding NAME] [--format csv|jsonl|xlsx]\n"
     "      [--output FILE] [--report FILE] [--title TEXT] [--customer TEXT] [--designer TEXT]\n"
     "      [--map HEADER=FIELD]... [--header-row N] [--skip-hidden]\n"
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
     QT_TRANSLATE_NOOP(
         "storage-plan",
         "the planning file: .xlsx workbook, or CSV or tab-separated text; - for standard input"),
     "[FILE]", runBatch},
    {"columns", ColumnsCommand,
     "columns FILE [--sheet NAME | --all-sheets] [--encoding NAME] [--map HEADER=FIELD]...\n"
     "        [--header-row N] [--skip-hidden]",
     QT_TRANSLATE_NOOP("storage-plan",
                       "How batch reads a planning file, without planning it: the header row, "
                       "what each column is read as and why, and the rows set aside."),
     QT_TRANSLATE_NOOP("storage-plan", "the planning file"), "FILE", runColumns},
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
    for (const Command &command : commands)
        text += QStringLiteral("\n  storage-plan %1\n      %2")
                    .arg(QLatin1String(command.synopsis), tr(command.description));
    return text + QLatin1Char('\n') + unitsText();
}

void setUpCommand(const Command &command, QCommandLineParser &parser)
{
    const QString name = QLatin1String(command.name);
    parser.setApplicationDescription(
        QStringLiteral("storage-plan %1\n\n%2\n\n%3")
            .arg(QLatin1String(command.synopsis), tr(command.description), unitsText()));
    parser.clearPositionalArguments();
    parser.addPositionalArgument(name, QString(), name);
    addOptions(parser, command.bit);
    if (command.fileHelp)
        parser.addPositionalArgument(QStringLiteral("FILE"), tr(command.fileHelp),
                                     QLatin1String(command.fileSyntax));
}

Status printVersion(QTextStream &out)
{
    out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
        << '\n';
    return Answered;
}

Status runCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    addOptions(parser, 0);
    const QString help = QStringLiteral("help"), version = QStringLiteral("version");
    parser.setApplicationDescription(mainDescription());
    parser.addPositionalArgument(QStringLiteral("command"), commandList(),
                                 QStringLiteral("command [options]"));

    // The first pass finds the subcommand; its options are added before the
    // second pass reads them.
    parser.parse(arguments);
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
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

    setUpCommand(*command, parser);
    if (!parser.parse(arguments))
        throw Failure{Usage, parser.errorText()};
    if (parser.isSet(help)) {
        out << parser.helpText();
        return Answered;
    }
    if (parser.isSet(version))
        return printVersion(out);
    const bool chinese = chineseNames(parser);
    const QStringList rest = parser.positionalArguments().mid(1);
    return command->run({parser, rest, chinese, out, err});
}

} // namespace

Status run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    try {
        return runCommand(arguments, out, err);
    } catch (const Failure &failure) {
        err << "storage-plan: " << failure.message << '\n';
        if (failure.status == Usage && failure.pointToHelp)
            err << tr("Try 'storage-plan --help' for more information.") << '\n';
        return failure.status;
    }
}

} // namespace plan
