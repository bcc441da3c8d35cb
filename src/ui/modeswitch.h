#pragma once

class QAbstractButton;
class QWidget;

namespace tinctor::ui {

// Which panel is on show: the program's mode. The mode button's caption names the mode the next
// click switches to, and only one panel is visible at a time.
class ModeSwitch final {
public:
    ModeSwitch(QAbstractButton& button, QWidget& capturePanel, QWidget& compositionPanel);

    // A click of the mode button: the other panel.
    void toggle();

    bool isCaptureMode() const { return m_captureMode; }

private:
    void show();

    QAbstractButton& m_button;
    QWidget& m_capturePanel;
    QWidget& m_compositionPanel;
    bool m_captureMode = false;
};

} // namespace tinctor::ui
