/*
 * Drives one live-session check. The fixture owns the pointer mover that the desktop hands out and
 * the program's window. It moves the pointer and compares what the program reports, its pointer
 * place and its packed readout, with what the desktop says lies at that place. Each wait returns
 * an empty byte array on success, and otherwise a text saying what was shown instead. openProgram
 * must run before any check that reads the program.
 */
#include "sessionfixture.h"

#include "captureticks.h"
#include "waitfor.h"

#include "capture/wayland/portal/portaltokenstore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTest>

namespace tinctor::test {

QString readoutText(SampledColour colour)
{
    return QString::number(colour);
}

QString savedToken()
{
    // Reads the token from the program's default token directory, the same place the program loads
    // it from on its next start.
    return PortalTokenStore(PortalTokenStore::defaultDirectory()).load();
}

SessionFixture::SessionFixture(const Desktop& desktop)
    : m_desktop(desktop)
    , m_pointer(desktop.pointer())
{}

QByteArray SessionFixture::monitorsMissing() const
{
    // Each screen and each expected monitor is written in the same "name WxH+X+Y" form, so a
    // monitor counts as shown only when its name, size and place all match.
    QStringList shown;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect place = screen->geometry();
        shown << QStringLiteral("%1 %2x%3+%4+%5")
                     .arg(screen->name())
                     .arg(place.width())
                     .arg(place.height())
                     .arg(place.x())
                     .arg(place.y());
    }
    QStringList missing;
    for (const SessionMonitor& m : m_desktop.monitors) {
        const QString monitor = QStringLiteral("%1 %2x%3+%4+%5")
                                    .arg(QString::fromLatin1(m.connector))
                                    .arg(m.width)
                                    .arg(m.height)
                                    .arg(m.x)
                                    .arg(m.y);
        if (!shown.contains(monitor))
            missing << monitor;
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("no monitor %1 among %2")
        .arg(missing.join(QStringLiteral(", ")), shown.join(QStringLiteral(", ")))
        .toLocal8Bit();
}

Place SessionFixture::on(std::size_t monitor, int percentAcross, int percentDown) const
{
    const SessionMonitor& m = m_desktop.monitors.at(monitor);
    // Integer percentages of the monitor's size: 50 percent across a 1920-wide monitor at x = 1920
    // gives 1920 + 960 = 2880.
    return {m.connector, m.x + m.width * percentAcross / 100, m.y + m.height * percentDown / 100};
}

void SessionFixture::openProgram()
{
    // The old window is destroyed before the new one is made, so two windows never exist at once.
    m_program.reset();
    m_program = std::make_unique<ProgramWindow>();
    m_program->minimise();
    m_program->switchCapture();
}

QString SessionFixture::readoutAt(int x, int y) const
{
    return readoutText(m_desktop.colourAt(x, y));
}

bool SessionFixture::showing(int x, int y) const
{
    // Both must hold. The right place with a stale readout, or the reverse, does not count as
    // shown yet.
    return m_program->pointer() == ScreenPoint{x, y} && m_program->packed() == readoutAt(x, y);
}

QByteArray SessionFixture::pointAfterStart(int x, int y)
{
    return pointAfterStart(x, y, [&] { return showing(x, y); });
}

QByteArray SessionFixture::pointAfterStart(int x, int y, const std::function<bool()>& arrived)
{
    // Recorded first, so the next follow compares against this place even when this wait fails.
    m_lastX = x;
    m_lastY = y;
    QElapsedTimer waited;
    waited.start();
    m_pointer->moveTo(x, y);
    // After each second without arrival, the pointer steps one pixel left (or right when x is 0)
    // and back, which gives a fresh stream a motion to report. It gives up only after AnswerWaitMs
    // in total.
    while (!QTest::qWaitFor(arrived, 1000)) {
        if (waited.elapsed() >= AnswerWaitMs)
            return shownInstead(x, y);
        m_pointer->moveTo(x == 0 ? 1 : x - 1, y);
        m_pointer->moveTo(x, y);
    }
    return {};
}

QByteArray SessionFixture::follow(int x, int y)
{
    // Both readouts are worked out before the move. Any reading other than these two during the
    // wait ends it as broken.
    const QString before = readoutAt(m_lastX, m_lastY);
    const QString after = readoutAt(x, y);
    m_lastX = x;
    m_lastY = y;
    if (!m_pointer->moveTo(x, y))
        return QByteArrayLiteral("the desktop did not move the pointer");
    QString stray;
    const auto shownOnlyEither = [&] {
        const QString now = m_program->packed();
        if (now == before || now == after)
            return true;
        stray = now;
        return false;
    };
    switch (waitFor([&] { return showing(x, y); }, shownOnlyEither, AnswerWaitMs)) {
    case Waited::Done:
        return {};
    case Waited::Broken:
        return QStringLiteral("on the way the readout showed %1, neither %2 nor %3")
            .arg(stray, before, after)
            .toLocal8Bit();
    case Waited::TimedOut:
        break;
    }
    return shownInstead(x, y);
}

QByteArray SessionFixture::readingsOtherThan(const QString& expected, int count, int waitMs) const
{
    CaptureTicks ticks;
    QStringList wrong;
    for (int i = 0; i < count; ++i) {
        // Waits for one tick at a time and reads the readout after each. A tick that does not come
        // within waitMs ends the count early.
        if (!ticks.wait(1, waitMs))
            return QByteArrayLiteral("no capture tick came");
        if (m_program->packed() != expected)
            wrong << m_program->packed();
    }
    if (wrong.isEmpty())
        return {};
    return QStringLiteral("%1 of %2 readings were not %3: %4")
        .arg(wrong.size())
        .arg(count)
        .arg(expected, wrong.join(u' '))
        .toLocal8Bit();
}

QByteArray SessionFixture::shownInstead(int x, int y) const
{
    const ScreenPoint at = m_program->pointer();
    return QStringLiteral("at (%1, %2) the program shows the pointer at (%3, %4) and the readout "
                          "%5, not %6")
        .arg(x)
        .arg(y)
        .arg(at.x)
        .arg(at.y)
        .arg(m_program->packed(), readoutAt(x, y))
        .toLocal8Bit();
}

} // namespace tinctor::test
