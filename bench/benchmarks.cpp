// Speed of the hot paths: turning a colour into texts, one capture tick with the repaint it
// causes, the bare X11 pointer and pixel read, and a whole find command at its worst.
//
// Run under an X server (DISPLAY set) to measure the X11 read and the tick on the real
// platform; without one the X11 benchmark is skipped and the widgets run offscreen.

#include "capture/x11/xcbscreensampler.h"
#include "colour/readouts.h"
#include "ui/mainwindow.h"

#include "capturewindow.h"

#include "scripteddialogs.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

using namespace tinctor;

namespace {

void CaptureReadoutsPerCall(benchmark::State& state)
{
    SampledColour colour = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(captureReadouts(colour));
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

// One whole tick as the user pays for it: pointer, pixel (from the fake screen), every label
// written, and the repaint that follows, painted and flushed. With the capture panel on show, over
// a colour that changes at every tick (every readout but, at times, a percentage changes) and
// over one that stays.
void CaptureTick(benchmark::State& state)
{
    const bool changing = state.range(0) != 0;
    bench::CaptureWindow capture;
    if (!capture.waitUntilExposed(5000)) {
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
    for (int i = 0; i < 256; ++i)
        capture.tick(next());
    const PaintCounter counter(capture.window());

    for (auto _ : state)
        capture.tick(next());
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
