#pragma once

#include <QMargins>

class QWidget;

namespace tinctor::app {

// What start-up needs to know of the desktop before the toolkit has shown anything. Each
// platform's answers live in a file of their own.

// Whether the X display in $DISPLAY accepts a connection. True where the build has no X11.
bool canOpenX11Display();

// The frame the window manager will put around window, asked of it before the window is mapped,
// so that the window can be centred by its outer size from the start. Empty margins when the
// window manager cannot tell, or when the toolkit already knows the frame.
QMargins frameBeforeMapping(QWidget& window);

} // namespace tinctor::app
