#include "instancearbiter.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <windows.h>

#include <cstdio>
#include <utility>

namespace tinctor::app {

namespace {

// In the session's own namespace (Local\): each user logged on, and each session of one user,
// runs a copy of its own. An installer asks for the same name to see whether a copy runs.
constexpr wchar_t MutexName[] = L"Local\\org.tinctor.Tinctor";
// A message every window of the session can be sent by name: the running copy's main window
// answers it by showing itself.
constexpr wchar_t ShowMessageName[] = L"org.tinctor.Tinctor.Show";

UINT showMessage()
{
    static const UINT message = ::RegisterWindowMessageW(ShowMessageName);
    return message;
}

// Catches the show message as it reaches a window of the program.
class ShowFilter final : public QAbstractNativeEventFilter {
public:
    explicit ShowFilter(std::function<void()> show)
        : m_show(std::move(show))
    {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        // The message is posted to each window of the program: the event loop sees it, and takes
        // it there; a loop of the system's own (a window being moved) hands it to the window.
        if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (showMessage() == 0 || msg->message != showMessage())
            return false;
        m_show();
        if (result != nullptr)
            *result = 0;
        return true;
    }

private:
    std::function<void()> m_show;
};

} // namespace

// A named mutex in the session's namespace, and a message every window of the session can get.
class MutexArbiter final : public InstanceArbiter::Backend {
public:
    using State = InstanceArbiter::State;

    MutexArbiter()
    {
        ::SetLastError(ERROR_SUCCESS);
        m_mutex = ::CreateMutexW(nullptr, FALSE, MutexName);
        m_error = ::GetLastError();
    }
    ~MutexArbiter() override
    {
        if (m_filter && QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
        if (m_mutex != nullptr)
            ::CloseHandle(m_mutex);
    }
    MutexArbiter(const MutexArbiter&) = delete;
    MutexArbiter& operator=(const MutexArbiter&) = delete;

    State state() const override
    {
        if (m_error == ERROR_ALREADY_EXISTS)
            return State::AnotherRuns;
        // The mutex is there, made by a copy with rights this one lacks (one run as
        // administrator, say): a copy runs all the same.
        if (m_mutex == nullptr && m_error == ERROR_ACCESS_DENIED)
            return State::AnotherRuns;
        // Anything else of that name (an event, a semaphore) leaves no mutex to hold.
        return m_mutex != nullptr ? State::Sole : State::Unguarded;
    }

    void askToShow() const override
    {
        // The running copy may come to the front: this copy, which the user has just started,
        // may bring a window to the front, and passes that right on.
        ::AllowSetForegroundWindow(ASFW_ANY);
        if (showMessage() != 0)
            ::PostMessageW(HWND_BROADCAST, showMessage(), 0, 0);
    }

    void whenAskedToShow(std::function<void()> show) override
    {
        m_filter = std::make_unique<ShowFilter>(std::move(show));
        QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
    }

    void warnUnguarded() const override
    {
        std::fprintf(stderr,
                     "tinctor: the name \"Local\\org.tinctor.Tinctor\" is taken (error %lu): "
                     "cannot guard against a second copy\n",
                     static_cast<unsigned long>(m_error));
    }

private:
    // Held for the life of the process: the system lets go of it when the process ends.
    HANDLE m_mutex = nullptr;
    DWORD m_error = ERROR_SUCCESS;
    std::unique_ptr<ShowFilter> m_filter;
};

// No lock file on Windows: the runtime directory is not needed.
std::unique_ptr<InstanceArbiter::Backend> InstanceArbiter::makeBackend(const RuntimeDirectory&)
{
    return std::make_unique<MutexArbiter>();
}

} // namespace tinctor::app
