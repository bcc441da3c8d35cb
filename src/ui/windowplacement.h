#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace tinctor::ui {

// Where a window's outer frame goes to sit centred on a screen: half the difference of the
// sizes, left then top. A window larger than the screen gets a negative place.
QPoint centredPosition(QSize screen, QSize outerWindow);

// Centres the window's outer frame on the whole primary screen (not only its work area).
void centreOnScreen(QWidget& window);

} // namespace tinctor::ui
