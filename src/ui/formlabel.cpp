#include "formlabel.h"

#include <QMouseEvent>
#include <QPainter>

namespace tinctor::ui {

FormLabel::FormLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void FormLabel::setBorder(bool on)
{
    m_border = on;
    // The border is drawn in black whatever the text colour, so it takes no frame of QFrame's,
    // which would draw it in the text colour.
    setContentsMargins(on ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void FormLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_border)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FormLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace tinctor::ui
