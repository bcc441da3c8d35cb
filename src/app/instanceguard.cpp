#include "instanceguard.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

// A lock names the process that holds it; one that names none can never go stale by itself.
InstanceGuard::State heldByNobodyKnown(QLockFile& file, const QString& path)
{
    const QFileInfo found(path);
    if (!found.isFile() || found.isSymLink())
        return InstanceGuard::State::Unguarded; // something else stands where the lock goes
    const qint64 age = found.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age < UnreadableLockGraceMs)
        return InstanceGuard::State::AnotherRuns; // a copy making it right now
    file.removeStaleLockFile();
    return take(file, path) ? InstanceGuard::State::Sole : InstanceGuard::State::AnotherRuns;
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
    qint64 pid = 0;
    QString host;
    QString program;
    if (!file.getLockInfo(&pid, &host, &program) || pid <= 0)
        return heldByNobodyKnown(file, path);
    return InstanceGuard::State::AnotherRuns;
}

} // namespace

InstanceGuard::InstanceGuard(const QString& lockPath)
    : m_lock(lockPath)
    , m_state(lock(m_lock, lockPath))
{}

QString InstanceGuard::defaultLockPath()
{
    // The runtime directory belongs to this user alone (mode 0700); the toolkit refuses one that
    // another user made or can write, so no one else can plant or hold our lock.
    const QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return directory.isEmpty() ? QString() : directory + QStringLiteral("/tinctor.lock");
}

} // namespace tinctor::app
