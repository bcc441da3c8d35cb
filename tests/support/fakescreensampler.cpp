/*
 * Answers reads with whatever the test set, counting every pixel read.
 */
#include "fakescreensampler.h"

namespace tinctor::test {

bool FakeScreenSampler::readPointer(ScreenPoint& point)
{
    if (!m_pointerReadable)
        return false;
    point = m_pointer;
    return true;
}

SampledColour FakeScreenSampler::readPixel(ScreenPoint point)
{
    ++m_pixelReads;
    // Only the first 1024 points are kept; the read count still grows past them.
    if (m_points.size() < 1024)
        m_points.push_back(point);
    return m_screen ? m_screen(point) : m_colour;
}

void FakeScreenSampler::setPointer(ScreenPoint point, bool readable)
{
    m_pointer = point;
    m_pointerReadable = readable;
}

} // namespace tinctor::test
