// Built for Windows with a cross compiler: the Windows back end, with nothing but the Windows
// headers and the platform-free colour code, makes a program that reads the pointer and the
// screen. Run under Wine, it says "@0 ready" once it has the screen, then answers one line on
// standard output for each line it reads, tagged with the question's own tag (@ and a number):
//   "@N pointer"   -> "@N P <GetCursorPos x> <y> <back end x> <y> <GetPixel there> <back end
//   there>"
//   "@N pixel X Y" -> "@N C <GetPixel at X,Y> <back end at X,Y>"
// Wine may write on the same output, and a reader that gave up on a slow answer must not take it
// for the next one: the tag ties each answer to its question. Colours are the sampled colour as a
// signed decimal number, so a failed read shows as -1. The raw calls and the back end are read
// side by side, so that a fault in either shows.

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

void answerPointer(const char* tag, tinctor::ScreenSampler& sampler, HDC screen)
{
    POINT cursor{};
    const bool rawOk = GetCursorPos(&cursor) != 0;
    tinctor::ScreenPoint point;
    const bool ok = sampler.readPointer(point);
    if (!rawOk || !ok) {
        std::printf("%s P failed\n", tag);
        return;
    }
    std::printf("%s P %ld %ld %d %d %ld %ld\n", tag, static_cast<long>(cursor.x),
                static_cast<long>(cursor.y), point.x, point.y, rawPixel(screen, cursor.x, cursor.y),
                static_cast<long>(sampler.readPixel(point)));
}

void answerPixel(const char* tag, tinctor::ScreenSampler& sampler, HDC screen, int x, int y)
{
    std::printf("%s C %ld %ld\n", tag, rawPixel(screen, x, y),
                static_cast<long>(sampler.readPixel({x, y})));
}

} // namespace

int main()
{
    auto sampler = tinctor::makeWindowsSampler();
    HDC screen = GetDC(nullptr);
    if (!sampler || screen == nullptr)
        return 1;
    std::printf("@0 ready\n");
    std::fflush(stdout);
    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned long number = 0;
        int consumed = 0;
        if (std::sscanf(line, "@%lu %n", &number, &consumed) != 1 || consumed == 0)
            continue; // untagged: no one waits for an answer to it
        char tag[32];
        std::snprintf(tag, sizeof tag, "@%lu", number);
        const char* request = line + consumed;
        int x = 0;
        int y = 0;
        if (std::strncmp(request, "pointer", 7) == 0)
            answerPointer(tag, *sampler, screen);
        else if (std::sscanf(request, "pixel %d %d", &x, &y) == 2)
            answerPixel(tag, *sampler, screen, x, y);
        else
            std::printf("%s ? unknown request\n", tag);
        std::fflush(stdout);
    }
    ReleaseDC(nullptr, screen);
    return 0;
}
