#pragma once

#include <cstdint>

namespace tinctor::app {

// Whether the process numbered pid is a running copy of this program, started by this user, and
// not this process itself. A lock file names the process that made it; once that process has
// ended, its number may pass to any other process, this user's or another's, so a number that is
// alive proves nothing by itself: the process must also run this program's executable.
bool isAnotherRunningCopy(std::int64_t pid);

// Whether a process holds the system's lock on the lock file at path, as the toolkit keeps the
// lock files it holds (flock): a lock file nobody holds so is one left behind, whatever process
// it names. Unknown where the file system has no such locks, or the file cannot be opened.
enum class SystemLock { Held, Free, Unknown };
SystemLock systemLockOn(const char* path);

} // namespace tinctor::app
