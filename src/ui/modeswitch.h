#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace tinctor::ui {

inline const QString CaptionToCapture = QStringLiteral("CA&PTURE");
inline const QString CaptionToCompose = QStringLiteral("&MAKE");

// The mode button and the two panels that share one place. The mode is which panel is visible;
// the button's caption names the mode the next click switches to.
class ModeSwitch final {
public:
    ModeSwitch(QAbstractButton& button, QWidget& capturePanel, QWidget& compositionPanel);

    // A click of the mode button. Any caption but the two known ones switches nothing.
    void toggle();

    bool isCaptureMode() const;

private:
    QAbstractButton& m_button;
    QWidget& m_capturePanel;
    QWidget& m_compositionPanel;
};

} // namespace tinctor::ui
