#include "runtimedirectory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtGlobal>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tinctor::app {

namespace {

constexpr mode_t Private = 0700;

// The fallback's place: the system's own temporary directory, whatever TMPDIR says, so that every
// copy of this user's finds the same one, and none makes it at the root of the file system when
// TMPDIR names nothing.
constexpr char SystemTemporary[] = "/tmp";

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

bool isOwnPrivateDirectory(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 0777) == Private;
}

// A link stands for the directory it leads to, when that is a directory of this user's alone: the
// directory's own path, so that a copy started through the link and one started through the
// directory's path find the same lock.
std::optional<QByteArray> linkedPrivateDirectory(const QByteArray& link)
{
    char resolved[PATH_MAX];
    if (::realpath(link.constData(), resolved) == nullptr)
        return std::nullopt;
    struct stat status {};
    if (::lstat(resolved, &status) != 0 || !isOwnPrivateDirectory(status))
        return std::nullopt;
    return QByteArray(resolved);
}

// The directory of this user's alone at path, made here if missing: its path, with a link
// followed. A directory that others may enter is not made private after the fact: someone may
// already have put something in it.
std::optional<QByteArray> privateDirectory(const QByteArray& path)
{
    if (::mkdir(path.constData(), Private) == 0)
        return path;
    if (errno != EEXIST)
        return std::nullopt;
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    if (S_ISLNK(status.st_mode))
        return linkedPrivateDirectory(path);
    if (!isOwnPrivateDirectory(status))
        return std::nullopt;
    return path;
}

QByteArray userName()
{
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr ? QByteArray(user->pw_name) : QByteArray::number(::geteuid());
}

// Whether the toolkit can name the path: file names pass through its text as UTF-8, and other
// bytes would come back as another name (U+FFFD in place of each byte it cannot read).
bool isUtf8(const QByteArray& path)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(path);
    return !decoder.hasError() && QFile::encodeName(text) == path;
}

} // namespace

RuntimeDirectory findRuntimeDirectory(const QByteArray& environment, const QByteArray& temporary)
{
    using Refusal = RuntimeDirectory::Refusal;
    RuntimeDirectory found;
    if (!environment.isEmpty()) {
        // Looked at before anything is made: a relative one would be made in the working
        // directory, and one the toolkit cannot name would be made under another name.
        if (!environment.startsWith('/')) {
            found.environmentRefused = Refusal::Relative;
        } else if (!isUtf8(environment)) {
            found.environmentRefused = Refusal::NotUtf8;
        } else if (const auto directory = privateDirectory(environment)) {
            found.path = QFile::decodeName(*directory);
            return found;
        } else {
            found.environmentRefused = Refusal::NotPrivate;
        }
    }
    const QByteArray fallback = temporary + "/runtime-" + userName();
    if (!isUtf8(fallback))
        return found;
    if (const auto directory = privateDirectory(fallback))
        found.path = QFile::decodeName(*directory);
    return found;
}

RuntimeDirectory settleRuntimeDirectory()
{
    const QByteArray environment = qgetenv("XDG_RUNTIME_DIR");
    const RuntimeDirectory found = findRuntimeDirectory(environment, SystemTemporary);
    if (found.path.isEmpty()) {
        toolkitHandler = qInstallMessageHandler(withoutRuntimeWarnings);
        return found;
    }
    if (found.environmentRefused != RuntimeDirectory::Refusal::None) {
        const QByteArray taken = QFile::encodeName(found.path);
        const char* why = "is not a directory of this user's alone (mode 0700)";
        if (found.environmentRefused == RuntimeDirectory::Refusal::Relative)
            why = "is not an absolute path";
        else if (found.environmentRefused == RuntimeDirectory::Refusal::NotUtf8)
            why = "is not UTF-8, which the toolkit cannot name";
        // The bytes as they were given.
        std::fprintf(stderr, "tinctor: XDG_RUNTIME_DIR \"%s\" %s: using \"%s\"\n",
                     environment.constData(), why, taken.constData());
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
