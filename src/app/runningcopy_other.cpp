/*
 * The Windows side of the running-copy check opens the numbered process with limited query rights,
 * checks that it still runs, and compares its executable's file name with this process's own, case
 * ignored. ProcessHandle closes what it opened when it leaves scope, on each return path.
 */
#include "runningcopy.h"

#include <windows.h>

#include <limits>
#include <string>

namespace tinctor::app {

namespace {

class ProcessHandle final {
public:
    explicit ProcessHandle(DWORD pid)
        : m_handle(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid))
    {}
    ~ProcessHandle()
    {
        if (m_handle != nullptr)
            ::CloseHandle(m_handle);
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
// kept; "C:\a\b.exe" gives "b.exe".
std::wstring fileName(std::wstring path)
{
    return path.substr(path.find_last_of(L"\\/") + 1);
}

std::wstring executableOf(HANDLE process)
{
    std::wstring path(32768, L'\0');
    auto size = static_cast<DWORD>(path.size());
    // size goes in as the buffer's capacity and comes back as the characters written, without the
    // terminator.
    if (!::QueryFullProcessImageNameW(process, 0, path.data(), &size))
        return {};
    path.resize(size);
    return fileName(path);
}

std::wstring ownExecutable()
{
    std::wstring path(32768, L'\0');
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A full buffer means a cut-off path, so it becomes empty and the caller answers false.
    path.resize(size < path.size() ? size : 0);
    return fileName(path);
}

bool running(HANDLE process)
{
    DWORD status = 0;
    return ::GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
}

} // namespace

bool isAnotherRunningCopy(std::int64_t pid)
{
    if (pid <= 0 || pid > std::numeric_limits<DWORD>::max() ||
        pid == static_cast<std::int64_t>(::GetCurrentProcessId()))
        return false;
    // A process that cannot be opened is gone, or another user's: neither holds this user's lock.
    const ProcessHandle process(static_cast<DWORD>(pid));
    if (process.get() == nullptr || !running(process.get()))
        return false;
    const std::wstring theirs = executableOf(process.get());
    const std::wstring ours = ownExecutable();
    // File names on Windows are the same whatever their case.
    return !ours.empty() &&
           ::CompareStringOrdinal(theirs.c_str(), static_cast<int>(theirs.size()), ours.c_str(),
                                  static_cast<int>(ours.size()), TRUE) == CSTR_EQUAL;
}

} // namespace tinctor::app
