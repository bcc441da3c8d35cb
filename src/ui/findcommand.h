#pragma once

#include <QString>

class QWidget;

namespace tinctor::ui {

class CompositionPanel;
class Dialogs;
class ModeSwitch;

// The find command: three prompts take the red, green and blue hexadecimal digits, and each bar
// is moved up from 0, its readouts following, until it stands at the value the answer names.
class FindCommand final {
public:
    FindCommand(QWidget& window, Dialogs& dialogs, const ModeSwitch& mode, QWidget& modeButton,
                CompositionPanel& panel);

    void run();

private:
    // Moves the bar up through every value until one matches; with no match it ends at 255.
    bool search(int bar, const QString& answer);

    QWidget& m_window;
    Dialogs& m_dialogs;
    const ModeSwitch& m_mode;
    QWidget& m_modeButton;
    CompositionPanel& m_panel;
};

} // namespace tinctor::ui
