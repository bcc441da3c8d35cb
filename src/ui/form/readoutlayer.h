#pragma once

#include "labeltext.h"

#include <QObject>
#include <QRect>
#include <QRegion>

#include <initializer_list>
#include <vector>

class QLabel;
class QWidget;

namespace tinctor::ui {

class FormLabel;

// Paints a panel's readouts in one pass, with one dirty region, instead of each label on its own:
// a capture tick rewrites up to eleven labels, and every label repainted apart costs a painter, a
// paint event and the toolkit's region bookkeeping of its own.
//
// The readouts stop painting themselves and the panel paints them, over its own background,
// exactly as they would, in its own paint event. The labels stay what they are for everything
// else: their names, texts, colours, accessible faces, places and clicks, and their place in the
// focus chain (the layer is no widget).
class ReadoutLayer final : public QObject {
    Q_OBJECT

public:
    // A layer for the readouts, all form labels of one panel that fills its own background, at
    // any device pixel ratio; nullptr, leaving the labels to paint themselves, elsewhere or when
    // another control overlaps one of them.
    static ReadoutLayer* over(std::initializer_list<QLabel*> readouts);

    // A label has a new text: what lies inside its border is to be repainted. Nothing for a
    // label the layer does not paint, which repaints itself.
    void written(const QLabel& label);
    // One update of the panel for every label written since the last.
    void repaintWritten();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A label the panel paints, and where, in the panel's coordinates: the places are fixed once
    // the form is built.
    struct Painted {
        FormLabel* label;
        QRect place;
        QRect inside; // within its border
    };

    ReadoutLayer(QWidget& panel, const std::vector<FormLabel*>& labels);
    void paint(const QRegion& exposed);

    QWidget& m_panel;
    std::vector<Painted> m_labels;
    QRegion m_written;
};

// A readout's new text, through its panel's layer when it has one (layer may be nullptr: the label
// then repaints itself). True when the text changed.
// Inline: a capture tick writes eleven readouts.
inline bool writeReadout(ReadoutLayer* layer, QLabel& label, const ShortText& text)
{
    if (!writeText(label, text))
        return false;
    if (layer != nullptr)
        layer->written(label);
    return true;
}

// The repaint of every readout written since the last, when the panel has a layer.
inline void repaintReadouts(ReadoutLayer* layer)
{
    if (layer != nullptr)
        layer->repaintWritten();
}

} // namespace tinctor::ui
