// Speed of the hot paths: turning a colour into texts, one capture tick with its label writes,
// the bare X11 pointer and pixel read, and a whole find command at its worst.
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
#include <QPushButton>

#include <benchmark/benchmark.h>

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

// One whole tick: pointer, pixel (from the fake screen) and every label written, with the
// window on show so that every write schedules its repaint as in the running program.
void CaptureTickWithFakeScreen(benchmark::State& state)
{
    test::ScriptedDialogs dialogs;
    ui::MainWindow window(dialogs);
    auto screen = std::make_unique<test::FakeScreenSampler>();
    auto* fake = screen.get();
    window.captureLoop().setSampler(std::move(screen));
    window.findChild<QPushButton*>("Command3")->click();
    window.show();
    QApplication::processEvents();

    SampledColour colour = 0;
    for (auto _ : state) {
        colour = (colour + 0x010203) & 0xFFFFFF; // a new colour every tick: every label changes
        fake->setColour(colour);
        window.captureLoop().tick();
        state.PauseTiming();
        QApplication::processEvents(); // the repaint belongs to the event loop, not the tick
        state.ResumeTiming();
    }
}
BENCHMARK(CaptureTickWithFakeScreen)->Unit(benchmark::kMicrosecond);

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
