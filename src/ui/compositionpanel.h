#pragma once

#include "readouttexts.h"

#include "colour/readouts.h"

#include <array>

class QLabel;
class QScrollBar;
class QWidget;

namespace tinctor::ui {

class ReadoutLayer;
class Swatch;

// The composition panel: three bars make a colour (the bars hold its channels, the swatch shows
// it), and the panel keeps the texts its readouts show. A change of one bar rewrites that bar's
// readouts and the readouts made from all three; a copy reads the texts kept here.
class CompositionPanel final {
public:
    explicit CompositionPanel(QWidget& form);

    // Runs the update for bar i (0 red, 1 green, 2 blue) after its value has changed.
    void barChanged(int bar);

    QScrollBar& bar(int index) { return *m_bars[static_cast<std::size_t>(index)]; }

    const ReadoutTexts& texts() const { return m_texts; }

private:
    void show(int bar);

    std::array<QScrollBar*, 3> m_bars;
    std::array<QLabel*, 3> m_decimal;
    std::array<QLabel*, 3> m_hex;
    std::array<QLabel*, 3> m_percent;
    QLabel& m_packed;
    QLabel& m_html;
    Swatch& m_swatch;
    ReadoutLayer* m_layer; // paints the readouts in one pass; nullptr: each paints itself
    ReadoutTexts m_texts;
};

} // namespace tinctor::ui
