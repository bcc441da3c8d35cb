/*
 * Paints a panel's readouts through one layer widget. over checks that the readouts share a panel
 * that fills its background and that only form labels lie in their bounding rectangle, and only
 * then builds the layer. written gathers each changed label's inside into one region, and
 * repaintWritten turns that region into a single update. paintEvent fills the panel's background
 * wherever no filled label covers it, then asks each touched label to paint itself.
 */
#include "readoutlayer.h"

#include "formlabel.h"

#include <QPaintEvent>
#include <QPainter>

namespace tinctor::ui {

ReadoutLayer* ReadoutLayer::over(std::initializer_list<QLabel*> readouts)
{
    if (readouts.size() == 0)
        return nullptr;
    QWidget* panel = (*readouts.begin())->parentWidget();
    if (panel == nullptr || !panel->autoFillBackground())
        return nullptr;
    QRect area;
    for (const QLabel* readout : readouts) {
        if (readout->parentWidget() != panel)
            return nullptr;
        // The union grows to the smallest rectangle holding every readout: for example,
        // (0,0,10,10) and (20,0,10,10) give (0,0,30,10).
        area |= readout->geometry();
    }
    std::vector<FormLabel*> labels;
    for (QObject* child : panel->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || !widget->geometry().intersects(area))
            continue;
        auto* label = qobject_cast<FormLabel*>(widget);
        // A widget crossing the area that is not a form label lying wholly inside it would be
        // hidden by the layer, so no layer is made.
        if (label == nullptr || !area.contains(label->geometry()))
            return nullptr;
        labels.push_back(label);
    }
    return new ReadoutLayer(*panel, area, labels);
}

ReadoutLayer::ReadoutLayer(QWidget& panel, const QRect& area, const std::vector<FormLabel*>& labels)
    : QWidget(&panel)
{
    setGeometry(area);
    // It paints every pixel of its rectangle, so nothing under it is repainted for it; and a
    // click on a readout is the readout's.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (FormLabel* label : labels) {
        const QRect place = label->geometry().translated(-area.topLeft());
        m_labels.push_back({label, place, label->contentsRect().translated(place.topLeft())});
        // From here on the label does not repaint itself; only the layer paints it.
        label->setUpdatesEnabled(false);
    }
    // Raised above the labels, so its painting is what shows.
    raise();
    show();
}

void ReadoutLayer::written(const QLabel& label)
{
    for (const Painted& each : m_labels) {
        if (each.label == &label) {
            m_written += each.inside;
            return;
        }
    }
}

void ReadoutLayer::repaintWritten()
{
    if (m_written.isEmpty())
        return;
    update(m_written);
    // The region is cleared so the next tick starts empty.
    m_written = QRegion();
}

bool ReadoutLayer::insideFilledLabel(const QRect& part) const
{
    for (const Painted& each : m_labels)
        if (each.inside.contains(part) && each.label->autoFillBackground() &&
            !each.label->isHidden())
            return true;
    return false;
}

void ReadoutLayer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& exposed = event->region();
    // The panel's own background, which shows between the readouts and under the captions.
    const QWidget& panel = *parentWidget();
    const QBrush& panelBack = panel.palette().brush(panel.backgroundRole());
    for (const QRect& part : exposed)
        if (!insideFilledLabel(part))
            painter.fillRect(part, panelBack);
    for (const Painted& each : m_labels) {
        if (each.label->isHidden())
            continue;
        // A new text repaints only the inside of a border, which then need not be drawn again.
        bool touched = false;
        bool border = false;
        for (const QRect& part : exposed) {
            const QRect common = part & each.place;
            if (common.isEmpty())
                continue;
            touched = true;
            // The border is redrawn only when some exposed part reaches beyond the label's inside.
            border = border || !each.inside.contains(common);
        }
        if (!touched)
            continue;
        painter.translate(each.place.topLeft());
        // When the label cannot paint itself directly, it is rendered the toolkit's way.
        if (!each.label->paintInto(painter, border))
            each.label->render(&painter);
        painter.translate(-each.place.topLeft());
    }
}

} // namespace tinctor::ui
