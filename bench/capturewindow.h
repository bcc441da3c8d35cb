#pragma once

#include "colour/colour.h"
#include "ui/mainwindow.h"

#include "scripteddialogs.h"

namespace tinctor::test {
class FakeScreenSampler;
}

namespace tinctor::bench {

// Processes what is pending (a repaint among it: painted, then flushed to the window) and, on an
// X server, waits until the server has taken in the flushed pixels.
void repaintAndFlush();

// The main window on its capture panel, over a fake screen, shown: what a capture tick costs the
// user, with nothing else in the way. Needs the application object.
class CaptureWindow final {
public:
    CaptureWindow();
    CaptureWindow(const CaptureWindow&) = delete;
    CaptureWindow& operator=(const CaptureWindow&) = delete;

    // Waits until the window shows on the screen, painted; false when it does not in time.
    bool waitUntilExposed(int timeoutMs);
    // One whole tick as the user pays for it: pointer, pixel (from the fake screen), every label
    // written, and the repaint that follows, painted and flushed.
    void tick(SampledColour colour);

    ui::MainWindow& window() { return m_window; }

private:
    test::ScriptedDialogs m_dialogs;
    ui::MainWindow m_window;
    test::FakeScreenSampler* m_screen;
};

} // namespace tinctor::bench
