#pragma once

namespace tinctor::app {

// On the way out, once the event loop has ended. When the program holds the clipboard on an X11
// display where no clipboard manager runs, hands the text to the clipboard keeper, which serves
// it after the program has gone, and returns once the keeper holds it (or has failed, or after a
// short wait). With a manager it does nothing: the toolkit hands the clipboard to the manager as
// the application object goes. On Windows, renders the program's copy into the system clipboard,
// which keeps it once the program is gone.
void keepClipboard();

} // namespace tinctor::app
