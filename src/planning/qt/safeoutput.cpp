#include "safeoutput.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "messages.h"

namespace planning {

namespace {

// Writes to a file descriptor, keeping the reason of the first failure.
class FdDevice : public QIODevice {
public:
    int fd = -1;
    int failure = 0; // errno of the first failed write

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        for (qint64 done = 0; done < size;) {
            const ssize_t n = ::write(fd, data + done, std::size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (!failure)
                    failure = n < 0 ? errno : ENOSPC;
                return -1;
            }
            done += n;
        }
        return size;
    }
};

mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray line; !(line = status.readLine()).isEmpty();)
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

QByteArray directoryOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray baseOf(const QByteArray &path) { return path.mid(path.lastIndexOf('/') + 1); }

// The file that a chain of symbolic links ends at, which need not exist.
QByteArray finalName(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        char link[PATH_MAX];
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        const ssize_t n = ::readlink(path.constData(), link, sizeof link);
        if (n <= 0)
            break;
        const QByteArray to(link, n);
        path = to.startsWith('/') ? to : directoryOf(path) + '/' + to;
    }
    // Its directory without links, so that two names of one new file compare equal.
    char real[PATH_MAX];
    if (::realpath(directoryOf(path).constData(), real))
        path = QByteArray(real) + '/' + baseOf(path);
    return path;
}

// Whether the file or directory is immutable or append-only, which no one
// may replace or (a directory) add a name to; a file system that keeps no
// such flags has none.
bool protectedByFlags(const QByteArray &path)
{
    struct statx info;
    constexpr std::uint64_t flags = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, 0, &info) == 0 &&
        (info.stx_attributes_mask & flags) == flags)
        return info.stx_attributes & flags;
    const int fd =
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int attributes = 0;
    const bool got = ::ioctl(fd, FS_IOC_GETFLAGS, &attributes) == 0;
    ::close(fd);
    return got && (attributes & (FS_IMMUTABLE_FL | FS_APPEND_FL));
}

} // namespace

struct SafeOutput::State {
    QString target;
    QByteArray name;      // what is opened in place, or replaced
    bool exists = false;  // the target exists: info describes it
    bool inPlace = false; // not a regular file: written where it is
    struct stat info {};
    mode_t mode = 0;
    bool forcedMode = false;
    int fd = -1;               // the temporary, or the target in place
    int targetFd = -1;         // a target in place that the temporary is copied into
    QByteArray namedTemporary; // where unnamed temporaries are not supported
    bool finished = false;
    // Once put in place and until the commit is settled: the old file kept
    // under a name of its own beside it, or that there was none.
    QByteArray kept;
    bool placedNew = false;
    int failure = 0;
    FdDevice device;

    bool fail(int error = errno)
    {
        if (!failure)
            failure = error ? error : EIO;
        return false;
    }

    QString procName() const { return QStringLiteral("/proc/self/fd/%1").arg(fd); }

    // An unnamed file in the directory, or where that is not supported a
    // named one that the destructor removes.
    bool makeTemporary(const QByteArray &directory)
    {
        fd = ::open(directory.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd >= 0 || fail();
        namedTemporary = directory + "/." + baseOf(name) + ".XXXXXX";
        fd = ::mkostemp(namedTemporary.data(), O_CLOEXEC);
        if (fd < 0) {
            namedTemporary.clear();
            return fail();
        }
        return true;
    }

    // A name for a file of ours beside the target, free when it was made.
    QByteArray freshName() const
    {
        return directoryOf(name) + "/." + baseOf(name) + '.' +
               QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    }

    // Makes a fresh name for the file that make() links or renames there;
    // false when make() fails for another reason than the name being taken.
    template <typename Make> bool atFreshName(QByteArray &fresh, Make make)
    {
        for (int tries = 0; tries < 100; ++tries) {
            fresh = freshName();
            if (make(fresh.constData()) == 0)
                return true;
            if (errno != EEXIST)
                return false;
        }
        errno = EEXIST;
        return false;
    }

    // Puts the file named from in the target's place, keeping the old one
    // beside it until the commit is settled: the two names swap, or where a
    // file system cannot swap them the old file keeps a second link.
    bool place(const QByteArray &from)
    {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), RENAME_EXCHANGE) ==
            0) {
            kept = from;
            return true;
        }
        const int why = errno;
        if (why == ENOENT) { // the target is gone: there is nothing to keep
            if (std::rename(from.constData(), name.constData()) != 0)
                return fail();
            placedNew = true;
            return true;
        }
        if (why != EINVAL && why != ENOSYS && why != EOPNOTSUPP)
            return fail(why);
        QByteArray aside;
        if (atFreshName(aside,
                        [this](const char *fresh) { return ::link(name.constData(), fresh); }))
            kept = aside;
        if (std::rename(from.constData(), name.constData()) == 0)
            return true;
        fail();
        drop();
        return false;
    }

    // Links the unnamed temporary under the target's name, through a fresh
    // name of its own when the target exists.
    bool publish()
    {
        const QByteArray from = QFile::encodeName(procName());
        const auto linkTo = [&from](const char *to) {
            return ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
        };
        if (!exists && linkTo(name.constData()) == 0)
            return (placedNew = true);
        if (!exists && errno != EEXIST)
            return fail();
        QByteArray fresh;
        if (!atFreshName(fresh, linkTo))
            return fail();
        if (place(fresh))
            return true;
        ::unlink(fresh.constData());
        return false;
    }

    // Whether the target can be replaced, as rename(2) would allow it: a
    // directory we may write to, the owner's rule of a sticky directory,
    // and neither the directory nor the file immutable or append-only.
    bool replaceable()
    {
        if (inPlace)
            return true;
        const QByteArray directory = directoryOf(name);
        struct stat dir, file;
        if (::faccessat(AT_FDCWD, directory.constData(), W_OK | X_OK, AT_EACCESS) != 0 ||
            ::stat(directory.constData(), &dir) != 0)
            return fail();
        const bool there = ::lstat(name.constData(), &file) == 0;
        const uid_t user = ::geteuid();
        if (there && (dir.st_mode & S_ISVTX) && user != 0 && user != file.st_uid &&
            user != dir.st_uid)
            return fail(EPERM);
        if (protectedByFlags(directory) || (there && protectedByFlags(name)))
            return fail(EPERM);
        return true;
    }

    // Puts the finished output in place: a regular file by its name, a
    // target in place by copying the temporary into it.
    bool put()
    {
        if (inPlace)
            return targetFd < 0 || copyIntoTarget();
        if (namedTemporary.isEmpty()) {
            if (!publish())
                return false;
        } else {
            if (!place(namedTemporary))
                return false;
            namedTemporary.clear();
        }
        return closeFd(fd);
    }

    // The old file back in the target's place, or the new one gone where
    // there was none; for a file put in place and not yet settled. Should
    // the old file not go back, it stays where it was kept, never removed.
    void rollBack()
    {
        if (!kept.isEmpty())
            std::rename(kept.constData(), name.constData());
        else if (placedNew)
            ::unlink(name.constData());
        kept.clear();
        placedNew = false;
    }

    // The commit is settled: the old file kept beside the new one goes.
    void drop()
    {
        if (!kept.isEmpty())
            ::unlink(kept.constData());
        kept.clear();
        placedNew = false;
    }

    bool copyIntoTarget()
    {
        device.fd = std::exchange(targetFd, -1);
        char block[1 << 16];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(fd, block, sizeof block, at)) > 0; at += n)
            if (device.write(block, n) != n)
                break;
        const int error = n < 0 ? errno : device.failure;
        ::close(std::exchange(fd, device.fd));
        if (error)
            return fail(error);
        return closeFd(fd);
    }

    bool closeFd(int &which)
    {
        const int closing = std::exchange(which, -1);
        return closing < 0 || ::close(closing) == 0 || errno == EINTR || fail();
    }
};

SafeOutput::SafeOutput(const QString &target) : d(std::make_unique<State>())
{
    d->target = target;
    d->name = QFile::encodeName(target);
    d->exists = ::stat(d->name.constData(), &d->info) == 0;
    d->inPlace = d->exists && !S_ISREG(d->info.st_mode);
    if (!d->inPlace)
        d->name = finalName(d->name);
    d->mode = d->exists ? d->info.st_mode & 07777 : 0666 & ~currentUmask();
}

SafeOutput::~SafeOutput()
{
    d->closeFd(d->fd);
    d->closeFd(d->targetFd);
    if (!d->namedTemporary.isEmpty())
        ::unlink(d->namedTemporary.constData());
    d->drop();
}

void SafeOutput::setPermissions(mode_t mode)
{
    d->mode = mode;
    d->forcedMode = true;
}

bool SafeOutput::sameTarget(const SafeOutput &other) const
{
    if (d->exists && other.d->exists)
        return d->info.st_dev == other.d->info.st_dev && d->info.st_ino == other.d->info.st_ino;
    return !d->inPlace && d->name == other.d->name;
}

bool SafeOutput::open(bool held)
{
    if (!d->inPlace) {
        if (!d->makeTemporary(directoryOf(d->name)))
            return false;
    } else {
        d->fd = ::open(d->name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (d->fd < 0)
            return d->fail();
        if (held) {
            d->targetFd = std::exchange(d->fd, -1);
            if (!d->makeTemporary(QFile::encodeName(QDir::tempPath())))
                return false;
        }
    }
    d->device.fd = d->fd;
    return d->device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

QIODevice *SafeOutput::device() const { return &d->device; }

QString SafeOutput::fileName() const
{
    return d->namedTemporary.isEmpty() ? d->procName() : QFile::decodeName(d->namedTemporary);
}

QString SafeOutput::directory() const
{
    return d->targetFd >= 0 ? QDir::tempPath() : QFile::decodeName(directoryOf(d->name));
}

bool SafeOutput::finish()
{
    if (d->finished || d->failure)
        return d->finished;
    if (d->device.failure)
        return d->fail(d->device.failure);
    if (d->fd < 0)
        return d->fail(EBADF);
    if (d->targetFd >= 0) // held: copied into the target in place by commit()
        return (d->finished = true);
    if (d->inPlace)
        return (d->finished = d->closeFd(d->fd));
    if (::fchmod(d->fd, d->mode) != 0 || ::fsync(d->fd) != 0)
        return d->fail();
    return (d->finished = true);
}

bool SafeOutput::commit() { return commitAll({this}, nullptr); }

QString SafeOutput::errorString() const
{
    const int error = d->failure ? d->failure : d->device.failure;
    return tr("cannot write %1: %2")
        .arg(d->target, QString::fromLocal8Bit(std::strerror(error ? error : EIO)));
}

QString SafeOutput::target() const { return d->target; }

// Every output finished, and every target found replaceable, before any
// is put in place; then the files in their places, and those in place
// (a device, a FIFO, standard output), which nothing can take back, last.
// When one of them fails still, the files already put in place get their
// old ones back.
bool commitAll(std::initializer_list<SafeOutput *> outputs, QString *error)
{
    SafeOutput *failed = nullptr;
    for (SafeOutput *output : outputs)
        if (output && !failed && !output->finish())
            failed = output;
    for (SafeOutput *output : outputs)
        if (output && !failed && !output->d->replaceable())
            failed = output;
    std::vector<SafeOutput *> placed;
    for (const bool inPlace : {false, true})
        for (SafeOutput *output : outputs)
            if (output && !failed && output->d->inPlace == inPlace) {
                if (output->d->put())
                    placed.push_back(output);
                else
                    failed = output;
            }
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        failed ? (*it)->d->rollBack() : (*it)->d->drop();
    if (failed && error)
        *error = failed->errorString();
    return !failed;
}

} // namespace planning
