/*
 * Carries the capture loop's samples to the capture panel's swatch and readouts, and switches
 * capture on and off. The constructor finds each control by its designed name and lays one readout
 * layer over the eleven readouts. showSample() stores the new texts before writing any label, so a
 * copy reads the same texts the labels show.
 */
#include "capturepanel.h"

#include "controlnames.h"
#include "mainwindowform.h"
#include "texts.h"
#include "ui/form/formaccess.h"
#include "ui/form/labeltext.h"
#include "ui/form/readoutlayer.h"
#include "ui/form/swatch.h"

#include "capture/captureloop.h"
#include "colour/readouts.h"

#include <QAbstractButton>
#include <QLabel>

namespace tinctor::ui {

// Until the first sample, m_texts holds designedCaptureTexts(), so texts() has content before
// capture starts.
CapturePanel::CapturePanel(QWidget& form, CaptureLoop& loop)
    : m_loop(loop)
    , m_button(control<QAbstractButton>(form, mainform::CaptureButton))
    , m_swatch(control<Swatch>(form, mainform::CaptureSwatch))
    , m_colourText(control<QLabel>(form, mainform::BgrText))
    , m_decimal(channelControls<QLabel>(form, mainform::CaptureDecimal))
    , m_hex(channelControls<QLabel>(form, mainform::CaptureHex))
    , m_percent(channelControls<QLabel>(form, mainform::CapturePercent))
    , m_html(control<QLabel>(form, mainform::CaptureHtml))
    , m_packed(control<QLabel>(form, mainform::CapturePacked))
    , m_layer(ReadoutLayer::over({m_decimal[0], m_decimal[1], m_decimal[2], m_hex[0], m_hex[1],
                                  m_hex[2], m_percent[0], m_percent[1], m_percent[2], &m_html,
                                  &m_packed}))
    , m_texts(designedCaptureTexts())
{}

void CapturePanel::showSample(SampledColour sample)
{
    const CaptureTexts texts = captureReadouts(sample);
    // The colour text is shown but is not kept in m_texts, so a copy cannot read it.
    m_texts = {texts.decimal, texts.hex, texts.percent, texts.packed, texts.html};
    m_swatch.setColour(sample);
    writeText(m_colourText, texts.colourText);
    const auto write = [this](QLabel& label, const ShortText& text) {
        writeReadout(m_layer, label, text);
    };
    for (std::size_t i = 0; i < 3; ++i)
        write(*m_decimal[i], m_texts.decimal[i]);
    for (std::size_t i = 0; i < 3; ++i)
        write(*m_hex[i], m_texts.hex[i]);
    for (std::size_t i = 0; i < 3; ++i)
        write(*m_percent[i], m_texts.percent[i]);
    write(m_html, m_texts.html);
    write(m_packed, m_texts.packed);
    // A single repaint after all eleven writes makes the readouts change together.
    repaintReadouts(m_layer);
}

void CapturePanel::toggleCapture()
{
    // m_capturing starts false, so the first click turns capture on.
    m_capturing = !m_capturing;
    m_loop.setInterval(m_capturing ? CaptureIntervalMs : 0);
    m_button.setText(QString::fromUtf8(m_capturing ? text::CaptureOn : text::CaptureOff));
}

} // namespace tinctor::ui
