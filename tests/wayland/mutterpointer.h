#pragma once

#include "pointermover.h"
#include "sessionmonitor.h"

#include <QString>

#include <vector>

namespace tinctor::test {

// Moves mutter's pointer through a remote-desktop session of its own, which records every
// monitor: a place in the layout is given to mutter on the stream of the monitor it lies on, in
// that monitor's pixels.
class MutterPointer final : public PointerMover {
public:
    explicit MutterPointer(std::vector<SessionMonitor> monitors);
    ~MutterPointer() override;

    bool start() override;
    bool moveTo(int x, int y) override;

private:
    std::vector<SessionMonitor> m_monitors;
    QString m_session;
    std::vector<QString> m_streams;
};

} // namespace tinctor::test
