#include "instancearbiter.h"

#include "instanceguard.h"
#include "startup.h"

#include <utility>

namespace tinctor::app {

class InstanceArbiter::Backend final {
public:
    explicit Backend(const RuntimeDirectory& runtime)
        : m_runtime(runtime)
        , m_lock(lockFilePath(runtime))
    {}

    State state() const
    {
        switch (m_lock.state()) {
        case InstanceGuard::State::Sole:
            return State::Sole;
        case InstanceGuard::State::AnotherRuns:
            return State::AnotherRuns;
        case InstanceGuard::State::Unguarded:
            break;
        }
        return State::Unguarded;
    }

    void askToShow() const {}
    void whenAskedToShow(std::function<void()>) {}
    void warnUnguarded() const { app::warnUnguarded(m_runtime.path); }

private:
    RuntimeDirectory m_runtime;
    InstanceGuard m_lock;
};

InstanceArbiter::InstanceArbiter(const RuntimeDirectory& runtime)
    : m_backend(std::make_unique<Backend>(runtime))
{}

InstanceArbiter::~InstanceArbiter() = default;

InstanceArbiter::State InstanceArbiter::state() const
{
    return m_backend->state();
}

void InstanceArbiter::askRunningCopyToShow() const
{
    m_backend->askToShow();
}

void InstanceArbiter::whenAskedToShow(std::function<void()> show)
{
    m_backend->whenAskedToShow(std::move(show));
}

void InstanceArbiter::warnUnguarded() const
{
    m_backend->warnUnguarded();
}

} // namespace tinctor::app
