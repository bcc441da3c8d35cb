#include "clipboardhandoff.h"

#include <QClipboard>
#include <QGuiApplication>

#include <ole2.h>

namespace tinctor::app {

void keepClipboard()
{
    // The toolkit puts a copy on the Windows clipboard as an OLE data object that renders its
    // formats only when a reader asks: the system holds no text of its own until then, and when
    // the program ends, the copy goes with it. Flushing renders every format into the system
    // clipboard, which keeps it after the program is gone, and lets the data object go. It must be
    // the thread that set the clipboard, here the main one, while the toolkit's data is alive.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard != nullptr && clipboard->ownsClipboard())
        OleFlushClipboard();
}

} // namespace tinctor::app
