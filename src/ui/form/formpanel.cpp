/*
 * A sunken one-pixel frame: on device pixels QFrame paints it once this painter has ended;
 * otherwise fillSunkenFrame draws it in the Dark and Light colours over the device-pixel box,
 * deviceLineWidth thick.
 */
#include "formpanel.h"

#include "devicepixels.h"

#include <QPainter>

namespace tinctor::ui {

FormPanel::FormPanel(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void FormPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (onDevicePixels(painter)) {
        painter.end();
        QFrame::paintEvent(event);
        return;
    }
    const QRect box = devicePixels(painter, rect());
    const int line = deviceLineWidth(painter);
    const DevicePainting devicePixels(painter);
    fillSunkenFrame(painter, box, line, palette().color(QPalette::Dark),
                    palette().color(QPalette::Light));
}

} // namespace tinctor::ui
