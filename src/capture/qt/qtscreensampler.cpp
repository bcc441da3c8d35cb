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

ScreenPoint ScreenScale::toPhysical(QPoint logical) const
{
    return {origin.x() + static_cast<int>(std::floor((logical.x() - origin.x()) * ratio)),
            origin.y() + static_cast<int>(std::floor((logical.y() - origin.y()) * ratio))};
}

ScreenScale::Covering ScreenScale::covering(ScreenPoint physical) const
{
    const QPoint offset = QPoint(physical.x, physical.y) - origin;
    const QPoint logical(static_cast<int>(std::floor(offset.x() / ratio)),
                         static_cast<int>(std::floor(offset.y() / ratio)));
    // The toolkit starts the grab of a scaled place at the nearest physical pixel, not the one
    // below: QPoint's own rounding.
    return {origin + logical, offset - logical * ratio};
}

bool QtScreenSampler::readPointer(ScreenPoint& point)
{
    const QPoint logical = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(logical);
    if (screen == nullptr)
        return false;
    point =
        ScreenScale{screen->geometry().topLeft(), screen->devicePixelRatio()}.toPhysical(logical);
    return true;
}

SampledColour QtScreenSampler::readPixel(ScreenPoint point)
{
    QScreen* screen = screenAtNative(QPoint(point.x, point.y));
    if (screen == nullptr)
        return FailedRead;

    // Grab from the logical pixel that covers the physical one, then pick it out of the grab. Two
    // logical pixels each way: with the grab's start rounded, one logical pixel's grab can end
    // before the physical pixel wanted, at a ratio below 1.5.
    const QPoint origin = screen->geometry().topLeft();
    const auto [logical, inGrab] = ScreenScale{origin, screen->devicePixelRatio()}.covering(point);
    const QPoint grabbed = logical - origin;
    const QImage grab = screen->grabWindow(0, grabbed.x(), grabbed.y(), 2, 2).toImage();
    if (grab.isNull())
        return FailedRead;
    const QRgb rgb = grab.pixel(qBound(0, inGrab.x(), grab.width() - 1),
                                qBound(0, inGrab.y(), grab.height() - 1));
    return packColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace tinctor
