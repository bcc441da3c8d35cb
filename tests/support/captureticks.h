#pragma once

#include "capture/captureloop.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace tinctor::test {

// The ticks of the capture loop of the program's window on show, counted from when this is made.
// Where a test must show that nothing changes while capture runs, it lets the loop tick as often
// as would have changed it, rather than wait for a time.
class CaptureTicks final {
public:
    CaptureTicks()
        : m_spy(findLoop(), &CaptureLoop::sampled)
    {}

    // Waits for count more ticks; false when they do not come within timeoutMs, or there is no
    // capture loop to count.
    bool wait(int count, int timeoutMs)
    {
        const qsizetype until = m_spy.count() + count;
        return m_spy.isValid() &&
               QTest::qWaitFor([&] { return m_spy.count() >= until; }, timeoutMs);
    }

private:
    static CaptureLoop* findLoop()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* loop = window->findChild<CaptureLoop*>())
                return loop;
        return nullptr;
    }

    QSignalSpy m_spy;
};

} // namespace tinctor::test
