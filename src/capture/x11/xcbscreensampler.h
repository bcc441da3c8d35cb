#pragma once

#include "capture/screensampler.h"
#include "pixelformat.h"

#include <memory>
#include <optional>

struct xcb_connection_t;

namespace tinctor {

// Reads the X11 pointer and screen pixels straight through xcb, in the server's own pixels, so it
// stays exact however much the toolkit scales the user interface. Every request is checked: an
// X error or a lost connection gives a failed read, never a dead process.
//
// It reads over a connection of its own, not the toolkit's: the server answers one connection's
// requests in order, so a tick's pixel would otherwise wait behind the toolkit's window drawing;
// a server that ends this connection over a fault of the reads ends only the reads, not the
// program's windows; and the reads stay the same where no toolkit runs on X at all.
class XcbScreenSampler final : public ScreenSampler {
public:
    // Opens its own connection to displayName (nullptr: $DISPLAY) and reads the pixel format of
    // the default screen. Returns nullptr when the display cannot be opened.
    static std::unique_ptr<XcbScreenSampler> connect(const char* displayName = nullptr);
    // The same on a connection opened already, which it now owns, and the screen of that number.
    static std::unique_ptr<XcbScreenSampler> adopt(xcb_connection_t* connection, int screenIndex);

    ~XcbScreenSampler() override;

    bool readPointer(ScreenPoint& point) override;
    SampledColour readPixel(ScreenPoint point) override;

    const PixelFormat& pixelFormat() const { return m_format; }

private:
    // A pixel asked of the server whose answer has not been read yet.
    struct PixelRequest {
        ScreenPoint place;
        unsigned int cookie; // the request's sequence number
    };

    XcbScreenSampler(xcb_connection_t* connection, std::uint32_t root, PixelFormat format);
    std::optional<PixelRequest> requestPixel(ScreenPoint point);
    void dropPendingPixel();

    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    PixelFormat m_format;
    std::optional<PixelRequest> m_pending;
    bool m_pointerMoving = false; // the last pointer read found it somewhere else
};

} // namespace tinctor
