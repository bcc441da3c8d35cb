#pragma once

#include "capture/wayland/framestore.h"
#include "capture/wayland/pipewire/uniquefd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinctor {

// One screen-cast stream to play: the PipeWire node and the store its frames go to.
struct CaptureStream {
    std::uint32_t node = 0;
    FrameStore* store = nullptr;
};

// Plays the streams of a screen-cast session on a PipeWire thread of its own. That thread only
// copies each new frame and pointer position into the stream's store; it never calls back into
// the program but to say the connection is lost.
class PipeWireCapture final {
public:
    // Called on the PipeWire thread when the connection or a stream fails, and never after this
    // object is destroyed: a receiver on another thread must be passed the news.
    using LostHandler = std::function<void()>;

    // Connects through remote to every stream's node; the streams run at once when active is
    // true. nullptr when PipeWire refuses the connection. The descriptor is closed once, with
    // this object or on the way to nullptr.
    static std::unique_ptr<PipeWireCapture> connect(UniqueFd remote,
                                                    const std::vector<CaptureStream>& streams,
                                                    bool active, LostHandler lost);

    ~PipeWireCapture();
    PipeWireCapture(const PipeWireCapture&) = delete;
    PipeWireCapture& operator=(const PipeWireCapture&) = delete;

    // Runs or pauses every stream: paused, the compositor sends nothing.
    void setActive(bool active);

    // The media name the compositor gave node's stream, as it was when the connection opened;
    // empty when it gave none.
    std::string mediaName(std::uint32_t node) const;

private:
    struct State;
    explicit PipeWireCapture(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace tinctor
