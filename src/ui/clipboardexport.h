#pragma once

#include "readouttexts.h"

class QWidget;

namespace tinctor::ui {

class Dialogs;
class ModeSwitch;
namespace text {
struct CopyFormat;
}

// Puts readouts on the clipboard as plain text, exactly as the panels show them: the texts come
// from the panels' state, never from their labels.
class ClipboardExport final {
public:
    ClipboardExport(QWidget& window, Dialogs& dialogs, const ModeSwitch& mode,
                    const ReadoutTexts& capture, const ReadoutTexts& composition);

    // A choice in the copy menu: a whole form of the panel on show. From the composition panel
    // a short message names the format before the copy is made.
    void copyFormat(const text::CopyFormat& format);

    // A click on one readout of a panel: its text, then "Codice in Memoria".
    void copyReadout(const ReadoutTexts& panel, ReadoutField field);

private:
    const ReadoutTexts& shown() const;

    QWidget& m_window;
    Dialogs& m_dialogs;
    const ModeSwitch& m_mode;
    const ReadoutTexts& m_capture;
    const ReadoutTexts& m_composition;
};

} // namespace tinctor::ui
