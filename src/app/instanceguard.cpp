#include "instanceguard.h"

#include "runningcopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace tinctor::app {

namespace {

// A copy writes its lock's contents right after making the file; a lock still unreadable after
// this long was left half made by a copy that died.
constexpr qint64 UnreadableLockGraceMs = 5000;

bool take(QLockFile& file, const QString& path)
{
    if (!file.tryLock(0))
        return false;
    // It says which process holds it: nobody else's business.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// The locks this process holds, each through a guard of its own (made on the main thread). A lock
// that names this process is one of them, or else was left by an earlier process that had the
// same number: in a container's own numbering, each start may well get the same one.
QSet<QString>& heldHere()
{
    static QSet<QString> held;
    return held;
}

QString heldHereKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Whether the lock file at path is held by a process that runs: the system's lock on it says so
// where the file system keeps such locks, and the holder it names only where not. A copy that
// runs with another runtime directory, or any program that now has a number a copy once had,
// names itself in no lock it does not hold.
bool runsAndHolds(qint64 pid, const QString& path)
{
    switch (systemLockOn(QFile::encodeName(path).constData())) {
    case SystemLock::Held:
        return true;
    case SystemLock::Free:
        return false;
    case SystemLock::Unknown:
        break;
    }
    if (pid == QCoreApplication::applicationPid())
        return heldHere().contains(heldHereKey(path));
    return isAnotherRunningCopy(pid);
}

// The process a lock file names, when it names one.
std::optional<qint64> holderOf(const QLockFile& file)
{
    qint64 pid = 0;
    QString host;
    QString program;
    if (!file.getLockInfo(&pid, &host, &program) || pid <= 0)
        return std::nullopt;
    return pid;
}

// A lock that names no process yet: a copy locks the file and writes its contents right after
// making it, so one held, or one this young, is being made by a copy starting at this moment. A
// time ahead of the clock (stepped back since, or a file server's clock ahead of this one's)
// tells nothing of the file's age, and keeps no copy out.
bool beingMade(const QString& path)
{
    const QFileInfo found(path);
    if (!found.isFile() || found.isSymLink())
        return false;
    switch (systemLockOn(QFile::encodeName(path).constData())) {
    case SystemLock::Held:
        return true;
    case SystemLock::Free:
    case SystemLock::Unknown:
        break;
    }
    const qint64 age = found.lastModified().msecsTo(QDateTime::currentDateTime());
    return age >= 0 && age < UnreadableLockGraceMs;
}

// Whether the lock file at path is a running copy's, or about to be.
bool heldByACopy(const QLockFile& file, const QString& path)
{
    const std::optional<qint64> holder = holderOf(file);
    return holder ? runsAndHolds(*holder, path) : beingMade(path);
}

// A lock left behind, by a copy that has ended or whose number another process now has. The
// toolkit removes such a lock itself only under a removal lock of its own, a file beside it,
// which a full or read-only file system refuses it; the lock is then removed here, under that
// removal lock when it can be had. A live holder's lock is safe either way: it keeps its file
// locked with the system's own lock (flock on Unix, no sharing on Windows), which the removal
// needs too.
InstanceGuard::State takeOver(QLockFile& file, const QString& path)
{
    const QString removalPath = path + QStringLiteral(".rmlock");
    QLockFile removal(removalPath);
    if (!removal.tryLock(0) && removal.error() == QLockFile::LockFailedError &&
        heldByACopy(removal, removalPath))
        return InstanceGuard::State::AnotherRuns; // a copy taking it over right now: it wins
    file.removeStaleLockFile();
    if (take(file, path))
        return InstanceGuard::State::Sole;
    if (file.error() == QLockFile::LockFailedError && heldByACopy(file, path))
        return InstanceGuard::State::AnotherRuns; // a copy started meanwhile took it first
    // Nothing runs, but the lock cannot be replaced: start without a guard.
    return InstanceGuard::State::Unguarded;
}

// A lock names the process that holds it; one that names none can never go stale by itself.
InstanceGuard::State heldByNobodyKnown(QLockFile& file, const QString& path)
{
    const QFileInfo found(path);
    if (!found.isFile() || found.isSymLink())
        return InstanceGuard::State::Unguarded; // something else stands where the lock goes
    if (beingMade(path))
        return InstanceGuard::State::AnotherRuns;
    return takeOver(file, path);
}

// Looked at before the lock is tried, without following a link: the lock's stale check reads an
// existing file, and a FIFO there would keep that read waiting for a writer for ever.
bool holdsNothingButALock(const QString& path)
{
    const QFileInfo place(path);
    if (place.isSymLink())
        return false;
    return !place.exists() || place.isFile();
}

InstanceGuard::State lock(QLockFile& file, const QString& path)
{
    if (path.isEmpty() || !holdsNothingButALock(path))
        return InstanceGuard::State::Unguarded;
    // A lock is stale only when the copy that made it is gone, however long it has been held.
    file.setStaleLockTime(0);
    if (take(file, path))
        return InstanceGuard::State::Sole;
    if (file.error() != QLockFile::LockFailedError)
        return InstanceGuard::State::Unguarded;
    const std::optional<qint64> holder = holderOf(file);
    if (!holder)
        return heldByNobodyKnown(file, path);
    // Only a running copy refuses a start; whatever else the lock names has left it behind.
    return runsAndHolds(*holder, path) ? InstanceGuard::State::AnotherRuns : takeOver(file, path);
}

} // namespace

InstanceGuard::InstanceGuard(const QString& lockPath)
    : m_lock(lockPath)
    , m_state(lock(m_lock, lockPath))
{
    if (m_state == State::Sole)
        heldHere().insert(heldHereKey(lockPath));
}

InstanceGuard::~InstanceGuard()
{
    if (m_state == State::Sole)
        heldHere().remove(heldHereKey(m_lock.fileName()));
}

} // namespace tinctor::app
