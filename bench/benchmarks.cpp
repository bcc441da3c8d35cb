// Speed of the hot paths: turning a colour into texts, one capture tick with the repaint it
// causes, the bare X11 pointer and pixel read, and a whole find command at its worst.
//
// Run under an X server (DISPLAY set) to measure the X11 read and the tick on the real
// platform; without one the X11 benchmark is skipped and the widgets run offscreen.

#include "capture/captureloop.h"
#include "capture/x11/xcbscreensampler.h"
#include "colour/readouts.h"
#include "ui/mainwindow.h"

#include "fakescreensampler.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

using namespace tinctor;

namespace {

void CaptureReadoutsPerCall(benchmark::State& state)
{
    SampledColour colour = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CaptureReadouts(colour));
        colour = (colour + 0x010203) & 0xFFFFFF;
    }
}
BENCHMARK(CaptureReadoutsPerCall);

// Counts the paints of a window's widgets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& window)
    {
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    std::int64_t paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    std::int64_t m_paints = 0;
};

// Processes what is pending (a repaint among it: painted, then flushed to the window) and, on an
// X server, waits until the server has taken in the flushed pixels.
void repaintAndFlush()
{
    QApplication::processEvents();
#if QT_CONFIG(xcb)
    // The offscreen platform answers to the X11 interface too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

bool waitUntilExposed(QWidget& window)
{
    QElapsedTimer clock;
    clock.start();
    while (!window.windowHandle()->isExposed() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    repaintAndFlush();
    return window.windowHandle()->isExposed();
}

// One whole tick as the user pays for it: pointer, pixel (from the fake screen), every label
// written, and the repaint that follows, painted and flushed. With the capture panel on show, over
// a colour that changes at every tick (every readout but, at times, a percentage changes) and
// over one that stays.
void CaptureTick(benchmark::State& state)
{
    const bool changing = state.range(0) != 0;
    test::ScriptedDialogs dialogs;
    ui::MainWindow window(dialogs);
    auto screen = std::make_unique<test::FakeScreenSampler>();
    auto* fake = screen.get();
    window.captureLoop().setSampler(std::move(screen));
    window.findChild<QPushButton*>("Command3")->click();
    window.show();
    if (!waitUntilExposed(window)) {
        state.SkipWithError("the window is not exposed");
        return;
    }
    SampledColour colour = 0x12ABF0;
    const auto next = [&colour, changing] {
        if (changing)
            colour = (colour + 0x010203) & 0xFFFFFF;
        return colour;
    };
    // A program that has run a while has shown every channel value once.
    for (int i = 0; i < 256; ++i) {
        fake->setColour(next());
        window.captureLoop().tick();
        repaintAndFlush();
    }
    const PaintCounter counter(window);

    for (auto _ : state) {
        fake->setColour(next());
        window.captureLoop().tick();
        repaintAndFlush();
    }
    state.counters["paints"] =
        benchmark::Counter(double(counter.paints()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(CaptureTick)->ArgName("changing")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void X11PointerAndPixelRead(benchmark::State& state)
{
    const auto sampler = XcbScreenSampler::connect();
    if (!sampler) {
        state.SkipWithError("no X display");
        return;
    }
    ScreenPoint point;
    for (auto _ : state) {
        sampler->readPointer(point);
        benchmark::DoNotOptimize(sampler->readPixel(point));
    }
}
BENCHMARK(X11PointerAndPixelRead)->Unit(benchmark::kMicrosecond);

// Three answers that match nothing: every bar is searched through all 256 values.
void FindCommandWorstCase(benchmark::State& state)
{
    test::ScriptedDialogs dialogs;
    ui::MainWindow window(dialogs);
    window.show();
    QApplication::processEvents();
    auto* find = window.findChild<QPushButton*>("Command2");
    for (auto _ : state) {
        dialogs.scriptAnswers({"ZZ", "ZZ", "ZZ"});
        find->click();
    }
    if (dialogs.beeps() != 0)
        state.SkipWithError("an answer matched");
}
BENCHMARK(FindCommandWorstCase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if ((display == nullptr || *display == '\0') && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
