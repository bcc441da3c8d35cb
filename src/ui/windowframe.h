#pragma once

#include <QMargins>

class QWidget;

namespace tinctor::ui {

// The frame the window manager will put around window, asked of it before the window is first
// mapped, so that the window can be centred by its outer size from the start. Empty margins when
// the window manager cannot tell, or where the toolkit knows the frame as soon as a window exists.
QMargins frameBeforeMapping(QWidget& window);

} // namespace tinctor::ui
