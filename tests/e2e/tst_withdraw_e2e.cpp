// The real program's main window withdrawn by another client: unmapped behind the program's back,
// and so forgotten by the window manager. The program maps it again where it was, and leaves alone
// a window that the window manager has minimised or hidden and keeps.

#include "processusage.h"
#include "tinctordriver.h"
#include "xsession.h"

#include "privatebus.h"
#include "xcbsupport/xcbsupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>

#include <algorithm>
#include <array>

using namespace tinctor;
using namespace tinctor::e2e;

namespace {

const QString MainTitle = QStringLiteral("Tinctor");
const QString RefusalTitle = QStringLiteral("Rileva istanza attiva");
const QString LockName = QStringLiteral("tinctor.lock");

// Generous, for a loaded machine running the tests in parallel: each wait ends with its event.
constexpr int TimeoutMs = 20000;

const QColor RootColour(0x12, 0xab, 0xf0);
const QString RootColourName = QStringLiteral("#12abf0");
// Away from the centred main window, over the root.
constexpr QPoint OverTheRoot{20, 20};

// The program maps its window again at most this often.
constexpr qint64 RemapIntervalMs = 1000;

QString idText(WindowId window)
{
    return QString::number(window);
}

// Waits until the condition holds; false when it does not within the timeout.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = TimeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

QByteArray windowInfo(const XSession& x, WindowId window, const QStringList& options = {})
{
    return x
        .run(QStringLiteral("xwininfo"),
             QStringList{QStringLiteral("-id"), idText(window)} + options)
        .out;
}

bool viewable(const XSession& x, WindowId window)
{
    return windowInfo(x, window).contains("Map State: IsViewable");
}

bool unmapped(const XSession& x, WindowId window)
{
    return windowInfo(x, window).contains("Map State: IsUnMapped");
}

// The window that holds it: the window manager's frame, or the root once it has let it go.
WindowId parentOf(const XSession& x, WindowId window)
{
    static const QRegularExpression parent(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    const auto match =
        parent.match(QString::fromLatin1(windowInfo(x, window, {QStringLiteral("-children")})));
    return match.hasMatch() ? match.captured(1).toUInt(nullptr, 16) : 0;
}

// The state the window manager keeps for the window in WM_STATE ("Normal", "Iconic"); empty when
// it keeps none, as for a window withdrawn.
QString wmState(const XSession& x, WindowId window)
{
    static const QRegularExpression state(QStringLiteral("window state: (\\w+)"));
    const ToolResult said = x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), idText(window),
                                                            QStringLiteral("WM_STATE")});
    const auto match = state.match(QString::fromLatin1(said.out));
    return match.hasMatch() ? match.captured(1) : QString();
}

// The window's own area on the screen; empty when it cannot be read.
QRect clientArea(const XSession& x, WindowId window)
{
    const auto geometry = x.geometry(window);
    return geometry ? geometry->client : QRect();
}

bool xdotool(const XSession& x, const QStringList& arguments)
{
    return x.run(QStringLiteral("xdotool"), arguments).ok();
}

// waitForFinished() alone is false for a process that has ended already.
bool ended(QProcess& process, int timeoutMs = TimeoutMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

bool endedWithStatusZero(QProcess& process)
{
    return ended(process) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A client of the test's own on the session's display, for what the X tools cannot do: withdraw a
// window as the ICCCM asks, keep withdrawing it, and wait until the program and the window manager
// have dealt with everything sent before.
class XClient final {
public:
    explicit XClient(const QString& display);
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool isReady() const { return m_probe != XCB_WINDOW_NONE; }
    WindowId root() const { return m_root; }

    // Unmaps the window and tells the window manager with a synthetic UnmapNotify to the root,
    // the only word it gets for a window that is unmapped already, a minimised one.
    bool withdraw(WindowId window);
    // Waits until the program that owns the window has answered a ping, which it does only once
    // it has handled every event before, and then until the window manager has answered a
    // request: whatever either does about earlier events is done by then.
    bool settle(WindowId window);
    // The first half alone, for a window manager that answers no such request. Whether the
    // program then set the window's WM_HINTS since the watch began, as it does just before it
    // maps the window again, tells whether it tried to.
    bool settleProgram(WindowId window);
    void watchHints(WindowId window);
    bool hintsChanged() const { return m_hintsChanged; }
    // Unmaps the window, waits until it is mapped again, and so on, as often as asked; gives back
    // how many times it came back.
    int keepWithdrawing(WindowId window, int times);

private:
    xcb_connection_t* connection() const { return m_connection.get(); }
    void sendClientMessage(xcb_window_t to, xcb_window_t about, xcb_atom_t type,
                           const std::array<quint32, 5>& data, quint32 mask);
    bool isMapped(WindowId window);
    template <typename Match>
    bool waitFor(Match match, int timeoutMs = TimeoutMs);

    xcb::Connection m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_probe = XCB_WINDOW_NONE; // a window of ours the window manager never frames
    std::array<xcb_atom_t, 4> m_atoms{};
    quint32 m_tag = 0;
    WindowId m_watched = XCB_WINDOW_NONE;
    bool m_hintsChanged = false;
};

enum Atom { WmProtocols, Ping, RequestFrameExtents, FrameExtents };

XClient::XClient(const QString& display)
{
    int screenNumber = 0;
    m_connection.reset(xcb_connect(display.toLocal8Bit().constData(), &screenNumber));
    if (xcb_connection_has_error(connection()) != 0)
        return;
    const xcb_screen_t* screen = xcb::screenOfNumber(xcb_get_setup(connection()), screenNumber);
    if (screen == nullptr)
        return;
    m_root = screen->root;
    m_atoms =
        xcb::internAtoms<4>(connection(), {"WM_PROTOCOLS", "_NET_WM_PING",
                                           "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    // The answers to pings come to the root.
    const quint32 rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const quint32 probeEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_window_t probe = xcb_generate_id(connection());
    const xcb::Reply<xcb_generic_error_t> rootError(
        xcb_request_check(connection(), xcb_change_window_attributes_checked(
                                            connection(), m_root, XCB_CW_EVENT_MASK, &rootEvents)));
    const xcb::Reply<xcb_generic_error_t> probeError(xcb_request_check(
        connection(),
        xcb_create_window_checked(connection(), XCB_COPY_FROM_PARENT, probe, m_root, 0, 0, 1, 1, 0,
                                  XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                  XCB_CW_EVENT_MASK, &probeEvents)));
    const bool atomsKnown =
        std::find(m_atoms.begin(), m_atoms.end(), xcb_atom_t{XCB_ATOM_NONE}) == m_atoms.end();
    if (!rootError && !probeError && atomsKnown)
        m_probe = probe;
}

void XClient::sendClientMessage(xcb_window_t to, xcb_window_t about, xcb_atom_t type,
                                const std::array<quint32, 5>& data, quint32 mask)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = about;
    message.type = type;
    std::copy(data.begin(), data.end(), std::begin(message.data.data32));
    xcb_send_event(connection(), 0, to, mask, reinterpret_cast<const char*>(&message));
}

template <typename Match>
bool XClient::waitFor(Match match, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    xcb_flush(connection());
    while (xcb_connection_has_error(connection()) == 0) {
        while (const xcb::Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection())})
            if (match(*event))
                return true;
        if (deadline.hasExpired())
            return false;
        pollfd socket{xcb_get_file_descriptor(connection()), POLLIN, 0};
        poll(&socket, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
    }
    return false;
}

bool XClient::withdraw(WindowId window)
{
    xcb_unmap_window(connection(), window);
    xcb_unmap_notify_event_t notice{};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = m_root;
    notice.window = window;
    xcb_send_event(connection(), 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&notice));
    return xcb_flush(connection()) > 0;
}

void XClient::watchHints(WindowId window)
{
    const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection(), window, XCB_CW_EVENT_MASK, &events);
    m_watched = window;
    m_hintsChanged = false;
}

bool XClient::settleProgram(WindowId window)
{
    // The tag goes where the ping's answer carries it back untouched; its time stays "now".
    const quint32 tag = ++m_tag;
    sendClientMessage(window, window, m_atoms[WmProtocols],
                      {m_atoms[Ping], XCB_CURRENT_TIME, window, tag, 0}, XCB_EVENT_MASK_NO_EVENT);
    return waitFor([&](const xcb_generic_event_t& event) {
        const auto kind = event.response_type & 0x7F;
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (kind == XCB_PROPERTY_NOTIFY && change.window == m_watched &&
            change.atom == XCB_ATOM_WM_HINTS)
            m_hintsChanged = true;
        if (kind != XCB_CLIENT_MESSAGE)
            return false;
        const auto& answer = reinterpret_cast<const xcb_client_message_event_t&>(event);
        return answer.data.data32[0] == m_atoms[Ping] && answer.data.data32[3] == tag;
    });
}

bool XClient::settle(WindowId window)
{
    if (!settleProgram(window))
        return false;
    sendClientMessage(m_root, m_probe, m_atoms[RequestFrameExtents], {},
                      XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    return waitFor([&](const xcb_generic_event_t& event) {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return (event.response_type & 0x7F) == XCB_PROPERTY_NOTIFY && change.window == m_probe &&
               change.atom == m_atoms[FrameExtents];
    });
}

bool XClient::isMapped(WindowId window)
{
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

int XClient::keepWithdrawing(WindowId window, int times)
{
    const quint32 events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection(), window, XCB_CW_EVENT_MASK, &events);
    if (!isMapped(window))
        return 0;
    int cameBack = 0;
    for (int round = 0; round < times; ++round) {
        xcb_unmap_window(connection(), window);
        const bool mapped = waitFor([window](const xcb_generic_event_t& event) {
            return (event.response_type & 0x7F) == XCB_MAP_NOTIFY &&
                   reinterpret_cast<const xcb_map_notify_event_t&>(event).window == window;
        });
        if (!mapped)
            break;
        ++cameBack;
    }
    return cameBack;
}

} // namespace

class TestWithdrawE2E final : public QObject {
    Q_OBJECT

private slots:
    void withdrawnWindowComesBack_data();
    void withdrawnWindowComesBack();
    void keptWindowIsLeftAlone_data();
    void keptWindowIsLeftAlone();
    void secondStartWhileWithdrawn();
    void persistentWithdrawalCostsLittle();
    void eachWindowManager_data();
    void eachWindowManager();
};

void TestWithdrawE2E::withdrawnWindowComesBack_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<QPoint>("movedTo"); // null: left where the program put it
    QTest::newRow("centred") << true << QPoint();
    QTest::newRow("moved first") << true << QPoint(100, 150);
    // No window manager keeps any state: an unmapped window is a withdrawn one.
    QTest::newRow("no window manager") << false << QPoint();
}

// Another client unmaps the main window; the window manager lets it go. The program maps it again
// in its place, and goes on as before: capture runs, the copy menu copies, Alt+E ends it.
void TestWithdrawE2E::withdrawnWindowComesBack()
{
    QFETCH(bool, windowManager);
    QFETCH(QPoint, movedTo);
    XSession x({.windowManager = windowManager});
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    QVERIFY(x.paintRoot(RootColourName));
    QVERIFY(x.movePointer(OverTheRoot));
    TinctorDriver tinctor(x);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    const WindowId window = tinctor.window();
    if (!movedTo.isNull()) {
        QVERIFY(xdotool(x, {QStringLiteral("windowmove"), idText(window),
                            QString::number(movedTo.x()), QString::number(movedTo.y())}));
        QVERIFY2(waitUntil([&] { return clientArea(x, window).topLeft() == movedTo; }),
                 "the window did not move");
    }
    QVERIFY(tinctor.startCapture());
    QVERIFY2(tinctor.waitForCaptureSwatch(RootColour), "capture does not run");
    const auto before = x.geometry(window);
    QVERIFY(before);
    const WindowId frame = parentOf(x, window);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(xdotool(x, {QStringLiteral("windowunmap"), idText(window)}));
    QVERIFY2(waitUntil([&] { return viewable(x, window); }), "the withdrawn window stays away");
    qInfo("viewable again %lld ms after the unmap", clock.elapsed());
    const auto after = x.geometry(window);
    QVERIFY(after);
    QCOMPARE(after->client, before->client);
    if (windowManager) {
        // Taken on afresh: it was withdrawn indeed, and is shown as a managed window again.
        QVERIFY(parentOf(x, window) != frame);
        QCOMPARE(wmState(x, window), QStringLiteral("Normal"));
    }

    QCOMPARE(tinctor.copy(TinctorDriver::Copy::Html), std::optional<QByteArray>("12ABF0"));
    QProcess& program = tinctor.process();
    QVERIFY(tinctor.keys(QStringLiteral("alt+e")));
    QVERIFY2(endedWithStatusZero(program), "Alt+E did not end the program");
    QCOMPARE(program.readAllStandardError(), QByteArray());
    QVERIFY(!QFile::exists(x.runtimeDir() + QLatin1Char('/') + LockName));
}

void TestWithdrawE2E::keptWindowIsLeftAlone_data()
{
    // xdotool's arguments that hide the window, and those that bring it back; "{window}" stands
    // for the main window. Then, whether a client withdraws the hidden window.
    QTest::addColumn<QStringList>("hide");
    QTest::addColumn<QStringList>("bringBack");
    QTest::addColumn<bool>("thenWithdrawn");
    const QStringList minimise{QStringLiteral("windowminimize"), QStringLiteral("{window}")};
    const QStringList activate{QStringLiteral("windowactivate"), QStringLiteral("{window}")};
    QTest::newRow("minimised") << minimise << activate << false;
    // openbox keeps the windows of other desktops unmapped, and iconic.
    QTest::newRow("on another desktop")
        << QStringList{QStringLiteral("set_desktop"), QStringLiteral("1")}
        << QStringList{QStringLiteral("set_desktop"), QStringLiteral("0")} << false;
    // Taken on again, as it was: minimised.
    QTest::newRow("minimised, then withdrawn") << minimise << activate << true;
}

// A window the window manager unmaps and keeps (WM_STATE Iconic) is no withdrawn window: the
// program leaves it unmapped, until the user brings it back, in its place.
void TestWithdrawE2E::keptWindowIsLeftAlone()
{
    QFETCH(QStringList, hide);
    QFETCH(QStringList, bringBack);
    QFETCH(bool, thenWithdrawn);
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    TinctorDriver tinctor(x);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    const WindowId window = tinctor.window();
    XClient client(x.display());
    QVERIFY(client.isReady());
    const auto before = x.geometry(window);
    QVERIFY(before);
    const QString id = idText(window);

    QVERIFY(xdotool(x, hide.replaceInStrings(QStringLiteral("{window}"), id)));
    const auto iconic = [&] {
        return unmapped(x, window) && wmState(x, window) == QLatin1String("Iconic");
    };
    QVERIFY2(waitUntil(iconic), "the window was not left hidden (unmapped, WM_STATE Iconic)");
    // Everything the program and the window manager were told before is dealt with: a remap
    // of the hidden window would show now.
    const WindowId frame = parentOf(x, window);
    QVERIFY(client.settle(window));
    QVERIFY2(iconic(), "the hidden window did not stay hidden");
    QCOMPARE(parentOf(x, window), frame);
    if (thenWithdrawn) {
        // The program has heard that the window is minimised (the window manager's state comes
        // without its value, to be read while it holds): it is taken on afresh, minimised.
        QVERIFY(client.withdraw(window));
        QVERIFY2(waitUntil([&] { return parentOf(x, window) != frame && iconic(); }),
                 "the minimised window withdrawn did not come back minimised");
        QVERIFY(client.settle(window));
        QVERIFY2(iconic(), "the minimised window withdrawn did not stay minimised");
    }

    QVERIFY(xdotool(x, bringBack.replaceInStrings(QStringLiteral("{window}"), id)));
    // openbox draws the frame's way back from the icon: the window is viewable before it is home.
    QVERIFY2(
        waitUntil([&] { return viewable(x, window) && clientArea(x, window) == before->client; }),
        "the window did not come back in its place");
    QCOMPARE(tinctor.process().state(), QProcess::Running);
    QCOMPARE(tinctor.process().readAllStandardError(), QByteArray());
}

// The first copy's window withdrawn does not let a second copy in: the second shows its refusal
// and ends, and the first carries on with its window back.
void TestWithdrawE2E::secondStartWhileWithdrawn()
{
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    TinctorDriver first(x);
    QVERIFY2(first.isReady(), qPrintable(first.errorString()));
    const auto before = x.geometry(first.window());
    QVERIFY(before);

    QVERIFY(xdotool(x, {QStringLiteral("windowunmap"), idText(first.window())}));
    QProcess& second = x.startTinctor();
    const auto box = x.waitForWindow(RefusalTitle, TimeoutMs);
    QVERIFY2(box, "the second copy showed no refusal");
    QCOMPARE(x.windowPid(*box).value_or(-1), second.processId());
    QVERIFY(x.pressKeys(*box, QStringLiteral("Return")));
    QVERIFY2(endedWithStatusZero(second), "the refused copy did not end with 0");
    QCOMPARE(second.readAllStandardError(), QByteArray());

    QCOMPARE(first.process().state(), QProcess::Running);
    QVERIFY2(waitUntil([&] { return viewable(x, first.window()); }),
             "the first copy's window stays away");
    QCOMPARE(x.mappedWindows(MainTitle), QList<WindowId>{first.window()});
    QCOMPARE(clientArea(x, first.window()), before->client);
}

// A client that withdraws the window again each time it comes back gets it back at most once a
// second, and the program spends next to nothing on it.
void TestWithdrawE2E::persistentWithdrawalCostsLittle()
{
    constexpr int Withdrawals = 50;
    constexpr double CpuShareBound = 0.05;
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    TinctorDriver tinctor(x);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    const WindowId window = tinctor.window();
    const auto place = x.geometry(window);
    QVERIFY(place);
    XClient client(x.display());
    QVERIFY(client.isReady());
    QVERIFY(client.settle(window));
    const qint64 pid = tinctor.process().processId();
    const auto before = ProcessUsage::of(pid);
    QVERIFY(before);

    QElapsedTimer clock;
    clock.start();
    const int cameBack = client.keepWithdrawing(window, Withdrawals);
    const qint64 elapsedMs = clock.elapsed();
    QCOMPARE(cameBack, Withdrawals);
    QVERIFY(client.settle(window));
    const auto after = ProcessUsage::of(pid);
    QVERIFY(after);
    const double cpuShare = (after->cpuSeconds - before->cpuSeconds) / (elapsedMs / 1000.0);
    qInfo("%d withdrawals answered in %lld ms with %.2f s of CPU time (%.1f %%)", Withdrawals,
          elapsedMs, after->cpuSeconds - before->cpuSeconds, 100 * cpuShare);
    // Every remap after the first waited out the interval since the one before; a busy machine
    // only makes the whole take longer.
    QVERIFY2(elapsedMs >= (Withdrawals - 1) * RemapIntervalMs,
             "the window came back more often than once a second");
    QVERIFY2(cpuShare < CpuShareBound, "the withdrawals kept the program busy");
    QVERIFY(viewable(x, window));
    QCOMPARE(clientArea(x, window), place->client);
    QCOMPARE(tinctor.process().readAllStandardError(), QByteArray());
}

void TestWithdrawE2E::eachWindowManager_data()
{
    // The window manager's command, and the command that has it hide a window it keeps:
    // minimised, or on another desktop where it minimises nothing.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("hide");
    // Whether it says it runs (EWMH's _NET_SUPPORTING_WM_CHECK): all but twm.
    QTest::addColumn<bool>("announces");
    const QStringList minimise{QStringLiteral("xdotool"), QStringLiteral("windowminimize"),
                               QStringLiteral("{window}")};
    const QStringList elsewhere{QStringLiteral("xdotool"), QStringLiteral("set_desktop_for_window"),
                                QStringLiteral("{window}"), QStringLiteral("1")};
    QTest::newRow("openbox") << QStringList{QStringLiteral("openbox"),
                                            QStringLiteral("--sm-disable")}
                             << minimise << true;
    QTest::newRow("fluxbox") << QStringList{QStringLiteral("fluxbox")} << minimise << true;
    QTest::newRow("i3")
        << QStringList{QStringLiteral("i3"), QStringLiteral("-c"), QStringLiteral("{i3config}")}
        << QStringList{QStringLiteral("i3-msg"),
                       QStringLiteral("[id={window}] move container to workspace 2")}
        << true;
    QTest::newRow("icewm") << QStringList{QStringLiteral("icewm")} << minimise << true;
    // Its settings come from a service it starts on a session bus.
    QTest::newRow("xfwm4") << QStringList{QStringLiteral("dbus-run-session"), QStringLiteral("--"),
                                          QStringLiteral("xfwm4"),
                                          QStringLiteral("--compositor=off"),
                                          QStringLiteral("--sm-client-disable")}
                           << minimise << true;
    // The ICCCM alone: no EWMH at all.
    QTest::newRow("twm") << QStringList{QStringLiteral("twm")} << minimise << false;
    QTest::newRow("evilwm") << QStringList{QStringLiteral("evilwm"), QStringLiteral("-fn"),
                                           QStringLiteral("fixed")}
                            << elsewhere << true;
    QTest::newRow("herbstluftwm") << QStringList{QStringLiteral("herbstluftwm"),
                                                 QStringLiteral("--autostart"),
                                                 QStringLiteral("{hlwmautostart}")}
                                  << elsewhere << true;
}

// Under each window manager: a window withdrawn by another client comes back, also with the
// WM_STATE a window manager leaves behind when it lets the window go or goes away itself; one the
// window manager hides and keeps is left alone, until a second start asks the running copy to
// show itself.
void TestWithdrawE2E::eachWindowManager()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, hide);
    QFETCH(bool, announces);
    const QString manager =
        command.contains(QStringLiteral("xfwm4")) ? QStringLiteral("xfwm4") : command.front();
    if (QStandardPaths::findExecutable(manager).isEmpty())
        QSKIP(
            qPrintable(manager + QStringLiteral(" is not installed (scripts/install-deps test)")));
    // i3 with one workspace more than it needs and no bar; herbstluftwm with a second tag.
    QTemporaryDir settings;
    QFile i3config(settings.filePath(QStringLiteral("i3config")));
    QFile autostart(settings.filePath(QStringLiteral("autostart")));
    QVERIFY(i3config.open(QIODevice::WriteOnly) && i3config.write("font pango:monospace 8\n") > 0);
    QVERIFY(autostart.open(QIODevice::WriteOnly) &&
            autostart.write("#!/bin/sh\nherbstclient add second\n") > 0);
    i3config.close();
    autostart.close();
    QVERIFY(autostart.setPermissions(autostart.permissions() | QFile::ExeOwner));
    command.replaceInStrings(QStringLiteral("{i3config}"), i3config.fileName());
    command.replaceInStrings(QStringLiteral("{hlwmautostart}"), autostart.fileName());
    test::PrivateBus bus;
    if (!bus.start())
        QSKIP(qPrintable(bus.why()));
    const ClientOptions options{
        .environment = {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + bus.address()}};

    XSession x({.windowManagerCommand = command, .windowManagerAnnounces = announces});
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    TinctorDriver tinctor(x, options);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    const WindowId window = tinctor.window();
    XClient client(x.display());
    QVERIFY(client.isReady());
    const auto takenOn = [&] {
        return viewable(x, window) && parentOf(x, window) != client.root() &&
               wmState(x, window) == QLatin1String("Normal");
    };
    QVERIFY2(waitUntil(takenOn), "the window manager did not take the window on");

    // Withdrawn by another client: back.
    QVERIFY(xdotool(x, {QStringLiteral("windowunmap"), idText(window)}));
    QVERIFY2(waitUntil([&] { return viewable(x, window); }), "the withdrawn window stays away");
    QVERIFY2(waitUntil(takenOn), "the window manager did not take the window on again");

    // Hidden by the window manager: left so, until a second start asks for it.
    client.watchHints(window);
    hide.replaceInStrings(QStringLiteral("{window}"), idText(window));
    QVERIFY(x.run(hide.front(), hide.mid(1)).ok());
    // Unmapped, or left mapped in a frame the window manager unmaps.
    QVERIFY2(waitUntil([&] { return !viewable(x, window); }), "the window manager hid nothing");
    QVERIFY(client.settleProgram(window));
    QVERIFY2(!client.hintsChanged(), "the program fought the window manager for the window");
    QVERIFY(!viewable(x, window));
    QProcess& second = x.startTinctor(options);
    const auto box = x.waitForWindow(RefusalTitle, TimeoutMs);
    QVERIFY2(box, "the second copy showed no refusal");
    QVERIFY2(waitUntil([&] { return viewable(x, window); }),
             "the second start did not bring the running copy back");
    QVERIFY(x.pressKeys(*box, QStringLiteral("Return")));
    QVERIFY2(endedWithStatusZero(second), "the refused copy did not end with 0");

    // The window manager gone, by a crash: its WM_STATE stays on the window it put back on the
    // root. Withdrawn then, the window comes back all the same.
    QVERIFY(x.killWindowManager());
    QVERIFY2(waitUntil([&] { return viewable(x, window) && parentOf(x, window) == client.root(); }),
             "the window was not left on the root");
    QVERIFY(xdotool(x, {QStringLiteral("windowunmap"), idText(window)}));
    QVERIFY2(waitUntil([&] { return viewable(x, window); }),
             "the withdrawn window stays away with the window manager gone");
    QCOMPARE(tinctor.process().state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestWithdrawE2E)
#include "tst_withdraw_e2e.moc"
