#include "compositionpanel.h"

#include "controlnames.h"
#include "ui/form/formaccess.h"
#include "ui/form/readoutlayer.h"
#include "ui/form/swatch.h"

#include "colour/readouts.h"

#include <QLabel>
#include <QScrollBar>

namespace tinctor::ui {

CompositionPanel::CompositionPanel(QWidget& form)
    : m_bars(channelControls<QScrollBar>(form, mainform::Bars))
    , m_decimal(channelControls<QLabel>(form, mainform::CompositionDecimal))
    , m_hex(channelControls<QLabel>(form, mainform::CompositionHex))
    , m_percent(channelControls<QLabel>(form, mainform::CompositionPercent))
    , m_packed(control<QLabel>(form, mainform::CompositionPacked))
    , m_html(control<QLabel>(form, mainform::CompositionHtml))
    , m_swatch(control<Swatch>(form, mainform::CompositionSwatch))
    , m_layer(ReadoutLayer::over({m_decimal[0], m_decimal[1], m_decimal[2], m_hex[0], m_hex[1],
                                  m_hex[2], m_percent[0], m_percent[1], m_percent[2], &m_packed,
                                  &m_html}))
{}

void CompositionPanel::barChanged(int bar)
{
    const Channels values{m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value()};
    const CompositionTexts texts = CompositionReadouts(values, bar);
    const auto i = static_cast<std::size_t>(bar);
    const auto write = [this](QLabel& label, const ShortText& text) {
        writeReadout(m_layer, label, text);
    };
    write(*m_decimal[i], texts.decimal);
    write(*m_hex[i], texts.hex);
    write(m_packed, texts.packed);
    write(m_html, texts.html);
    write(*m_percent[i], texts.percent);
    repaintReadouts(m_layer);
    m_swatch.setColour(texts.swatch);
}

} // namespace tinctor::ui
