/*
 * Builds the real main window over scripted dialogs, gives its capture loop the factory's sampler
 * for this session, and reads state back through named children.
 */
#include "programwindow.h"

#include "capture/captureloop.h"
#include "capture/samplerfactory.h"

#include <QLabel>
#include <QPushButton>

namespace tinctor::test {

// m_dialogs is declared before m_window, so it is built before the window receives it.
ProgramWindow::ProgramWindow()
    : m_window(m_dialogs)
{
    m_window.captureLoop().setSampler(createScreenSampler(chooseSamplerBackend(currentSession())));
    m_window.show();
}

void ProgramWindow::switchCapture()
{
    m_window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
}

bool ProgramWindow::capturing() const
{
    return m_window.captureLoop().interval() > 0;
}

ScreenPoint ProgramWindow::pointer() const
{
    return m_window.captureLoop().pointerPoint();
}

QString ProgramWindow::packed() const
{
    return label(QStringLiteral("Label4"))->text();
}

QLabel* ProgramWindow::label(const QString& name) const
{
    return m_window.findChild<QLabel*>(name);
}

} // namespace tinctor::test
