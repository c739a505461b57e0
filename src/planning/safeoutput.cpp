/*
 * Writes output so that a regular target changes in one step, by linking or renaming a complete
 * temporary over its name, while devices, pipes and other non-regular targets are written in
 * place. The constructor resolves the target, open() creates what the device writes to, finish()
 * checks the writes and syncs the data, and commit() publishes it. Errors are kept in the shared
 * state, where the first one recorded wins, so callers can test the result late. Destroying an
 * output without commit() drops its temporary and leaves a regular target untouched.
 */
#include "safeoutput.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    // Loops because write() may accept fewer bytes than asked: if 4 of 10 are taken, the next call
    // passes the remaining 6. After a failure it returns -1 even when part of the data was
    // written.
    qint64 writeData(const char *data, qint64 size) override
    {
        for (qint64 done = 0; done < size;) {
            const ssize_t n = ::write(fd, data + done, std::size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno, so it is recorded as a full disk instead of being
            // retried forever.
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

// Reads the mask from /proc where possible, because umask() can only report it by changing it for
// the whole process, which other threads creating files would notice.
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
    // The limit ends the walk when links form a loop.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        char link[PATH_MAX];
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        const ssize_t n = ::readlink(path.constData(), link, sizeof link);
        if (n <= 0)
            break;
        // readlink() does not terminate its result, so the length must be passed. A relative link
        // counts from the link's own directory: /a/b pointing to c becomes /a/c.
        const QByteArray to(link, n);
        path = to.startsWith('/') ? to : directoryOf(path) + '/' + to;
    }
    // Its directory without links, so that two names of one new file compare equal.
    char real[PATH_MAX];
    if (::realpath(directoryOf(path).constData(), real))
        path = QByteArray(real) + '/' + baseOf(path);
    return path;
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
    int failure = 0;
    FdDevice device;

    // The default argument is evaluated at the call, so a call without one must directly follow
    // the failed system call, before anything else can change errno.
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
        // These three errors mean that the kernel or file system lacks O_TMPFILE; other errors are
        // final.
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd >= 0 || fail();
        namedTemporary = directory + "/." + baseOf(name) + ".XXXXXX";
        fd = ::mkostemp(namedTemporary.data(), O_CLOEXEC);
        if (fd < 0) {
            // mkostemp() made no file, so the destructor must have no name to remove.
            namedTemporary.clear();
            return fail();
        }
        return true;
    }

    // Links the unnamed temporary under the target's name, through a fresh
    // name of its own when the target exists.
    bool publish()
    {
        const QByteArray from = QFile::encodeName(procName());
        // linkat() refuses to replace an existing name. AT_SYMLINK_FOLLOW makes it link the open
        // file and not the /proc entry. EEXIST here means that the target appeared after the
        // constructor looked, and the loop below then replaces it.
        if (!exists && ::linkat(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(),
                                AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (!exists && errno != EEXIST)
            return fail();
        for (int tries = 0; tries < 100; ++tries) {
            const QByteArray fresh =
                directoryOf(name) + "/." + baseOf(name) + '.' +
                QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, fresh.constData(),
                         AT_SYMLINK_FOLLOW) != 0) {
                if (errno == EEXIST)
                    continue;
                return fail();
            }
            if (std::rename(fresh.constData(), name.constData()) == 0)
                return true;
            // Records errno before unlink() can overwrite it.
            fail();
            ::unlink(fresh.constData());
            return false;
        }
        return fail(EEXIST);
    }

    bool closeFd(int &which)
    {
        // Clears the field first so that a later call, such as the destructor's, cannot close a
        // reused number. Linux releases the descriptor even on EINTR, so that counts as closed.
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
    // A new file gets the usual creation mode: with a mask of 022, 0666 becomes 0644.
    d->mode = d->exists ? d->info.st_mode & 07777 : 0666 & ~currentUmask();
}

SafeOutput::~SafeOutput()
{
    d->closeFd(d->fd);
    d->closeFd(d->targetFd);
    if (!d->namedTemporary.isEmpty())
        ::unlink(d->namedTemporary.constData());
}

// Must be called before finish(), which applies the mode; targets written in place ignore it.
void SafeOutput::setPermissions(mode_t mode)
{
    d->mode = mode;
    d->forcedMode = true;
}

bool SafeOutput::sameTarget(const SafeOutput &other) const
{
    // Device and inode also match hard links, whose names differ.
    if (d->exists && other.d->exists)
        return d->info.st_dev == other.d->info.st_dev && d->info.st_ino == other.d->info.st_ino;
    return !d->inPlace && d->name == other.d->name;
}

bool SafeOutput::open(bool seekable)
{
    if (!d->inPlace) {
        if (!d->makeTemporary(directoryOf(d->name)))
            return false;
    } else {
        d->fd = ::open(d->name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (d->fd < 0)
            return d->fail();
        if (seekable) {
            // Frees fd for the temporary, which gives the writer a seekable file even if the
            // target is a pipe.
            d->targetFd = std::exchange(d->fd, -1);
            if (!d->makeTemporary(QFile::encodeName(QDir::tempPath())))
                return false;
        }
    }
    d->device.fd = d->fd;
    // Unbuffered, so that finish() sees write errors without a flush.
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
    // A repeated call returns the first outcome, which lets commitAll() finish outputs that
    // commit() finishes again.
    if (d->finished || d->failure)
        return d->finished;
    if (d->device.failure)
        return d->fail(d->device.failure);
    if (d->fd < 0)
        return d->fail(EBADF);
    if (d->targetFd >= 0) { // the temporary copied into the target in place
        d->device.fd = std::exchange(d->targetFd, -1);
        char block[1 << 16];
        ssize_t n;
        // pread() starts at offset 0 wherever the writer left the file position.
        for (off_t at = 0; (n = ::pread(d->fd, block, sizeof block, at)) > 0; at += n)
            if (d->device.write(block, n) != n)
                break;
        // Taken before close() can change errno.
        const int error = n < 0 ? errno : d->device.failure;
        ::close(std::exchange(d->fd, d->device.fd));
        if (error)
            return d->fail(error);
    }
    if (d->inPlace)
        return (d->finished = d->closeFd(d->fd));
    // Mode and data are settled before the name points to the file, so readers of the target do
    // not meet a partial one.
    if (::fchmod(d->fd, d->mode) != 0 || ::fsync(d->fd) != 0)
        return d->fail();
    return (d->finished = true);
}

bool SafeOutput::commit()
{
    if (!finish())
        return false;
    if (d->inPlace)
        return true;
    if (d->namedTemporary.isEmpty()) {
        if (!d->publish())
            return false;
    } else {
        if (std::rename(d->namedTemporary.constData(), d->name.constData()) != 0)
            return d->fail();
        // The temporary now is the target, so the destructor has nothing to remove.
        d->namedTemporary.clear();
    }
    return d->closeFd(d->fd);
}

QString SafeOutput::errorString() const
{
    // A failed write stays in the device until finish() copies it, so both places are checked.
    const int error = d->failure ? d->failure : d->device.failure;
    return tr("cannot write %1: %2")
        .arg(d->target, QString::fromLocal8Bit(std::strerror(error ? error : EIO)));
}

QString SafeOutput::target() const { return d->target; }

bool commitAll(std::initializer_list<SafeOutput *> outputs, QString *error)
{
    // Finishing every output first means that a full disk is found before any regular target is
    // replaced. Commits already made are not undone if a later one fails. Null entries are
    // skipped.
    for (int step = 0; step < 2; ++step)
        for (SafeOutput *output : outputs)
            if (output && !(step == 0 ? output->finish() : output->commit())) {
                if (error)
                    *error = output->errorString();
                return false;
            }
    return true;
}

} // namespace planning
