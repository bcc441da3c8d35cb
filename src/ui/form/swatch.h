#pragma once

#include "colour/colour.h"

#include <QFrame>

#include <optional>

namespace tinctor::ui {

// A colour swatch. Until it is given a colour it shows the panel's own background; given a
// failed read it shows that background crossed by a hatch, which no real colour looks like.
class Swatch final : public QFrame {
    Q_OBJECT

public:
    explicit Swatch(QWidget* parent = nullptr);

    void setColour(SampledColour colour);
    std::optional<SampledColour> colour() const { return m_colour; }

    // Whether the last colour given is one the screen can show: bits 24 to 31 clear.
    bool showsColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // At ratios other than 1: the frame and the colour on whole device pixels.
    void paintOnDevicePixels(QPainter& painter, bool whole) const;
    // What shows within the frame.
    void fillInside(QPainter& painter, const QRect& inside) const;

    std::optional<SampledColour> m_colour;
    bool m_wholeRatio = true; // whether the last paint's device pixel ratio was a whole number
};

} // namespace tinctor::ui
