#include "compositionpanel.h"

#include "controlnames.h"
#include "ui/form/formaccess.h"
#include "ui/form/labeltext.h"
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
{}

void CompositionPanel::barChanged(int bar)
{
    const Channels values{m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value()};
    const CompositionTexts texts = CompositionReadouts(values, bar);
    const auto i = static_cast<std::size_t>(bar);
    writeText(*m_decimal[i], texts.decimal);
    writeText(*m_hex[i], texts.hex);
    writeText(m_packed, texts.packed);
    writeText(m_html, texts.html);
    writeText(*m_percent[i], texts.percent);
    m_swatch.setColour(texts.swatch);
}

} // namespace tinctor::ui
