/*
 * Moves plans between files and memory. Reading feeds a file to BatchPlanner, whose callbacks fill
 * the PlanContents; writing sends the plan through SafeOutput, as a workbook or as encoded text
 * records, and the target is replaced at the commit. textNotOwn compares a file with the same
 * records that saving would write, so both must go on sharing eachEncodedRecord. Reasons for
 * failing reach the caller as FileFailure, with the text already translated.
 */
#include "planfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "messages.h"
#include "output.h"
#include "ownworkbook.h"
#include "planworkbook.h"
#include "planwriting.h"
#include "presets.h"
#include "safeoutput.h"
#include "textrows.h"
#include "xlsxreader.h"

namespace planner {

namespace {

// Free functions have no class to give a translation context, so it is named here; the catalogues
// must use the same one.
QString tr(const char *text) { return QCoreApplication::translate("planner::PlanFile", text); }

// Why a workbook is not the planner's own, as the check finds it; empty
// when it is.
QString workbookNotOwn(const QString &path)
{
    using planning::WorkbookOwner;
    const QString name = QFileInfo(path).fileName();
    const QByteArray encoded = QFile::encodeName(path);
    // The check gets a way to open the file rather than an open one; encoded outlives the call, so
    // the name stays valid however often it opens.
    switch (planning::workbookOwner([&] { return std::fopen(encoded.constData(), "rb"); })) {
    case WorkbookOwner::Program:
        return {};
    case WorkbookOwner::Unmarked:
        return tr("%1 was not written by the planner").arg(name);
    case WorkbookOwner::SheetsChanged:
        return tr("%1 has sheets the planner did not write").arg(name);
    case WorkbookOwner::Formulas:
        return tr("%1 holds formulas").arg(name);
    case WorkbookOwner::MergedCells:
        return tr("%1 has merged cells").arg(name);
    case WorkbookOwner::Comments:
        return tr("%1 has comments or notes on cells").arg(name);
    case WorkbookOwner::Hyperlinks:
        return tr("%1 has links in cells").arg(name);
    case WorkbookOwner::Drawings:
        return tr("%1 has pictures, charts or shapes").arg(name);
    case WorkbookOwner::DataValidations:
        return tr("%1 has rules or lists for what cells take").arg(name);
    case WorkbookOwner::ConditionalFormats:
        return tr("%1 has conditional formats").arg(name);
    case WorkbookOwner::Tables:
        return tr("%1 has tables or filters").arg(name);
    case WorkbookOwner::DefinedNames:
        return tr("%1 has names given to cells").arg(name);
    case WorkbookOwner::OtherColumns:
        return tr("%1 has columns the planner did not write").arg(name);
    case WorkbookOwner::Properties:
        return tr("%1 has document properties the planner cannot write again").arg(name);
    // Leaves the switch for the general answer below, so a file that cannot be checked counts as
    // not the planner's own.
    case WorkbookOwner::Unreadable:
        break;
    }
    return tr("%1 cannot be checked").arg(name);
}

bool chineseNames() { return QLocale().language() == QLocale::Chinese; }

// The planning file's bytes in the form (its encoding, byte-order mark and
// delimiter), handed to the sink a record at a time; throws FileFailure
// when the encoding is not known.
void eachEncodedRecord(const planning::PlanModel &plan, const TextForm &form,
                       const std::function<void(std::string_view bytes)> &sink)
{
    // The records are UTF-8 already and go to the sink unconverted. The encoder is then bypassed,
    // so the byte-order mark is sent by hand.
    const bool utf8 = form.encoding == QLatin1String("UTF-8");
    if (utf8 && form.byteOrderMark)
        sink("\xEF\xBB\xBF");
    // One encoder serves the whole file: it keeps its state between records, so the mark comes
    // once, before the first.
    QStringEncoder encoder(form.encoding.toLatin1().constData(),
                           form.byteOrderMark ? QStringEncoder::Flag::WriteBom
                                              : QStringEncoder::Flag::Default);
    // Checked before the first record, so that a sink gets nothing in an unknown encoding.
    if (!utf8 && !encoder.isValid())
        throw FileFailure{tr("the plan cannot be written in %1").arg(form.encoding)};
    planning::eachPlanningFileRecord(
        plan, chineseNames(), form.delimiter, [&](std::string_view record) {
            if (utf8)
                return sink(record);
            const QByteArray bytes =
                encoder.encode(QString::fromUtf8(record.data(), qsizetype(record.size())));
            // The view ends with this call; a sink that needs the bytes later must copy them.
            sink(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        });
    // A character the encoding lacks shows up here, after the sink has had every record. A caller
    // that writes must therefore commit after this function returns, not from the sink.
    if (encoder.hasError())
        throw FileFailure{tr("the plan cannot be written in %1").arg(form.encoding)};
}

} // namespace

// Opens first and checks afterwards, on the descriptor, so that the answers hold for the very file
// that is read even if the path is given to another one meanwhile.
bool openOwnFile(QFile &file, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Not blocking, a FIFO opens at once; a regular file reads as ever.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Absence is an ordinary answer and gives false; other failures to open throw.
    if (fd < 0 && errno == ENOENT)
        return false;
    // What O_NOFOLLOW reports when the last part of the path is a link.
    if (fd < 0 && errno == ELOOP)
        throw FileFailure{tr("%1 is a symbolic link").arg(name)};
    if (fd < 0)
        throw FileFailure{
            tr("cannot open %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno)))};
    struct stat info;
    QString why;
    if (::fstat(fd, &info) != 0)
        why = tr("cannot open %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno)));
    else if (!S_ISREG(info.st_mode))
        why = tr("%1 is not a regular file").arg(name);
    else if (info.st_uid != ::geteuid())
        why = tr("%1 belongs to another user").arg(name);
    // Known to be a regular file now, it goes back to blocking reads. Once the open succeeds the
    // QFile owns the descriptor and closes it; on the other ways out it is closed below.
    if (why.isEmpty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    throw FileFailure{why.isEmpty() ? tr("cannot open %1: %2").arg(name, file.errorString()) : why};
}

// Read as storage-plan batch reads it: workbooks, text in any of the usual
// encodings and delimiters, English or Chinese headers, titles above the
// header, merged sites, sum rows and the program's own answers.
PlanContents readPlanFile(const QString &path, PlanSource source, bool skipHidden,
                          PlanFileInfo *info, const std::vector<planning::ColumnMap> &maps,
                          planning::ReadingPlan *reading, bool allSheets, std::uint64_t headerRow)
{
    const bool recovery = source == PlanSource::RecoveryCopy;
    QFile file(path);
    // False means that there is no such file. errno may have changed since, so the reason is taken
    // from ENOENT itself.
    if (recovery && !openOwnFile(file, path))
        throw FileFailure{
            tr("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(ENOENT)))};
    if (!recovery && !file.open(QIODevice::ReadOnly))
        throw FileFailure{tr("cannot open %1: %2").arg(path, file.errorString())};
    // Made here and thrown where it is called. The shift turns bytes into MiB: 256 << 20 bytes
    // show as 256.
    const auto tooLarge = [&] {
        return FileFailure{tr("%1 is larger than %2 MiB, more than a plan holds")
                               .arg(path)
                               .arg(recoveryCopyLimit >> 20)};
    };
    if (recovery && file.size() > recoveryCopyLimit)
        throw tooLarge();
    PlanContents contents;
    // The callbacks write into contents by reference while the file is read, so contents is
    // declared first and outlives the reader.
    planning::BatchPlanner reader(
        QString(),
        [&contents](const planning::BatchRow &row) { planning::addReadRow(contents, row); },
        [&contents](const std::vector<std::string> &carried) { contents.carriedNames = carried; });
    // The reader must know how to read before it gets the first bytes, so the settings all come
    // ahead of feed and readWorkbook.
    reader.setSkipHidden(skipHidden);
    reader.setColumnMaps(maps);
    reader.setRemedyOptions(false);
    reader.setAllSheets(allSheets);
    reader.setHeaderRow(headerRow);
    PlanFileInfo read;
    try {
        // peek leaves the position at the start, so the text branch still reads these four bytes.
        // A recovery copy is taken as text whatever it begins with.
        read.workbook = !recovery && planning::isWorkbook(path, file.peek(4));
        if (read.workbook) {
            reader.readWorkbook(path, QString());
        } else {
            // A recovery copy that grew after the size check is read one byte past the limit at
            // most, which is enough to tell. A user's text file is held to the same limit, but
            // once it has been read; a workbook does not come this way.
            const QByteArray bytes = recovery ? file.read(recoveryCopyLimit + 1) : file.readAll();
            if (bytes.size() > recoveryCopyLimit)
                throw tooLarge();
            reader.feed(bytes.constData(), std::size_t(bytes.size()));
            reader.finish();
            // Kept so that saving can give the file back in its own form. The marks looked for are
            // those of UTF-8 and of UTF-16 in both byte orders.
            read.text = {reader.encoding(),
                         bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                             bytes.startsWith("\xFE\xFF"),
                         reader.delimiter()};
        }
    } catch (const planning::BatchFailure &failure) {
        // The reader's reasons name storage-plan's options; a recovery copy
        // is the planner's own file and gets the planner's words.
        throw FileFailure{recovery ? tr("%1 is not a plan as the planner writes it").arg(path)
                                   : QStringLiteral("%1: %2").arg(path, failure.message)};
    }
    // Reached after a successful reading only, so a failed one leaves the caller's info as it was.
    // For text, notOwn stays empty here; textNotOwn settles it from the plan.
    if (info) {
        // A workbook is the planner's own only as the planner writes it:
        // its header on the first row and no row left out.
        const planning::ReadingPlan &plan = reader.readingPlan();
        if (read.workbook) {
            read.notOwn = workbookNotOwn(path);
            read.properties = reader.otherProperties();
        }
        if (read.workbook && read.notOwn.isEmpty() &&
            (plan.headerLine != 1 || !plan.linesAbove.empty() || !plan.rows.empty()))
            read.notOwn =
                tr("%1 has rows the planner does not write").arg(QFileInfo(path).fileName());
        noteFileState(path, read);
        *info = std::move(read);
    }
    if (reading)
        *reading = reader.readingPlan();
    contents.project = reader.projectInfo();
    return contents;
}

// Writes the plan in the file's own form, but into a comparison instead of a file.
QString textNotOwn(const QString &path, const planning::PlanModel &plan, const PlanFileInfo &info)
{
    // Compared record by record as read, so that neither the file nor its
    // text is held whole.
    QFile file(path);
    // A file that cannot be opened counts as different, which errs towards warning the user.
    bool same = file.open(QIODevice::ReadOnly);
    QByteArray read;
    try {
        eachEncodedRecord(plan, info.text, [&](std::string_view bytes) {
            // After the first difference the remaining records pass by without further reading.
            if (!same)
                return;
            // Near the end of the file this may give fewer bytes than asked for; the lengths then
            // differ and so the comparison fails.
            read = file.read(qint64(bytes.size()));
            same = std::string_view(read.constData(), std::size_t(read.size())) == bytes;
        });
    } catch (const FileFailure &failure) {
        // A plan that cannot be written in the file's encoding would not come back the same
        // either, so the failure is the answer.
        return failure.message;
    }
    // The file may go on after the last record: with 100 bytes written and 102 in the file, all
    // records match and the file is still not the same.
    if (same && file.atEnd())
        return {};
    return tr("%1 has columns or forms that the planner would not write back the same")
        .arg(QFileInfo(path).fileName());
}

void noteFileState(const QString &path, PlanFileInfo &info)
{
    const QFileInfo file(path);
    info.size = file.size();
    info.modified = file.lastModified();
}

// Size and time must both agree, and a file that is gone counts as changed. An info not yet filled
// has the size -1, which no existing file matches.
bool unchangedSince(const QString &path, const PlanFileInfo &info)
{
    const QFileInfo file(path);
    return file.exists() && file.size() == info.size && file.lastModified() == info.modified;
}

namespace {

using planning::PlanModel;

// The plan as storage-plan batch writes it from its planning file: the
// groups sheet, itself a planning file, then the sites and the total.
QString writeWorkbook(planning::SafeOutput &output, const PlanModel &plan,
                      const std::vector<planning::XlsxProperty> &properties)
{
    // Project information and properties are given before start, the rows follow, and finish
    // closes the workbook before the commit. A failure on the way throws ahead of the commit, so
    // the target keeps its old content.
    QString note;
    try {
        planning::PlanWorkbook workbook(output, chineseNames());
        workbook.setProjectInfo(plan.projectInfo());
        workbook.keepProperties(properties);
        workbook.start(plan.carriedNames());
        planning::eachBatchRow(
            plan,
            [](const planning::BatchRow &row) { return planning::rowMessage(row).toStdString(); },
            [&](const planning::BatchRow &row) { workbook.add(row); });
        workbook.finish();
        // Asked for after the last row, when the cells written as shown text are all known.
        note = planning::shownForFormatNote(workbook.shownForFormat());
    } catch (const planning::XlsxFailure &failure) {
        throw FileFailure{failure.message};
    }
    if (!output.commit())
        throw FileFailure{output.errorString()};
    return note;
}

} // namespace

QString writePlanFile(const QString &path, const PlanModel &plan, bool privateFile,
                      const TextForm &form, const std::vector<planning::XlsxProperty> &properties)
{
    planning::SafeOutput output(path);
    // Set before the output is opened, for text and workbook alike.
    if (privateFile)
        output.setPermissions(0600);
    // The name alone decides the format. A workbook takes no notice of form, nor a text file of
    // properties.
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return writeWorkbook(output, plan, properties);
    // Stays false after a failed open or a short write: later records are skipped, the device is
    // not touched and the commit is not tried.
    bool written = output.open();
    // When this throws for the encoding, the commit below is not reached.
    eachEncodedRecord(plan, form, [&](std::string_view bytes) {
        written = written && output.device()->write(bytes.data(), qint64(bytes.size())) ==
                                 qint64(bytes.size());
    });
    if (!written || !output.commit())
        throw FileFailure{output.errorString()};
    // Text has nothing to note; only a workbook may write carried numbers otherwise.
    return {};
}

// Converts the cells to UTF-8 and leaves quoting to clipboardText, the counterpart of
// clipboardCells in readBlock.
QString blockText(const QList<QStringList> &rows)
{
    std::vector<std::vector<std::string>> cells;
    for (const QStringList &row : rows) {
        std::vector<std::string> &out = cells.emplace_back();
        for (const QString &cell : row)
            out.push_back(cell.toStdString());
    }
    return QString::fromStdString(planning::clipboardText(cells));
}

// Rows keep the number of cells they came with; none is padded here, so a caller must not expect a
// rectangle.
QList<QStringList> readBlock(const QString &text)
{
    QList<QStringList> rows;
    for (const std::vector<std::string> &cells : planning::clipboardCells(text.toStdString())) {
        QStringList &row = rows.emplaceBack();
        for (const std::string &cell : cells)
            row.append(QString::fromStdString(cell));
    }
    return rows;
}

} // namespace planner
