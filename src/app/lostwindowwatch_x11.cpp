#include "lostwindowwatch.h"

#include "xcbsupport/xcbsupport.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace tinctor::app {

namespace {

constexpr std::uint8_t EventKindBits = 0x7F; // the top bit marks an event sent by a client

// A client that keeps withdrawing the window gets it back at most this often, whatever it does.
constexpr qint64 RemapIntervalMs = 1000;

// The window of this program whose native window has that id. One the toolkit destroyed itself
// no longer has its id by the time the notice comes: only one another client destroyed does.
QWidget* ownTopLevel(xcb_window_t id)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == id)
            return widget;
    return nullptr;
}

xcb_connection_t* toolkitConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// ICCCM 4.1.3.1 and 4.1.2.4: the states of WM_STATE, and the initial state of WM_HINTS.
constexpr std::uint32_t WithdrawnState = 0;
constexpr std::uint32_t NormalState = 1;
constexpr std::uint32_t IconicState = 3;

// What the server and the window manager hold of a window at one moment.
struct WindowState {
    bool unmapped = false;
    std::optional<std::uint32_t> wmState; // none: no WM_STATE

    // The window manager keeps the window, shown or minimised, mapped or not.
    bool kept() const { return wmState && *wmState != WithdrawnState; }
    // Unmapped with no state kept, as a window manager leaves a window a client withdrew (with no
    // window manager at all, any unmapped window).
    bool withdrawn() const { return unmapped && !kept(); }
};

// Both read in one round trip; nullopt on any error, such as a window destroyed meanwhile.
std::optional<WindowState> readState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState)
{
    const auto attributesCookie = xcb_get_window_attributes(c, window);
    const auto stateCookie = xcb_get_property(c, 0, window, wmState, wmState, 0, 2);
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, &error));
    const xcb::Reply<xcb_generic_error_t> attributesError(error);
    error = nullptr;
    const xcb::Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, stateCookie, &error));
    const xcb::Reply<xcb_generic_error_t> propertyError(error);
    if (!attributes || !property)
        return std::nullopt;
    WindowState state{.unmapped = attributes->map_state == XCB_MAP_STATE_UNMAPPED,
                      .wmState = std::nullopt};
    if (property->type == wmState && property->format == 32 &&
        xcb_get_property_value_length(property.get()) >= 4)
        state.wmState = *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return state;
}

// Sets what the window manager reads of the window's state as it takes the window on (WM_HINTS'
// initial state, the rest of the hints kept): minimised or shown. False on any error.
bool setInitialState(xcb_connection_t* c, xcb_window_t window, bool iconic)
{
    // Flags, input, initial state, and six more fields.
    constexpr std::uint32_t StateHint = 1U << 1;
    std::array<std::uint32_t, 9> hints{};
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, hints.size()),
        &error));
    const xcb::Reply<xcb_generic_error_t> readError(error);
    if (!reply)
        return false;
    if (reply->format == 32)
        std::memcpy(
            hints.data(), xcb_get_property_value(reply.get()),
            std::min<std::size_t>(xcb_get_property_value_length(reply.get()), sizeof hints));
    hints[0] |= StateHint;
    hints[2] = iconic ? IconicState : NormalState;
    const xcb::Reply<xcb_generic_error_t> writeError(xcb_request_check(
        c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                                       XCB_ATOM_WM_HINTS, 32, hints.size(), hints.data())));
    return !writeError;
}

// Maps the main window again when another client has withdrawn it: unmapped, and forgotten by
// the window manager. Unmapped alone is not enough, as a window manager unmaps the windows it
// minimises or keeps on another desktop; and WM_STATE goes only after the unmap, so the decision
// waits for that change rather than guessing when it comes. Each unmap or WM_STATE change of the
// window is only a cue to look: a synthetic one, sent to the root by whoever withdraws a window as
// the ICCCM asks, says no more than a real one. The window comes back where it was: a window
// manager that lets a window go leaves it where its frame held it, and takes a window on where it
// lies, since the toolkit gives it a position of its own and static gravity.
class Remapper final {
public:
    Remapper(const QWidget& mainWindow, xcb_connection_t* connection)
        : m_mainWindow(mainWindow)
        , m_connection(connection)
        , m_wmState(xcb::internAtoms<1>(connection, {"WM_STATE"})[0])
    {
        m_later.setSingleShot(true);
        // A coarse timer may end a little early, and the interval is a promise.
        m_later.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_later, &QTimer::timeout, &m_later, [this] { look(); });
    }
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    void unmapped(const xcb_unmap_notify_event_t& event)
    {
        if (event.window == mainWindowId())
            look();
    }

    void propertyChanged(const xcb_property_notify_event_t& event)
    {
        if (event.window == mainWindowId() && event.atom == m_wmState)
            look();
    }

private:
    xcb_window_t mainWindowId() const
    {
        return static_cast<xcb_window_t>(m_mainWindow.internalWinId());
    }

    // Looks at once, while the event is at hand: the state a change of WM_STATE brought is read
    // while it holds, and whatever the program answers after the event (a window manager's ping,
    // say) finds the window on its way back. Within the interval after the last remap, the remap
    // waits until the interval is over.
    void look()
    {
        const xcb_window_t id = mainWindowId();
        if (id == XCB_WINDOW_NONE || m_wmState == XCB_ATOM_NONE)
            return;
        const std::optional<WindowState> state = readState(m_connection, id, m_wmState);
        if (!state)
            return;
        if (state->kept())
            m_iconic = *state->wmState == IconicState;
        // The program's own hiding, as it ends, is no withdrawal: the toolkit then no longer
        // means the window to be shown.
        if (!state->withdrawn() || !m_mainWindow.isVisible() || m_later.isActive())
            return;
        const qint64 sinceRemap = m_lastRemap.isValid() ? m_lastRemap.elapsed() : RemapIntervalMs;
        if (sinceRemap < RemapIntervalMs)
            m_later.start(static_cast<int>(RemapIntervalMs - sinceRemap));
        else
            remap(id);
    }

    void remap(xcb_window_t id)
    {
        m_lastRemap.start();
        // Minimised, as the window manager last kept it, it comes back minimised.
        if (!setInitialState(m_connection, id, m_iconic))
            return;
        // The same window the toolkit made and still shows as far as it knows: it hears the map
        // and paints the window again, and nothing of its own state has changed. A window gone
        // meanwhile needs nothing more here: its DestroyNotify ends the program.
        const xcb::Reply<xcb_generic_error_t> error(
            xcb_request_check(m_connection, xcb_map_window_checked(m_connection, id)));
    }

    const QWidget& m_mainWindow;
    xcb_connection_t* m_connection;
    xcb_atom_t m_wmState;
    bool m_iconic = false; // as the window manager last kept the window
    QTimer m_later;        // a remap put off by the interval
    QElapsedTimer m_lastRemap;
};

} // namespace

// Sees every event of the toolkit's own connection before the toolkit does, on the user-interface
// thread.
class LostWindowWatch::Filter final : public QAbstractNativeEventFilter {
public:
    Filter(const QWidget& mainWindow, xcb_connection_t* connection)
        : m_mainWindow(mainWindow)
        , m_remapper(mainWindow, connection)
    {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & EventKindBits) {
        case XCB_DESTROY_NOTIFY:
            destroyed(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            break;
        case XCB_UNMAP_NOTIFY:
            m_remapper.unmapped(*reinterpret_cast<const xcb_unmap_notify_event_t*>(event));
            break;
        case XCB_PROPERTY_NOTIFY:
            m_remapper.propertyChanged(
                *reinterpret_cast<const xcb_property_notify_event_t*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void destroyed(xcb_window_t id) const
    {
        QWidget* window = ownTopLevel(id);
        if (window == nullptr)
            return;
        if (window == &m_mainWindow) {
            // Ends every modal loop too: whatever box was up goes with the window.
            QCoreApplication::exit(0);
            return;
        }
        // At once, before the events that follow: the window manager gives the focus back to
        // the window below, and the toolkit takes it only once no modal box holds that window.
        window->close();
    }

    const QWidget& m_mainWindow;
    Remapper m_remapper;
};

LostWindowWatch::LostWindowWatch(QWidget& mainWindow)
    : m_mainWindow(mainWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    xcb_connection_t* connection = toolkitConnection();
    if (connection == nullptr)
        return;
    m_filter = std::make_unique<Filter>(mainWindow, connection);
    QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
}

LostWindowWatch::~LostWindowWatch()
{
    if (m_filter && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
}

void LostWindowWatch::bringBack()
{
    m_mainWindow.setWindowState(m_mainWindow.windowState() & ~Qt::WindowMinimized);
    m_mainWindow.show();
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
}

} // namespace tinctor::app
