#include "instanceguard.h"

#include <QFile>
#include <QStandardPaths>

namespace tinctor::app {

namespace {

InstanceGuard::State lock(QLockFile& file, const QString& path)
{
    if (path.isEmpty())
        return InstanceGuard::State::Unguarded;
    // A lock is stale only when the copy that made it is gone, however long it has been held.
    file.setStaleLockTime(0);
    if (file.tryLock(0)) {
        // It says which process holds it: nobody else's business.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return InstanceGuard::State::Sole;
    }
    return file.error() == QLockFile::LockFailedError ? InstanceGuard::State::AnotherRuns
                                                      : InstanceGuard::State::Unguarded;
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
