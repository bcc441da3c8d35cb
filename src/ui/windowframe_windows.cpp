#include "windowframe.h"

#include <QWidget>
#include <QWindow>

namespace tinctor::ui {

// Windows works a frame out from the window's styles as soon as the native window exists, with no
// window manager to ask: the window is made now. The toolkit then knows the frame itself, and
// the centring places the window by its outer size with nothing more from here.
QMargins frameBeforeMapping(QWidget& window)
{
    window.winId();
    const QWindow* native = window.windowHandle();
    return native != nullptr ? native->frameMargins() : QMargins();
}

} // namespace tinctor::ui
