#include "windowsscreensampler.h"

#include "capture/platformsamplers.h"

#include <windows.h>

namespace tinctor {

std::unique_ptr<WindowsScreenSampler> WindowsScreenSampler::create()
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    return std::unique_ptr<WindowsScreenSampler>(new WindowsScreenSampler(screen));
}

WindowsScreenSampler::WindowsScreenSampler(void* screenContext)
    : m_screenContext(screenContext)
{}

WindowsScreenSampler::~WindowsScreenSampler()
{
    ReleaseDC(nullptr, static_cast<HDC>(m_screenContext));
}

bool WindowsScreenSampler::readPointer(ScreenPoint& point)
{
    POINT cursor{};
    if (!GetCursorPos(&cursor))
        return false;
    point = {static_cast<std::int32_t>(cursor.x), static_cast<std::int32_t>(cursor.y)};
    return true;
}

SampledColour WindowsScreenSampler::readPixel(ScreenPoint point)
{
    // A COLORREF holds red, green and blue in the sampled colour's own layout; CLR_INVALID has
    // every bit set, which is the failed read.
    const COLORREF colour = GetPixel(static_cast<HDC>(m_screenContext), point.x, point.y);
    return static_cast<SampledColour>(colour);
}

std::unique_ptr<ScreenSampler> makeWindowsSampler()
{
    return WindowsScreenSampler::create();
}

} // namespace tinctor
