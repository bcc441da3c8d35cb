#include "lostwindowwatch.h"

#include <QWidget>

namespace tinctor::app {

// Elsewhere no other program can destroy or withdraw this one's windows behind the toolkit's back.
class LostWindowWatch::Filter {};

LostWindowWatch::LostWindowWatch(QWidget& mainWindow)
    : m_mainWindow(mainWindow)
{}

LostWindowWatch::~LostWindowWatch() = default;

void LostWindowWatch::bringBack()
{
    m_mainWindow.setWindowState(m_mainWindow.windowState() & ~Qt::WindowMinimized);
    m_mainWindow.show();
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
}

} // namespace tinctor::app
