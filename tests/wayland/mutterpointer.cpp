/*
 * Moves mutter's pointer over D-Bus for the tests. start makes a remote-desktop session and a
 * screen-cast session bound to it, records one stream per monitor in the given order, then starts
 * the remote desktop. moveTo sends absolute motion relative to the stream of the monitor holding
 * the point, so start must succeed first. The destructor stops the remote-desktop session when one
 * was made.
 */
#include "mutterpointer.h"

#include "buscall.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDebug>

#include <utility>

namespace tinctor::test {

namespace {

const QString Desktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString DesktopSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
const QString Cast = QStringLiteral("org.gnome.Mutter.ScreenCast");

QString objectPathIn(const QDBusMessage& reply)
{
    // The first reply argument read as an object path; an empty string when the reply carries
    // none.
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

} // namespace

MutterPointer::MutterPointer(std::vector<SessionMonitor> monitors)
    : m_monitors(std::move(monitors))
{}

MutterPointer::~MutterPointer()
{
    // Only when start got as far as a session path.
    if (!m_session.isEmpty())
        busCall(Desktop, m_session, DesktopSession, QStringLiteral("Stop"));
}

bool MutterPointer::start()
{
    const QDBusMessage session = busCall(Desktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                         Desktop, QStringLiteral("CreateSession"));
    if (!succeeded(session))
        return false;
    m_session = objectPathIn(session);
    const QDBusMessage id =
        busCall(Desktop, m_session, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"), {DesktopSession, QStringLiteral("SessionId")});
    // The cast session is bound to the remote-desktop session through its id.
    const QVariantMap properties{{QStringLiteral("remote-desktop-session-id"),
                                  id.arguments().value(0).value<QDBusVariant>().variant()}};
    const QDBusMessage castSession = busCall(Cast, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
                                             Cast, QStringLiteral("CreateSession"), {properties});
    if (!succeeded(castSession))
        return false;
    for (const SessionMonitor& monitor : m_monitors) {
        const QDBusMessage stream =
            busCall(Cast, objectPathIn(castSession), Cast + QStringLiteral(".Session"),
                    QStringLiteral("RecordMonitor"),
                    {QString::fromLatin1(monitor.connector), QVariantMap()});
        if (!succeeded(stream))
            return false;
        // m_streams[i] belongs to m_monitors[i]; moveTo relies on this pairing.
        m_streams.push_back(objectPathIn(stream));
    }
    return succeeded(busCall(Desktop, m_session, DesktopSession, QStringLiteral("Start")));
}

// mutter rounds the pointer position it reports to the nearest whole pixel: a pointer placed on
// the pixel's top-left corner is reported on that pixel.
bool MutterPointer::moveTo(int x, int y)
{
    // Only monitors with a stream are searched, so before start every point fails.
    for (std::size_t i = 0; i < m_streams.size(); ++i) {
        const SessionMonitor& monitor = m_monitors[i];
        if (!monitor.contains(x, y))
            continue;
        // Relative to the monitor: (700, 10) on a monitor at (640, 0) is sent as (60, 10).
        return succeeded(busCall(Desktop, m_session, DesktopSession,
                                 QStringLiteral("NotifyPointerMotionAbsolute"),
                                 {m_streams[i], double(x - monitor.x), double(y - monitor.y)}));
    }
    qWarning() << "no monitor at" << x << y;
    return false;
}

} // namespace tinctor::test
