#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tinctor::ui {

class Dialogs;
class ModeSwitch;

// The copy formats of the copy menu, in the menu's order.
enum class CopyFormat { Rgb, Hex, Percent, Packed, Html };

// Puts readouts on the clipboard as plain text, exactly as their labels show them.
class ClipboardExport final {
public:
    ClipboardExport(QWidget& window, Dialogs& dialogs, const ModeSwitch& mode);

    // A choice in the copy menu: a whole readout of the panel on show. From the composition
    // panel a short message names the format before the copy is made.
    void copyFormat(CopyFormat format);

    // A click on a single readout: its text, then "Codice in Memoria".
    void copyReadout(const QLabel& readout);

private:
    // The text a menu choice copies from the panel on show.
    QString formatText(CopyFormat format) const;

    QWidget& m_window;
    Dialogs& m_dialogs;
    const ModeSwitch& m_mode;
};

} // namespace tinctor::ui
