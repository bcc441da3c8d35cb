/*
 * Drives the remote-desktop portal over the session bus. start creates a session, selects the
 * pointer device and starts the session, with each answer sending the next request. It runs the Qt
 * event loop until that chain ends or the wait runs out. moveTo then sends relative motions on the
 * session, and the destructor closes the session if one was created.
 */
#include "portalpointer.h"

#include "buscall.h"

#include <QDBusObjectPath>
#include <QTest>

#include <algorithm>
#include <memory>

namespace tinctor::test {

namespace {

const QString RemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

// Only for a portal that never answers: each start waits for the portal's answers.
constexpr int StartWaitMs = 15000;

} // namespace

PortalPointer::PortalPointer(const std::vector<SessionMonitor>& monitors)
    : m_caller(QDBusConnection::sessionBus())
{
    for (const SessionMonitor& monitor : monitors) {
        // Twice the far edge of the farthest monitor: a layout reaching x = 3840 gives a push of
        // 7680, more than enough to pin the pointer to the left edge from anywhere in the layout.
        m_reachX = std::max(m_reachX, 2 * (monitor.x + monitor.width));
        m_reachY = std::max(m_reachY, 2 * (monitor.y + monitor.height));
    }
}

PortalPointer::~PortalPointer()
{
    if (m_session.isEmpty())
        return;
    busCall(PortalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
            QStringLiteral("Close"));
}

bool PortalPointer::start()
{
    // Shared with the answers, which may still come after this has given up waiting.
    struct Outcome {
        bool done = false;
        bool ok = false;
    };
    const auto outcome = std::make_shared<Outcome>();
    m_caller.request(
        RemoteDesktop, QStringLiteral("CreateSession"), {},
        {{QStringLiteral("session_handle_token"), QStringLiteral("tinctortest")}},
        [this, outcome](const QVariantMap& results) {
            // The session path is kept before devices are selected, so the destructor closes the
            // session even when a later step fails.
            m_session = results.value(QStringLiteral("session_handle")).toString();
            selectPointer([outcome](bool started) {
                outcome->ok = started;
                outcome->done = true;
            });
        },
        [outcome](PortalFailure) { outcome->done = true; });
    // A timeout and a failed step both give false. Only the answer to Start sets ok to true.
    return QTest::qWaitFor([&] { return outcome->done; }, StartWaitMs) && outcome->ok;
}

bool PortalPointer::moveTo(int x, int y)
{
    // Pins the pointer in the top-left corner at (0, 0), so the second step of (x, y) lands
    // exactly on (x, y).
    return step(-m_reachX, -m_reachY) && step(x, y);
}

void PortalPointer::selectPointer(const std::function<void(bool)>& started)
{
    // In the portal's device-type bitmask, 2 is the pointer bit.
    constexpr uint Pointer = 2;
    m_caller.request(
        RemoteDesktop, QStringLiteral("SelectDevices"), {QDBusObjectPath(m_session)},
        {{QStringLiteral("types"), Pointer}},
        [this, started](const QVariantMap&) {
            m_caller.request(
                RemoteDesktop, QStringLiteral("Start"), {QDBusObjectPath(m_session), QString()}, {},
                [started](const QVariantMap&) { started(true); },
                [started](PortalFailure) { started(false); });
        },
        [started](PortalFailure) { started(false); });
}

bool PortalPointer::step(double dx, double dy)
{
    return succeeded(
        busCall(PortalService, PortalPath, RemoteDesktop, QStringLiteral("NotifyPointerMotion"),
                {QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap(), dx, dy}));
}

} // namespace tinctor::test
