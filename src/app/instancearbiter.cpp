/*
 * Hands each call on to the one platform backend that makeBackend builds, which the arbiter owns
 * for its whole life, so a held arbiter is let go only when this object is destroyed.
 */
#include "instancearbiter.h"

#include <utility>

namespace tinctor::app {

// Each platform's backend tries for the arbiter while it is being built here.
InstanceArbiter::InstanceArbiter(const RuntimeDirectory& runtime)
    : m_backend(makeBackend(runtime))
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
