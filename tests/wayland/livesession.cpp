#include "livesession.h"

#include "filemode.h"
#include "permissionstore.h"

#include "capture/samplerfactory.h"
#include "capture/wayland/portal/portaltokenstore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPoint>
#include <QTest>

namespace tinctor::test {

namespace {

// The places beyond the rows, in the desktop's monitors: where the session starts, where the
// pointer stays still, where it goes while capture is off and where capture finds it on again.
constexpr int StartAcross = 25;
constexpr int StartDown = 25;
constexpr int StillAcross = 25;
constexpr int StillDown = 75;
constexpr int OffAcross = 75;
constexpr int OffDown = 25;
constexpr int OnAgainAcross = 50;
constexpr int OnAgainDown = 33;
// Ticks read with the pointer still.
constexpr int StillReadings = 5;

} // namespace

LiveSession::LiveSession(const Desktop& desktop, Token token, std::function<bool()> prepare)
    : m_token(token)
    , m_prepare(std::move(prepare))
    , m_session(desktop)
{}

uint LiveSession::dialogsShown() const
{
    return m_session.desktop().dialogsShown();
}

void LiveSession::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QCOMPARE(chooseSamplerBackend(currentSession()), SamplerBackend::Wayland);
    const QByteArray missing = m_session.monitorsMissing();
    QVERIFY2(missing.isEmpty(), missing.constData());
    if (m_prepare)
        QVERIFY(m_prepare());
    QCOMPARE(!savedToken().isEmpty(), m_token == Token::Kept);
    QVERIFY(m_session.pointer().start());
    if (m_session.desktop().dialogsShown)
        m_dialogsBefore = dialogsShown();
    const Place start = m_session.on(0, StartAcross, StartDown);
    QVERIFY(m_session.pointer().moveTo(start.x - 1, start.y - 1));
    m_session.openProgram();
    QVERIFY(m_session.program().capturing());
    // Until a stream has seen the pointer no pixel is the one under it; a stream may see it
    // where it was put before.
    const QString before = m_session.readoutAt(start.x - 1, start.y - 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_session.program().packed() == readoutText(FailedRead) ||
                                 m_session.program().packed() == before,
                             AnswerWaitMs);
    // The stream reports the pointer when it moves.
    const QByteArray failure = m_session.pointAfterStart(start.x, start.y);
    QVERIFY2(failure.isEmpty(), failure.constData());
}

// The desktop asks the user to share only when there is no token; the program tells nothing.
void LiveSession::askedOnlyWithoutToken()
{
    if (m_session.desktop().dialogsShown)
        QCOMPARE(dialogsShown(), m_dialogsBefore + (m_token == Token::None ? 1 : 0));
    QVERIFY(m_session.program().dialogs().messages().empty());
    QVERIFY(m_session.program().dialogs().questions().empty());
}

void LiveSession::readoutFollowsPointer_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    for (const Place& place : m_session.desktop().places)
        QTest::newRow(place.name) << place.x << place.y;
}

// The streams may name no position (KDE's): each monitor is still found where the desktop lays
// it out.
void LiveSession::readoutFollowsPointer()
{
    QFETCH(int, x);
    QFETCH(int, y);
    const QByteArray failure = m_session.follow(x, y);
    QVERIFY2(failure.isEmpty(), failure.constData());
}

// A still screen, where the desktop may send nothing at all: every tick still reads the last
// place, and nothing is told to the user.
void LiveSession::stillPointerKeepsReadout()
{
    const Place still =
        m_session.on(m_session.desktop().monitors.size() - 1, StillAcross, StillDown);
    QByteArray failure = m_session.follow(still.x, still.y);
    QVERIFY2(failure.isEmpty(), failure.constData());
    failure = m_session.readingsOtherThan(m_session.readoutAt(still.x, still.y), StillReadings,
                                          AnswerWaitMs);
    QVERIFY2(failure.isEmpty(), failure.constData());
    QVERIFY(m_session.showing(still.x, still.y));
    QVERIFY(m_session.program().dialogs().messages().empty());
}

// Off pauses the streams; on again, the readouts follow the pointer from where it went.
void LiveSession::captureSwitchedOffAndOnAgain()
{
    ProgramWindow& program = m_session.program();
    program.switchCapture();
    QVERIFY(!program.capturing());
    const ScreenPoint frozen = program.pointer();
    const QString frozenReadout = program.packed();
    const Place off = m_session.on(0, OffAcross, OffDown);
    QVERIFY(m_session.pointer().moveTo(off.x, off.y));
    // With no timer running nothing can tick: whatever is already queued runs, and the pointer
    // and the readout stay where capture last found them.
    QCoreApplication::processEvents();
    QVERIFY(!program.capturing());
    QCOMPARE(QPoint(program.pointer().x, program.pointer().y), QPoint(frozen.x, frozen.y));
    QCOMPARE(program.packed(), frozenReadout);

    program.switchCapture();
    const Place onAgain =
        m_session.on(m_session.desktop().monitors.size() - 1, OnAgainAcross, OnAgainDown);
    const QByteArray failure = m_session.pointAfterStart(onAgain.x, onAgain.y);
    QVERIFY2(failure.isEmpty(), failure.constData());
    if (m_session.desktop().dialogsShown)
        QCOMPARE(dialogsShown(), m_dialogsBefore + (m_token == Token::None ? 1 : 0));
    QVERIFY(program.dialogs().messages().empty());
}

// The portal answers a start with a token for the next one, kept only for the user: the one
// the permission store holds.
void LiveSession::tokenKeptPrivate()
{
    const PortalTokenStore store(PortalTokenStore::defaultDirectory());
    QVERIFY(!store.load().isEmpty());
    QVERIFY(screenCastTokenStored(store.load()));
    QCOMPARE(fileMode(store.filePath()), 0600);
    QCOMPARE(fileMode(QFileInfo(store.filePath()).absolutePath()), 0700);
}

void LiveSession::cleanupTestCase()
{
    m_session.closeProgram();
}

} // namespace tinctor::test
