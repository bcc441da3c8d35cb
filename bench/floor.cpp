// The floors the measurements put the real program against: what any Qt Widgets program pays,
// and what a live picker cannot avoid paying.
//
//     tinctor_floor timer   an empty window whose timer wakes it at the capture rate, doing nothing
//     tinctor_floor read    an empty window whose timer, at the capture rate, makes the X reads of
//                           a capture tick and paints nothing: the floor of live capture
//     tinctor_floor label   an empty window showing one label (the start-up floor)
//
// Every window is titled "Floor" and as large as the main window.
//
// A floor runs in the environment the program gives itself, through the program's own calls:
// the toolkit's settings (no GL integration, and so no GL stack loaded), the runtime directory
// settled and exported, and a toolkit started with no argument but the program's name, so that
// the platform plugin comes from the environment alone, as the program's does. A floor that
// skipped any of these would be dearer than the program for reasons of its own, and flatter it.

#include "app/runtimedirectory.h"
#include "app/toolkitenvironment.h"
#include "capture/captureloop.h"
#include "capture/x11/xcbscreensampler.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int Width = 364;
constexpr int Height = 265;

enum class Mode { Timer, Read, Label };

} // namespace

int main(int argc, char** argv)
{
    using namespace tinctor;

    const char* name = argc > 1 ? argv[1] : "timer";
    Mode mode = Mode::Timer;
    if (std::strcmp(name, "read") == 0)
        mode = Mode::Read;
    else if (std::strcmp(name, "label") == 0)
        mode = Mode::Label;
    else if (std::strcmp(name, "timer") != 0) {
        std::fputs("usage: tinctor_floor [timer|read|label]\n", stderr);
        return 2;
    }

    app::prepareToolkitEnvironment();
    // The program opens the connection its reads go over before the toolkit starts, when it
    // checks the display: so does the read floor.
    std::unique_ptr<XcbScreenSampler> sampler;
    if (mode == Mode::Read) {
        sampler = XcbScreenSampler::connect();
        if (!sampler) {
            std::fputs("tinctor_floor: cannot open the display\n", stderr);
            return 1;
        }
    }
    app::settleRuntimeDirectory();
    int toolkitArgumentCount = 1;
    QApplication application(toolkitArgumentCount, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFixedSize(Width, Height);
    QTimer timer;
    ScreenPoint point;
    switch (mode) {
    case Mode::Label: {
        auto* text = new QLabel(QStringLiteral("Floor"), &window);
        text->move(10, 10);
        break;
    }
    case Mode::Timer:
        QObject::connect(&timer, &QTimer::timeout, &window, [] {});
        timer.start(tinctor::CaptureIntervalMs);
        break;
    case Mode::Read:
        // The capture loop's tick, without handing the colour on: the pointer, then the pixel
        // under it, in one round trip while the pointer rests and two while it moves.
        QObject::connect(&timer, &QTimer::timeout, &window, [&sampler, &point] {
            sampler->readPointer(point);
            static_cast<void>(sampler->readPixel(point));
        });
        timer.start(tinctor::CaptureIntervalMs);
        break;
    }
    window.show();
    return QApplication::exec();
}
