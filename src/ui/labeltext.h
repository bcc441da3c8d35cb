#pragma once

#include "colour/shorttext.h"

#include <QLabel>

namespace tinctor::ui {

// Puts a readout text into its label.
inline void writeText(QLabel& label, const ShortText& text)
{
    label.setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace tinctor::ui
