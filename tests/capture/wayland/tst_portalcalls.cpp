// The Wayland back end's portal calls against a stand-in portal on a private bus: every order in
// which the portal may answer each call the program makes, the one owner of the PipeWire
// descriptor on every path, and the thread a stream's notice arrives on.

#include "capture/samplerfactory.h"
#include "capture/wayland/pipewire/pipewirecapture.h"
#include "capture/wayland/portal/portalcolourpick.h"
#include "capture/wayland/portal/portalscreencast.h"

#include "portaldouble.h"
#include "privatebus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tinctor;
using test::PortalDouble;
using Order = PortalDouble::Order;

Q_DECLARE_METATYPE(tinctor::test::PortalDouble::Order)

namespace {

constexpr int WaitMs = 10000;
// What CTest takes for a skipped test (SKIP_RETURN_CODE).
constexpr int SkipExitCode = 77;

// Started by main, before anything uses the session bus.
test::PrivateBus* privateBus = nullptr;

QString nameOf(PortalFailure why)
{
    switch (why) {
    case PortalFailure::NotAnswering:
        return QStringLiteral("failed: not answering");
    case PortalFailure::NotOffered:
        return QStringLiteral("failed: not offered");
    case PortalFailure::Refused:
        return QStringLiteral("failed: refused");
    case PortalFailure::Failed:
        return QStringLiteral("failed: failed");
    }
    return {};
}

// Returns once this side has handled everything the double sent before now, and deleted what
// that left for deletion, as the next turn of the event loop would.
bool fence()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QString::fromLatin1(PortalDouble::FenceInterface),
        QStringLiteral("Fence"));
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
    bool answered = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished,
                     [&answered] { answered = true; });
    if (!QTest::qWaitFor([&answered] { return answered; }, WaitMs))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

std::size_t openDescriptors()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

UniqueFd socketEnd(UniqueFd& other)
{
    std::array<int, 2> ends{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0)
        return {};
    other.reset(ends[1]);
    return UniqueFd(ends[0]);
}

// Rows for every order the portal may answer method in: a request, answered by a Response, or a
// plain call, answered by its reply alone.
void addOrders(const char* method, bool request, const QStringList& answered,
               const QStringList& refused)
{
    const auto row = [method](const char* order) -> QTestData& {
        return QTest::addRow("%s: %s", method, order) << QString::fromLatin1(method);
    };
    row("an error in place of the reply") << Order::Error << refused;
    if (request) {
        row("reply, then Response") << Order::ReplyThenResponse << answered;
        row("Response, then reply") << Order::ResponseThenReply << answered;
        row("Response twice") << Order::ResponseTwice << answered;
        row("Response, and never a reply") << Order::ResponseNoReply << answered;
        row("Response, then an error") << Order::ResponseThenError << answered;
    } else {
        row("reply") << Order::ReplyThenResponse << answered;
        row("a late reply") << Order::ResponseThenReply << answered;
        row("never a reply") << Order::ResponseNoReply << QStringList();
    }
}

} // namespace

class TestPortalCalls final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void screenCastAnswersOnce_data();
    void screenCastAnswersOnce();
    void colourPickAnswersOnce_data();
    void colourPickAnswersOnce();
    void remoteClosedOnceOnEveryPath_data();
    void remoteClosedOnceOnEveryPath();
    void streamLostNoticeOnTheSamplerThread();

private:
    // Waits for the scripted call and its answers, then sends what the double held back. False
    // when the call never comes.
    bool playScript(const QString& method);

    std::unique_ptr<PortalDouble> m_double;
    std::unique_ptr<QTemporaryDir> m_tokens;
};

void TestPortalCalls::initTestCase()
{
    QVERIFY(privateBus != nullptr);
    m_double = std::make_unique<PortalDouble>(privateBus->address());
    QVERIFY(m_double->isServing());
    QVERIFY(QDBusConnection::sessionBus().isConnected());

    // PipeWire's first connection sets up what it keeps for the whole process.
    UniqueFd peer;
    QVERIFY(PipeWireCapture::connect(socketEnd(peer), {}, false, {}) != nullptr);
}

void TestPortalCalls::init()
{
    m_double->reset();
    m_tokens = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tokens->isValid());
}

void TestPortalCalls::cleanup()
{
    m_double->reset();
    QVERIFY(fence());
}

bool TestPortalCalls::playScript(const QString& method)
{
    if (!QTest::qWaitFor([&] { return m_double->calls(method) == 1; }, WaitMs))
        return false;
    // The answer so far is handled and its request object deleted before the rest comes.
    if (!fence())
        return false;
    m_double->releaseHeld();
    return fence();
}

void TestPortalCalls::screenCastAnswersOnce_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QStringList>("told");
    const QStringList started{QStringLiteral("started")};
    const QStringList failed{QStringLiteral("failed: failed")};
    // The AvailableCursorModes property, read first.
    addOrders("Get", false, started, failed);
    for (const char* method : {"CreateSession", "SelectSources", "Start"})
        addOrders(method, true, started, failed);
    addOrders("OpenPipeWireRemote", false, started, failed);
}

// Whatever the order of a call's answers, the screen cast tells one outcome, and makes each
// later call once.
void TestPortalCalls::screenCastAnswersOnce()
{
    QFETCH(QString, method);
    QFETCH(Order, order);
    QFETCH(QStringList, told);
    m_double->setOrder(method, order);

    QStringList outcomes;
    auto cast = std::make_unique<PortalScreenCast>(QDBusConnection::sessionBus(),
                                                   PortalTokenStore(m_tokens->path()));
    connect(cast.get(), &PortalScreenCast::started, this,
            [&outcomes, &cast](const std::vector<PortalStream>& streams) {
                const bool remote = cast->takeRemote().isValid();
                const bool again = cast->takeRemote().isValid();
                outcomes << (streams.size() == 1 && streams.front().node == 42 && remote && !again
                                 ? QStringLiteral("started")
                                 : QStringLiteral("started, but not as the portal said"));
            });
    connect(cast.get(), &PortalScreenCast::failed, this,
            [&outcomes](PortalFailure why) { outcomes << nameOf(why); });
    connect(cast.get(), &PortalScreenCast::noPointer, this,
            [&outcomes] { outcomes << QStringLiteral("no pointer"); });
    cast->open();

    QVERIFY2(playScript(method), qPrintable(method));
    if (told.isEmpty())
        QVERIFY(fence());
    else
        QTRY_VERIFY_WITH_TIMEOUT(!outcomes.isEmpty(), WaitMs);
    QVERIFY(fence());
    QCOMPARE(outcomes, told);
    for (const char* later :
         {"Get", "CreateSession", "SelectSources", "Start", "OpenPipeWireRemote"})
        QVERIFY2(m_double->calls(QString::fromLatin1(later)) <= 1, later);

    cast.reset();
    QVERIFY(fence());
    QCOMPARE(outcomes, told);
}

void TestPortalCalls::colourPickAnswersOnce_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QStringList>("told");
    addOrders("PickColor", true,
              {QStringLiteral("picked %1")
                   .arg(packColour(test::PickedRed, test::PickedGreen, test::PickedBlue))},
              {QStringLiteral("failed: failed")});
}

void TestPortalCalls::colourPickAnswersOnce()
{
    QFETCH(QString, method);
    QFETCH(Order, order);
    QFETCH(QStringList, told);
    m_double->setOrder(method, order);

    QStringList outcomes;
    auto pick = std::make_unique<PortalColourPick>(QDBusConnection::sessionBus());
    connect(pick.get(), &PortalColourPick::picked, this, [&outcomes](SampledColour colour) {
        outcomes << QStringLiteral("picked %1").arg(colour);
    });
    connect(pick.get(), &PortalColourPick::failed, this,
            [&outcomes](PortalFailure why) { outcomes << nameOf(why); });
    pick->pick();

    QVERIFY2(playScript(method), qPrintable(method));
    QTRY_VERIFY_WITH_TIMEOUT(!outcomes.isEmpty(), WaitMs);
    QVERIFY(fence());
    QCOMPARE(outcomes, told);

    pick.reset();
    QVERIFY(fence());
    QCOMPARE(outcomes, told);
}

void TestPortalCalls::remoteClosedOnceOnEveryPath_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<bool>("play");
    QTest::addColumn<QStringList>("told");
    const QStringList started{QStringLiteral("started")};
    const QStringList failed{QStringLiteral("failed: failed")};
    QTest::newRow("played, then stopped") << Order::ReplyThenResponse << true << started;
    QTest::newRow("never taken") << Order::ReplyThenResponse << false << started;
    QTest::newRow("an error in place of the reply") << Order::Error << true << failed;
    QTest::newRow("a reply after the cast is gone")
        << Order::ResponseThenReply << true << QStringList();
}

// The descriptor OpenPipeWireRemote hands over is closed once the screen cast and the capture
// are gone, whichever way the start went: each row ends with the descriptors it began with.
void TestPortalCalls::remoteClosedOnceOnEveryPath()
{
    QFETCH(Order, order);
    QFETCH(bool, play);
    QFETCH(QStringList, told);
    m_double->setOrder(QStringLiteral("OpenPipeWireRemote"), order);
    const std::size_t before = openDescriptors();

    QStringList outcomes;
    FrameStore store;
    std::unique_ptr<PipeWireCapture> capture;
    auto cast = std::make_unique<PortalScreenCast>(QDBusConnection::sessionBus(),
                                                   PortalTokenStore(m_tokens->path()));
    connect(cast.get(), &PortalScreenCast::started, this,
            [&](const std::vector<PortalStream>& streams) {
                outcomes << QStringLiteral("started");
                if (play)
                    capture = PipeWireCapture::connect(cast->takeRemote(),
                                                       {{streams.front().node, &store}}, false, {});
            });
    connect(cast.get(), &PortalScreenCast::failed, this,
            [&outcomes](PortalFailure why) { outcomes << nameOf(why); });
    cast->open();
    QVERIFY(QTest::qWaitFor(
        [&] { return m_double->calls(QStringLiteral("OpenPipeWireRemote")) == 1; }, WaitMs));
    QVERIFY(fence());
    if (play && told == QStringList{QStringLiteral("started")})
        QVERIFY(capture != nullptr);

    cast.reset();
    m_double->releaseHeld();
    m_double->closeRemotes();
    QVERIFY(fence());
    capture.reset();
    QCOMPARE(outcomes, told);
    QCOMPARE(openDescriptors(), before);
}

// PipeWire goes away under a running capture: its thread learns it, and the notice comes on the
// thread that uses the sampler, once.
void TestPortalCalls::streamLostNoticeOnTheSamplerThread()
{
    const auto sampler = createScreenSampler(SamplerBackend::Wayland);
    std::vector<std::pair<CaptureFault, QThread*>> notices;
    sampler->setNoticeHandler(
        [&notices](CaptureFault fault) { notices.emplace_back(fault, QThread::currentThread()); });
    sampler->setCapturing(true);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_double->calls(QStringLiteral("OpenPipeWireRemote")) == 1; }, WaitMs));
    QVERIFY(fence());
    QVERIFY(notices.empty());

    m_double->closeRemotes();
    QTRY_COMPARE_WITH_TIMEOUT(notices.size(), std::size_t{1}, WaitMs);
    QCOMPARE(notices.front().first, CaptureFault::StreamLost);
    QCOMPARE(notices.front().second, QThread::currentThread());
    ScreenPoint point{3, 4};
    QVERIFY(!sampler->readPointer(point));
    QCOMPARE(sampler->readPixel(point), FailedRead);
    QVERIFY(fence());
    QCOMPARE(notices.size(), std::size_t{1});
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The sampler keeps its token under the configuration directory: a private one.
    QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    test::PrivateBus bus;
    if (!bus.start()) {
        std::fprintf(stderr, "SKIP: %s\n", qPrintable(bus.why()));
        return SkipExitCode;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    privateBus = &bus;
    TestPortalCalls test;
    const int failures = QTest::qExec(&test, argc, argv);
    privateBus = nullptr;
    return failures;
}

#include "tst_portalcalls.moc"
