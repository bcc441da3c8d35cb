#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace tinctor::ui {
class Dialogs;
}

namespace tinctor::app {

// Where a window's outer frame goes to sit centred on a screen: half the difference of the
// sizes, left then top. A window larger than the screen gets a negative place.
QPoint centredPosition(QSize screen, QSize outerWindow);

// Centres the window's outer frame on the whole primary screen (not only its work area).
void centreOnScreen(QWidget& window);

// The refusal a second copy shows before it ends.
void refuseSecondCopy(ui::Dialogs& dialogs);

// Settings the toolkit reads before it starts: this program draws no OpenGL, so the toolkit
// need not load the GL stack for it.
void prepareToolkitEnvironment();

// False, with one line on standard error, when the toolkit will use X11 and the display cannot
// be opened: the toolkit would otherwise abort with a core dump.
bool displayReachable();

} // namespace tinctor::app
