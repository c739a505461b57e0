// Files written so that what was there is never left half overwritten. A
// regular file, or the file a symbolic link leads to, is written as an
// unnamed temporary in its directory (nothing is left behind if the program
// is killed) and put in its place whole, keeping its permissions. A target
// that is not a regular file (a device, a pipe, a terminal) is written in
// place and never replaced. Several outputs are put in place together
// (commitAll): all or, as far as can be, none.
#pragma once

#include <QString>

#include <sys/types.h>

#include <initializer_list>
#include <memory>

class QIODevice;

namespace planning {

class SafeOutput {
public:
    // Looks at the target; nothing is opened or made yet.
    explicit SafeOutput(const QString &target);
    // Without commit() the target stays as it was and no temporary is left.
    ~SafeOutput();
    SafeOutput(const SafeOutput &) = delete;
    SafeOutput &operator=(const SafeOutput &) = delete;

    // The permissions the file gets whether it existed or not (by default a
    // replaced file keeps its own, and a new one gets 0666 less the umask).
    void setPermissions(mode_t mode);
    // Whether the two name one file, existing or still to be made.
    bool sameTarget(const SafeOutput &other) const;

    // False, with errorString(), when it cannot be written. A held output is
    // written whole before its target sees any of it: a target in place is
    // opened now, and the temporary written instead (a regular file, which
    // a writer may seek in) is copied into it by commit().
    bool open(bool held = false);
    // Where the bytes go, unbuffered; a failed write keeps the system's reason.
    QIODevice *device() const;
    // The file to write, by name, for writers that take only a name.
    QString fileName() const;
    // The directory of the file, for a writer's own temporaries.
    QString directory() const;

    // Checks that everything written reached the file; false, with
    // errorString(), when it did not.
    bool finish();
    // Puts the finished file in the target's place, as commitAll does.
    bool commit();

    // "cannot write NAME: the system's reason", NAME as the user gave it.
    QString errorString() const;
    QString target() const;

private:
    friend bool commitAll(std::initializer_list<SafeOutput *> outputs, QString *error);
    struct State;
    std::unique_ptr<State> d;
};

// Finishes every output and checks that each target can be replaced (the
// directory's write permission, a sticky directory's owners, immutable and
// append-only flags) before any is put in place. Files go in their places
// first, keeping the old ones aside until all are in place; a target in
// place, which cannot be taken back, is written last and should be opened
// held. When one still fails, the files already put in place get their old
// ones back. False, with the failed one's reason; null outputs are skipped.
bool commitAll(std::initializer_list<SafeOutput *> outputs, QString *error);

} // namespace planning
