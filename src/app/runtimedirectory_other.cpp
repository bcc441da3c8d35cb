#include "runtimedirectory.h"

#include "app/version.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tinctor::app {

namespace {

// The program's own folder in the local (not roaming) application data, the place a Windows
// program keeps what belongs to this machine and this user alone: the folder's rights are the
// user's profile's. The toolkit's runtime location there is the home folder itself, which is no
// place for a lock file.
QString programFolder(const QString& localData)
{
    return QDir(localData).filePath(QString::fromLatin1(version::ProductName));
}

} // namespace

// On Windows there is no XDG_RUNTIME_DIR: temporary names the user's local application data, and
// the program's folder in it is made when missing.
RuntimeDirectory findRuntimeDirectory(const QString&, const QString& temporary)
{
    if (temporary.isEmpty() || QDir::isRelativePath(temporary))
        return {};
    const QString folder = programFolder(temporary);
    const QFileInfo found(folder);
    if (found.isSymLink() || (found.exists() && !found.isDir()))
        return {};
    if (!found.exists() && !QDir().mkpath(folder))
        return {};
    return {QDir::cleanPath(folder)};
}

RuntimeDirectory settleRuntimeDirectory()
{
    // The local application data (AppData\Local); the toolkit needs no application object for it.
    return findRuntimeDirectory(
        {}, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString lockFilePath(const RuntimeDirectory& found)
{
    return found.path.isEmpty() ? QString() : found.path + QStringLiteral("/tinctor.lock");
}

} // namespace tinctor::app
