#pragma once

#include "capture/screensampler.h"

#include <QPoint>

namespace tinctor {

// The back end for a platform without a native one: the toolkit's pointer position and screen
// grab, mapped from the toolkit's scaled coordinates to physical pixels through each screen's
// device-pixel ratio. Slower than a native back end (it grabs through the toolkit), but exact.
class QtScreenSampler final : public ScreenSampler {
public:
    QtScreenSampler() = default;

    bool readPointer(ScreenPoint& point) override;
    SampledColour readPixel(ScreenPoint point) override;
};

// One screen's two coordinate systems: its top-left corner is the same in both, and only its
// extent is scaled, by its device-pixel ratio.
struct ScreenScale {
    // A physical pixel as the toolkit's grab finds it: the grab of the logical pixel that covers
    // it, and its place in that grab.
    struct Covering {
        QPoint logical;
        QPoint inGrab;
    };

    QPoint origin;
    qreal ratio = 1.0;

    // The physical pixel under a point in the toolkit's coordinates.
    ScreenPoint toPhysical(QPoint logical) const;
    // The logical pixel a physical one lies in, and its place in a grab from there.
    Covering covering(ScreenPoint physical) const;
};

} // namespace tinctor
