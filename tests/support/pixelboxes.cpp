/*
 * Finds the boxes a form window draws and checks, pixel by pixel, that a picture of the window at
 * a device pixel ratio shows them right. boxesOf gathers each box with its expected colours,
 * withColoursOf may take them from a picture instead, and faultsOf maps a box to device pixels and
 * hands it to the checker of its kind. Faults gather as text; an empty list means the box is
 * right.
 */
#include "pixelboxes.h"

#include "ui/form/formlabel.h"
#include "ui/form/formline.h"
#include "ui/form/swatch.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tinctor::test {

namespace {

// Rounds halves up: 4.5 gives 5, -0.5 gives 0.
int edge(qreal x)
{
    return static_cast<int>(std::floor(x + 0.5));
}

// The whole part of the ratio, at least 1; the small addition keeps 1.9999999 at 2. So 1.5 gives 1
// and 0.75 gives 1.
int lineWidthAt(qreal ratio)
{
    return std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
}

QString colourName(QRgb rgb)
{
    return QColor(rgb).name();
}

// Checks every pixel of a ring depth pixels inside box (negative: outside) on one side.
class Rings {
public:
    // The image and the fault list are held by reference and must outlive the Rings.
    Rings(const QImage& image, const QRect& box, QStringList& faults, const QString& name)
        : m_image(image)
        , m_box(box)
        , m_faults(faults)
        , m_name(name)
    {}

    enum Side { Top, Bottom, Left, Right };

    // Every pixel of the side's ring at depth passes test; the first that fails is a fault.
    template <typename Test>
    void side(Side side, int depth, int from, int to, const char* what, Test test)
    {
        const QRect ring = ringOf(side, depth, from, to);
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            for (int x = ring.left(); x <= ring.right(); ++x) {
                // Outside rings at depth -1 can run past the image; those pixels are skipped.
                if (!m_image.rect().contains(x, y))
                    continue;
                // Alpha is forced opaque so the pixel compares by colour alone with QColor::rgb(),
                // which is opaque.
                const QRgb pixel = m_image.pixel(x, y) | 0xff000000u;
                if (!test(pixel)) {
                    m_faults << QStringLiteral("%1: %2 side, %3 device px in: %4 at (%5, %6) is %7")
                                    .arg(m_name, sideName(side))
                                    .arg(depth)
                                    .arg(QLatin1String(what))
                                    .arg(x)
                                    .arg(y)
                                    .arg(colourName(pixel));
                    // Only a ring's first bad pixel is reported, so a wrong side gives one fault.
                    return;
                }
            }
        }
    }

private:
    // The pixels at depth along a side, from `from` to `to` pixels short of its ends.
    QRect ringOf(Side side, int depth, int from, int to) const
    {
        // For box (10,10)-(19,19), Top at depth 1 with from and to 2 is row 11, x 12 to 17; depth
        // -1 with -1 is the row just outside, corners included.
        const QRect& b = m_box;
        switch (side) {
        case Top:
            return QRect(QPoint(b.left() + from, b.top() + depth),
                         QPoint(b.right() - to, b.top() + depth));
        case Bottom:
            return QRect(QPoint(b.left() + from, b.bottom() - depth),
                         QPoint(b.right() - to, b.bottom() - depth));
        case Left:
            return QRect(QPoint(b.left() + depth, b.top() + from),
                         QPoint(b.left() + depth, b.bottom() - to));
        case Right:
            break;
        }
        return QRect(QPoint(b.right() - depth, b.top() + from),
                     QPoint(b.right() - depth, b.bottom() - to));
    }

    static QString sideName(Side side)
    {
        constexpr const char* Names[]{"top", "bottom", "left", "right"};
        return QLatin1String(Names[side]);
    }

    const QImage& m_image;
    QRect m_box;
    QStringList& m_faults;
    QString m_name;
};

constexpr Rings::Side AllSides[]{Rings::Top, Rings::Bottom, Rings::Left, Rings::Right};

void checkBordered(Rings& rings, const PixelBox& box, int line)
{
    const QRgb border = box.border.rgb();
    const bool filled = box.fill.isValid();
    const QRgb fill = filled ? box.fill.rgb() : 0;
    for (const Rings::Side side : AllSides) {
        for (int depth = 0; depth < line; ++depth)
            rings.side(side, depth, 0, 0, "border", [&](QRgb p) { return p == border; });
        // Right inside the border: the fill, or for a see-through box anything but the border.
        if (filled)
            rings.side(side, line, line, line, "fill", [&](QRgb p) { return p == fill; });
        else
            rings.side(side, line, line, line, "inside", [&](QRgb p) { return p != border; });
        // Right outside: neither the border, nor the fill.
        rings.side(side, -1, -1, -1, "outside",
                   [&](QRgb p) { return p != border && (!filled || p != fill); });
    }
}

void checkSunken(Rings& rings, const PixelBox& box, int line)
{
    const QRgb dark = box.border.rgb();
    const QRgb light = box.light.rgb();
    for (int depth = 0; depth < line; ++depth) {
        // The dark sides stop short of the light ones at the far corners.
        rings.side(Rings::Top, depth, 0, line, "dark side", [&](QRgb p) { return p == dark; });
        rings.side(Rings::Left, depth, line, line, "dark side", [&](QRgb p) { return p == dark; });
        rings.side(Rings::Bottom, depth, 0, 0, "light side", [&](QRgb p) { return p == light; });
        rings.side(Rings::Right, depth, 0, line, "light side", [&](QRgb p) { return p == light; });
    }
    for (const Rings::Side side : AllSides) {
        if (box.fill.isValid()) {
            const QRgb fill = box.fill.rgb();
            rings.side(side, line, line, line, "fill", [&](QRgb p) { return p == fill; });
        } else {
            // See-through: inside must be neither shade.
            rings.side(side, line, line, line, "inside",
                       [&](QRgb p) { return p != dark && p != light; });
        }
    }
}

void checkLine(const QImage& image, const QRect& place, const PixelBox& box, int line,
               QStringList& faults)
{
    const QRgb colour = box.border.rgb();
    // Level when one logical pixel high; otherwise the line is taken as upright.
    const bool level = box.place.height() == 1;
    // Along its length, away from its ends where other lines meet it: line pixels thick, and
    // not one more on either side.
    const int length = level ? place.width() : place.height();
    for (int along = line + 1; along < length - line - 1; ++along) {
        for (int across = -1; across <= line; ++across) {
            const int x = level ? place.left() + along : place.left() + across;
            const int y = level ? place.top() + across : place.top() + along;
            if (!image.rect().contains(x, y))
                continue;
            const bool on = (image.pixel(x, y) | 0xff000000u) == colour;
            const bool wanted = across >= 0 && across < line;
            if (on != wanted) {
                faults << QStringLiteral("%1: at (%2, %3) %4, %5 device px across")
                              .arg(box.name)
                              .arg(x)
                              .arg(y)
                              .arg(colourName(image.pixel(x, y)), QString::number(across));
                return;
            }
        }
    }
}

} // namespace

// Right and bottom are the next control's left and top less one, so neighbours meet without gap or
// overlap. Logical x 3 to 4 at 1.5: edge(4.5) is 5, edge(7.5) less 1 is 7.
QRect devicePlace(const QRect& logical, qreal ratio)
{
    return QRect(
        QPoint(edge(logical.left() * ratio), edge(logical.top() * ratio)),
        QPoint(edge((logical.right() + 1) * ratio) - 1, edge((logical.bottom() + 1) * ratio) - 1));
}

QStringList faultsOf(const QImage& image, qreal ratio, const PixelBox& box)
{
    QStringList faults;
    const QRect place = devicePlace(box.place, ratio);
    const int line = lineWidthAt(ratio);
    // A box wholly off the picture has no faults; one partly off is checked where it shows.
    if (!image.rect().intersects(place))
        return faults;
    Rings rings(image, place, faults, box.name);
    switch (box.kind) {
    case PixelBox::Bordered:
        checkBordered(rings, box, line);
        break;
    case PixelBox::Sunken:
        checkSunken(rings, box, line);
        break;
    case PixelBox::Line:
        checkLine(image, place, box, line, faults);
        break;
    }
    return faults;
}

std::vector<PixelBox> boxesOf(const QWidget& window)
{
    std::vector<PixelBox> boxes;
    const auto placeOf = [&](const QWidget& widget) {
        // The widget's rectangle in the window's coordinates.
        return QRect(widget.mapTo(&window, QPoint()), widget.size());
    };
    const auto shown = [&](const QWidget& widget) {
        // Widgets hidden within the window, or wholly outside it, are left out.
        return widget.isVisibleTo(&window) && window.rect().intersects(placeOf(widget));
    };
    for (const auto* label : window.findChildren<ui::FormLabel*>()) {
        if (!label->hasBorder() || !shown(*label))
            continue;
        QColor fill;
        // Only a background-filled label without a pixmap has a fill to check; otherwise fill
        // stays invalid and the box is taken as see-through.
        if (label->autoFillBackground() && label->pixmap().isNull())
            fill = label->palette().color(QPalette::Window);
        boxes.push_back(
            {label->objectName(), PixelBox::Bordered, placeOf(*label), Qt::black, fill, {}});
    }
    for (const auto* swatch : window.findChildren<ui::Swatch*>()) {
        if (!shown(*swatch))
            continue;
        QColor fill = swatch->palette().color(QPalette::Window);
        // A swatch that shows a colour is filled with it; otherwise with its palette's Window
        // colour.
        if (swatch->showsColour())
            fill = QColor(redOf(*swatch->colour()), greenOf(*swatch->colour()),
                          blueOf(*swatch->colour()));
        boxes.push_back({swatch->objectName(), PixelBox::Sunken, placeOf(*swatch),
                         swatch->palette().color(QPalette::Dark), fill,
                         swatch->palette().color(QPalette::Light)});
    }
    // Panels: sunken frames of a panel's shape, other than labels and swatches.
    for (const auto* panel : window.findChildren<QFrame*>()) {
        // Labels and swatches are left out here; of the rest, only sunken Panel frames count, with
        // no fill held to a colour.
        if (qobject_cast<const QLabel*>(panel) != nullptr ||
            qobject_cast<const ui::Swatch*>(panel) != nullptr ||
            panel->frameShape() != QFrame::Panel || panel->frameShadow() != QFrame::Sunken ||
            !shown(*panel))
            continue;
        boxes.push_back({panel->objectName(), PixelBox::Sunken, placeOf(*panel),
                         panel->palette().color(QPalette::Dark), QColor(),
                         panel->palette().color(QPalette::Light)});
    }
    for (const auto* line : window.findChildren<ui::FormLine*>()) {
        if (shown(*line))
            boxes.push_back({line->objectName(), PixelBox::Line, placeOf(*line), line->colour(),
                             QColor(), QColor()});
    }
    return boxes;
}

PixelBox withColoursOf(const QImage& picture, qreal ratio, PixelBox box)
{
    // Clipped to the picture so reads stay in bounds; a box off the picture keeps the colours
    // given.
    const QRect place = devicePlace(box.place, ratio) & picture.rect();
    if (place.isEmpty())
        return box;
    const auto at = [&](QPoint point) { return QColor(picture.pixel(point)); };
    switch (box.kind) {
    case PixelBox::Sunken:
        box.border = at(place.topLeft());
        // The bottom-right corner belongs to the light side, as checkSunken expects.
        box.light = at(place.bottomRight());
        if (box.fill.isValid())
            box.fill = at(place.center());
        break;
    case PixelBox::Line:
        box.border = at(place.center());
        break;
    case PixelBox::Bordered:
        break;
    }
    return box;
}

QImage pictureOf(QWidget& window, qreal ratio)
{
    // Magenta first so pixels render leaves unpainted stand out; the device pixel ratio lets
    // render draw in logical coordinates scaled to it.
    QImage picture(window.size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::magenta);
    window.render(&picture);
    return picture;
}

} // namespace tinctor::test
