#include "formline.h"

#include <QPainter>

namespace tinctor::ui {

FormLine::FormLine(QLine line, QColor colour, QWidget* parent)
    : QWidget(parent)
    , m_line(line)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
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
    painter.setPen(colour());
    painter.drawLine(m_line.translated(-pos()));
}

} // namespace tinctor::ui
