// The planner's copies of unsaved work: this session's copy, kept in a
// private folder beside the files a CSV file has no place for, and the
// copies that sessions which ended without saving left behind.
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "planfile.h"

namespace planning {
class PlanModel;
}

namespace planner {

// This session's copy. Its name is its own, which no later session (nor a
// process that gets the same number after a restart) takes again; a lock
// held while it exists tells other sessions that it is not left behind.
class Recovery {
    Q_DECLARE_TR_FUNCTIONS(planner::Recovery)

public:
    Recovery();
    ~Recovery(); // the copy stays, to be offered
    Recovery(const Recovery &) = delete;
    Recovery &operator=(const Recovery &) = delete;

    QString file() const;
    // Writes the plan's copy, with the name of the file it came from.
    // Throws FileFailure.
    void write(const planning::PlanModel &plan, const QString &currentFile);
    // Removes the copy, which the plan no longer needs.
    void drop();

private:
    QString token;
    int lock = -1;
};

// A copy another session left behind, locked while it is looked at so that
// no third session takes it too. Its files are removed when it is let go,
// unless it was put aside.
class LeftCopy {
    Q_DECLARE_TR_FUNCTIONS(planner::Recovery)

public:
    // The copies in the recovery folder, newest first, but for this
    // session's own; none when there is no folder. Throws FileFailure when
    // the folder is not fit to hold them.
    static QStringList paths(const QString &ownCopy);

    explicit LeftCopy(const QString &path);
    ~LeftCopy();
    LeftCopy(const LeftCopy &) = delete;
    LeftCopy &operator=(const LeftCopy &) = delete;

    // False when its session still runs: then it is not to be offered.
    bool taken() const { return lock >= 0; }
    QDateTime written() const { return when; }
    // Why the copy is not the planner's own; empty when it is.
    QString refusal() const;
    // Keeps it for whoever can make sense of it, out of the way of the next
    // start; true when it was moved to aside().
    bool putAside();
    QString aside() const { return path + QStringLiteral(".unreadable"); }

    struct Restored {
        PlanContents contents;
        QString original; // the name of the file the plan came from
        QStringList lost; // side files that could not be taken, with why
    };
    // The plan the copy holds. Throws FileFailure when the copy itself
    // cannot be read; a side file that cannot be taken is listed in lost.
    Restored restore() const;

private:
    QString path;
    QDateTime when;
    int lock = -1;
    bool keptAside = false;
};

} // namespace planner
