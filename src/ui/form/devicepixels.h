#pragma once

#include <QRect>

class QBrush;
class QColor;
class QPainter;

namespace tinctor::ui {

// Boxes and lines on whole device pixels, at any device pixel ratio.
//
// A control's place is in logical pixels; at a ratio that is not whole its edges fall between
// device pixels. The toolkit gives a control the device pixels between its edges, each edge
// rounded to the nearest pixel edge (its paints are clipped to that). Borders, fills and lines
// are drawn on exactly those pixels, so a border has all four sides, each as thick as the
// others, and a fill ends where the border begins: never a half-covered pixel, never a fill
// past a border.

// Whether the painter's logical pixels are its device's pixels (a ratio of 1): then a
// rectangle needs no rounding and is drawn as it stands.
bool onDevicePixels(const QPainter& painter);

// Whether the painter's ratio is a whole number: then a rectangle of logical pixels covers
// whole device pixels, and one inside a one-pixel border stays clear of it.
bool onWholeRatio(const QPainter& painter);

// The device pixels that a rectangle of the painter's logical coordinates covers, in the
// device's coordinates, each edge rounded to the nearest pixel edge.
QRect devicePixels(const QPainter& painter, const QRect& logical);

// How many device pixels a line one logical pixel wide takes: the whole part of the ratio, at
// least one. A border that thick never reaches into what lies within one logical pixel of the
// box's edge, where a new text repaints.
int deviceLineWidth(const QPainter& painter);

// While it lives, the painter draws in device pixels, from the device's top-left corner.
class DevicePainting final {
public:
    explicit DevicePainting(QPainter& painter);
    ~DevicePainting();
    DevicePainting(const DevicePainting&) = delete;
    DevicePainting& operator=(const DevicePainting&) = delete;

private:
    QPainter& m_painter;
};

// A frame width pixels wide just inside box, all in one brush (device pixels, DevicePainting).
void fillFrame(QPainter& painter, const QRect& box, int width, const QBrush& brush);

// A sunken frame width pixels wide just inside box (device pixels, DevicePainting): dark along
// the top and left, light along the bottom and right, the light sides whole.
void fillSunkenFrame(QPainter& painter, const QRect& box, int width, const QColor& dark,
                     const QColor& light);

} // namespace tinctor::ui
