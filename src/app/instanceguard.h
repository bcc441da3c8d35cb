#pragma once

#include <QLockFile>
#include <QString>

namespace tinctor::app {

// Keeps a second copy of the program from running at the same time as this one, through a lock
// file in the user's own runtime directory. The lock is held until the guard is destroyed. Only a
// running copy refuses a start: a lock it left behind when it was killed is taken over, and one
// that cannot be (a full or read-only file system) leaves this copy unguarded, never refused.
class InstanceGuard final {
public:
    enum class State {
        Sole,        // this is the only copy: it holds the lock
        AnotherRuns, // a running copy holds the lock
        Unguarded,   // no lock file can be made, or a left-behind one cannot be replaced
    };

    explicit InstanceGuard(const QString& lockPath);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    State state() const { return m_state; }

private:
    QLockFile m_lock;
    State m_state;
};

} // namespace tinctor::app
