#include "modeswitch.h"

#include <QAbstractButton>
#include <QWidget>

namespace tinctor::ui {

ModeSwitch::ModeSwitch(QAbstractButton& button, QWidget& capturePanel, QWidget& compositionPanel)
    : m_button(button)
    , m_capturePanel(capturePanel)
    , m_compositionPanel(compositionPanel)
{}

void ModeSwitch::toggle()
{
    // Caption first, then the panel left behind is hidden before the other is shown, so the two
    // are never visible together.
    const QString caption = m_button.text();
    if (caption == CaptionToCapture) {
        m_button.setText(CaptionToCompose);
        m_compositionPanel.hide();
        m_capturePanel.show();
    } else if (caption == CaptionToCompose) {
        m_button.setText(CaptionToCapture);
        m_capturePanel.hide();
        m_compositionPanel.show();
    }
}

bool ModeSwitch::isCaptureMode() const
{
    return !m_capturePanel.isHidden();
}

} // namespace tinctor::ui
