#include "qtscreensampler.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace tinctor {

namespace {

// A screen keeps its top-left corner in both coordinate systems; only its extent is scaled.
QRect nativeGeometry(const QScreen& screen)
{
    const QRect logical = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return {logical.topLeft(), QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                                     static_cast<int>(std::ceil(logical.height() * ratio)))};
}

QScreen* screenAtNative(QPoint native)
{
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        if (nativeGeometry(*screen).contains(native))
            return screen;
    return nullptr;
}

} // namespace

bool QtScreenSampler::readPointer(ScreenPoint& point)
{
    const QPoint logical = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(logical);
    if (screen == nullptr)
        return false;
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    point = {origin.x() + static_cast<int>(std::floor((logical.x() - origin.x()) * ratio)),
             origin.y() + static_cast<int>(std::floor((logical.y() - origin.y()) * ratio))};
    return true;
}

SampledColour QtScreenSampler::readPixel(ScreenPoint point)
{
    const QPoint native(point.x, point.y);
    QScreen* screen = screenAtNative(native);
    if (screen == nullptr)
        return FailedRead;

    // Grab the one logical pixel that covers the physical one, then pick it out of the grab.
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    const QPoint offset = native - origin;
    const int logicalX = static_cast<int>(std::floor(offset.x() / ratio));
    const int logicalY = static_cast<int>(std::floor(offset.y() / ratio));
    const QImage grab = screen->grabWindow(0, logicalX, logicalY, 1, 1).toImage();
    if (grab.isNull())
        return FailedRead;
    const int inX = offset.x() - static_cast<int>(std::floor(logicalX * ratio));
    const int inY = offset.y() - static_cast<int>(std::floor(logicalY * ratio));
    const QRgb rgb =
        grab.pixel(qBound(0, inX, grab.width() - 1), qBound(0, inY, grab.height() - 1));
    return packColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace tinctor
