// Qt asks for the session's private runtime directory (XDG_RUNTIME_DIR)
// when the graphical toolkit starts, and warns on standard error when there
// is none, as in a root shell in a container or a cron job. Made before the
// application object, this gives such a process a directory of its own
// (mode 0700), removed when it goes; a process that has one keeps it.
#pragma once

#include <QString>

namespace planning {

class RuntimeDirectory {
public:
    RuntimeDirectory();
    ~RuntimeDirectory();
    RuntimeDirectory(const RuntimeDirectory &) = delete;
    RuntimeDirectory &operator=(const RuntimeDirectory &) = delete;

private:
    QString made;
};

} // namespace planning
