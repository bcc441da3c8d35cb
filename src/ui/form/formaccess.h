#pragma once

#include "controlname.h"

#include <QObject>
#include <QString>

#include <array>

namespace tinctor::ui {

namespace detail {

// A missing control is a fault in the form's table, found the first time the window is made.
template <typename T>
T& foundControl(const QObject& form, ControlName name)
{
    T* found = form.findChild<T*>(name.toString());
    if (found == nullptr)
        qFatal("form %s has no control %s", qPrintable(form.objectName()),
               qPrintable(name.toString()));
    return *found;
}

} // namespace detail

// The control of a built form with the given object name. Only a form that may be changed hands
// out controls that may be changed; a const form gives its controls to be read.
template <typename T>
T& control(QObject& form, ControlName name)
{
    return detail::foundControl<T>(form, name);
}

template <typename T>
const T& control(const QObject& form, ControlName name)
{
    return detail::foundControl<T>(form, name);
}

// The red, green and blue elements of a control array: "RG(0)", "RG(1)", "RG(2)".
template <typename T>
std::array<T*, 3> channelControls(QObject& form, ControlName array)
{
    std::array<T*, 3> controls{};
    for (int i = 0; i < 3; ++i)
        controls[static_cast<std::size_t>(i)] = &control<T>(form, array[i]);
    return controls;
}

} // namespace tinctor::ui
