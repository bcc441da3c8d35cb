#pragma once

#include "app/runtimedirectory.h"

#include <functional>
#include <memory>

namespace tinctor::app {

// Decides whether this is the only running copy of the program for this user's session, through
// an arbiter the system releases by itself when the process ends, whatever way it ends: a named
// mutex in the session's namespace on Windows; on Linux the session bus name org.tinctor.Tinctor,
// and only where there is no session bus, a lock file in the runtime directory. The sole copy
// holds it for as long as the arbiter lives.
//
// The same arbiter carries a refused copy's word to the running one: show your main window. A
// copy nobody can see (hidden by another program, minimised, on another desktop) then comes back
// to the user who started the program again.
class InstanceArbiter final {
public:
    enum class State {
        Sole,        // this is the only copy: it holds the arbiter
        AnotherRuns, // a running copy holds it
        Unguarded,   // no arbiter can be had: the copy runs without a guard
    };

    // Made once the toolkit's application object exists. runtime: where a lock file may go.
    explicit InstanceArbiter(const RuntimeDirectory& runtime);
    ~InstanceArbiter();
    InstanceArbiter(const InstanceArbiter&) = delete;
    InstanceArbiter& operator=(const InstanceArbiter&) = delete;

    State state() const;
    // In a copy refused: asks the running copy to show its main window. Returns when the word
    // has gone out, or once a running copy that does not answer has been waited for long enough.
    void askRunningCopyToShow() const;
    // In the sole copy: show runs on the user-interface thread each time a later start asks.
    void whenAskedToShow(std::function<void()> show);
    // The one line an unguarded copy says on standard error.
    void warnUnguarded() const;

    // The name the arbiter goes by: the desktop's id of the program.
    static constexpr const char* Name = "org.tinctor.Tinctor";

    // What each platform's arbiter does, in a file of its own (instancearbiter_unix.cpp,
    // instancearbiter_windows.cpp), which also makes it (makeBackend).
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual State state() const = 0;
        virtual void askToShow() const = 0;
        virtual void whenAskedToShow(std::function<void()> show) = 0;
        virtual void warnUnguarded() const = 0;

    protected:
        Backend() = default;
        Backend(const Backend&) = default;
        Backend& operator=(const Backend&) = default;
    };

private:
    static std::unique_ptr<Backend> makeBackend(const RuntimeDirectory& runtime);

    std::unique_ptr<Backend> m_backend;
};

} // namespace tinctor::app
