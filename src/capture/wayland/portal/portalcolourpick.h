#pragma once

#include "capture/wayland/portal/portalrequest.h"

#include "colour/colour.h"

#include <QObject>

namespace tinctor {

// The portal's one-shot colour pick: the desktop lets the user click one pixel and answers with
// its colour. For sessions whose portal cannot tell where the pointer is.
class PortalColourPick final : public QObject {
    Q_OBJECT

public:
    explicit PortalColourPick(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asks the user for one pixel; the answer is one of the two signals.
    void pick();

signals:
    void picked(tinctor::SampledColour colour);
    void failed(tinctor::PortalFailure why);

private:
    PortalCaller m_caller;
};

// The colour of a PickColor answer: three channels from 0.0 to 1.0; FailedRead when the answer
// holds none.
SampledColour pickedColour(const QVariantMap& results);

} // namespace tinctor
