#include "windowframe.h"

#include <QWidget>
#include <QWindow>

namespace tinctor::ui {

// Windows works a frame out from the window's styles as soon as the native window exists, with no
// window manager to ask: the window is made now, and its frame read. A window that exists is then
// moved by its client area, as the centring expects.
QMargins frameBeforeMapping(QWidget& window)
{
    window.winId();
    const QWindow* native = window.windowHandle();
    return native != nullptr ? native->frameMargins() : QMargins();
}

} // namespace tinctor::ui
