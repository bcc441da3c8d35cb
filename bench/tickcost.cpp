// The instructions of one capture tick, as callgrind counts them: a count that load elsewhere on
// the machine does not move, unlike the CPU time bench/capturecpu measures. Run by
// bench/instructions under valgrind --tool=callgrind --collect-atstart=no, on an X server:
//
//     tinctor_tickcost [TICKS]
//
// The main window shows the capture panel, fed by a stand-in screen: first over a colour that
// changes at every tick (every readout but, at times, a percentage is rewritten, as when the
// pointer moves), then over one that stays (as when it rests). Each tick is counted with the
// repaint it causes, painted and flushed to the X server; the two runs of ticks are dumped apart,
// as "moving" and "still". The X reads are not counted: the read floor pays them too.

#include "capturewindow.h"

#include <QApplication>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

using namespace tinctor;

namespace {

constexpr int DefaultTicks = 200;
// A program that has run a while has shown every channel value once.
constexpr int WarmTicks = 256;

} // namespace

int main(int argc, char** argv)
{
    const int ticks = argc > 1 ? std::atoi(argv[1]) : DefaultTicks;
    if (ticks <= 0) {
        std::fputs("usage: tinctor_tickcost [TICKS]\n", stderr);
        return 2;
    }
    int toolkitArgumentCount = 1;
    QApplication application(toolkitArgumentCount, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fputs("tinctor_tickcost: needs an X server (DISPLAY)\n", stderr);
        return 1;
    }
    bench::CaptureWindow capture;
    if (!capture.waitUntilExposed(60000)) {
        std::fputs("tinctor_tickcost: the window is not exposed\n", stderr);
        return 1;
    }

    SampledColour colour = 0x12ABF0;
    const auto tick = [&](bool changing) {
        if (changing)
            colour = (colour + 0x010203) & 0xFFFFFF;
        capture.tick(colour);
    };
    for (int i = 0; i < WarmTicks; ++i)
        tick(true);

    for (const bool changing : {true, false}) {
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < ticks; ++i)
            tick(changing);
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(changing ? "moving" : "still");
    }
    std::printf("%d\n", ticks);
    return 0;
}
