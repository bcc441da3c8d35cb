#pragma once

#include "readouttexts.h"

#include "colour/colour.h"

#include <array>

class QAbstractButton;
class QLabel;
class QWidget;

namespace tinctor {
class CaptureLoop;
}

namespace tinctor::ui {

class ReadoutLayer;
class Swatch;

// The capture panel: whether capture is on, and the texts made from the last colour sampled,
// which its swatch shows. Its labels show that state; a copy reads it.
class CapturePanel final {
public:
    CapturePanel(QWidget& form, CaptureLoop& loop);

    // Keeps a sampled colour and shows it in the swatch and every readout, in their fixed order.
    void showSample(SampledColour sample);

    // A click of the capture button: capture on or off, the interval first, then the caption.
    void toggleCapture();

    const ReadoutTexts& texts() const { return m_texts; }

private:
    CaptureLoop& m_loop;
    QAbstractButton& m_button;
    Swatch& m_swatch;
    QLabel& m_colourText;
    std::array<QLabel*, 3> m_decimal;
    std::array<QLabel*, 3> m_hex;
    std::array<QLabel*, 3> m_percent;
    QLabel& m_html;
    QLabel& m_packed;
    ReadoutLayer* m_layer; // paints the readouts in one pass; nullptr: each paints itself
    bool m_capturing = false;
    ReadoutTexts m_texts; // the swatch keeps the colour itself
};

} // namespace tinctor::ui
