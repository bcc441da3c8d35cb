#include "windowframe.h"

namespace tinctor::ui {

// Elsewhere the toolkit knows the frame of a window as soon as the window exists.
QMargins frameBeforeMapping(QWidget&)
{
    return {};
}

} // namespace tinctor::ui
