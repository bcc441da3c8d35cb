#include "windowplacement.h"

#include "windowframe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace tinctor::ui {

QPoint centredPosition(QSize screen, QSize outerWindow)
{
    const auto half = [](int difference) { return static_cast<int>(std::floor(difference / 2.0)); };
    return {half(screen.width() - outerWindow.width()),
            half(screen.height() - outerWindow.height())};
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Before a window is first mapped the toolkit has no frame for it, and places it by its client
    // area: the window manager is asked for the frame, and the client area goes inside it. The
    // toolkit may hear that answer too, and then places the window by its frame itself.
    const auto frameKnown = [&window] { return window.frameGeometry().size() != window.size(); };
    QMargins frame;
    if (!frameKnown()) {
        frame = frameBeforeMapping(window);
        if (frameKnown())
            frame = QMargins();
    }
    const QRect whole = screen->geometry();
    const QPoint outerPlace =
        centredPosition(whole.size(), window.frameGeometry().size().grownBy(frame));
    window.move(whole.topLeft() + outerPlace + QPoint(frame.left(), frame.top()));
}

} // namespace tinctor::ui
