// The Wayland capture end to end against KDE Plasma's compositor, inside the session
// run-session.sh builds: KWin 5.27 headless (--virtual) with two outputs of 800 x 600 side by
// side, PipeWire, the real portal front end and the real KDE portal back end. The main window
// runs here as a Wayland client of KWin's; the pointer is moved through the KDE remote-desktop
// portal, which asks nothing for input alone.
//
// What this back end allows is less than mutter's: KWin's --virtual outputs stream cursor
// metadata only, every buffer marked corrupted with a chunk of size 0 and never a pixel, so the
// readouts here always show the failed read. Whether the readouts show the right colour is the
// mutter test's (tests/wayland); this one checks the session, the token, the pointer on each
// monitor and how the program takes KWin's buffers.
//
// KDE's sharing dialog is not answered: its QML modules are not installed, so it could not show.
// A restore token seeded in the permission store stands for a choice the user made before, and
// the session must start from it without any dialog. The first argument picks the phase, one
// process each, in the order the script runs them:
//   seeded    the seeded token: no dialog, the pointer followed on both outputs, the new token kept
//   restored  the token the program kept: a second session starts from it
//   soak      twenty sessions, one after the other, in one process
//   ended     the screen cast ends under a running capture

#include "capture/captureloop.h"
#include "capture/samplerfactory.h"
#include "capture/wayland/portal/portalrequest.h"
#include "capture/wayland/portal/portaltokenstore.h"

#include "buscall.h"
#include "captureticks.h"
#include "filemode.h"
#include "programwindow.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <cstring>

using namespace tinctor;
using test::busCall;
using test::ProgramWindow;
using test::succeeded;

namespace {

const QString StreamLostText =
    QStringLiteral("Cattura interrotta: il flusso dello schermo (PipeWire) si è chiuso.");
const QString FailedReadText = QStringLiteral("-1");

constexpr int OutputWidth = 800;
constexpr int OutputHeight = 600;
constexpr int AnswerWaitMs = 15000;

// The KDE back end's part of a restore token: which outputs the user chose, each named by its
// top-left corner in KDE's layout, as "XxY". KDE 5.27 is a Qt 5 program and reads it with Qt 5's
// data stream.
QByteArray kdeRestoreData(const QStringList& outputs)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << QVariantMap{{QStringLiteral("outputs"), outputs},
                          {QStringLiteral("windows"), QVariantList()}};
    return data;
}

QDBusMessage permissionStore(const QString& method, const QVariantList& arguments)
{
    return busCall(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                   QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                   QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), method,
                   arguments);
}

// Puts a token in the permission store as xdg-desktop-portal keeps one for a program outside a
// sandbox (application id ""), after the user shared outputs. The stored data is a variant of
// (provider, version, provider's data), the last itself a variant, or the portal ignores it.
bool seedRestoreToken(const QString& token, const QStringList& outputs)
{
    QDBusArgument restoreData;
    restoreData.beginStructure();
    restoreData << QStringLiteral("KDE") << 1u << QDBusVariant(kdeRestoreData(outputs));
    restoreData.endStructure();
    return succeeded(permissionStore(
        QStringLiteral("Set"),
        {QStringLiteral("screencast"), true, token,
         QVariant::fromValue(QMap<QString, QStringList>{{QString(), {QStringLiteral("yes")}}}),
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(restoreData)))}));
}

bool permissionStoreHas(const QString& token)
{
    return succeeded(
        permissionStore(QStringLiteral("Lookup"), {QStringLiteral("screencast"), token}));
}

// Moves KWin's pointer through a remote-desktop session of the KDE portal. The portal moves it
// only by steps, so a move first pushes it into the top-left corner, where KWin holds it, and
// steps from there.
class RemotePointer final {
public:
    bool start()
    {
        bool done = false;
        bool ok = false;
        const auto failed = [&](PortalFailure) { done = true; };
        m_caller.request(
            RemoteDesktop, QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("tinctortest")}},
            [&](const QVariantMap& results) {
                m_session = results.value(QStringLiteral("session_handle")).toString();
                selectPointer([&](bool started) {
                    ok = started;
                    done = true;
                });
            },
            failed);
        return QTest::qWaitFor([&] { return done; }, AnswerWaitMs) && ok;
    }

    ~RemotePointer()
    {
        if (m_session.isEmpty())
            return;
        busCall(PortalService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                QStringLiteral("Close"));
    }

    bool moveTo(int x, int y)
    {
        return step(-4.0 * OutputWidth, -4.0 * OutputHeight) && step(x, y);
    }

private:
    void selectPointer(const std::function<void(bool)>& started)
    {
        constexpr uint Pointer = 2;
        m_caller.request(
            RemoteDesktop, QStringLiteral("SelectDevices"), {QDBusObjectPath(m_session)},
            {{QStringLiteral("types"), Pointer}},
            [this, started](const QVariantMap&) {
                m_caller.request(
                    RemoteDesktop, QStringLiteral("Start"), {QDBusObjectPath(m_session), QString()},
                    {}, [started](const QVariantMap&) { started(true); },
                    [started](PortalFailure) { started(false); });
            },
            [started](PortalFailure) { started(false); });
    }

    bool step(double dx, double dy)
    {
        return succeeded(
            busCall(PortalService, PortalPath, RemoteDesktop, QStringLiteral("NotifyPointerMotion"),
                    {QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap(), dx, dy}));
    }

    const QString RemoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
    PortalCaller m_caller{QDBusConnection::sessionBus()};
    QString m_session;
};

bool pointerAt(const ProgramWindow& tinctor, int x, int y)
{
    return tinctor.pointer() == ScreenPoint{x, y};
}

// Points at (x, y) right after the stream starts and tells whether the program found the pointer
// there within AnswerWaitMs. KWin sends a stream's cursor only when the pointer moves, so while
// the program lags, the pointer steps off and back, as a hand on the mouse does.
bool followedAfterStart(RemotePointer& pointer, const ProgramWindow& tinctor, int x, int y)
{
    QElapsedTimer waited;
    waited.start();
    pointer.moveTo(x, y);
    while (!QTest::qWaitFor([&] { return pointerAt(tinctor, x, y); }, 1000)) {
        if (waited.elapsed() > AnswerWaitMs) {
            qWarning() << "pointer at" << tinctor.pointer().x << tinctor.pointer().y << "not" << x
                       << y;
            return false;
        }
        pointer.moveTo(x + 1, y + 1);
        pointer.moveTo(x, y);
    }
    return true;
}

QString savedToken()
{
    return PortalTokenStore(PortalTokenStore::defaultDirectory()).load();
}

// The places the pointer visits: the corners and the middle of both outputs, across the edge
// between them both ways, and back.
void addOutputPlaces()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("first output, top-left pixel") << 0 << 0;
    QTest::newRow("first output, middle") << 400 << 300;
    QTest::newRow("first output, last pixel") << 799 << 599;
    QTest::newRow("second output, first pixel") << 800 << 0;
    QTest::newRow("second output, middle") << 1200 << 300;
    QTest::newRow("second output, last pixel") << 1599 << 599;
    QTest::newRow("back on the first output") << 30 << 590;
    QTest::newRow("second output, last column") << 1599 << 10;
}

} // namespace

// A session started from a token: no dialog, and the pointer followed on both outputs.
class TokenSession : public QObject {
    Q_OBJECT

public:
    explicit TokenSession(bool seed)
        : m_seed(seed)
    {}

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QCOMPARE(chooseSamplerBackend(currentSession()), SamplerBackend::Wayland);
        if (m_seed) {
            // The outputs in the order opposite to KWin's own, so that the order of the streams
            // says nothing of where their outputs lie.
            const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
            QVERIFY(seedRestoreToken(token, {QStringLiteral("800x0"), QStringLiteral("0x0")}));
            QVERIFY(PortalTokenStore(PortalTokenStore::defaultDirectory()).save(token));
        }
        QVERIFY(!savedToken().isEmpty());
        QVERIFY(m_pointer.start());
        m_tinctor = std::make_unique<ProgramWindow>();
        // Out of the pointer's way.
        m_tinctor->minimise();
        m_tinctor->switchCapture();
        QVERIFY(m_tinctor->capturing());
        // Cursor data alone brings no frame: the ticks give the failed read from the first on.
        QTRY_COMPARE_WITH_TIMEOUT(m_tinctor->packed(), FailedReadText, AnswerWaitMs);
        QVERIFY(followedAfterStart(m_pointer, *m_tinctor, 200, 150));
    }

    // With no dialog to answer, the session could only have started from the token; and the
    // program tells the user nothing.
    void startedFromTokenWithoutDialog()
    {
        QVERIFY(m_tinctor->dialogs().messages().empty());
        QVERIFY(m_tinctor->dialogs().questions().empty());
    }

    // KWin's streams name no position: each output is still found where KWin lays it out.
    void pointerFollowedOnBothOutputs_data() { addOutputPlaces(); }
    void pointerFollowedOnBothOutputs()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QVERIFY(m_pointer.moveTo(x, y));
        QTRY_VERIFY_WITH_TIMEOUT(pointerAt(*m_tinctor, x, y), AnswerWaitMs);
        // Buffers of cursor data alone bring no frame: the readouts stay at the failed read.
        QCOMPARE(m_tinctor->packed(), FailedReadText);
    }

    // A still screen: KWin sends nothing at all. Every tick still reads the last place and
    // the failed read, and nothing is told to the user.
    void stillScreenKeepsLastState()
    {
        QVERIFY(m_pointer.moveTo(1000, 500));
        QTRY_VERIFY_WITH_TIMEOUT(pointerAt(*m_tinctor, 1000, 500), AnswerWaitMs);
        QVERIFY(test::CaptureTicks().wait(5, AnswerWaitMs));
        QVERIFY(pointerAt(*m_tinctor, 1000, 500));
        QCOMPARE(m_tinctor->packed(), FailedReadText);
        QVERIFY(m_tinctor->dialogs().messages().empty());
    }

    // Off pauses the streams; on again, the pointer is followed from where it went.
    void captureSwitchedOffAndOnAgain()
    {
        m_tinctor->switchCapture();
        QVERIFY(!m_tinctor->capturing());
        QVERIFY(m_pointer.moveTo(100, 100));
        // With no timer running nothing can tick: whatever is already queued runs, and the
        // pointer stays where capture last found it.
        QCoreApplication::processEvents();
        QVERIFY(!m_tinctor->capturing());
        QVERIFY(pointerAt(*m_tinctor, 1000, 500));
        m_tinctor->switchCapture();
        QVERIFY(followedAfterStart(m_pointer, *m_tinctor, 1300, 200));
        QVERIFY(m_tinctor->dialogs().messages().empty());
    }

    // The portal answers a start with a token for the next one, kept only for the user: the
    // one the permission store holds.
    void newTokenKept()
    {
        const PortalTokenStore store(PortalTokenStore::defaultDirectory());
        QVERIFY(!store.load().isEmpty());
        QVERIFY(permissionStoreHas(store.load()));
        QCOMPARE(test::fileMode(store.filePath()), 0600);
        QCOMPARE(test::fileMode(QFileInfo(store.filePath()).absolutePath()), 0700);
    }

    void cleanupTestCase() { m_tinctor.reset(); }

private:
    bool m_seed;
    RemotePointer m_pointer;
    std::unique_ptr<ProgramWindow> m_tinctor;
};

// Sessions opened and closed one after the other, each from the token the last one left.
class ManySessions : public QObject {
    Q_OBJECT

private slots:
    void twentySessions()
    {
        constexpr int Sessions = 20;
        RemotePointer pointer;
        QVERIFY(pointer.start());
        for (int i = 0; i < Sessions; ++i) {
            ProgramWindow tinctor;
            tinctor.minimise();
            tinctor.switchCapture();
            // A place of its own for each session, on either output.
            const int x = (i % 2) * OutputWidth + 50 + 10 * i;
            const int y = 40 + 20 * i;
            QVERIFY2(followedAfterStart(pointer, tinctor, x, y), qPrintable(QString::number(i)));
            QCOMPARE(tinctor.packed(), FailedReadText);
            QVERIFY(tinctor.dialogs().messages().empty());
            if (i % 3 == 0)
                tinctor.switchCapture();
        }
        QVERIFY(!savedToken().isEmpty());
    }
};

// The screen cast ends under a running capture: KWin drops the streams when the client that
// asked for them, the KDE back end, goes. The program says so once and reads fail.
class EndedStream : public QObject {
    Q_OBJECT

private slots:
    void endedStreamTold()
    {
        RemotePointer pointer;
        QVERIFY(pointer.start());
        ProgramWindow tinctor;
        tinctor.minimise();
        tinctor.switchCapture();
        QVERIFY(followedAfterStart(pointer, tinctor, 900, 100));

        const QDBusMessage owner = busCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"),
            {QStringLiteral("org.freedesktop.impl.portal.desktop.kde")});
        const uint backEnd = owner.arguments().value(0).toUInt();
        QVERIFY(backEnd > 1);
        QCOMPARE(::kill(static_cast<pid_t>(backEnd), SIGTERM), 0);

        QTRY_COMPARE_WITH_TIMEOUT(tinctor.dialogs().messages().size(), std::size_t{1},
                                  AnswerWaitMs);
        QCOMPARE(tinctor.dialogs().messages().front().prompt, StreamLostText);
        QCOMPARE(tinctor.dialogs().messages().front().title, QStringLiteral("Tinctor"));
        // Every tick fails again, and tells nothing new.
        QVERIFY(test::CaptureTicks().wait(3, AnswerWaitMs));
        QCOMPARE(tinctor.packed(), FailedReadText);
        QCOMPARE(tinctor.dialogs().messages().size(), std::size_t{1});
    }
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    qDBusRegisterMetaType<QMap<QString, QStringList>>();
    if (argc < 2) {
        std::fputs("usage: tst_kwincapture seeded|restored|soak|ended [QtTest options]\n", stderr);
        return 2;
    }
    const char* phase = argv[1];
    argv[1] = argv[0];
    std::unique_ptr<QObject> test;
    if (std::strcmp(phase, "seeded") == 0)
        test = std::make_unique<TokenSession>(true);
    else if (std::strcmp(phase, "restored") == 0)
        test = std::make_unique<TokenSession>(false);
    else if (std::strcmp(phase, "soak") == 0)
        test = std::make_unique<ManySessions>();
    else if (std::strcmp(phase, "ended") == 0)
        test = std::make_unique<EndedStream>();
    else
        return 2;
    return QTest::qExec(test.get(), argc - 1, argv + 1);
}

#include "tst_kwincapture.moc"
