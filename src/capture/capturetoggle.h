#pragma once

#include <QString>

#include <optional>

namespace tinctor {

inline constexpr int CaptureIntervalMs = 200;

inline const QString CaptionCaptureOff = QStringLiteral("&Attiva Capture");
inline const QString CaptionCaptureOn = QStringLiteral("&Disattiva Capture");

// What the capture button switches to: the interval to set first, then the caption.
struct CaptureSwitch {
    int interval;
    QString caption;
};

// The capture button keeps the on/off state in its caption; any caption but the two known ones
// switches nothing.
std::optional<CaptureSwitch> toggledCapture(const QString& caption);

} // namespace tinctor
