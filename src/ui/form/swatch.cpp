#include "swatch.h"

#include "devicepixels.h"

#include <QPaintEvent>
#include <QPainter>

namespace tinctor::ui {

Swatch::Swatch(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // It paints all of itself, so a new colour repaints the swatch alone, not the panel behind.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Swatch::setColour(SampledColour colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    // Only the inside, at a whole ratio. At other ratios the colour on device pixels reaches up
    // to a pixel past the inside's own rounding, and the frame is repainted with it. (The ratio
    // is the last paint's: a swatch is painted whole on its first showing and on a new screen.)
    update(m_wholeRatio ? contentsRect() : rect());
}

bool Swatch::showsColour() const
{
    return m_colour && (*m_colour & ~0xFFFFFF) == 0;
}

void Swatch::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect inside = contentsRect();
    // A new colour repaints only the inside: there the colour covers everything.
    const bool whole = !inside.contains(event->rect());
    m_wholeRatio = onWholeRatio(painter);
    if (!onDevicePixels(painter)) {
        paintOnDevicePixels(painter, whole);
        return;
    }
    // The panel's own background, which the swatch takes on from it, under the frame.
    if (whole)
        painter.fillRect(rect(), palette().brush(QPalette::Window));
    fillInside(painter, inside);
    if (whole)
        drawFrame(&painter);
}

void Swatch::paintOnDevicePixels(QPainter& painter, bool whole) const
{
    const QRect box = devicePixels(painter, rect());
    const int line = deviceLineWidth(painter);
    const DevicePainting devicePixels(painter);
    fillInside(painter, box.adjusted(line, line, -line, -line));
    if (whole)
        fillSunkenFrame(painter, box, line, palette().color(QPalette::Dark),
                        palette().color(QPalette::Light));
}

void Swatch::fillInside(QPainter& painter, const QRect& inside) const
{
    if (showsColour()) {
        painter.fillRect(inside, QColor(redOf(*m_colour), greenOf(*m_colour), blueOf(*m_colour)));
        return;
    }
    // Until a colour comes, the panel's background; for a failed read, that background hatched.
    painter.fillRect(inside, palette().brush(QPalette::Window));
    if (m_colour)
        painter.fillRect(inside, QBrush(palette().color(QPalette::Mid), Qt::DiagCrossPattern));
}

} // namespace tinctor::ui
