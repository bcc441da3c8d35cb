#include "modeswitch.h"

#include "texts.h"

#include <QAbstractButton>
#include <QWidget>

namespace tinctor::ui {

ModeSwitch::ModeSwitch(QAbstractButton& button, QWidget& capturePanel, QWidget& compositionPanel)
    : m_button(button)
    , m_capturePanel(capturePanel)
    , m_compositionPanel(compositionPanel)
{
    show();
}

void ModeSwitch::toggle()
{
    m_captureMode = !m_captureMode;
    show();
}

void ModeSwitch::show()
{
    // Caption first, then the panel left behind is hidden before the other is shown, so the two
    // are never visible together.
    m_button.setText(QString::fromUtf8(m_captureMode ? text::ModeToCompose : text::ModeToCapture));
    (m_captureMode ? m_compositionPanel : m_capturePanel).hide();
    (m_captureMode ? m_capturePanel : m_compositionPanel).show();
}

} // namespace tinctor::ui
