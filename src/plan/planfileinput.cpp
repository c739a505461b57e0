#include "planfileinput.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include "messages.h"
#include "xlsxfile.h"

namespace plan {

using namespace planning;

const char *const cannotRead = QT_TRANSLATE_NOOP("storage-plan", "cannot read %1: %2");

// A file that cannot be read or written, by the name the user knows it by;
// the system's reason is read from errno at once, as Qt may not keep it
// (a full disk would read "Unknown error").
[[noreturn]] void cannot(const char *what, const QString &name)
{
    throw Failure{Usage, tr(what).arg(name, QString::fromLocal8Bit(std::strerror(errno))), false};
}

namespace {

// A workbook that is not a regular file, read into memory up to what the
// workbook reader inflates at most.
QByteArray readWorkbookBytes(QFile &input, const QString &shown, const char *cannotRead)
{
    const qint64 limit = XlsxLimits().inflatedBytes;
    QByteArray bytes;
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (qint64 n; (n = input.read(block.data(), block.size())) > 0;) {
        if (bytes.size() + n > limit)
            throw Failure{Usage,
                          tr("%1: a workbook read from standard input or a pipe may be at most "
                             "%2 MiB; save it to a file and name the file")
                              .arg(shown)
                              .arg(limit >> 20),
                          false};
        bytes.append(block.constData(), n);
    }
    if (input.error() != QFileDevice::NoError)
        cannot(cannotRead, shown);
    return bytes;
}

// The header's row the user names, 0 for none.
std::uint64_t headerRow(const QCommandLineParser &parser)
{
    const QString given = parser.value(QStringLiteral("header-row"));
    if (given.isEmpty())
        return 0;
    bool ok = false;
    const qulonglong row = given.toULongLong(&ok);
    if (!ok || row == 0 || row > 1048576)
        throw Failure{Usage, tr("--header-row '%1': give a row number from 1").arg(given)};
    return row;
}

// The --map options: HEADER=FIELD, or HEADER=- to carry the column.
std::vector<planning::ColumnMap> columnMaps(const QCommandLineParser &parser)
{
    std::vector<planning::ColumnMap> maps;
    for (const QString &given : parser.values(QStringLiteral("map"))) {
        const qsizetype at = given.lastIndexOf(QLatin1Char('='));
        const QString header = given.left(at).trimmed(), field = given.mid(at + 1).trimmed();
        planning::ColumnMap map{header.toStdString(), {}};
        if (field != QLatin1String("-"))
            map.column = planning::columnNamed(field.toStdString());
        if (at <= 0 || header.isEmpty() || (field != QLatin1String("-") && !map.column))
            throw Failure{Usage, tr("--map '%1': write HEADER=FIELD with a field such as rate "
                                    "or 码流, or HEADER=- to carry the column")
                                     .arg(given)};
        maps.push_back(std::move(map));
    }
    return maps;
}

} // namespace

// A planner that reads the file as the reading options say.
void setUpReading(BatchPlanner &planner, const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("sheet")) && parser.isSet(QStringLiteral("all-sheets")))
        throw Failure{Usage, tr("--sheet and --all-sheets exclude each other")};
    planner.setColumnMaps(columnMaps(parser));
    planner.setHeaderRow(headerRow(parser));
    planner.setSkipHidden(parser.isSet(QStringLiteral("skip-hidden")));
    planner.setAllSheets(parser.isSet(QStringLiteral("all-sheets")));
}

// Opens the input, standard input when fromStdin; whether it is a workbook.
bool openInput(QFile &input, bool fromStdin, const QString &shown)
{
    if (!(fromStdin ? input.open(stdin, QIODevice::ReadOnly) : input.open(QIODevice::ReadOnly))) {
        if (QFileInfo(input.fileName()).isDir())
            errno = EISDIR; // Qt refuses a directory with no reason in errno
        cannot(cannotRead, shown);
    }
    return isWorkbook(input.fileName(), input.peek(4));
}

// Reads the whole input into the planner; throws BatchFailure or Failure.
void readInput(BatchPlanner &planner, QFile &input, bool workbookIn, bool fromStdin,
               const QString &shown, const QString &sheet)
{
    if (workbookIn && (fromStdin || !QFileInfo(input.fileName()).isFile())) {
        // A zip archive is read from its end: from a pipe, all of it first.
        planner.readWorkbookBytes(readWorkbookBytes(input, shown, cannotRead), sheet);
    } else if (workbookIn) {
        planner.readWorkbook(input.fileName(), sheet);
    } else {
        QByteArray block(1 << 16, Qt::Uninitialized);
        for (qint64 n; (n = input.read(block.data(), block.size())) > 0;)
            planner.feed(block.constData(), std::size_t(n));
        if (input.error() != QFileDevice::NoError)
            cannot(cannotRead, shown);
        planner.finish();
    }
}

QString encodingName(const QCommandLineParser &parser)
{
    const QString name = parser.value(QStringLiteral("encoding"));
    if (!name.isEmpty() && !QStringDecoder(qPrintable(name)).isValid())
        throw Failure{Usage, tr("--encoding '%1': use utf-8, utf-16 or gb18030").arg(name)};
    return name;
}

} // namespace plan
