// The Wayland capture end to end, inside the session run-session.sh builds: mutter headless,
// PipeWire, the real portal front end and the stand-in back end testportal.py, with the colour
// board painted over the screen. The main window runs here as a Wayland client; the pointer is
// moved through mutter's remote-desktop API. The tests of a live session are the ones every
// desktop runs (livesession.h, endedstream.h), on the desktops described here. The first
// argument picks the phase, one process each, in the order the script runs them:
//   missing   no portal on the bus yet
//   first     no token saved: the sharing dialog, then live readouts
//   restored  the token from "first": no dialog, live readouts
//   revoked   the desktop ends the screen cast under a running capture
//   refused   no token, and the user refuses
//   pick      a portal without cursor metadata: the one-shot colour pick
//   scaled    monitors at scale 2 or mixed scales (session-scaled.sh): the pixel under the
//             pointer on both sides of the edge between the monitors, read again and again
//   fractional  monitors at fractional scales (session-fractional.sh), likewise, every pixel
//             of the board a colour of its own
//   clipboard readouts copied to the Wayland clipboard, and the run ends clean

#include "buscall.h"
#include "captureticks.h"
#include "colourboard.h"
#include "desktop.h"
#include "endedstream.h"
#include "livesession.h"
#include "mutterpointer.h"
#include "programwindow.h"
#include "runphase.h"
#include "sessionfixture.h"

#include "capture/wayland/portal/portaltokenstore.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusMessage>
#include <QLabel>
#include <QTest>

using namespace tinctor;
using namespace tinctor::test;

namespace {

const QString RefusedText =
    QStringLiteral("Cattura non disponibile: la condivisione dello schermo è stata rifiutata.");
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

// The stand-in's "stop sharing" button: it ends the one screen cast there is.
bool stopSharing()
{
    const QDBusMessage stopped = portalDouble(QStringLiteral("StopSharing"));
    const uint sessions = stopped.arguments().value(0).toUInt();
    if (sessions != 1)
        qWarning() << "the portal stopped" << sessions << "screen casts, not 1";
    return succeeded(stopped) && sessions == 1;
}

template <std::size_t Count>
std::vector<SessionMonitor> monitorsOf(const std::array<SessionMonitor, Count>& monitors)
{
    return {monitors.begin(), monitors.end()};
}

// mutter on two monitors at scale 1 (session.sh), the colour board painted over them.
const Desktop Mutter{
    .monitors = monitorsOf(BoardMonitors),
    .pointer = [] { return std::make_unique<MutterPointer>(monitorsOf(BoardMonitors)); },
    .colourAt = boardColourAt,
    // Cells at the corners, the edges and the middle of both monitors, and back. The second
    // monitor has a stream of its own, placed right of the first.
    .places =
        {
            {"top-left pixel", 0, 0},
            {"top-left cell", 30, 40},
            {"top-right cell", 600, 20},
            {"last pixel of a cell", 159, 79},
            {"first pixel of the next", 160, 80},
            {"bottom-left cell", 15, 470},
            {"bottom-right pixel", 639, 479},
            {"middle", 330, 250},
            {"second monitor's first pixel", 640, 0},
            {"second monitor, second column", 725, 100},
            {"second monitor's last pixel", 959, 239},
            {"back on the first monitor", 600, 470},
        },
    .dialogsShown = dialogsShown,
    .endCast = stopSharing,
    .startsAgainAfterEnd = true,
};

// Monitors at scale 2, or at scales 1 and 2 (session-scaled.sh), the first ending at x 1599, the
// second beginning at 1600 and the taller. Near the edge between them mutter reports the pointer
// to both streams, to one of them at a position off its frame; with the board's heartbeat both
// streams keep sending frames with the pointer, in any order, so a reading that depends on which
// stream spoke last changes from tick to tick.
const Desktop ScaledMutter{
    .monitors = monitorsOf(ScaledBoardMonitors),
    .pointer = [] { return std::make_unique<MutterPointer>(monitorsOf(ScaledBoardMonitors)); },
    .colourAt = boardColourAt,
    // In the order the pointer visits them.
    .places =
        {
            {"first monitor, middle", 800, 480},
            {"first monitor, last column", 1599, 100},
            {"second monitor, first column", 1600, 100},
            // Read at half the y, this is the cell above.
            {"second monitor, second column", 1601, 130},
            {"back on the first monitor's last column", 1599, 130},
            {"first monitor, last column, low", 1599, 900},
            {"second monitor, first column, low", 1600, 900},
            {"second monitor, below the first", 1700, 1100},
            {"second monitor's last pixel", 2879, 1199},
            {"first monitor's first pixel", 0, 0},
        },
};

// Two monitors of 1920 x 1080 pixels side by side at fractional scales in mutter's logical
// layout (session-fractional.sh), the board drawn pixel for pixel by pixelboard, every pixel in
// a colour of its own: the places are each monitor's first and last columns and rows and both
// sides of the edge between them.
//
// The monitors are 1920 x 1080, where the scales mutter offers (1.25, 1.5, 1.73913) give a whole
// logical size. At 1.25 and 1.5 mutter shows the board's buffer one to one. At 1.73913, a scale
// no binary fraction holds, mutter 43 leaves the first monitor's last pixel column black (the
// buffer one to one up to it): the readout there is black, and those places are expected to
// fail until mutter fills the column (TINCTOR_BOARD_SCALES gives the scales the session asked
// for). On 1600 x 960 at 1.50235 it is worse: the 639 logical rows fill 959 pixel rows, one row
// of the buffer dropped between rows 760 and 820, the last row black.
const Desktop FractionalMutter{
    .monitors = monitorsOf(FractionalBoardMonitors),
    .pointer = [] { return std::make_unique<MutterPointer>(monitorsOf(FractionalBoardMonitors)); },
    .colourAt = placeColourAt,
    .places =
        {
            {"first monitor's first pixel", 0, 0},
            {"first monitor, first row", 777, 0},
            {"first monitor, first column", 0, 555},
            {"first monitor, middle", 961, 539},
            {"first monitor, last row", 1234, 1079},
            {"first monitor, last column", 1919, 333},
            {"second monitor, first column", 1920, 333},
            {"second monitor, second column", 1921, 334},
            {"back on the first monitor's last column", 1919, 334},
            {"first monitor's last pixel", 1919, 1079},
            {"second monitor's first pixel", 1920, 0},
            {"second monitor, first row", 2345, 0},
            {"second monitor, last row", 2801, 1079},
            {"second monitor, last column", 3839, 540},
            {"second monitor's last pixel", 3839, 1079},
        },
};

// The places where mutter 43 is known to show black at the scales the session asked for.
bool lastColumnBlack(int x, int)
{
    return x == FractionalBoardMonitors[0].width - 1 &&
           qEnvironmentVariable("TINCTOR_BOARD_SCALES").startsWith(QLatin1String("1.75"));
}

} // namespace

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
        QTRY_COMPARE_WITH_TIMEOUT(tinctor.packed(), readoutText(FailedRead), AnswerWaitMs);
        // Every tick fails again, and tells nothing new.
        QVERIFY(CaptureTicks().wait(3, AnswerWaitMs));
        QCOMPARE(tinctor.dialogs().messages().size(), std::size_t{1});
        if (m_refuse) {
            QVERIFY(savedToken().isEmpty());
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
        const QString picked = readoutText(packColour(51, 102, 153));
        QTRY_COMPARE_WITH_TIMEOUT(tinctor.packed(), picked, AnswerWaitMs);
        QCOMPARE(dialogsShown(), before + 1);
        // The ticks that follow show the same pixel, and ask nothing more.
        QVERIFY(CaptureTicks().wait(3, AnswerWaitMs));
        QCOMPARE(tinctor.packed(), picked);
        QVERIFY(tinctor.dialogs().messages().empty());
        // Every switch on is a new pick.
        tinctor.switchCapture();
        tinctor.switchCapture();
        QTRY_COMPARE_WITH_TIMEOUT(dialogsShown(), before + 2, AnswerWaitMs);
    }
};

// Monitors at scale 2, mixed or fractional scales, in either of mutter's layout modes: the pixel
// under the pointer at each of the desktop's places, read many times once it shows. There the
// program's screen is not the layout's pixels, so the readout alone tells where the pointer is.
class ScaledReadouts : public QObject {
    Q_OBJECT

    // A move shows within a tick or two; a readout still wrong after this is wrong.
    static constexpr int MoveWaitMs = 4000;

public:
    // readings: the readout after each of that many ticks. knownBlack: the places mutter is
    // known to show black, where a failure is expected.
    ScaledReadouts(const Desktop& desktop, int readings, bool (*knownBlack)(int, int) = nullptr)
        : m_session(desktop)
        , m_readings(readings)
        , m_knownBlack(knownBlack)
    {}

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(m_session.pointer().start());
        QVERIFY(m_session.pointer().moveTo(300, 300));
        m_session.openProgram();
        QVERIFY(m_session.program().capturing());
        const QString expected = m_session.readoutAt(301, 301);
        const QByteArray failure = m_session.pointAfterStart(
            301, 301, [&] { return m_session.program().packed() == expected; });
        QVERIFY2(failure.isEmpty(), failure.constData());
    }

    void pixelUnderThePointer_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        for (const Place& place : m_session.desktop().places)
            QTest::newRow(place.name) << place.x << place.y;
    }

    void pixelUnderThePointer()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        const QString expected = m_session.readoutAt(x, y);
        QVERIFY(m_session.pointer().moveTo(x, y));
        if (m_knownBlack && m_knownBlack(x, y)) {
            // Waited for once, not again at length as QTRY_COMPARE would.
            QEXPECT_FAIL("", "mutter 43 leaves the monitor's last column black at 1.73913", Abort);
            QVERIFY(QTest::qWaitFor([&] { return m_session.program().packed() == expected; },
                                    MoveWaitMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_session.program().packed(), expected, MoveWaitMs);
        const QByteArray unsteady = m_session.readingsOtherThan(expected, m_readings, MoveWaitMs);
        QVERIFY2(unsteady.isEmpty(), unsteady.constData());
    }

    void cleanupTestCase() { m_session.closeProgram(); }

private:
    SessionFixture m_session;
    int m_readings;
    bool (*m_knownBlack)(int, int);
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
    return runPhase(
        argc, argv,
        {
            {"missing", [] { return std::make_unique<FailedCapture>(NoPortalText, false); }},
            {"first",
             [] { return std::make_unique<LiveSession>(Mutter, LiveSession::Token::None); }},
            {"restored",
             [] { return std::make_unique<LiveSession>(Mutter, LiveSession::Token::Kept); }},
            {"revoked", [] { return std::make_unique<EndedStream>(Mutter); }},
            {"refused", [] { return std::make_unique<FailedCapture>(RefusedText, true); }},
            {"pick", [] { return std::make_unique<PickFallback>(); }},
            {"scaled", [] { return std::make_unique<ScaledReadouts>(ScaledMutter, 8); }},
            {"fractional",
             [] { return std::make_unique<ScaledReadouts>(FractionalMutter, 4, lastColumnBlack); }},
            {"clipboard", [] { return std::make_unique<ClipboardCopy>(); }},
        });
}

#include "tst_waylandcapture.moc"
