#include "lostwindowwatch.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>

namespace tinctor::app {

namespace {

constexpr std::uint8_t EventKindBits = 0x7F; // the top bit marks an event sent by a client

// The window of this program whose native window has that id. One the toolkit destroyed itself
// no longer has its id by the time the notice comes: only one another client destroyed does.
QWidget* ownTopLevel(xcb_window_t id)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == id)
            return widget;
    return nullptr;
}

} // namespace

// Sees every event of the toolkit's own connection before the toolkit does, on the user-interface
// thread.
class LostWindowWatch::Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(const QWidget& mainWindow)
        : m_mainWindow(mainWindow)
    {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & EventKindBits) == XCB_DESTROY_NOTIFY)
            destroyed(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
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
};

LostWindowWatch::LostWindowWatch(const QWidget& mainWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    m_filter = std::make_unique<Filter>(mainWindow);
    QCoreApplication::instance()->installNativeEventFilter(m_filter.get());
}

LostWindowWatch::~LostWindowWatch()
{
    if (m_filter && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
}

} // namespace tinctor::app
