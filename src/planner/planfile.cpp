#include "planfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <csv.h>

#include <functional>
#include <memory>
#include <string>

#include "batch.h"
#include "output.h"
#include "planworkbook.h"
#include "safeoutput.h"
#include "xlsxreader.h"

namespace planner {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("planner::PlanFile", text); }

// The records of CSV text split by libcsv, each handed over as it ends.
void eachRecord(const QByteArray &utf8, unsigned char delimiter,
                const std::function<void(QStringList &)> &take)
{
    struct Collect {
        const std::function<void(QStringList &)> &take;
        QStringList row;
    } collect{take, {}};
    csv_parser parser;
    csv_init(&parser, CSV_APPEND_NULL);
    csv_set_delim(&parser, delimiter);
    const auto field = [](void *data, size_t size, void *self) {
        static_cast<Collect *>(self)->row.append(
            QString::fromUtf8(static_cast<const char *>(data), qsizetype(size)));
    };
    const auto record = [](int, void *self) {
        auto *c = static_cast<Collect *>(self);
        c->take(c->row);
        c->row.clear();
    };
    const auto size = std::size_t(utf8.size());
    const bool read = csv_parse(&parser, utf8.constData(), size, field, record, &collect) == size;
    const QString why = QString::fromLatin1(csv_strerror(csv_error(&parser)));
    csv_fini(&parser, field, record, &collect);
    csv_free(&parser);
    if (!read)
        throw FileFailure{why};
}

QList<QStringList> records(const QByteArray &utf8, unsigned char delimiter)
{
    QList<QStringList> rows;
    eachRecord(utf8, delimiter, [&rows](QStringList &row) { rows.append(row); });
    return rows;
}

QString text(std::string_view cell)
{
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

} // namespace

// Read as storage-plan batch reads it: workbooks, text in any of the usual
// encodings and delimiters, English or Chinese headers, titles above the
// header, merged sites, sum rows and the program's own answers.
PlanContents readPlanFile(const QString &path, PlanSource source)
{
    const bool recovery = source == PlanSource::RecoveryCopy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileFailure{tr("cannot open %1: %2").arg(path, file.errorString())};
    const auto tooLarge = [&] {
        return FileFailure{tr("%1 is larger than %2 MiB, more than a plan holds")
                               .arg(path)
                               .arg(recoveryCopyLimit >> 20)};
    };
    if (recovery && file.size() > recoveryCopyLimit)
        throw tooLarge();
    PlanContents contents;
    planning::BatchPlanner reader(
        QString(),
        [&contents](const planning::BatchRow &row) {
            if (row.kind == planning::BatchRow::Site) {
                HardwareTexts &hardware = contents.hardware[QString::fromUtf8(row.siteName)];
                for (Column column : hardwareColumns())
                    hardware[column] = text(row.hardware[std::size_t(column)]);
            }
            if (row.kind != planning::BatchRow::Group)
                return;
            GroupRow group;
            for (Column column : groupColumns())
                group.text[column] = text(row.inputs[std::size_t(column)]);
            for (std::string_view cell : row.carried)
                group.carried.append(text(cell));
            contents.groups.push_back(std::move(group));
        },
        [&contents](const std::vector<std::string> &carried) {
            for (const std::string &name : carried)
                contents.carriedNames.append(QString::fromStdString(name));
        });
    try {
        if (!recovery && planning::isWorkbook(path, file.peek(4))) {
            reader.readWorkbook(path, QString());
        } else {
            const QByteArray bytes = recovery ? file.read(recoveryCopyLimit + 1) : file.readAll();
            if (bytes.size() > recoveryCopyLimit)
                throw tooLarge();
            reader.feed(bytes.constData(), std::size_t(bytes.size()));
            reader.finish();
        }
    } catch (const planning::BatchFailure &failure) {
        // The reader's reasons name storage-plan's options; a recovery copy
        // is the planner's own file and gets the planner's words.
        throw FileFailure{recovery ? tr("%1 is not a plan as the planner writes it").arg(path)
                                   : QStringLiteral("%1: %2").arg(path, failure.message)};
    }
    return contents;
}

namespace {

// The plan as storage-plan batch would write it from the same rows: the
// groups sheet, itself a planning file, then the sites and the total.
void writeWorkbook(planning::SafeOutput &output, const std::string &csv)
{
    try {
        planning::PlanWorkbook workbook(output, QLocale().language() == QLocale::Chinese);
        planning::BatchPlanner planner(
            QStringLiteral("UTF-8"), [&](const planning::BatchRow &row) { workbook.add(row); },
            [&](const std::vector<std::string> &carried) { workbook.start(carried); });
        planner.feed(csv.data(), csv.size());
        planner.finish();
        workbook.finish();
    } catch (const planning::BatchFailure &failure) {
        throw FileFailure{tr("cannot write %1: %2").arg(output.target(), failure.message)};
    } catch (const planning::XlsxFailure &failure) {
        throw FileFailure{failure.message};
    }
    if (!output.commit())
        throw FileFailure{output.errorString()};
}

} // namespace

void writePlanFile(const QString &path, const PlanContents &contents, bool privateFile)
{
    // The hours column only when some group gives hours, so that readers
    // that do not know it still read the rest.
    const bool hours =
        std::any_of(contents.groups.begin(), contents.groups.end(),
                    [](const GroupRow &row) { return !row.text[Column::Hours].isEmpty(); });
    std::string out;
    const auto cell = [&out](const QString &text, bool first = false) {
        if (!first)
            out += ',';
        planning::appendCsvText(out, text.toUtf8());
    };
    // The planner's own names of each input column, as the batch reader knows them.
    for (Column column : groupColumns())
        if (column != Column::Hours || hours)
            cell(QLatin1String(planning::columnName(column)), column == groupColumns().front());
    for (Column column : hardwareColumns())
        cell(QLatin1String(planning::columnName(column)));
    for (const QString &name : contents.carriedNames)
        cell(name);
    out += '\n';
    QSet<QString> given; // sites whose hardware is written already
    for (const GroupRow &row : contents.groups) {
        for (Column column : groupColumns())
            if (column != Column::Hours || hours)
                cell(row.text[column], column == groupColumns().front());
        const QString &site = row.text[Column::Site];
        const bool first = !given.contains(site);
        given.insert(site);
        const HardwareTexts hardware = contents.hardware.value(site);
        for (Column column : hardwareColumns())
            cell(first ? hardware[column] : QString());
        for (const QString &text : row.carried)
            cell(text);
        out += '\n';
    }
    planning::SafeOutput output(path);
    if (privateFile)
        output.setPermissions(0600);
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return writeWorkbook(output, out);
    if (!output.open() ||
        output.device()->write(out.data(), qint64(out.size())) != qint64(out.size()) ||
        !output.commit())
        throw FileFailure{output.errorString()};
}

QString blockText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            QString cell = row[i];
            if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('"')) ||
                cell.contains(QLatin1Char('\n')))
                cell = QLatin1Char('"') + cell.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                       QLatin1Char('"');
            text += cell;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> readBlock(const QString &text)
{
    try {
        return records(text.toUtf8(), '\t');
    } catch (const FileFailure &) {
        return {};
    }
}

} // namespace planner
