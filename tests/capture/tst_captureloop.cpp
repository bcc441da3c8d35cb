/*
 * Tests CaptureLoop's timer, its sampling and its notices by handing it a FakeScreenSampler. Each
 * test keeps a raw pointer to the fake before moving the unique_ptr into the loop with setSampler.
 * Through that pointer it steers the pointer position and the screen colours, and counts the reads
 * afterwards. Samples are observed through the sampled signal with QSignalSpy, and the loop's
 * timer is reached by its object name rather than through an accessor.
 */
#include "capture/captureloop.h"

#include "fakescreensampler.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tinctor;

namespace {

// The loop's timer is found by its object name, which is how the tests see whether it is running
// and how long it has left.
const QTimer& captureTimer(const CaptureLoop& loop)
{
    return *loop.findChild<QTimer*>(QStringLiteral("Timer"));
}

} // namespace

class TestCaptureLoop final : public QObject {
    Q_OBJECT

private slots:
    void noTicksWhileIntervalIsZero();
    void firstTickOneIntervalAfterStart();
    void tickReadsPixelUnderPointer();
    void unreadablePointerKeepsLastPosition();
    void withoutScreenContextEveryReadFails();
    void samplerHearsCaptureSwitches();
    void samplerNoticeReachesTheProgram();
};

void TestCaptureLoop::noTicksWhileIntervalIsZero()
{
    CaptureLoop loop;
    auto sampler = std::make_unique<test::FakeScreenSampler>();
    // Taken before the move, because sampler is empty afterwards.
    auto* fake = sampler.get();
    loop.setSampler(std::move(sampler));
    QSignalSpy spy(&loop, &CaptureLoop::sampled);

    // With no timer running nothing can tick: whatever is already queued runs, and no sample
    // comes of it.
    const QTimer& timer = captureTimer(loop);
    QCOMPARE(loop.interval(), 0);
    // Runs any queued events, so a tick posted at construction would show up in the counts.
    QCoreApplication::processEvents();
    QVERIFY(!timer.isActive());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(fake->pixelReads(), 0);

    loop.setInterval(20);
    // QTRY_VERIFY keeps polling the event loop, up to its default timeout, until at least two
    // samples have come.
    QTRY_VERIFY(spy.count() >= 2);
    loop.setInterval(0);
    // Counted right after the loop is stopped; the event processing that follows must add no
    // further reads.
    const int reads = fake->pixelReads();
    QCoreApplication::processEvents();
    QVERIFY(!timer.isActive());
    QCOMPARE(fake->pixelReads(), reads);
    QCOMPARE(loop.interval(), 0);
}

void TestCaptureLoop::firstTickOneIntervalAfterStart()
{
    CaptureLoop loop;
    loop.setSampler(std::make_unique<test::FakeScreenSampler>());
    QSignalSpy spy(&loop, &CaptureLoop::sampled);

    // Counted against the timer itself: the samples there are when it first runs out.
    const QTimer& timer = captureTimer(loop);
    int samplesAtFirstTimeout = -1;
    connect(&timer, &QTimer::timeout, this, [&] {
        // Records only the first timeout; later timeouts leave the value alone.
        if (samplesAtFirstTimeout < 0)
            samplesAtFirstTimeout = int(spy.count());
    });

    loop.setInterval(CaptureIntervalMs);
    QCOMPARE(loop.interval(), CaptureIntervalMs);
    QCOMPARE(spy.count(), 0); // switching on takes no sample of its own
    QVERIFY(timer.isActive());
    QVERIFY(!timer.isSingleShot());
    // More than half an interval left shows the timer was started with the full interval and not
    // fired at once.
    QVERIFY2(timer.remainingTime() > CaptureIntervalMs / 2,
             "the first tick is not a whole interval away");
    // Waits up to 2 s for the first sample.
    QVERIFY(spy.wait(2000));
    // The loop ticked first, then this counter ran: one sample, and none before the timer's.
    QCOMPARE(samplesAtFirstTimeout, 1);
    QCOMPARE(spy.count(), 1);
}

void TestCaptureLoop::tickReadsPixelUnderPointer()
{
    CaptureLoop loop;
    auto sampler = std::make_unique<test::FakeScreenSampler>();
    auto* fake = sampler.get();
    loop.setSampler(std::move(sampler));
    QSignalSpy spy(&loop, &CaptureLoop::sampled);

    // Each pixel's red and green are the low bytes of its x and y and its blue is 7, so every
    // position has a colour the test can predict.
    fake->setScreen([](ScreenPoint p) { return packColour(p.x & 0xFF, p.y & 0xFF, 7); });
    fake->setPointer({3, 250});
    loop.tick();
    fake->setPointer({1919, 1079});
    loop.tick();

    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<SampledColour>(), packColour(3, 250, 7));
    // 1919 & 0xFF is 127 and 1079 & 0xFF is 55, so the colour expected is packColour(127, 55, 7).
    QCOMPARE(spy.at(1).at(0).value<SampledColour>(), packColour(1919 & 0xFF, 1079 & 0xFF, 7));
    QCOMPARE(fake->pixelReads(), 2); // exactly one pixel a tick, no neighbours
}

void TestCaptureLoop::unreadablePointerKeepsLastPosition()
{
    CaptureLoop loop;
    auto sampler = std::make_unique<test::FakeScreenSampler>();
    auto* fake = sampler.get();
    loop.setSampler(std::move(sampler));

    QCOMPARE(loop.pointerPoint(), (ScreenPoint{0, 0}));
    fake->setPointer({40, 50});
    loop.tick();
    // The false argument makes the pointer read fail on this tick.
    fake->setPointer({90, 90}, false);
    loop.tick();
    QCOMPARE(loop.pointerPoint(), (ScreenPoint{40, 50}));
    // The pixel read in the failed tick is taken at the remembered position.
    QCOMPARE(fake->pointsRead().back(), (ScreenPoint{40, 50}));
}

void TestCaptureLoop::withoutScreenContextEveryReadFails()
{
    // No sampler is set, yet a tick still emits one sample, and that sample is FailedRead.
    CaptureLoop loop;
    QSignalSpy spy(&loop, &CaptureLoop::sampled);
    loop.tick();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<SampledColour>(), FailedRead);
}

void TestCaptureLoop::samplerHearsCaptureSwitches()
{
    CaptureLoop loop;
    auto sampler = std::make_unique<test::FakeScreenSampler>();
    auto* fake = sampler.get();
    loop.setSampler(std::move(sampler));
    QVERIFY(fake->capturingSwitches().empty()); // nothing is started before capture is
    loop.setInterval(CaptureIntervalMs);
    loop.setInterval(0);
    // Switching on with a nonzero interval and off with zero gives exactly one switch each, in
    // that order.
    QCOMPARE(fake->capturingSwitches(), (std::vector<bool>{true, false}));
}

void TestCaptureLoop::samplerNoticeReachesTheProgram()
{
    CaptureLoop loop;
    auto sampler = std::make_unique<test::FakeScreenSampler>();
    auto* fake = sampler.get();
    loop.setSampler(std::move(sampler));
    QSignalSpy spy(&loop, &CaptureLoop::unavailable);
    fake->tellUnavailable(CaptureFault::Refused);
    // The count is checked at once, so the notice must be relayed inside tellUnavailable's call.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CaptureFault>(), CaptureFault::Refused);
}

// Runs without a GUI application, since only QObject, QTimer and signals are used.
QTEST_GUILESS_MAIN(TestCaptureLoop)
#include "tst_captureloop.moc"
