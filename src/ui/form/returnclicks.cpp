#include "returnclicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace tinctor::ui {

namespace {

bool isReturn(const QKeyEvent& key)
{
    // Enter on the keypad carries the keypad modifier; any other modifier makes another key.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
}

} // namespace

ReturnClicks::ReturnClicks(QObject* parent)
    : QObject(parent)
{}

void ReturnClicks::watch(QAbstractButton& button)
{
    button.installEventFilter(this);
}

bool ReturnClicks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !isReturn(static_cast<const QKeyEvent&>(*event)))
        return false;
    // A held key clicks once, as a held Space does.
    if (!static_cast<const QKeyEvent&>(*event).isAutoRepeat())
        static_cast<QAbstractButton*>(watched)->animateClick();
    return true;
}

} // namespace tinctor::ui
