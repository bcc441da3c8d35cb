/*
 * Puts the main window on its capture panel over a fake screen and drives capture ticks through
 * it, each followed by a repaint that is painted and flushed. The constructor hands the capture
 * loop a fake sampler and keeps a raw pointer to it, which tick uses to set the colour the next
 * read returns. Call waitUntilExposed before ticking, so that ticks measure painting onto a
 * visible window.
 */
#include "capturewindow.h"

#include "capture/captureloop.h"
#include "ui/controlnames.h"

#include "fakescreensampler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <memory>

namespace tinctor::bench {

void repaintAndFlush()
{
    QApplication::processEvents();
#if QT_CONFIG(xcb)
    // The offscreen platform answers to the X11 interface too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // An X server answers a request only after handling every earlier one, so this round trip
    // returns once the flushed drawing has been taken in; the reply is freed unread.
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

CaptureWindow::CaptureWindow()
    : m_window(m_dialogs)
{
    auto screen = std::make_unique<test::FakeScreenSampler>();
    // Taken before the move, after which screen is empty.
    m_screen = screen.get();
    m_window.captureLoop().setSampler(std::move(screen));
    m_window.findChild<QPushButton*>(ui::mainform::ModeButton.toString())->click();
    m_window.show();
}

bool CaptureWindow::waitUntilExposed(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!m_window.windowHandle()->isExposed() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    repaintAndFlush();
    return m_window.windowHandle()->isExposed();
}

void CaptureWindow::tick(SampledColour colour)
{
    m_screen->setColour(colour);
    m_window.captureLoop().tick();
    repaintAndFlush();
}

} // namespace tinctor::bench
