#pragma once

#include <QLockFile>
#include <QString>

namespace tinctor::app {

// Keeps a second copy of the program from running at the same time as this one, through a lock
// file in the user's own runtime directory. The lock is held until the guard is destroyed; one
// left behind by a copy that was killed is taken over.
class InstanceGuard final {
public:
    enum class State {
        Sole,        // this is the only copy: it holds the lock
        AnotherRuns, // a running copy holds the lock
        Unguarded,   // the lock file cannot be made: nothing can tell whether another copy runs
    };

    explicit InstanceGuard(const QString& lockPath);
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    State state() const { return m_state; }

    // The lock file in the user's runtime directory, or an empty text when there is none that
    // only this user can write.
    static QString defaultLockPath();

private:
    QLockFile m_lock;
    State m_state;
};

} // namespace tinctor::app
