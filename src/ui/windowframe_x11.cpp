#include "windowframe.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "xcbsupport/xcbsupport.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tinctor::ui {

namespace {

// How long the window manager may take to answer a request for frame extents.
constexpr int FrameAnswerTimeoutMs = 100;

struct FrameAtoms {
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
};

// The three atoms, in the round trip the caller is making anyway.
FrameAtoms frameAtoms(xcb_connection_t* c)
{
    const auto atoms = xcb::internAtoms<3>(
        c, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    return {atoms[0], atoms[1], atoms[2]};
}

bool windowManagerSupports(xcb_connection_t* c, xcb_window_t root, const FrameAtoms& atoms)
{
    const auto supported = xcb::propertyItems(
        c, xcb_get_property(c, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, 1024), XCB_ATOM_ATOM);
    return supported &&
           std::find(supported->begin(), supported->end(), atoms.request) != supported->end();
}

QMargins readExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    const auto v = xcb::propertyItems(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), XCB_ATOM_CARDINAL);
    if (!v || v->size() != 4)
        return {};
    return {static_cast<int>((*v)[0]), static_cast<int>((*v)[2]), static_cast<int>((*v)[1]),
            static_cast<int>((*v)[3])};
}

// Ends a local event loop when the window manager sets the window's extents. The toolkit's
// connection already listens for property changes on its own windows.
class ExtentsWatch final : public QAbstractNativeEventFilter {
public:
    ExtentsWatch(xcb_window_t window, xcb_atom_t extents, QEventLoop& loop)
        : m_window(window)
        , m_extents(extents)
        , m_loop(loop)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ExtentsWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    ExtentsWatch(const ExtentsWatch&) = delete;
    ExtentsWatch& operator=(const ExtentsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == m_window && notify->atom == m_extents)
            m_loop.quit();
        return false; // the toolkit sees it too: it keeps its own frame up to date from it
    }

private:
    xcb_window_t m_window;
    xcb_atom_t m_extents;
    QEventLoop& m_loop;
};

} // namespace

QMargins frameBeforeMapping(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    // Asked over the toolkit's own connection, on the thread that owns the window: no connection
    // of its own to open, and no events of the toolkit's to leave alone.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr)
        return {};
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto treeCookie = xcb_query_tree(c, id);
    const FrameAtoms atoms = frameAtoms(c);
    xcb::Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeCookie, nullptr));
    if (!tree || !windowManagerSupports(c, tree->root, atoms))
        return {};

    // Listening before the request goes out, so that a quick answer is not missed. The wait is
    // the toolkit's event loop: the program's other windows go on painting and ticking, and
    // input waits in its queue until the frame is known or the time is up.
    QEventLoop answered;
    const ExtentsWatch watch(id, atoms.extents, answered);
    xcb::askWindowManager(c, tree->root, id, atoms.request);
    xcb_flush(c);

    const QMargins known = readExtents(c, id, atoms.extents);
    if (!known.isNull())
        return known;
    QTimer::singleShot(FrameAnswerTimeoutMs, &answered, &QEventLoop::quit);
    answered.exec(QEventLoop::ExcludeUserInputEvents);
    return readExtents(c, id, atoms.extents);
}

} // namespace tinctor::ui
