#pragma once

#include <QLabel>

namespace tinctor::ui {

// A label of a designed form: plain text only, an optional one-pixel border, and a click. At any
// device pixel ratio its border and fill lie on whole device pixels (devicepixels.h).
//
// Readouts are rewritten at every capture tick, so a label paints itself in one pass: its
// background, its text (from glyphs laid out once for each text and font, when the text comes
// back) and its border. What it paints is what a QLabel paints, with the border over it.
class FormLabel final : public QLabel {
    Q_OBJECT

public:
    explicit FormLabel(QWidget* parent = nullptr);

    void setBorder(bool on);
    bool hasBorder() const { return m_border; }

    // Fills the label with colour, under its text.
    void setBackground(const QColor& colour);

    // Paints the label as its own paint does, onto a painter whose origin is the label's top-left
    // corner: for a layer that paints several labels in one pass (ReadoutLayer). Without the
    // border, only what lies inside it. onPixels: whether the painter draws on device pixels
    // (onDevicePixels), which the layer knows once for all its labels. False, with nothing
    // painted, for a label only QLabel's own paint can draw.
    bool paintInto(QPainter& painter, bool withBorder, bool onPixels) const;

signals:
    // A press and release of the left button, both on the label.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool drawsTextItself() const;
    // The fill (when given) within the border, and the border, on whole device pixels: for
    // ratios other than 1.
    void paintBox(QPainter& painter, const QBrush* fill, bool withBorder) const;
    // Draws the text in area as QLabel would, from glyphs laid out before when it has them.
    void drawText(QPainter& painter, const QRect& area) const;

    bool m_border = false;
    bool m_pressed = false;
};

} // namespace tinctor::ui
