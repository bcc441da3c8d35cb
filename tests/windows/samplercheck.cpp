// Built for Windows with a cross compiler: the Windows back end, with nothing but the Windows
// headers and the platform-free colour code, makes a program that reads the pointer and the
// screen. Run under Wine, it answers one line on standard output for each line it reads:
//   "pointer"  -> "P <GetCursorPos x> <y> <back end x> <y> <GetPixel there> <back end there>"
//   "pixel X Y" -> "C <GetPixel at X,Y> <back end at X,Y>"
// Colours are the sampled colour as a signed decimal number, so a failed read shows as -1. The
// raw calls and the back end are read side by side, so that a fault in either shows.

#include "capture/platformsamplers.h"
#include "capture/windows/windowsscreensampler.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

long rawPixel(HDC screen, int x, int y)
{
    return static_cast<long>(static_cast<tinctor::SampledColour>(GetPixel(screen, x, y)));
}

void answerPointer(tinctor::ScreenSampler& sampler, HDC screen)
{
    POINT cursor{};
    const bool rawOk = GetCursorPos(&cursor) != 0;
    tinctor::ScreenPoint point;
    const bool ok = sampler.readPointer(point);
    if (!rawOk || !ok) {
        std::printf("P failed\n");
        return;
    }
    std::printf("P %ld %ld %d %d %ld %ld\n", static_cast<long>(cursor.x),
                static_cast<long>(cursor.y), point.x, point.y, rawPixel(screen, cursor.x, cursor.y),
                static_cast<long>(sampler.readPixel(point)));
}

void answerPixel(tinctor::ScreenSampler& sampler, HDC screen, int x, int y)
{
    std::printf("C %ld %ld\n", rawPixel(screen, x, y),
                static_cast<long>(sampler.readPixel({x, y})));
}

} // namespace

int main()
{
    auto sampler = tinctor::makeWindowsSampler();
    HDC screen = GetDC(nullptr);
    if (!sampler || screen == nullptr)
        return 1;
    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        int x = 0;
        int y = 0;
        if (std::strncmp(line, "pointer", 7) == 0)
            answerPointer(*sampler, screen);
        else if (std::sscanf(line, "pixel %d %d", &x, &y) == 2)
            answerPixel(*sampler, screen, x, y);
        else
            std::printf("? unknown request\n");
        std::fflush(stdout);
    }
    ReleaseDC(nullptr, screen);
    return 0;
}
