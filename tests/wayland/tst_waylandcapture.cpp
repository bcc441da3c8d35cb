// The Wayland capture end to end, inside the session run-session.sh builds: mutter headless,
// PipeWire, the real portal front end and the stand-in back end testportal.py, with the colour
// board painted over the screen. The main window runs here as a Wayland client; the pointer is
// moved through mutter's remote-desktop API. The first argument picks the phase, one process
// each, in the order the script runs them:
//   missing   no portal on the bus yet
//   first     no token saved: the sharing dialog, then live readouts
//   restored  the token from "first": no dialog, live readouts
//   revoked   the desktop ends the screen cast under a running capture
//   refused   no token, and the user refuses
//   pick      a portal without cursor metadata: the one-shot colour pick
//   scaled    monitors at scale 2 or mixed scales (session-scaled.sh): the pixel under the
//             pointer on both sides of the edge between the monitors, read again and again
//   clipboard readouts copied to the Wayland clipboard, and the run ends clean

#include "capture/captureloop.h"
#include "capture/samplerfactory.h"
#include "capture/wayland/portal/portaltokenstore.h"

#include "buscall.h"
#include "captureticks.h"
#include "colourboard.h"
#include "filemode.h"
#include "programwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <cstring>
#include <vector>

using namespace tinctor;
using test::busCall;
using test::ProgramWindow;
using test::succeeded;

namespace {

const QString RefusedText =
    QStringLiteral("Cattura non disponibile: la condivisione dello schermo è stata rifiutata.");
const QString StreamLostText =
    QStringLiteral("Cattura interrotta: il flusso dello schermo (PipeWire) si è chiuso.");
const QString NoPortalText = QStringLiteral(
    "Cattura non disponibile: il servizio di condivisione dello schermo (portale) non risponde.");

// The stand-in portal back end's own controls.
QDBusMessage portalDouble(const QString& method, const QVariantList& arguments = {})
{
    return busCall(QStringLiteral("org.freedesktop.impl.portal.desktop.tinctortest"),
                   QStringLiteral("/org/freedesktop/portal/desktop"),
                   QStringLiteral("org.tinctor.test.PortalDouble"), method, arguments);
}

uint dialogsShown()
{
    const QDBusMessage reply = portalDouble(QStringLiteral("DialogsShown"));
    return succeeded(reply) ? reply.arguments().value(0).toUInt() : 0xFFFFFFFFu;
}

QString objectPathIn(const QDBusMessage& reply)
{
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

using Monitors = std::array<test::BoardMonitor, 2>;

// Moves mutter's pointer through a remote-desktop session of its own, which records every
// monitor: a position on the board is given to mutter on the stream of the monitor it lies on,
// in that monitor's pixels.
class RemotePointer final {
public:
    explicit RemotePointer(const Monitors& monitors = test::BoardMonitors)
        : m_monitors(monitors)
    {}

    bool start()
    {
        const QDBusMessage session =
            busCall(Desktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), Desktop,
                    QStringLiteral("CreateSession"));
        if (!succeeded(session))
            return false;
        m_session = objectPathIn(session);
        const QDBusMessage id =
            busCall(Desktop, m_session, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"), {DesktopSession, QStringLiteral("SessionId")});
        const QVariantMap properties{{QStringLiteral("remote-desktop-session-id"),
                                      id.arguments().value(0).value<QDBusVariant>().variant()}};
        const QDBusMessage castSession =
            busCall(Cast, QStringLiteral("/org/gnome/Mutter/ScreenCast"), Cast,
                    QStringLiteral("CreateSession"), {properties});
        if (!succeeded(castSession))
            return false;
        for (const test::BoardMonitor& monitor : m_monitors) {
            const QDBusMessage stream =
                busCall(Cast, objectPathIn(castSession), Cast + QStringLiteral(".Session"),
                        QStringLiteral("RecordMonitor"),
                        {QString::fromLatin1(monitor.connector), QVariantMap()});
            if (!succeeded(stream))
                return false;
            m_streams.push_back(objectPathIn(stream));
        }
        return succeeded(busCall(Desktop, m_session, DesktopSession, QStringLiteral("Start")));
    }

    ~RemotePointer()
    {
        if (!m_session.isEmpty())
            busCall(Desktop, m_session, DesktopSession, QStringLiteral("Stop"));
    }

    // mutter rounds the pointer position it reports to the nearest whole pixel: a pointer
    // placed on the pixel's top-left corner is reported on that pixel.
    bool moveTo(int x, int y)
    {
        for (std::size_t i = 0; i < m_streams.size(); ++i) {
            const test::BoardMonitor& monitor = m_monitors[i];
            if (x < monitor.x || y < monitor.y || x >= monitor.x + monitor.width ||
                y >= monitor.y + monitor.height)
                continue;
            return succeeded(busCall(Desktop, m_session, DesktopSession,
                                     QStringLiteral("NotifyPointerMotionAbsolute"),
                                     {m_streams[i], double(x - monitor.x), double(y - monitor.y)}));
        }
        qWarning() << "no monitor at" << x << y;
        return false;
    }

private:
    const QString Desktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
    const QString DesktopSession = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
    const QString Cast = QStringLiteral("org.gnome.Mutter.ScreenCast");
    Monitors m_monitors;
    QString m_session;
    std::vector<QString> m_streams;
};

QString packedText(SampledColour colour)
{
    return QString::number(colour);
}

constexpr int AnswerWaitMs = 15000;

// Points at (x, y) right after the stream (re)starts and gives the readout once it shows that
// pixel's colour, or what it shows after AnswerWaitMs. A stream that has only just started learns
// where the pointer is from its next motion, so while the readout lags, the pointer steps off
// and back, as a hand on the mouse does.
// colourAt: the board's colour of a place, the colour board's cells by default.
QString readoutAfterStart(RemotePointer& pointer, const ProgramWindow& tinctor, int x, int y,
                          SampledColour (*colourAt)(int, int) = test::boardColourAt)
{
    const QString expected = packedText(colourAt(x, y));
    QElapsedTimer waited;
    waited.start();
    pointer.moveTo(x, y);
    while (!QTest::qWaitFor([&] { return tinctor.packed() == expected; }, 1000) &&
           waited.elapsed() < AnswerWaitMs) {
        pointer.moveTo(x == 0 ? 1 : x - 1, y);
        pointer.moveTo(x, y);
    }
    return tinctor.packed();
}

// What the readout shows after each of the next count capture ticks, where it is not expected:
// empty when every reading is. Each tick is waited for up to waitMs.
QByteArray readingsOtherThan(const ProgramWindow& tinctor, const QString& expected, int count,
                             int waitMs)
{
    test::CaptureTicks ticks;
    QStringList wrong;
    for (int i = 0; i < count; ++i) {
        if (!ticks.wait(1, waitMs))
            return QByteArrayLiteral("no capture tick came");
        if (tinctor.packed() != expected)
            wrong << tinctor.packed();
    }
    if (wrong.isEmpty())
        return {};
    return QStringLiteral("%1 of %2 readings were not %3: %4")
        .arg(wrong.size())
        .arg(count)
        .arg(expected, wrong.join(u' '))
        .toLocal8Bit();
}

// The board's places the pointer visits: cells at the corners, the edges and the middle of both
// monitors, and back.
void addBoardPlaces()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("top-left pixel") << 0 << 0;
    QTest::newRow("top-left cell") << 30 << 40;
    QTest::newRow("top-right cell") << 600 << 20;
    QTest::newRow("last pixel of a cell") << 159 << 79;
    QTest::newRow("first pixel of the next") << 160 << 80;
    QTest::newRow("bottom-left cell") << 15 << 470;
    QTest::newRow("bottom-right pixel") << 639 << 479;
    QTest::newRow("middle") << 330 << 250;
    // The second monitor has a stream of its own, placed right of the first.
    QTest::newRow("second monitor's first pixel") << 640 << 0;
    QTest::newRow("second monitor, second column") << 725 << 100;
    QTest::newRow("second monitor's last pixel") << 959 << 239;
    QTest::newRow("back on the first monitor") << 600 << 470;
}

} // namespace

// Live readouts: the phases where the screen cast runs.
class LiveCapture : public QObject {
    Q_OBJECT

public:
    explicit LiveCapture(bool restored)
        : m_restored(restored)
    {}

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QCOMPARE(chooseSamplerBackend(currentSession()), SamplerBackend::Wayland);
        const QString token = PortalTokenStore(PortalTokenStore::defaultDirectory()).load();
        QCOMPARE(token.isEmpty(), !m_restored);
        QVERIFY(m_pointer.start());
        m_dialogsBefore = dialogsShown();
        QVERIFY(m_pointer.moveTo(5, 5));
        m_tinctor = std::make_unique<ProgramWindow>();
        m_tinctor->switchCapture();
        QVERIFY(m_tinctor->capturing());
        m_tinctor->minimise();
        // The stream reports the pointer when it moves.
        QCOMPARE(readoutAfterStart(m_pointer, *m_tinctor, 6, 6),
                 packedText(test::boardColourAt(6, 6)));
    }

    void readoutFollowsPointer_data() { addBoardPlaces(); }
    void readoutFollowsPointer()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QVERIFY(m_pointer.moveTo(x, y));
        QTRY_COMPARE_WITH_TIMEOUT(m_tinctor->packed(), packedText(test::boardColourAt(x, y)),
                                  AnswerWaitMs);
    }

    void dialogOnlyWithoutToken()
    {
        QCOMPARE(dialogsShown(), m_dialogsBefore + (m_restored ? 0 : 1));
        QVERIFY(m_tinctor->dialogs().messages().empty());
    }

    void tokenKeptPrivate()
    {
        const PortalTokenStore store(PortalTokenStore::defaultDirectory());
        QVERIFY(!store.load().isEmpty());
        QCOMPARE(test::fileMode(store.filePath()), 0600);
        QCOMPARE(test::fileMode(QFileInfo(store.filePath()).absolutePath()), 0700);
    }

    // Off pauses the stream; on again, the readouts follow the pointer from where it went.
    void captureSwitchedOffAndOnAgain()
    {
        m_tinctor->switchCapture();
        QVERIFY(!m_tinctor->capturing());
        const QString frozen = m_tinctor->packed();
        QVERIFY(m_pointer.moveTo(500, 100));
        // With no timer running nothing can tick: whatever is already queued runs, and the
        // readout stays.
        QCoreApplication::processEvents();
        QVERIFY(!m_tinctor->capturing());
        QCOMPARE(m_tinctor->packed(), frozen);
        m_tinctor->switchCapture();
        QCOMPARE(readoutAfterStart(m_pointer, *m_tinctor, 510, 110),
                 packedText(test::boardColourAt(510, 110)));
        QCOMPARE(dialogsShown(), m_dialogsBefore + (m_restored ? 0 : 1));
    }

    void cleanupTestCase() { m_tinctor.reset(); }

private:
    bool m_restored;
    RemotePointer m_pointer;
    uint m_dialogsBefore = 0;
    std::unique_ptr<ProgramWindow> m_tinctor;
};

// No live capture: the readouts show the failed read, and one message says why.
class FailedCapture : public QObject {
    Q_OBJECT

public:
    FailedCapture(QString message, bool refuse)
        : m_message(std::move(message))
        , m_refuse(refuse)
    {}

private slots:
    void failedReadsAndOneMessage()
    {
        if (m_refuse)
            QVERIFY(succeeded(portalDouble(QStringLiteral("SetRefuse"), {true})));
        ProgramWindow tinctor;
        tinctor.switchCapture();
        QTRY_COMPARE_WITH_TIMEOUT(tinctor.dialogs().messages().size(), std::size_t{1},
                                  AnswerWaitMs);
        const auto& message = tinctor.dialogs().messages().front();
        QCOMPARE(message.prompt, m_message);
        QCOMPARE(message.title, QStringLiteral("Tinctor"));
        QTRY_COMPARE_WITH_TIMEOUT(tinctor.packed(), QStringLiteral("-1"), AnswerWaitMs);
        // Every tick fails again, and tells nothing new.
        QVERIFY(test::CaptureTicks().wait(3, AnswerWaitMs));
        QCOMPARE(tinctor.dialogs().messages().size(), std::size_t{1});
        if (m_refuse) {
            QVERIFY(PortalTokenStore(PortalTokenStore::defaultDirectory()).load().isEmpty());
            portalDouble(QStringLiteral("SetRefuse"), {false});
        }
    }

private:
    QString m_message;
    bool m_refuse;
};

// A portal without cursor metadata: capture on asks for one pixel, and shows it until off.
class PickFallback : public QObject {
    Q_OBJECT

private slots:
    void pickedColourShownUntilOff()
    {
        const uint before = dialogsShown();
        ProgramWindow tinctor;
        tinctor.switchCapture();
        // The stand-in answers the pick with red 0.2, green 0.4, blue 0.6.
        QTRY_COMPARE_WITH_TIMEOUT(tinctor.packed(), packedText(packColour(51, 102, 153)),
                                  AnswerWaitMs);
        QCOMPARE(dialogsShown(), before + 1);
        // The ticks that follow show the same pixel, and ask nothing more.
        QVERIFY(test::CaptureTicks().wait(3, AnswerWaitMs));
        QCOMPARE(tinctor.packed(), packedText(packColour(51, 102, 153)));
        QVERIFY(tinctor.dialogs().messages().empty());
        // Every switch on is a new pick.
        tinctor.switchCapture();
        tinctor.switchCapture();
        QTRY_COMPARE_WITH_TIMEOUT(dialogsShown(), before + 2, AnswerWaitMs);
    }
};

// The desktop ends the screen cast while capture runs: failed reads and one message; the next
// switch on starts a new session from the token, without a dialog.
class RevokedSharing : public QObject {
    Q_OBJECT

private slots:
    void failsThenStartsAgain()
    {
        RemotePointer pointer;
        QVERIFY(pointer.start());
        const uint before = dialogsShown();
        QVERIFY(pointer.moveTo(20, 20));
        ProgramWindow tinctor;
        tinctor.switchCapture();
        tinctor.minimise();
        QCOMPARE(readoutAfterStart(pointer, tinctor, 21, 21),
                 packedText(test::boardColourAt(21, 21)));

        const QDBusMessage stopped = portalDouble(QStringLiteral("StopSharing"));
        QCOMPARE(stopped.arguments().value(0).toUInt(), 1u);
        QTRY_COMPARE_WITH_TIMEOUT(tinctor.dialogs().messages().size(), std::size_t{1},
                                  AnswerWaitMs);
        QCOMPARE(tinctor.dialogs().messages().front().prompt, StreamLostText);
        QTRY_COMPARE_WITH_TIMEOUT(tinctor.packed(), QStringLiteral("-1"), AnswerWaitMs);

        tinctor.switchCapture();
        tinctor.switchCapture();
        QCOMPARE(readoutAfterStart(pointer, tinctor, 300, 30),
                 packedText(test::boardColourAt(300, 30)));
        QCOMPARE(dialogsShown(), before);
        QCOMPARE(tinctor.dialogs().messages().size(), std::size_t{1});
    }
};

// Monitors at scale 2, or at scales 1 and 2, in either of mutter's layout modes: the pixel under
// the pointer on both sides of the edge between the monitors. Near that edge mutter reports the
// pointer to both streams, to one of them at a position off its frame; with the board's
// heartbeat both streams keep sending frames with the pointer, in any order, so a reading that
// depends on which stream spoke last changes from tick to tick. Each place is read many times.
class ScaledCapture : public QObject {
    Q_OBJECT

    // A move shows within a tick or two; a readout still wrong after this is wrong.
    static constexpr int MoveWaitMs = 4000;
    // The readout after each of that many ticks.
    static constexpr int Readings = 8;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(m_pointer.start());
        QVERIFY(m_pointer.moveTo(300, 300));
        m_tinctor = std::make_unique<ProgramWindow>();
        m_tinctor->switchCapture();
        QVERIFY(m_tinctor->capturing());
        m_tinctor->minimise();
        QCOMPARE(readoutAfterStart(m_pointer, *m_tinctor, 301, 301),
                 packedText(test::boardColourAt(301, 301)));
    }

    // In the order the pointer visits them; the first monitor ends at x 1599, the second begins
    // at 1600 and is the taller.
    void pixelUnderThePointer_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("first monitor, middle") << 800 << 480;
        QTest::newRow("first monitor, last column") << 1599 << 100;
        QTest::newRow("second monitor, first column") << 1600 << 100;
        // Read at half the y, this is the cell above.
        QTest::newRow("second monitor, second column") << 1601 << 130;
        QTest::newRow("back on the first monitor's last column") << 1599 << 130;
        QTest::newRow("first monitor, last column, low") << 1599 << 900;
        QTest::newRow("second monitor, first column, low") << 1600 << 900;
        QTest::newRow("second monitor, below the first") << 1700 << 1100;
        QTest::newRow("second monitor's last pixel") << 2879 << 1199;
        QTest::newRow("first monitor's first pixel") << 0 << 0;
    }

    void pixelUnderThePointer()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        const QString expected = packedText(test::boardColourAt(x, y));
        QVERIFY(m_pointer.moveTo(x, y));
        QTRY_COMPARE_WITH_TIMEOUT(m_tinctor->packed(), expected, MoveWaitMs);
        const QByteArray unsteady = readingsOtherThan(*m_tinctor, expected, Readings, MoveWaitMs);
        QVERIFY2(unsteady.isEmpty(), unsteady.constData());
    }

    void cleanupTestCase() { m_tinctor.reset(); }

private:
    RemotePointer m_pointer{test::ScaledBoardMonitors};
    std::unique_ptr<ProgramWindow> m_tinctor;
};

// Monitors at fractional scales in mutter's logical layout, the board drawn pixel for pixel by
// pixelboard, every pixel in a colour of its own: the readout is the pixel under the pointer at
// each monitor's first and last columns and rows and on both sides of the edge between them.
//
// The monitors are 1920 x 1080, where the scales mutter offers (1.25, 1.5, 1.73913) give a whole
// logical size. At 1.25 and 1.5 mutter shows the board's buffer one to one. At 1.73913, a scale
// no binary fraction holds, mutter 43 leaves the first monitor's last pixel column black (the
// buffer one to one up to it): the readout there is black, and those places are expected to
// fail until mutter fills the column (TINCTOR_BOARD_SCALES gives the scales the session asked
// for). On 1600 x 960 at 1.50235 it is worse: the 639 logical rows fill 959 pixel rows, one row
// of the buffer dropped between rows 760 and 820, the last row black.
class FractionalCapture : public QObject {
    Q_OBJECT

    static constexpr int MoveWaitMs = 4000;
    static constexpr int Readings = 4;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(m_pointer.start());
        QVERIFY(m_pointer.moveTo(300, 300));
        m_tinctor = std::make_unique<ProgramWindow>();
        m_tinctor->switchCapture();
        QVERIFY(m_tinctor->capturing());
        m_tinctor->minimise();
        QCOMPARE(readoutAfterStart(m_pointer, *m_tinctor, 301, 301, test::placeColourAt),
                 packedText(test::placeColourAt(301, 301)));
    }

    // Two monitors of 1920 x 1080 pixels, side by side.
    void pixelUnderThePointer_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("first monitor's first pixel") << 0 << 0;
        QTest::newRow("first monitor, first row") << 777 << 0;
        QTest::newRow("first monitor, first column") << 0 << 555;
        QTest::newRow("first monitor, middle") << 961 << 539;
        QTest::newRow("first monitor, last row") << 1234 << 1079;
        QTest::newRow("first monitor, last column") << 1919 << 333;
        QTest::newRow("second monitor, first column") << 1920 << 333;
        QTest::newRow("second monitor, second column") << 1921 << 334;
        QTest::newRow("back on the first monitor's last column") << 1919 << 334;
        QTest::newRow("first monitor's last pixel") << 1919 << 1079;
        QTest::newRow("second monitor's first pixel") << 1920 << 0;
        QTest::newRow("second monitor, first row") << 2345 << 0;
        QTest::newRow("second monitor, last row") << 2801 << 1079;
        QTest::newRow("second monitor, last column") << 3839 << 540;
        QTest::newRow("second monitor's last pixel") << 3839 << 1079;
    }

    void pixelUnderThePointer()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        const QString expected = packedText(test::placeColourAt(x, y));
        QVERIFY(m_pointer.moveTo(x, y));
        const bool lastColumnBlack =
            x == test::FractionalBoardMonitors[0].width - 1 &&
            qEnvironmentVariable("TINCTOR_BOARD_SCALES").startsWith(QLatin1String("1.75"));
        if (lastColumnBlack) {
            // Waited for once, not again at length as QTRY_COMPARE would.
            QEXPECT_FAIL("", "mutter 43 leaves the monitor's last column black at 1.73913", Abort);
            QVERIFY(QTest::qWaitFor([&] { return m_tinctor->packed() == expected; }, MoveWaitMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_tinctor->packed(), expected, MoveWaitMs);
        const QByteArray unsteady = readingsOtherThan(*m_tinctor, expected, Readings, MoveWaitMs);
        QVERIFY2(unsteady.isEmpty(), unsteady.constData());
    }

    void cleanupTestCase() { m_tinctor.reset(); }

private:
    RemotePointer m_pointer{test::FractionalBoardMonitors};
    std::unique_ptr<ProgramWindow> m_tinctor;
};

// Readouts copied as a Wayland client: each click puts the readout's text on the clipboard.
// The phase runs to the process's end like the program, so that under the sanitizer build
// whatever the copies or the teardown leave behind fails it.
class ClipboardCopy : public QObject {
    Q_OBJECT

private slots:
    void clickedReadoutsOnTheClipboard()
    {
        ProgramWindow tinctor;
        std::size_t copies = 0;
        for (const char* name : {"DEC(0)", "ESA(1)", "DEC(2)", "INTE", "HTM"}) {
            QLabel* readout = tinctor.label(QString::fromLatin1(name));
            QVERIFY2(readout != nullptr, name);
            QTest::mouseClick(readout, Qt::LeftButton);
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), readout->text());
            QCOMPARE(tinctor.dialogs().messages().size(), ++copies);
            QCOMPARE(tinctor.dialogs().messages().back().prompt,
                     QStringLiteral("Codice in Memoria"));
        }
    }
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fputs("usage: tst_waylandcapture "
                   "missing|first|restored|revoked|refused|pick|clipboard|scaled|fractional "
                   "[QtTest options]\n",
                   stderr);
        return 2;
    }
    const char* phase = argv[1];
    argv[1] = argv[0];
    std::unique_ptr<QObject> test;
    if (std::strcmp(phase, "missing") == 0)
        test = std::make_unique<FailedCapture>(NoPortalText, false);
    else if (std::strcmp(phase, "first") == 0)
        test = std::make_unique<LiveCapture>(false);
    else if (std::strcmp(phase, "restored") == 0)
        test = std::make_unique<LiveCapture>(true);
    else if (std::strcmp(phase, "revoked") == 0)
        test = std::make_unique<RevokedSharing>();
    else if (std::strcmp(phase, "refused") == 0)
        test = std::make_unique<FailedCapture>(RefusedText, true);
    else if (std::strcmp(phase, "pick") == 0)
        test = std::make_unique<PickFallback>();
    else if (std::strcmp(phase, "scaled") == 0)
        test = std::make_unique<ScaledCapture>();
    else if (std::strcmp(phase, "fractional") == 0)
        test = std::make_unique<FractionalCapture>();
    else if (std::strcmp(phase, "clipboard") == 0)
        test = std::make_unique<ClipboardCopy>();
    else
        return 2;
    return QTest::qExec(test.get(), argc - 1, argv + 1);
}

#include "tst_waylandcapture.moc"
