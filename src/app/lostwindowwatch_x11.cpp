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
#include <vector>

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
    bool viewable = false; // mapped, with every window above it: on the screen

    std::optional<std::uint32_t> wmState; // none: no WM_STATE
    bool parentIsRoot = false;
    xcb_window_t root = XCB_WINDOW_NONE;
    // A window manager that says it runs (_NET_SUPPORTING_WM_CHECK) still does: its check window
    // lives. True where none says anything, as one of the ICCCM alone may run.
    bool managerAlive = true;
    // In the window manager's list of the windows it manages (_NET_CLIENT_LIST); true where no
    // window manager keeps such a list.
    bool listed = true;

    // WM_STATE says the window manager keeps the window, shown or minimised, mapped or not. It
    // may be stale: a window manager that goes away leaves it behind, and some leave it on a
    // window they let go of.
    bool claimsKept() const { return wmState && *wmState != WithdrawnState; }
    // Unmapped, and kept by no window manager. WM_STATE alone is not trusted to say it is kept:
    // not with no window manager alive, nor when one that framed the window has put it back on
    // the root, nor when one that lists the windows it manages no longer lists it. A window
    // minimised, on another desktop, shaded or hidden with the desktop shown stays framed and
    // listed. With no window manager at all, any unmapped window is withdrawn.
    bool withdrawn(bool framedBefore) const
    {
        if (!unmapped)
            return false;
        if (!claimsKept() || !managerAlive || !listed)
            return true;
        return framedBefore && parentIsRoot;
    }
};

// The longest list of managed windows read: far more windows than any desktop shows.
constexpr std::uint32_t LongestClientList = 65536;

enum ManagerAtom { State, SupportingCheck, ClientList };
enum RequestAtom { ActiveWindow, CurrentDesktop, WindowDesktop };
// A request's source (EWMH): the user, through a pager or the like.
constexpr std::uint32_t FromTheUser = 2;

// What the window manager that says it runs tells of the window: whether it still runs, and
// whether it lists the window. One more round trip, only where one says it runs.
void readManager(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                 const std::array<xcb_atom_t, 3>& atoms,
                 const std::optional<std::vector<std::uint32_t>>& check, WindowState& state)
{
    if (!check || check->empty() || atoms[ClientList] == XCB_ATOM_NONE)
        return;
    const xcb_window_t checkWindow = check->front();
    const auto ownCheck = xcb::propertyItems(
        c, xcb_get_property(c, 0, checkWindow, atoms[SupportingCheck], XCB_ATOM_WINDOW, 0, 1),
        XCB_ATOM_WINDOW);
    // The check window names itself while its window manager runs; gone, it is an error.
    state.managerAlive = ownCheck && !ownCheck->empty() && ownCheck->front() == checkWindow;
    if (!state.managerAlive)
        return;
    const auto clients = xcb::propertyItems(
        c, xcb_get_property(c, 0, root, atoms[ClientList], XCB_ATOM_WINDOW, 0, LongestClientList),
        XCB_ATOM_WINDOW);
    if (clients)
        state.listed = std::find(clients->begin(), clients->end(), window) != clients->end();
}

// Read in two round trips at most; nullopt on any error, such as a window destroyed meanwhile.
std::optional<WindowState> readState(xcb_connection_t* c, xcb_window_t window,
                                     const std::array<xcb_atom_t, 3>& atoms)
{
    const xcb_atom_t wmState = atoms[State];
    const auto attributesCookie = xcb_get_window_attributes(c, window);
    const auto stateCookie = xcb_get_property(c, 0, window, wmState, wmState, 0, 2);
    const auto treeCookie = xcb_query_tree(c, window);
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, &error));
    const xcb::Reply<xcb_generic_error_t> attributesError(error);
    error = nullptr;
    const xcb::Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, stateCookie, &error));
    const xcb::Reply<xcb_generic_error_t> propertyError(error);
    error = nullptr;
    const xcb::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, &error));
    const xcb::Reply<xcb_generic_error_t> treeError(error);
    if (!attributes || !property || !tree)
        return std::nullopt;
    WindowState state{.unmapped = attributes->map_state == XCB_MAP_STATE_UNMAPPED,
                      .viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE,
                      .wmState = std::nullopt,
                      .parentIsRoot = tree->parent == tree->root,
                      .root = tree->root};
    if (property->type == wmState && property->format == 32 &&
        xcb_get_property_value_length(property.get()) >= 4)
        state.wmState = *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    // Only a window WM_STATE claims is kept needs the window manager's word.
    if (state.unmapped && state.claimsKept() && atoms[SupportingCheck] != XCB_ATOM_NONE) {
        const auto check = xcb::propertyItems(
            c, xcb_get_property(c, 0, tree->root, atoms[SupportingCheck], XCB_ATOM_WINDOW, 0, 1),
            XCB_ATOM_WINDOW);
        readManager(c, tree->root, window, atoms, check, state);
    }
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
// minimises or keeps on another desktop; and the window manager lets go of the window only after
// the unmap, so the decision waits for that change (WM_STATE, or the window put back on the root)
// rather than guessing when it comes. Each unmap, reparenting or WM_STATE change of the window is
// only a cue to look: a synthetic one, sent to the root by whoever withdraws a window as
// the ICCCM asks, says no more than a real one. The window comes back where it was: a window
// manager that lets a window go leaves it where its frame held it, and takes a window on where it
// lies, since the toolkit gives it a position of its own and static gravity.
class Remapper final {
public:
    Remapper(const QWidget& mainWindow, xcb_connection_t* connection)
        : m_mainWindow(mainWindow)
        , m_connection(connection)
        , m_atoms(xcb::internAtoms<3>(connection,
                                      {"WM_STATE", "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST"}))
        , m_ewmh(xcb::internAtoms<3>(
              connection, {"_NET_ACTIVE_WINDOW", "_NET_CURRENT_DESKTOP", "_NET_WM_DESKTOP"}))
    {
        m_later.setSingleShot(true);
        // A coarse timer may end a little early, and the interval is a promise.
        m_later.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_later, &QTimer::timeout, &m_later, [this] { look(); });
    }
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    void mapped(const xcb_map_notify_event_t& event)
    {
        if (event.window == mainWindowId())
            m_shown = true;
    }

    void unmapped(const xcb_unmap_notify_event_t& event)
    {
        if (event.window == mainWindowId())
            look();
    }

    void reparented(const xcb_reparent_notify_event_t& event)
    {
        if (event.window != mainWindowId())
            return;
        // Framed: the window manager puts the window back on the root when it lets it go.
        if (!isRoot(event.parent))
            m_framed = true;
        else
            look();
    }

    void propertyChanged(const xcb_property_notify_event_t& event)
    {
        if (event.window == mainWindowId() && event.atom == m_atoms[State])
            look();
    }

    // Shows the window at once, whatever the interval, when it is withdrawn or a window manager's
    // stale state keeps it away: as the user asks by starting the program again.
    void showNow()
    {
        const xcb_window_t id = mainWindowId();
        if (id == XCB_WINDOW_NONE || m_atoms[State] == XCB_ATOM_NONE)
            return;
        const std::optional<WindowState> state = readState(m_connection, id, m_atoms);
        if (!state || state->viewable)
            return;
        if (!state->withdrawn(m_framed)) {
            // Kept, on another desktop say, or in a frame the window manager hides: it is asked
            // to bring the window, as the toolkit asks only for one it knows to be mapped.
            askToActivate(id, state->root);
            return;
        }
        m_later.stop();
        m_iconic = false;
        remap(id);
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
        // Before the window is first shown, the window manager is still taking it on.
        if (id == XCB_WINDOW_NONE || m_atoms[State] == XCB_ATOM_NONE || !m_shown)
            return;
        const std::optional<WindowState> state = readState(m_connection, id, m_atoms);
        if (!state)
            return;
        const bool withdrawn = state->withdrawn(m_framed);
        if (!withdrawn && state->claimsKept())
            m_iconic = *state->wmState == IconicState;
        // The program's own hiding, as it ends, is no withdrawal: the toolkit then no longer
        // means the window to be shown.
        if (!withdrawn || !m_mainWindow.isVisible() || m_later.isActive())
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

    // Asks the window manager (EWMH), which may grant or refuse it, to bring the window to the
    // desktop the user is on, and to make it the active window. The request comes from the
    // user's own start of the program, relayed, so it says so, as a pager does for a click on a
    // window's button: window managers that prevent focus stealing refuse an application's own
    // request, or only mark the window urgent. Not all of them go to another desktop for the
    // window they activate.
    void askToActivate(xcb_window_t id, xcb_window_t root)
    {
        if (m_ewmh[ActiveWindow] == XCB_ATOM_NONE)
            return;
        const auto current =
            xcb::propertyItems(m_connection,
                               xcb_get_property(m_connection, 0, root, m_ewmh[CurrentDesktop],
                                                XCB_ATOM_CARDINAL, 0, 1),
                               XCB_ATOM_CARDINAL);
        const auto own = xcb::propertyItems(
            m_connection,
            xcb_get_property(m_connection, 0, id, m_ewmh[WindowDesktop], XCB_ATOM_CARDINAL, 0, 1),
            XCB_ATOM_CARDINAL);
        constexpr std::uint32_t EveryDesktop = 0xFFFFFFFF;
        if (current && !current->empty() && own && !own->empty() &&
            own->front() != current->front() && own->front() != EveryDesktop)
            xcb::askWindowManager(m_connection, root, id, m_ewmh[WindowDesktop],
                                  {current->front(), FromTheUser});
        xcb::askWindowManager(m_connection, root, id, m_ewmh[ActiveWindow],
                              {FromTheUser, XCB_CURRENT_TIME});
        xcb_flush(m_connection);
    }

    bool isRoot(xcb_window_t window) const
    {
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); screens.rem;
             xcb_screen_next(&screens))
            if (screens.data->root == window)
                return true;
        return false;
    }

    const QWidget& m_mainWindow;
    xcb_connection_t* m_connection;
    std::array<xcb_atom_t, 3> m_atoms;
    std::array<xcb_atom_t, 3> m_ewmh;
    bool m_shown = false;  // mapped once: the window manager has taken it on
    bool m_framed = false; // a window manager has put it in a frame of its own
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
        case XCB_MAP_NOTIFY:
            m_remapper.mapped(*reinterpret_cast<const xcb_map_notify_event_t*>(event));
            break;
        case XCB_UNMAP_NOTIFY:
            m_remapper.unmapped(*reinterpret_cast<const xcb_unmap_notify_event_t*>(event));
            break;
        case XCB_REPARENT_NOTIFY:
            m_remapper.reparented(*reinterpret_cast<const xcb_reparent_notify_event_t*>(event));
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

    void showNow() { m_remapper.showNow(); }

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
    // A window the toolkit thinks is shown may be withdrawn: the toolkit alone would not map it.
    if (m_filter)
        m_filter->showNow();
    m_mainWindow.setWindowState(m_mainWindow.windowState() & ~Qt::WindowMinimized);
    m_mainWindow.show();
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
}

} // namespace tinctor::app
