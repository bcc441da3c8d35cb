#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace tinctor::test {

// What a window shows at a device pixel ratio, checked pixel by pixel: every bordered box has
// all four sides of its border, each as many whole device pixels thick as the others, its fill
// right inside the border and nothing of it outside; every sunken frame and every line the same.
//
// A control covers the device pixels between its edges, each edge rounded to the nearest pixel
// edge; a one-pixel line or border takes the whole part of the ratio (at least one pixel).
struct PixelBox {
    enum Kind {
        Bordered, // a one-pixel border in border, filled with fill (invalid: see-through)
        Sunken,   // a sunken frame: dark top and left, light bottom and right; fill inside
        Line,     // a level or upright line of one pixel in border, as long as place
    };
    QString name;
    Kind kind;
    QRect place; // in the window's logical pixels
    QColor border;
    QColor fill;
    QColor light; // Sunken: the bottom and right sides
};

// The device pixels a logical rectangle covers at ratio.
QRect devicePlace(const QRect& logical, qreal ratio);

// The faults of one box in image, a picture of the whole window at ratio (its top-left pixel the
// window's); none when it is drawn right.
QStringList faultsOf(const QImage& image, qreal ratio, const PixelBox& box);

// The boxes of a window built by the form engine, where they show in it: its bordered labels,
// panels, swatches and lines, each with the colours it is drawn in.
std::vector<PixelBox> boxesOf(const QWidget& window);

// The box with the colours that the style picks (a sunken frame's two shades, a line's colour, a
// swatch's ground) taken from picture, where the window was drawn with another style's palette:
// a sunken frame's from its top-left and bottom-right pixels and its fill from its middle, a
// line's from its middle. The checks then hold it to those colours all round.
PixelBox withColoursOf(const QImage& picture, qreal ratio, PixelBox box);

// The window as a screen of ratio ratio shows it, painted whole.
QImage pictureOf(QWidget& window, qreal ratio);

} // namespace tinctor::test
