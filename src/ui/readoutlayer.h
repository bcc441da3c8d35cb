#pragma once

#include <QRect>
#include <QRegion>
#include <QWidget>

class QLabel;

#include <initializer_list>
#include <vector>

namespace tinctor::ui {

class FormLabel;

// Paints a panel's readouts in one pass, with one dirty region, instead of each label on its own:
// a capture tick rewrites up to eleven labels, and every label repainted apart costs a painter, a
// paint event and the toolkit's region bookkeeping of its own.
//
// The layer is an opaque child of the panel, laid over the smallest rectangle that holds the
// readouts, and above them. It takes over the painting of every label in that rectangle (the
// readouts and any caption between them): they no longer repaint themselves, and the layer
// paints the panel's background and each of them exactly as they would. The labels stay what
// they are for everything else: their names, texts, accessible faces and places, and their
// clicks, which pass through the layer to them.
class ReadoutLayer final : public QWidget {
    Q_OBJECT

public:
    // A layer over the readouts, all children of one panel that fills its own background;
    // nullptr, leaving the labels to paint themselves, when something other than a form label
    // lies in their rectangle or across its edge (a bar, a button), which a layer above would
    // hide.
    static ReadoutLayer* over(std::initializer_list<QLabel*> readouts);

    // A label has a new text: what lies inside its border is to be repainted. Nothing for a
    // label the layer does not paint, which repaints itself.
    void written(const QLabel& label);
    // One update of the layer for every label written since the last.
    void repaintWritten();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A label the layer paints, and where, in the layer's coordinates: the places are fixed
    // once the form is built.
    struct Painted {
        FormLabel* label;
        QRect place;
        QRect inside; // within its border
    };

    ReadoutLayer(QWidget& panel, const QRect& area, const std::vector<FormLabel*>& labels);
    // Whether a label that fills its own background covers part, in the layer's coordinates.
    bool insideFilledLabel(const QRect& part) const;

    std::vector<Painted> m_labels;
    QRegion m_written;
};

} // namespace tinctor::ui
