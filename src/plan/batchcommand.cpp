// storage-plan batch: a planning file read and planned, one row per camera
// group, one per site and the project total, as CSV, JSON lines or a
// workbook, and when asked a PDF report beside it.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "messages.h"
#include "options.h"
#include "output.h"
#include "planfileinput.h"
#include "planworkbook.h"
#include "report.h"
#include "reportcontent.h"
#include "safeoutput.h"
#include "xlsxfile.h"

namespace plan {

using namespace planning;

namespace {

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                       QFile::encodeName(b).toStdString(), error);
}

// Whether an output would be the input: the file named, or the file that
// standard input reads (batch --output plan.csv < plan.csv), by device and
// inode.
bool isInput(const QString &output, bool fromStdin, const QString &inputName)
{
    if (!fromStdin)
        return sameFile(inputName, output);
    struct stat in {
    }, out{};
    return fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode) &&
           stat(QFile::encodeName(output).constData(), &out) == 0 && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

// The project's texts the options give, over those the workbook read keeps.
const std::pair<const char *, std::string ProjectInfo::*> projectOptions[] = {
    {"title", &ProjectInfo::name},
    {"customer", &ProjectInfo::customer},
    {"designer", &ProjectInfo::designer}};

const char *const cannotWrite = QT_TRANSLATE_NOOP("storage-plan", "cannot write %1: %2");

// One run of batch, step by step: the options read and checked, the outputs
// made ready, the file read and planned into them, the outputs put in place,
// and the exit status from what was refused.
class BatchRun {
public:
    explicit BatchRun(const Call &call) : call(call), parser(call.parser) {}

    Status run()
    {
        readNames();
        prepareOutputs();
        readFormat();
        checkProjectOptions();
        openInput();
        openWriters();
        plan();
        putInPlace();
        return verdict();
    }

private:
    // The input and output named.
    void readNames()
    {
        const QStringList &files = call.rest;
        if (files.size() > 1)
            throw Failure{Usage, tr("unexpected argument '%1'").arg(files[1])};
        encoding = encodingName(parser);
        // "-" is standard input, and as --output standard output.
        inputName = files.value(0, QStringLiteral("-"));
        fromStdin = inputName == QLatin1String("-");
        outputName = parser.value(QStringLiteral("output"));
        toFile = parser.isSet(QStringLiteral("output")) && outputName != QLatin1String("-");
        if (toFile && isInput(outputName, fromStdin, inputName))
            throw Failure{Usage,
                          tr("--output '%1' is the input file; name another file").arg(outputName)};
        wantsReport = parser.isSet(QStringLiteral("report"));
        inputShown = fromStdin ? tr("standard input") : inputName;
        outputShown = toFile ? outputName : tr("standard output");
    }

    // The format written: --format, else by the output's name.
    void readFormat()
    {
        const QString format = parser.isSet(QStringLiteral("format"))
                                   ? parser.value(QStringLiteral("format"))
                               : outputName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
                                   ? QStringLiteral("xlsx")
                                   : QStringLiteral("csv");
        jsonLines = format == QLatin1String("jsonl");
        workbookOut = format == QLatin1String("xlsx");
        if (!jsonLines && !workbookOut && format != QLatin1String("csv"))
            throw Failure{Usage, tr("--format '%1': use csv, jsonl or xlsx").arg(format)};
        if (workbookOut && !toFile)
            throw Failure{Usage, tr("a workbook is written to a file; name it with --output")};
    }

    // --title, --customer and --designer go into a report or a workbook,
    // and hold no more than a workbook keeps.
    void checkProjectOptions() const
    {
        for (const auto &[option, field] : projectOptions) {
            const QString name = QLatin1String(option);
            if (!parser.isSet(name))
                continue;
            if (!wantsReport && !workbookOut)
                throw Failure{Usage, tr("--%1 names the project in a report or a workbook; give "
                                        "--report FILE or --output FILE.xlsx too")
                                         .arg(name)};
            if (std::size_t(
                    QString::fromStdString(projectText(parser.value(name).toStdString())).size()) >
                projectTextLimit)
                throw Failure{Usage, tr("--%1: at most %2 characters, as a workbook keeps them")
                                         .arg(name)
                                         .arg(projectTextLimit)};
        }
    }

    // Named outputs are written whole or not at all, and put in place
    // together at the end (commitAll): on a failure both old files stay as
    // they were.
    void prepareOutputs()
    {
        if (toFile)
            savedOutput.emplace(outputName);
        if (!wantsReport)
            return;
        const QString reportName = parser.value(QStringLiteral("report"));
        // The report and the output as one file, by any name, link or
        // redirection, would leave only one of them.
        const auto onOutput = [&] {
            reportOutput.emplace(reportName);
            return toFile ? reportOutput->sameTarget(*savedOutput)
                          : reportOutput->sameTarget(SafeOutput(QStringLiteral("/dev/stdout")));
        };
        if (reportName.isEmpty() || isInput(reportName, fromStdin, inputName) || onOutput())
            throw Failure{Usage, tr("--report '%1' is the input or the output file; name another "
                                    "file")
                                     .arg(reportName)};
        if (!QCoreApplication::instance()->inherits("QGuiApplication"))
            throw Failure{Usage, tr("a report needs the graphical toolkit, which is not running"),
                          false};
        reportPlan.emplace();
    }

    void openInput()
    {
        input.setFileName(inputName);
        workbookIn = plan::openInput(input, fromStdin, inputShown);
        if (reportPlan)
            reportPlan->setPlaces(workbookIn ? GroupPlaces::Rows : GroupPlaces::Lines);
    }

    // Unbuffered: the output is written in large blocks already, and a
    // failed write is seen at once, with its reason.
    void openWriters()
    {
        try {
            if (workbookOut)
                workbook = std::make_unique<PlanWorkbook>(*savedOutput, call.chinese);
        } catch (const XlsxFailure &failure) {
            throw Failure{Usage, failure.message, false};
        }
        // With two named outputs, one that is written in place (a device, a
        // FIFO) is held until the other is in its place: nothing can take
        // back what it has been given.
        if (toFile && !workbookOut) {
            if (!savedOutput->open(reportOutput.has_value()))
                throw Failure{Usage, savedOutput->errorString(), false};
            output = savedOutput->device();
        } else if (!workbookOut) {
            standardOutput.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
        }
        if (reportOutput && !reportOutput->open(toFile))
            throw Failure{Usage, reportOutput->errorString(), false};
    }

    void flush()
    {
        if (output->write(buffer.data(), qint64(buffer.size())) == qint64(buffer.size()))
            return buffer.clear();
        if (toFile)
            throw Failure{Usage, savedOutput->errorString(), false};
        cannot(cannotWrite, outputShown);
    }

    void row(const BatchRow &row)
    {
        if (reportPlan)
            reportPlan->take(row);
        if (workbook)
            return workbook->add(row);
        if (jsonLines)
            appendJsonLine(buffer, row, carried, sheetColumn);
        else
            appendCsv(buffer, row, sheetColumn);
        if (buffer.size() >= (1u << 16))
            flush();
    }

    void header(const std::vector<std::string> &names)
    {
        carried = names;
        if (reportPlan)
            reportPlan->carry(names);
        if (workbook)
            workbook->start(names);
        // A UTF-8 byte-order mark, so that spreadsheet programs read the
        // names as UTF-8; the batch reader skips it.
        else if (!jsonLines)
            buffer = "\xEF\xBB\xBF" + batchCsvHeader(names, sheetColumn);
    }

    void note(const QString &note)
    {
        call.err << "storage-plan: " << note << '\n';
        if (reportPlan)
            reportPlan->note(note.toStdString());
    }

    ProjectInfo projectInfo() const
    {
        ProjectInfo info = planner->projectInfo();
        for (const auto &[option, field] : projectOptions)
            if (parser.isSet(QLatin1String(option)))
                info.*field = projectText(parser.value(QLatin1String(option)).toStdString());
        return info;
    }

    // The file read through the planner, its rows into the outputs.
    void plan()
    {
        // A workbook read sheet by sheet names each row's sheet.
        sheetColumn = workbookIn && parser.isSet(QStringLiteral("all-sheets"));
        planner = std::make_unique<BatchPlanner>(
            encoding, [this](const BatchRow &r) { row(r); },
            [this](const std::vector<std::string> &names) { header(names); },
            [this](const QString &n) { note(n); });
        setUpReading(*planner, parser);
        try {
            readInput(*planner, input, workbookIn, fromStdin, inputShown,
                      parser.value(QStringLiteral("sheet")));
            if (workbook) {
                workbook->setProjectInfo(projectInfo());
                workbook->finish();
                if (const QString shown = shownForFormatNote(workbook->shownForFormat());
                    !shown.isEmpty())
                    note(shown);
            }
        } catch (const BatchFailure &failure) {
            throw Failure{Usage, failure.message, false};
        } catch (const XlsxFailure &failure) {
            throw Failure{Usage, failure.message, false};
        }
        if (!workbook)
            flush();
    }

    // The report drawn, and every named output put in its place together.
    void putInPlace()
    {
        QString error;
        if (reportPlan) {
            reportPlan->describe(
                projectInfo(),
                (fromStdin ? tr("Storage plan") : QFileInfo(inputName).completeBaseName())
                    .toStdString(),
                QDate::currentDate().toString(Qt::ISODate).toStdString());
            if (!report::writePdf(reportPlan->finish(), *reportOutput, &error))
                throw Failure{Usage, error, false};
        }
        if (!commitAll(
                {savedOutput ? &*savedOutput : nullptr, reportOutput ? &*reportOutput : nullptr},
                &error))
            throw Failure{Usage, error, false};
    }

    // Refused groups, sites or sheets make the run's status Refused.
    Status verdict() const
    {
        QTextStream &err = call.err;
        const BatchPlanner::Counts &counts = planner->counts();
        const std::uint64_t skippedSheets = planner->skippedSheets();
        if (skippedSheets != 0)
            err << "storage-plan: "
                << tr("%1 of %2 sheets were skipped; see why above")
                       .arg(skippedSheets)
                       .arg(planner->readingPlan().sheets.size())
                << '\n';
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

    const Call &call;
    const QCommandLineParser &parser;
    QString encoding, inputName, inputShown, outputName, outputShown;
    bool fromStdin = false, toFile = false, jsonLines = false, workbookOut = false;
    bool wantsReport = false, workbookIn = false, sheetColumn = false;
    std::optional<SafeOutput> savedOutput, reportOutput;
    std::optional<ReportBuilder> reportPlan;
    QFile input;
    QFile standardOutput;
    QIODevice *output = &standardOutput;
    std::unique_ptr<PlanWorkbook> workbook;
    std::string buffer;
    std::vector<std::string> carried;
    std::unique_ptr<BatchPlanner> planner;
};

} // namespace

Status runBatch(const Call &call) { return BatchRun(call).run(); }

} // namespace plan
