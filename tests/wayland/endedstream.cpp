/*
 * Runs the ended-stream test on a desktop through a SessionFixture. Capture starts on the last
 * monitor, then the desktop ends the cast. The program must then show exactly one message and
 * failed reads on every later tick. Where the desktop can start again, switching capture off and
 * on finds the pointer on the first monitor with no new sharing dialog and no second message.
 */
#include "endedstream.h"

#include "captureticks.h"

#include <QTest>

namespace tinctor::test {

namespace {

// The exact prompt the program's one message must carry, compared whole.
const QString StreamLostText =
    QStringLiteral("Cattura interrotta: il flusso dello schermo (PipeWire) si è chiuso.");

// Where the session starts, on the last monitor, and where it starts again, on the first.
constexpr int StartAcross = 25;
constexpr int StartDown = 25;
constexpr int AgainAcross = 50;
constexpr int AgainDown = 10;

} // namespace

EndedStream::EndedStream(const Desktop& desktop)
    : m_session(desktop)
{}

void EndedStream::endedStreamTold()
{
    const Desktop& desktop = m_session.desktop();
    QVERIFY(m_session.pointer().start());
    const uint dialogsBefore = desktop.dialogsShown ? desktop.dialogsShown() : 0;
    const Place start = m_session.on(desktop.monitors.size() - 1, StartAcross, StartDown);
    // Placed one pixel up and left of the start, so that pointAfterStart's move onto the start is
    // a motion the stream reports.
    QVERIFY(m_session.pointer().moveTo(start.x - 1, start.y - 1));
    m_session.openProgram();
    ProgramWindow& program = m_session.program();
    QByteArray failure = m_session.pointAfterStart(start.x, start.y);
    QVERIFY2(failure.isEmpty(), failure.constData());

    QVERIFY(desktop.endCast());
    QTRY_COMPARE_WITH_TIMEOUT(program.dialogs().messages().size(), std::size_t{1}, AnswerWaitMs);
    QCOMPARE(program.dialogs().messages().front().prompt, StreamLostText);
    QCOMPARE(program.dialogs().messages().front().title, QStringLiteral("Tinctor"));
    QTRY_COMPARE_WITH_TIMEOUT(program.packed(), readoutText(FailedRead), AnswerWaitMs);
    // Every tick fails again, and tells nothing new.
    QVERIFY(CaptureTicks().wait(3, AnswerWaitMs));
    QCOMPARE(program.packed(), readoutText(FailedRead));
    QCOMPARE(program.dialogs().messages().size(), std::size_t{1});
    if (!desktop.startsAgainAfterEnd)
        return;

    // Off, then on again, which starts a new session from the kept token.
    program.switchCapture();
    program.switchCapture();
    const Place again = m_session.on(0, AgainAcross, AgainDown);
    failure = m_session.pointAfterStart(again.x, again.y);
    QVERIFY2(failure.isEmpty(), failure.constData());
    if (desktop.dialogsShown)
        QCOMPARE(desktop.dialogsShown(), dialogsBefore);
    QCOMPARE(program.dialogs().messages().size(), std::size_t{1});
}

void EndedStream::cleanupTestCase()
{
    m_session.closeProgram();
}

} // namespace tinctor::test
