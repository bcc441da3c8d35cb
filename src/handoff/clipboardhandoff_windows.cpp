#include "clipboardhandoff.h"

#include <QClipboard>
#include <QGuiApplication>

#include <ole2.h>

namespace tinctor::handoff {

void keepClipboard()
{
    // The toolkit puts a copy on the Windows clipboard as an OLE data object that renders its
    // formats only when a reader asks; when the program ends, the copy would go with it.
    // Flushing renders every format into the system clipboard, which keeps it once the program
    // is gone. The toolkit flushes too, as its clipboard window is destroyed among the
    // application's last clean-ups; here it is done while the application and its windows all
    // still stand, on the thread that set the clipboard, whatever that order of clean-ups.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard != nullptr && clipboard->ownsClipboard())
        OleFlushClipboard();
}

} // namespace tinctor::handoff
