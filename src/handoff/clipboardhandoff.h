#pragma once

namespace tinctor::handoff {

// On the way out, once the event loop has ended. When the program holds the clipboard on an X11
// display where no clipboard manager runs, hands the text to the clipboard keeper, which serves
// it after the program has gone, with the time the program took the clipboard: the keeper takes
// it as of that time, so never over a copy made elsewhere since. Returns once the keeper holds it,
// or has stood down for such a copy, or has failed. With a manager it does nothing: the toolkit
// hands the clipboard to the manager as the application object goes. On Windows, renders
// the program's copy into the system clipboard, which keeps it once the program is gone.
void keepClipboard();

} // namespace tinctor::handoff
