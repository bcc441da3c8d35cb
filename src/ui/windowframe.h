#pragma once

#include <QMargins>

class QWidget;

namespace tinctor::ui {

// The frame the window manager will put around window, asked of it before the window is first
// mapped, so that the window can be centred by its outer size from the start. The answer is
// awaited in the toolkit's event loop, input held back, for a tenth of a second at most. Empty
// margins when the window manager cannot tell, or where the toolkit knows the frame as soon as a
// window exists.
QMargins frameBeforeMapping(QWidget& window);

} // namespace tinctor::ui
