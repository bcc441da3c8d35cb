#pragma once

#include "app/toolkitenvironment.h"
#include "capture/openx11display.h"

class QCoreApplication;
class QString;

namespace tinctor::ui {
class Dialogs;
}

namespace tinctor::app {

// The refusal a second copy shows before it ends.
void refuseSecondCopy(ui::Dialogs& dialogs);

// The toolkit's own texts (standard buttons, the scroll bars' menu) in Italian like the rest of
// the program, whatever the user's locale. False when the toolkit's Italian translation is not
// installed: those texts then stay English.
bool useItalianToolkitTexts(QCoreApplication& application);

// False, with one line on standard error, when the toolkit will use X11 and the display cannot
// be opened (the toolkit would otherwise abort with a core dump) or does not show its screen in
// true colour (the toolkit would draw nothing there, or wrong colours). The check runs before the
// toolkit starts, as only then can it refuse cleanly; the connection it opened is handed back in
// opened.
bool displayReachable(OpenX11Display& opened);

// The one line a copy that cannot guard against a second one says: why, and where the user may
// act. runtimeDirectory: where the lock file was to go, empty when there was no place for it.
void warnUnguarded(const QString& runtimeDirectory);

} // namespace tinctor::app
