#include "desktop.h"

namespace tinctor::app {

bool canOpenX11Display() { return true; }

// Elsewhere the toolkit knows the frame of a window as soon as the window exists.
QMargins frameBeforeMapping(QWidget&) { return {}; }

} // namespace tinctor::app
