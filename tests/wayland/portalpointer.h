#pragma once

#include "pointermover.h"
#include "sessionmonitor.h"

#include "capture/wayland/portal/portalrequest.h"

#include <QString>

#include <functional>
#include <vector>

namespace tinctor::test {

// Moves the pointer through a remote-desktop session of the desktop portal, asking for the
// pointer alone, which KDE's back end grants without asking the user. Without a screen cast in
// the same session the portal moves the pointer only by steps, so a move first pushes it into
// the layout's top-left corner, where the compositor holds it, and steps from there.
class PortalPointer final : public PointerMover {
public:
    explicit PortalPointer(const std::vector<SessionMonitor>& monitors);
    ~PortalPointer() override;

    bool start() override;
    bool moveTo(int x, int y) override;

private:
    void selectPointer(const std::function<void(bool)>& started);
    bool step(double dx, double dy);

    // Farther than the layout reaches, both ways.
    int m_reachX = 0;
    int m_reachY = 0;
    PortalCaller m_caller;
    QString m_session;
};

} // namespace tinctor::test
