#pragma once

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

// The capture panel's readouts and its on/off button.
class CapturePanel final {
public:
    CapturePanel(QWidget& form, CaptureLoop& loop);

    // Writes a sampled colour into the swatch and every readout, in their fixed order.
    void showSample(SampledColour sample);

    // A click of the capture button: the interval first, then the caption.
    void toggleCapture();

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
};

} // namespace tinctor::ui
