// Built for Windows with a cross compiler: the Windows back end, with nothing but the Windows
// headers and the platform-free colour code, makes a program that reads the pixel under the
// pointer.

#include "capture/platformsamplers.h"
#include "capture/windows/windowsscreensampler.h"
#include "colour/readouts.h"

#include <cstdio>

int main()
{
    auto sampler = tinctor::makeWindowsSampler();
    if (!sampler)
        return 1;
    tinctor::ScreenPoint point;
    sampler->readPointer(point);
    const tinctor::CaptureTexts texts = tinctor::CaptureReadouts(sampler->readPixel(point));
    std::printf("%d,%d %s\n", point.x, point.y, texts.html.str().c_str());
    return 0;
}
