#pragma once

#include "capture/samplerfactory.h"

namespace tinctor::ui {
class Dialogs;
}

namespace tinctor::app {

// The refusal a second copy shows before it ends.
void refuseSecondCopy(ui::Dialogs& dialogs);

// Settings the toolkit reads before it starts: its messages are marked as this program's, and
// since this program draws no OpenGL, the toolkit need not load the GL stack for it.
void prepareToolkitEnvironment();

// False, with one line on standard error, when the toolkit will use X11 and the display cannot
// be opened (the toolkit would otherwise abort with a core dump) or has no true-colour visual
// (the toolkit would run without drawing anything). The check runs before the toolkit starts, as
// only then can it refuse cleanly; the connection it opened is handed back in opened.
bool displayReachable(OpenX11Display& opened);

} // namespace tinctor::app
