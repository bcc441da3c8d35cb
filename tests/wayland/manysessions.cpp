/*
 * Opens twenty program windows in turn through one SessionFixture and one pointer session. Each
 * readout must follow the pointer with no message, and a saved token must remain after the last
 * window closes.
 */
#include "manysessions.h"

#include <QTest>

namespace tinctor::test {

ManySessions::ManySessions(const Desktop& desktop)
    : m_session(desktop)
{}

void ManySessions::twentySessions()
{
    constexpr int Sessions = 20;
    const std::vector<SessionMonitor>& monitors = m_session.desktop().monitors;
    QVERIFY(m_session.pointer().start());
    for (int i = 0; i < Sessions; ++i) {
        m_session.openProgram();
        ProgramWindow& program = m_session.program();
        // A place of its own for each session, on each monitor in turn.
        const SessionMonitor& monitor = monitors[std::size_t(i) % monitors.size()];
        // Offsets grow with i and wrap by the monitor's size: on a 640 by 480 first monitor at the
        // origin, i = 2 gives (70, 80).
        const int x = monitor.x + (50 + 10 * i) % monitor.width;
        const int y = monitor.y + (40 + 20 * i) % monitor.height;
        const QByteArray failure = m_session.pointAfterStart(x, y);
        QVERIFY2(failure.isEmpty(), ("session " + QByteArray::number(i) + ": " + failure).data());
        QVERIFY(program.dialogs().messages().empty());
        // Sessions 0, 3, 6 and so on close with capture switched off.
        if (i % 3 == 0)
            program.switchCapture();
    }
    m_session.closeProgram();
    QVERIFY(!savedToken().isEmpty());
}

void ManySessions::cleanupTestCase()
{
    m_session.closeProgram();
}

} // namespace tinctor::test
