/*
 * Draws a line between two points of its container as a widget over their bounding box that takes
 * no mouse or focus. On device pixels, or when slanted, the line is drawn with QPainter in the
 * widget's own coordinates; otherwise a level or upright line fills a strip deviceLineWidth thick
 * across the widget's device-pixel box.
 */
#include "formline.h"

#include "devicepixels.h"

#include <QPainter>

namespace tinctor::ui {

FormLine::FormLine(QLine line, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_line(line)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // From (50,5) to (10,5) this gives x 10, width 41, height 1.
    const QRect bounds = QRect(line.p1(), line.p2()).normalized();
    setGeometry(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

QColor FormLine::colour() const
{
    return m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText);
}

void FormLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool level = m_line.dy() == 0 || m_line.dx() == 0;
    if (onDevicePixels(painter) || !level) {
        painter.setPen(colour());
        painter.drawLine(m_line.translated(-pos()));
        return;
    }
    // Across the device pixels of its whole length, as thick as every other line.
    const QRect span = devicePixels(painter, rect());
    const int thickness = deviceLineWidth(painter);
    const DevicePainting devicePixels(painter);
    if (m_line.dy() == 0)
        painter.fillRect(QRect(span.left(), span.top(), span.width(), thickness), colour());
    else
        painter.fillRect(QRect(span.left(), span.top(), thickness, span.height()), colour());
}

} // namespace tinctor::ui
