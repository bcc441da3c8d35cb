#pragma once

#include <QIcon>

namespace tinctor::ui {

// The program's icon, drawn for every size a desktop asks of it (16 to 64 pixels, and 256), so
// that a title bar, a task bar or a window switcher at any scaling shows whole bands, never a
// picture scaled from another size.
QIcon programIcon();

} // namespace tinctor::ui
