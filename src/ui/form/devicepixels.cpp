#include "devicepixels.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tinctor::ui {

namespace {

int nearestEdge(qreal x)
{
    // Halves up, as the toolkit rounds a control's edges.
    return static_cast<int>(std::floor(x + 0.5));
}

} // namespace

bool onDevicePixels(const QPainter& painter)
{
    // Read from the matrix itself: its type() may be worked out afresh at every call, and a
    // capture tick asks twice.
    const QTransform& device = painter.deviceTransform();
    return device.m11() == 1 && device.m22() == 1 && device.m12() == 0 && device.m21() == 0 &&
           device.m13() == 0 && device.m23() == 0 && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy());
}

bool onWholeRatio(const QPainter& painter)
{
    const qreal ratio = painter.deviceTransform().m11();
    return ratio == std::floor(ratio);
}

QRect devicePixels(const QPainter& painter, const QRect& logical)
{
    const QRectF mapped = painter.deviceTransform().mapRect(QRectF(logical));
    return QRect(QPoint(nearestEdge(mapped.left()), nearestEdge(mapped.top())),
                 QPoint(nearestEdge(mapped.right()) - 1, nearestEdge(mapped.bottom()) - 1));
}

int deviceLineWidth(const QPainter& painter)
{
    const qreal ratio = painter.deviceTransform().m11();
    // A ratio a rounding error short of a whole one counts as that one.
    return std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
}

DevicePainting::DevicePainting(QPainter& painter)
    : m_painter(painter)
{
    m_painter.save();
    m_painter.setWorldTransform(m_painter.deviceTransform().inverted(), true);
}

DevicePainting::~DevicePainting()
{
    m_painter.restore();
}

void fillFrame(QPainter& painter, const QRect& box, int width, const QBrush& brush)
{
    const int w = std::min({width, box.width(), box.height()});
    painter.fillRect(QRect(box.left(), box.top(), box.width(), w), brush);
    painter.fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), brush);
    painter.fillRect(QRect(box.left(), box.top() + w, w, box.height() - 2 * w), brush);
    painter.fillRect(QRect(box.right() - w + 1, box.top() + w, w, box.height() - 2 * w), brush);
}

void fillSunkenFrame(QPainter& painter, const QRect& box, int width, const QColor& dark,
                     const QColor& light)
{
    const int w = std::min({width, box.width(), box.height()});
    // Dark top and left, each stopping short of the light side it meets.
    painter.fillRect(QRect(box.left(), box.top(), box.width() - w, w), dark);
    painter.fillRect(QRect(box.left(), box.top() + w, w, box.height() - 2 * w), dark);
    painter.fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), light);
    painter.fillRect(QRect(box.right() - w + 1, box.top(), w, box.height() - w), light);
}

} // namespace tinctor::ui
