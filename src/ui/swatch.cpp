/*
 * A sunken, framed square that shows a sampled colour, a hatch when the value has bits above the
 * low 24, or nothing when there is no colour.
 */
#include "swatch.h"

#include <QPainter>

namespace tinctor::ui {

Swatch::Swatch(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void Swatch::setColour(SampledColour colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    update();
}

bool Swatch::showsColour() const
{
    // For example, 0x1000000 shows the hatch.
    return m_colour && (*m_colour & ~0xFFFFFF) == 0;
}

void Swatch::paintEvent(QPaintEvent* event)
{
    if (m_colour) {
        QPainter painter(this);
        const QRect inside = contentsRect();
        if (showsColour()) {
            painter.fillRect(inside,
                             QColor(redOf(*m_colour), greenOf(*m_colour), blueOf(*m_colour)));
        } else {
            painter.fillRect(inside, QBrush(palette().color(QPalette::Mid), Qt::DiagCrossPattern));
        }
    }
    QFrame::paintEvent(event);
}

} // namespace tinctor::ui
