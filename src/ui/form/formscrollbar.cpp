#include "formscrollbar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tinctor::ui {

FormScrollBar::FormScrollBar(QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void FormScrollBar::keyPressEvent(QKeyEvent* event)
{
    // WORKAROUND: Qt 6.4's QScrollBar takes the keyboard focus but leaves its value alone on
    // arrow and page keys, so the keys are mapped to the bar's actions here.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

void FormScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    // WORKAROUND: Qt's styles draw no focus mark on a scroll bar, so a user moving with Tab
    // cannot see that a bar has the keys; the frame the style gives a focused button is drawn
    // around the bar instead.
    if (!hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace tinctor::ui
