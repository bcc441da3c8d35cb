#pragma once

#include <QGlyphRun>
#include <QList>

class QFont;
class QPaintDevice;
class QString;

namespace tinctor::ui {

// A text laid out in one font, on one line, with the measures QPainter::drawText places one line
// by: its advance, its natural width (trailing spaces included) and its height from ascent and
// descent, unrounded.
struct ShapedText {
    QList<QGlyphRun> glyphs;
    qreal advance = 0;
    qreal width = 0;
    qreal height = 0;
};

// The text laid out for font on device, or nullptr when it is to be drawn as it comes this once.
// The result stays valid until the next call.
//
// The readouts show a few hundred texts over and over, and a new packed number and HTML code at
// nearly every tick, all made of a few characters (digits, A to F, the minus sign). So such a text
// is put together from its characters, each laid out once for the font: that gives exactly
// the layout of the whole text wherever the font places every pair of neighbouring characters
// side by side, as laid out alone (no kerning, no ligature between them), which is checked once
// for each pair that occurs. Any other text is laid out whole, and stored, the second time it is
// shown (most texts of other kinds are shown once: the first time it is drawn as it comes).
const ShapedText* shapedText(const QString& text, const QFont& font, const QPaintDevice& device);

} // namespace tinctor::ui
