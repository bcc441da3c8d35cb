#pragma once

#include "colour/shorttext.h"

#include <QLabel>

namespace tinctor::ui {

// Puts a readout text into its label. A label that already shows the text is left alone: a tick
// over an unchanged colour makes no string and schedules no repaint. True when the text changed.
inline bool writeText(QLabel& label, const ShortText& text)
{
    const QLatin1StringView latin1(text.data(), static_cast<qsizetype>(text.size()));
    if (label.text() == latin1)
        return false;
    label.setText(latin1);
    return true;
}

} // namespace tinctor::ui
