/*
 * Keeps the composition panel's readouts in step with its three bars. barChanged() reads all three
 * bar values and gets the texts for the changed channel and for the combined colour. It stores
 * them in m_texts, then show() writes only those labels and repaints once. The swatch takes the
 * new colour last.
 */
#include "compositionpanel.h"

#include "controlnames.h"
#include "mainwindowform.h"
#include "ui/form/formaccess.h"
#include "ui/form/readoutlayer.h"
#include "ui/form/swatch.h"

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
    , m_texts(designedCompositionTexts())
{}

void CompositionPanel::barChanged(int bar)
{
    // All three bars are read, because the packed and HTML texts depend on every channel even when
    // only one moved.
    const Channels colour{m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value()};
    const CompositionTexts texts = compositionReadouts(colour, bar);
    // bar must be 0, 1 or 2, since it indexes the arrays unchecked.
    const auto i = static_cast<std::size_t>(bar);
    m_texts.decimal[i] = texts.decimal;
    m_texts.hex[i] = texts.hex;
    m_texts.percent[i] = texts.percent;
    m_texts.packed = texts.packed;
    m_texts.html = texts.html;
    show(bar);
    m_swatch.setColour(texts.swatch);
}

void CompositionPanel::show(int bar)
{
    const auto i = static_cast<std::size_t>(bar);
    const auto write = [this](QLabel& label, const ShortText& text) {
        writeReadout(m_layer, label, text);
    };
    write(*m_decimal[i], m_texts.decimal[i]);
    write(*m_hex[i], m_texts.hex[i]);
    // The other two bars' labels are not rewritten, because their texts did not change.
    write(m_packed, m_texts.packed);
    write(m_html, m_texts.html);
    write(*m_percent[i], m_texts.percent[i]);
    // One repaint after the five writes shows them together.
    repaintReadouts(m_layer);
}

} // namespace tinctor::ui
