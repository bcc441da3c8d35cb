#include "readoutlayer.h"

#include "devicepixels.h"
#include "formlabel.h"

#include <QPaintEvent>
#include <QPainter>

namespace tinctor::ui {

namespace {

// Whether a control other than the readouts overlaps one of them: the panel paints its readouts
// under all its controls.
bool overlapsAnother(const QWidget& panel, const std::vector<FormLabel*>& labels)
{
    for (const QObject* child : panel.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget->isWindow())
            continue;
        for (const FormLabel* label : labels)
            if (widget != label && widget->geometry().intersects(label->geometry()))
                return true;
    }
    return false;
}

} // namespace

ReadoutLayer* ReadoutLayer::over(std::initializer_list<QLabel*> readouts)
{
    if (readouts.size() == 0)
        return nullptr;
    QWidget* panel = (*readouts.begin())->parentWidget();
    // At any device pixel ratio: a label drawn by the panel lands on the device pixels its own
    // paint would cover, since both round its edges to the device's pixels from the painter.
    if (panel == nullptr || !panel->autoFillBackground())
        return nullptr;
    std::vector<FormLabel*> labels;
    for (QLabel* readout : readouts) {
        auto* label = qobject_cast<FormLabel*>(readout);
        if (label == nullptr || label->parentWidget() != panel)
            return nullptr;
        labels.push_back(label);
    }
    if (overlapsAnother(*panel, labels))
        return nullptr;
    return new ReadoutLayer(*panel, labels);
}

ReadoutLayer::ReadoutLayer(QWidget& panel, const std::vector<FormLabel*>& labels)
    : QObject(&panel)
    , m_panel(panel)
{
    for (FormLabel* label : labels) {
        m_labels.push_back(
            {label, label->geometry(), label->contentsRect().translated(label->pos())});
        // The label no longer paints, and no longer hides the panel's paint: its own background
        // is drawn through a role that shows nothing, its colour stays where it was.
        label->setUpdatesEnabled(false);
        QPalette shades = label->palette();
        shades.setBrush(QPalette::Base, Qt::transparent);
        label->setPalette(shades);
        label->setBackgroundRole(QPalette::Base);
        label->setForegroundRole(QPalette::WindowText); // which would follow Base otherwise
        label->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    panel.installEventFilter(this);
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
    m_panel.update(m_written);
    m_written = QRegion();
}

bool ReadoutLayer::eventFilter(QObject* watched, QEvent* event)
{
    // The panel's background is filled by now; its own paint (the frame) follows, unless nothing
    // of the frame is to be repainted.
    if (watched != &m_panel || event->type() != QEvent::Paint)
        return false;
    const QRegion& exposed = static_cast<QPaintEvent*>(event)->region();
    paint(exposed);
    return m_panel.contentsRect().contains(exposed.boundingRect());
}

void ReadoutLayer::paint(const QRegion& exposed)
{
    QPainter painter(&m_panel);
    const bool onPixels = onDevicePixels(painter);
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
            border = border || !each.inside.contains(common);
        }
        if (!touched)
            continue;
        painter.translate(each.place.topLeft());
        if (!each.label->paintInto(painter, border, onPixels))
            each.label->render(&painter);
        painter.translate(-each.place.topLeft());
    }
}

} // namespace tinctor::ui
