#include "recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "planmodel.h"
#include "projectinfo.h"
#include "safeoutput.h"
#include "textencoding.h"

namespace planner {

namespace {

QString recoveryDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The recovery directory, open to its owner only: the copies are plans,
// which may be confidential. It must be a folder of this user's itself, not
// a link, which may lead into a folder others read or fill. Made when make
// is true; false when there is none and it is not to be made. Throws
// FileFailure.
bool privateDirectory(const QString &path, bool make)
{
    const QByteArray name = QFile::encodeName(path);
    if (make) {
        QDir().mkpath(QFileInfo(path).path());
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            throw FileFailure{
                Recovery::tr("cannot make the folder %1: %2").arg(path, systemReason())};
    }
    struct stat info;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const QString reason = systemReason();
        if (error == ENOENT && !make)
            return false;
        if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode))
            throw FileFailure{Recovery::tr("the folder %1 is a symbolic link").arg(path)};
        throw FileFailure{Recovery::tr("cannot use the folder %1: %2").arg(path, reason)};
    }
    QString why;
    if (::fstat(fd, &info) != 0)
        why = Recovery::tr("cannot use the folder %1: %2").arg(path, systemReason());
    else if (info.st_uid != ::geteuid())
        why = Recovery::tr("the folder %1 belongs to another user").arg(path);
    else if ((info.st_mode & 077) && ::fchmod(fd, 0700) != 0)
        why = Recovery::tr("cannot use the folder %1: %2").arg(path, systemReason());
    ::close(fd);
    if (!why.isEmpty())
        throw FileFailure{why};
    return true;
}

// A lock that the system lets go when its holder ends, however it ends and
// whatever process number comes after it; -1 when another session holds it.
int takeLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// Lets go of a lock taken with takeLock, and of its file.
void dropLock(const QString &path, int &fd)
{
    if (fd < 0)
        return;
    QFile::remove(path);
    ::close(std::exchange(fd, -1));
}

// Puts the bytes in the path's place, readable by its owner only.
void writePrivate(const QString &path, const QByteArray &bytes)
{
    planning::SafeOutput file(path);
    file.setPermissions(0600);
    if (!file.open() || file.device()->write(bytes) != bytes.size() || !file.commit())
        throw FileFailure{file.errorString()};
}

// The project's texts beside the copy, which a CSV file has no place for:
// a line each, as they hold no line break; none when the plan has none.
void writeProjectCopy(const QString &path, const planning::ProjectInfo &info)
{
    if (info.empty())
        QFile::remove(path);
    else
        writePrivate(path, QByteArray::fromStdString(info.name + '\n' + info.customer + '\n' +
                                                     info.designer + '\n' + info.date + '\n'));
}

// The carried cells that were numbers, dates or booleans in a workbook,
// beside the copy, which writes them as text: a line each, row, column,
// kind, format id, format code and the cell's text, tab-separated; none
// when there are none.
void writeTypesCopy(const QString &path, const planning::PlanModel &plan)
{
    QByteArray lines;
    for (std::size_t row = 0; row < plan.groups().size(); ++row) {
        const planning::GroupInput &group = plan.groups()[row].input;
        for (std::size_t c = 0; c < group.carriedTypes.size() && c < group.carried.size(); ++c) {
            const planning::CellType &type = group.carriedTypes[c];
            if (type.kind == planning::CellType::Text ||
                type.code().find_first_of("\t\n") != std::string_view::npos ||
                group.carried[c].find_first_of("\t\n") != std::string::npos)
                continue;
            lines += QByteArray::number(qulonglong(row)) + '\t' +
                     QByteArray::number(qulonglong(c)) + '\t' + QByteArray::number(int(type.kind)) +
                     '\t' + QByteArray::number(type.formatId) + '\t' +
                     QByteArray(type.code().data(), qsizetype(type.code().size())) + '\t' +
                     QByteArray::fromStdString(group.carried[c]) + '\n';
        }
    }
    if (lines.isEmpty())
        QFile::remove(path);
    else
        writePrivate(path, lines);
}

// A file beside a recovery copy, up to limit bytes; empty when there is
// none. Throws FileFailure when it is not the planner's own, or its text is
// not UTF-8, as the planner writes it.
QByteArray readSideFile(const QString &path, qint64 limit)
{
    QFile file;
    if (!openOwnFile(file, path))
        return {};
    const QByteArray bytes = file.read(limit);
    if (!planning::isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        throw FileFailure{
            Recovery::tr("%1 is not valid UTF-8 text").arg(QFileInfo(path).fileName())};
    return bytes;
}

// Gives the restored groups their cells' types back, each to the cell of
// its row and column that still holds its text.
void readTypesCopy(const QByteArray &bytes, PlanContents &contents)
{
    planning::FormatCodes codes;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        bool ok[4] = {};
        const qulonglong row = fields.value(0).toULongLong(&ok[0]);
        const qulonglong column = fields.value(1).toULongLong(&ok[1]);
        const int kind = fields.value(2).toInt(&ok[2]);
        const uint formatId = fields.value(3).toUInt(&ok[3]);
        if (fields.size() != 6 || !(ok[0] && ok[1] && ok[2] && ok[3]) ||
            row >= contents.groups.size() ||
            (kind != planning::CellType::Number && kind != planning::CellType::Boolean))
            continue;
        planning::GroupInput &group = contents.groups[row];
        if (column >= group.carried.size() || group.carried[column] != fields[5].toStdString())
            continue;
        group.carriedTypes.resize(group.carried.size());
        group.carriedTypes[column] = {planning::CellType::Kind(kind), formatId,
                                      codes(fields[4].toStdString())};
    }
}

planning::ProjectInfo projectCopy(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    const auto line = [&](int i) { return lines.value(i).toStdString(); };
    // Cleaned and bounded as a workbook's would be.
    return planning::projectInfo(planning::projectProperties({line(0), line(1), line(2), line(3)}));
}

} // namespace

Recovery::Recovery() : token(QUuid::createUuid().toString(QUuid::WithoutBraces).left(13)) {}

Recovery::~Recovery()
{
    if (lock >= 0)
        ::close(lock);
}

QString Recovery::file() const
{
    return recoveryDirectory() + QStringLiteral("/plan-%1.csv").arg(token);
}

void Recovery::write(const planning::PlanModel &plan, const QString &currentFile)
{
    privateDirectory(recoveryDirectory(), true);
    // Locked before the copy exists, so that no other session takes it for
    // one whose session has ended.
    const QString lockFile = file() + QStringLiteral(".lock");
    if (lock < 0 && (lock = takeLock(lockFile)) < 0)
        throw FileFailure{tr("cannot write %1: %2").arg(lockFile, systemReason())};
    writePlanFile(file(), plan, true);
    writePrivate(file() + QStringLiteral(".name"), currentFile.toUtf8());
    writeProjectCopy(file() + QStringLiteral(".project"), plan.projectInfo());
    writeTypesCopy(file() + QStringLiteral(".types"), plan);
}

void Recovery::drop()
{
    QFile::remove(file());
    QFile::remove(file() + QStringLiteral(".name"));
    QFile::remove(file() + QStringLiteral(".project"));
    QFile::remove(file() + QStringLiteral(".types"));
    dropLock(file() + QStringLiteral(".lock"), lock);
}

QStringList LeftCopy::paths(const QString &ownCopy)
{
    if (!privateDirectory(recoveryDirectory(), false))
        return {};
    QStringList paths;
    // Links, FIFOs and devices too, to be said and put aside, never read.
    const QFileInfoList copies =
        QDir(recoveryDirectory())
            .entryInfoList({QStringLiteral("plan-*.csv")}, QDir::Files | QDir::System, QDir::Time);
    for (const QFileInfo &copy : copies)
        if (copy.absoluteFilePath() != ownCopy)
            paths.append(copy.absoluteFilePath());
    return paths;
}

LeftCopy::LeftCopy(const QString &path)
    : path(path), when(QFileInfo(path).lastModified()),
      lock(takeLock(path + QStringLiteral(".lock")))
{
}

LeftCopy::~LeftCopy()
{
    if (!taken())
        return;
    if (!keptAside)
        QFile::remove(path);
    QFile::remove(path + QStringLiteral(".name"));
    QFile::remove(path + QStringLiteral(".project"));
    QFile::remove(path + QStringLiteral(".types"));
    dropLock(path + QStringLiteral(".lock"), lock);
}

QString LeftCopy::refusal() const
{
    try {
        QFile probe;
        openOwnFile(probe, path);
    } catch (const FileFailure &failure) {
        return failure.message;
    }
    return {};
}

bool LeftCopy::putAside()
{
    QFile::remove(aside());
    keptAside = QFile::rename(path, aside());
    return keptAside;
}

LeftCopy::Restored LeftCopy::restore() const
{
    Restored restored;
    // What a file beside the copy held, unless it cannot be taken.
    const auto sideFile = [&](const char *suffix, const QString &what, qint64 limit) {
        try {
            return readSideFile(path + QLatin1String(suffix), limit);
        } catch (const FileFailure &failure) {
            restored.lost.append(tr("%1 (%2)").arg(what, failure.message));
            return QByteArray();
        }
    };
    restored.contents = readPlanFile(path, PlanSource::RecoveryCopy);
    restored.original = QString::fromUtf8(sideFile(".name", tr("the name of its file"), 1 << 16));
    restored.contents.project =
        projectCopy(sideFile(".project", tr("the project information"), 1 << 16));
    readTypesCopy(sideFile(".types", tr("the types of its own columns' cells"), recoveryCopyLimit),
                  restored.contents);
    return restored;
}

} // namespace planner
