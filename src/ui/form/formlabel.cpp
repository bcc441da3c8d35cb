#include "formlabel.h"

#include "devicepixels.h"
#include "shapedtext.h"

#include <QGlyphRun>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <optional>

namespace tinctor::ui {

namespace {

// Where QPainter::drawText puts a line in area; nullopt when it does not fit, for drawText clips
// such a line, with other rounding.
std::optional<QPointF> placeOf(const ShapedText& line, const QRectF& area, Qt::Alignment align)
{
    qreal x = 0;
    qreal boundsX = 0;
    if ((align & Qt::AlignRight) != 0) {
        x = area.width() - line.advance;
        boundsX = area.width() - line.width;
    } else if ((align & Qt::AlignHCenter) != 0) {
        x = (area.width() - line.advance) / 2;
        boundsX = qRound((area.width() - line.width) / 2);
    }
    qreal y = 0;
    if ((align & Qt::AlignBottom) != 0)
        y = area.height() - line.height;
    else if ((align & Qt::AlignVCenter) != 0)
        y = (area.height() - line.height) / 2;
    if (!area.contains(QRectF(area.x() + boundsX, area.y() + y, line.width, line.height)))
        return std::nullopt;
    return QPointF(area.x() + x, area.y() + y);
}

// Characters QPainter::drawText turns into line breaks or spaces, or reads as a choice of texts,
// and text written right to left: such a text is left to QLabel's own paint.
bool isOneSimpleLine(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar(0x9c))
            return false;
    }
    return !text.isRightToLeft();
}

} // namespace

FormLabel::FormLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void FormLabel::setBorder(bool on)
{
    m_border = on;
    // The border is drawn in black whatever the text colour, so it takes no frame of QFrame's,
    // which would draw it in the text colour.
    setContentsMargins(on ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void FormLabel::setBackground(const QColor& colour)
{
    QPalette shades = palette();
    shades.setColor(QPalette::Window, colour);
    setPalette(shades);
    setAutoFillBackground(true);
    // The label fills itself in its own paint: the toolkit neither fills it first nor repaints
    // what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, colour.alpha() == 255);
}

bool FormLabel::drawsTextItself() const
{
    // What QLabel draws through QStyle::drawItemText, and nothing it draws another way.
    return pixmap().isNull() && isEnabled() && textFormat() == Qt::PlainText && !wordWrap() &&
           buddy() == nullptr && margin() == 0 &&
           (indent() == 0 || (indent() < 0 && frameWidth() == 0)) &&
           (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) ==
               0 &&
           (alignment() & Qt::AlignJustify) == 0 && isOneSimpleLine(text());
}

void FormLabel::drawText(QPainter& painter, const QRect& area) const
{
    const QString shown = text();
    if (shown.isEmpty())
        return;
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const Qt::Alignment align = alignment();
    // Glyphs laid out beforehand land where QPainter::drawText puts them only on a device of
    // whole pixels: at any other ratio the text is drawn as it comes.
    const bool wholePixels =
        painter.device() == nullptr || painter.device()->devicePixelRatio() == 1;
    const ShapedText* line = wholePixels ? shapedText(shown, font(), *this) : nullptr;
    const std::optional<QPointF> place =
        line != nullptr ? placeOf(*line, area, align) : std::nullopt;
    if (!place) {
        // What QLabel draws through QStyle::drawItemText.
        painter.drawText(area, int(align) | Qt::TextForceLeftToRight, shown);
        return;
    }
    for (const QGlyphRun& run : line->glyphs)
        painter.drawGlyphRun(*place, run);
}

void FormLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const bool onPixels = onDevicePixels(painter);
    const bool fill = testAttribute(Qt::WA_OpaquePaintEvent);
    const QBrush& background = palette().brush(backgroundRole());
    if (fill && onPixels)
        painter.fillRect(event->rect(), background);
    else if (fill)
        paintBox(painter, &background, false);
    if (drawsTextItself()) {
        drawText(painter, contentsRect());
    } else {
        painter.end();
        QLabel::paintEvent(event);
        painter.begin(this);
    }
    // A new text repaints only the inside of the border.
    if (!m_border || contentsRect().contains(event->rect()))
        return;
    if (onPixels) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        paintBox(painter, nullptr, true);
    }
}

void FormLabel::paintBox(QPainter& painter, const QBrush* fill, bool withBorder) const
{
    const QRect box = devicePixels(painter, rect());
    const int line = m_border ? deviceLineWidth(painter) : 0;
    const DevicePainting devicePixels(painter);
    if (fill != nullptr)
        painter.fillRect(box.adjusted(line, line, -line, -line), *fill);
    if (m_border && withBorder)
        fillFrame(painter, box, line, Qt::black);
}

bool FormLabel::paintInto(QPainter& painter, bool withBorder, bool onPixels) const
{
    if (!drawsTextItself())
        return false;
    const QRect inside = contentsRect();
    if (!onPixels) {
        const QBrush& background = palette().brush(QPalette::Window);
        paintBox(painter, autoFillBackground() ? &background : nullptr, withBorder);
    } else if (autoFillBackground()) {
        painter.fillRect(withBorder ? rect() : inside, palette().brush(QPalette::Window));
    }
    painter.setFont(font());
    drawText(painter, inside);
    if (m_border && withBorder && onPixels) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return true;
}

void FormLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FormLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace tinctor::ui
