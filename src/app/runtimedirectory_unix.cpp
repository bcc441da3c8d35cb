#include "runtimedirectory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tinctor::app {

namespace {

constexpr mode_t Private = 0700;

QtMessageHandler toolkitHandler = nullptr;

// With no private directory anywhere, the toolkit warns at each look-up of its runtime location;
// the program's own line on the lock file says it once.
void withoutRuntimeWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    toolkitHandler(type, context, message);
}

// Made here, or there already as a directory of this user's alone. A directory that others may
// enter is not made private after the fact: someone may already have put something in it.
bool isPrivate(const QString& directory)
{
    const QByteArray path = QFile::encodeName(directory);
    if (::mkdir(path.constData(), Private) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == Private;
}

QString userName()
{
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr ? QFile::decodeName(user->pw_name) : QString::number(::geteuid());
}

} // namespace

RuntimeDirectory findRuntimeDirectory(const QString& environment, const QString& temporary)
{
    using Refusal = RuntimeDirectory::Refusal;
    RuntimeDirectory found;
    if (!environment.isEmpty()) {
        // Looked at before anything is made: a relative one would be made in the working
        // directory.
        if (QDir::isRelativePath(environment)) {
            found.environmentRefused = Refusal::Relative;
        } else if (isPrivate(environment)) {
            found.path = environment;
            return found;
        } else {
            found.environmentRefused = Refusal::NotPrivate;
        }
    }
    const QString fallback = temporary + QStringLiteral("/runtime-") + userName();
    if (isPrivate(fallback))
        found.path = fallback;
    return found;
}

RuntimeDirectory settleRuntimeDirectory()
{
    const QString environment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const RuntimeDirectory found = findRuntimeDirectory(environment, QDir::tempPath());
    if (found.path.isEmpty()) {
        toolkitHandler = qInstallMessageHandler(withoutRuntimeWarnings);
        return found;
    }
    if (found.environmentRefused != RuntimeDirectory::Refusal::None) {
        const QByteArray named = QFile::encodeName(environment);
        const QByteArray taken = QFile::encodeName(found.path);
        const char* why = found.environmentRefused == RuntimeDirectory::Refusal::Relative
                              ? "is not an absolute path"
                              : "is not a directory of this user's alone (mode 0700)";
        std::fprintf(stderr, "tinctor: XDG_RUNTIME_DIR \"%s\" %s: using \"%s\"\n",
                     named.constData(), why, taken.constData());
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(found.path));
    return found;
}

QString lockFilePath(const RuntimeDirectory&)
{
    // settleRuntimeDirectory has made the toolkit's runtime location the directory found: one of
    // this user's alone (mode 0700), so no one else can plant or hold our lock.
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return directory.isEmpty() ? QString() : directory + QStringLiteral("/tinctor.lock");
}

} // namespace tinctor::app
