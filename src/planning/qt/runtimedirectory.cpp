/*
 * Gives the process a temporary XDG_RUNTIME_DIR when the variable is unset or empty; the stored
 * path stays empty if none was made, which tells the destructor to leave the environment alone.
 */
#include "runtimedirectory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace planning {

RuntimeDirectory::RuntimeDirectory()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    QByteArray path = QFile::encodeName(QDir::tempPath()) + "/storage-plan-XXXXXX";
    if (!mkdtemp(path.data())) // private to the user, as mkdtemp makes it
        return;
    made = QFile::decodeName(path);
    qputenv("XDG_RUNTIME_DIR", path);
}

RuntimeDirectory::~RuntimeDirectory()
{
    if (made.isEmpty())
        return;
    QDir(made).removeRecursively();
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace planning
