#include "runningcopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <limits>
#include <string>
#include <string_view>

namespace tinctor::app {

namespace {

// The file name of the executable a process runs, as the process file system shows it; empty
// when there is none to read (no such process, a zombie, another user's process, or no /proc).
std::string executableName(const std::string& process)
{
    std::string path(4096, '\0');
    const ssize_t length =
        ::readlink(("/proc/" + process + "/exe").c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    // An executable replaced on disk while it runs, as an upgrade does, shows with this suffix.
    constexpr std::string_view Replaced = " (deleted)";
    if (path.ends_with(Replaced))
        path.resize(path.size() - Replaced.size());
    return path.substr(path.rfind('/') + 1);
}

bool ownedByThisUser(const std::string& process)
{
    struct stat status {};
    return ::stat(("/proc/" + process).c_str(), &status) == 0 && status.st_uid == ::geteuid();
}

} // namespace

bool isAnotherRunningCopy(std::int64_t pid)
{
    // A number too large for a process would name another one once cut down to size.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == ::getpid())
        return false;
    // Gone, or another user's (EPERM): neither can hold a lock in this user's own directory.
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    const std::string ours = executableName("self");
    if (ours.empty())
        return true; // no process file system: that the process lives is all that can be told
    const std::string process = std::to_string(pid);
    return ownedByThisUser(process) && executableName(process) == ours;
}

SystemLock systemLockOn(const char* path)
{
    // Without following a link, and without waiting on a FIFO's writer.
    const int file = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return SystemLock::Unknown;
    // A shared lock is refused while anyone holds the lock the toolkit takes; had, it goes with
    // the descriptor.
    SystemLock lock = SystemLock::Unknown;
    if (::flock(file, LOCK_SH | LOCK_NB) == 0)
        lock = SystemLock::Free;
    else if (errno == EWOULDBLOCK)
        lock = SystemLock::Held;
    ::close(file);
    return lock;
}

} // namespace tinctor::app
