/*
 * Opens a PipeWire connection on a remote descriptor, connects one input stream per requested
 * node, and feeds each stream's buffers into that stream's frame store from the PipeWire thread
 * loop. connect() builds a State step by step and reads the nodes' media names before it starts
 * the loop's thread. On any failure it returns nullptr, and the partly built State then tears
 * itself down. Callbacks on that thread report a lost connection, an erroring stream or a removed
 * node through the single lost handler. They also update the buffer params once a format is fixed,
 * and stamp each buffer so that pointer sightings are ordered across streams.
 */
#include "pipewirecapture.h"

#include "capture/wayland/pipewire/nodenameprobe.h"
#include "capture/wayland/pipewire/pipewirebuffer.h"
#include "capture/wayland/pipewire/streamparams.h"

#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <array>
#include <cerrno>
#include <mutex>

namespace tinctor {

namespace {

// pw_init runs once per process, however many captures connect and from however many threads.
void initialisePipeWire()
{
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

} // namespace

struct PipeWireCapture::State {
    // One connected stream. owner gives the static stream callbacks, which receive only this
    // Stream, access to the shared State. store comes from the request and is never freed here.
    struct Stream {
        State* owner = nullptr;
        pw_stream* stream = nullptr;
        spa_hook listener{};
        FrameStore* store = nullptr;
        std::uint32_t node = 0;
        NegotiatedVideo video;
        // Stays false until a format that decodeFramePixel handles is fixed; until then onProcess
        // requeues buffers without reading them.
        bool negotiated = false;
    };

    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    spa_hook coreListener{};
    pw_registry* registry = nullptr;
    spa_hook registryListener{};
    std::vector<std::unique_ptr<Stream>> streams;
    LostHandler lost;
    std::uint64_t stamp = 0; // PipeWire thread only: orders the pointer sightings
    // Learnt when connect() opens the connection, before the PipeWire thread runs.
    std::map<std::uint32_t, std::string> mediaNames;

    ~State();
    void tellLost();
    bool connectStream(const CaptureStream& request, bool active);

    static void onCoreError(void* data, std::uint32_t id, int seq, int res, const char* message);
    static void onStateChanged(void* data, pw_stream_state old, pw_stream_state state,
                               const char* error);
    static void onGlobalRemoved(void* data, std::uint32_t id);
    static void onParamChanged(void* data, std::uint32_t id, const spa_pod* param);
    static void onProcess(void* data);
};

PipeWireCapture::State::~State()
{
    // The streams go first, under the PipeWire thread's lock while it still runs: once that
    // thread has stopped, PipeWire hands a buffer that comes late to onProcess on its own data
    // thread instead, beside this teardown. Streams that stop because they are destroyed are not
    // lost.
    if (loop != nullptr) {
        pw_thread_loop_lock(loop);
        lost = nullptr;
        for (auto& stream : streams)
            if (stream->stream != nullptr)
                pw_stream_destroy(stream->stream);
        pw_thread_loop_unlock(loop);
        pw_thread_loop_stop(loop);
    }
    // The Stream records are freed only after their pw_streams are destroyed and the thread has
    // stopped, so no callback still holds one. The rest is released in reverse order of creation:
    // registry, core, context, loop. Any of them may be null when connect() failed early.
    streams.clear();
    if (registry != nullptr)
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
    if (core != nullptr)
        pw_core_disconnect(core);
    if (context != nullptr)
        pw_context_destroy(context);
    if (loop != nullptr)
        pw_thread_loop_destroy(loop);
}

void PipeWireCapture::State::tellLost()
{
    if (lost)
        lost();
}

// Only EPIPE on the core object counts as a loss; errors on other objects, and other error codes,
// are ignored.
void PipeWireCapture::State::onCoreError(void* data, std::uint32_t id, int, int res, const char*)
{
    // The connection itself went: PipeWire stopped, or the portal took it back.
    if (id == PW_ID_CORE && res == -EPIPE)
        static_cast<State*>(data)->tellLost();
}

void PipeWireCapture::State::onStateChanged(void* data, pw_stream_state, pw_stream_state state,
                                            const char*)
{
    // Only the error state reports a loss; pausing or unconnecting does not.
    if (state == PW_STREAM_STATE_ERROR)
        static_cast<Stream*>(data)->owner->tellLost();
}

void PipeWireCapture::State::onGlobalRemoved(void* data, std::uint32_t id)
{
    // A stream's node went: the compositor ended the screen cast (the user stopped sharing, say).
    // The stream itself only pauses, as it would for a pause of ours.
    auto* state = static_cast<State*>(data);
    // Each stream on the removed node reports a loss, so lost can run once per matching stream for
    // a single removal.
    for (const auto& stream : state->streams)
        if (stream->node == id)
            state->tellLost();
}

void PipeWireCapture::State::onParamChanged(void* data, std::uint32_t id, const spa_pod* param)
{
    auto* stream = static_cast<Stream*>(data);
    // Only a Format param is acted on. A null param leaves negotiated and the video size as they
    // were.
    if (param == nullptr || id != SPA_PARAM_Format)
        return;
    std::uint32_t mediaType = 0;
    std::uint32_t mediaSubtype = 0;
    spa_video_info_raw info{};
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
        mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw ||
        spa_format_video_raw_parse(param, &info) < 0)
        return;
    const auto format = frameFormatOf(info.format);
    // A format outside the four that frameFormatOf maps clears negotiated, so later buffers are
    // requeued unread, and the buffer params are then left unchanged.
    stream->negotiated = format.has_value();
    if (!format)
        return;
    stream->video = {*format, static_cast<std::int32_t>(info.size.width),
                     static_cast<std::int32_t>(info.size.height)};

    // The three params are built into a 1024-byte stack buffer, which only has to outlive the
    // pw_stream_update_params call just below.
    std::array<std::uint8_t, 1024> buffer{};
    spa_pod_builder b{};
    spa_pod_builder_init(&b, buffer.data(), buffer.size());
    std::array<const spa_pod*, 3> params{bufferTypes(b), headerMeta(b), cursorMeta(b)};
    pw_stream_update_params(stream->stream, params.data(), params.size());
}

void PipeWireCapture::State::onProcess(void* data)
{
    auto* stream = static_cast<Stream*>(data);
    // Every dequeued buffer is queued back, whether it was read or not, and the loop drains all
    // buffers that are waiting.
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(stream->stream)) {
        if (stream->negotiated && buffer->buffer != nullptr)
            takeBuffer(*buffer->buffer, stream->video, *stream->store, ++stream->owner->stamp);
        pw_stream_queue_buffer(stream->stream, buffer);
    }
}

bool PipeWireCapture::State::connectStream(const CaptureStream& request, bool active)
{
    static const pw_stream_events events = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.state_changed = &State::onStateChanged;
        e.param_changed = &State::onParamChanged;
        e.process = &State::onProcess;
        return e;
    }();

    auto stream = std::make_unique<Stream>();
    stream->owner = this;
    stream->store = request.store;
    stream->node = request.node;
    stream->stream =
        pw_stream_new(core, "tinctor-capture",
                      pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                        "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    // When pw_stream_new fails, the Stream is not stored, and its unique_ptr frees it here.
    if (stream->stream == nullptr)
        return false;
    pw_stream_add_listener(stream->stream, &stream->listener, &events, stream.get());

    std::array<std::uint8_t, 1024> buffer{};
    spa_pod_builder b{};
    spa_pod_builder_init(&b, buffer.data(), buffer.size());
    const spa_pod* formats = videoFormats(b);
    auto flags =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
    // An inactive stream connects but carries no buffers until setActive(true).
    if (!active)
        flags = static_cast<pw_stream_flags>(flags | PW_STREAM_FLAG_INACTIVE);
    const bool connected = pw_stream_connect(stream->stream, PW_DIRECTION_INPUT, request.node,
                                             flags, &formats, 1) == 0;
    // The Stream is kept even when pw_stream_connect fails, so the destructor still destroys its
    // pw_stream.
    streams.push_back(std::move(stream));
    return connected;
}

PipeWireCapture::PipeWireCapture(std::unique_ptr<State> state)
    : m_state(std::move(state))
{}

PipeWireCapture::~PipeWireCapture() = default;

std::unique_ptr<PipeWireCapture> PipeWireCapture::connect(UniqueFd remote,
                                                          const std::vector<CaptureStream>& streams,
                                                          bool active, LostHandler lost)
{
    // Static for the same reason as the stream events: the hooks keep pointers to these tables.
    static const pw_core_events coreEvents = [] {
        pw_core_events e{};
        e.version = PW_VERSION_CORE_EVENTS;
        e.error = &State::onCoreError;
        return e;
    }();

    static const pw_registry_events registryEvents = [] {
        pw_registry_events e{};
        e.version = PW_VERSION_REGISTRY_EVENTS;
        e.global_remove = &State::onGlobalRemoved;
        return e;
    }();

    // An invalid descriptor is refused before pw_init runs or anything is created.
    if (!remote.isValid())
        return nullptr;
    initialisePipeWire();
    auto state = std::make_unique<State>();
    state->lost = std::move(lost);
    state->loop = pw_thread_loop_new("tinctor-capture", nullptr);
    // Each early nullptr return destroys state, whose destructor frees only what is non-null so
    // far.
    if (state->loop == nullptr)
        return nullptr;
    state->context = pw_context_new(pw_thread_loop_get_loop(state->loop), nullptr, 0);
    if (state->context == nullptr)
        return nullptr;
    // From here the connection is PipeWire's: it closes the descriptor when it disconnects, or
    // at once when it cannot take it.
    state->core = pw_context_connect_fd(state->context, remote.release(), nullptr, 0);
    if (state->core == nullptr)
        return nullptr;
    pw_core_add_listener(state->core, &state->coreListener, &coreEvents, state.get());
    state->registry = pw_core_get_registry(state->core, PW_VERSION_REGISTRY, 0);
    // Without a registry, removed nodes go unnoticed and no media names are read, so mediaName
    // returns empty strings; the capture still connects.
    if (state->registry != nullptr) {
        pw_registry_add_listener(state->registry, &state->registryListener, &registryEvents,
                                 state.get());
        std::vector<std::uint32_t> nodes;
        for (const CaptureStream& stream : streams)
            nodes.push_back(stream.node);
        // The probe iterates the loop on this thread, which it may do only because the loop's own
        // thread has not started yet.
        state->mediaNames = probeNodeNames(state->loop, state->core, state->registry, nodes);
    }
    // A single stream that fails to connect abandons the whole capture.
    for (const CaptureStream& stream : streams)
        if (!state->connectStream(stream, active))
            return nullptr;
    // From here on, the stream and core callbacks run on the PipeWire thread; until now everything
    // ran on the calling thread.
    if (pw_thread_loop_start(state->loop) != 0)
        return nullptr;
    return std::unique_ptr<PipeWireCapture>(new PipeWireCapture(std::move(state)));
}

std::string PipeWireCapture::mediaName(std::uint32_t node) const
{
    const auto found = m_state->mediaNames.find(node);
    // A node that was not probed, or that has no media name, gives an empty string.
    return found != m_state->mediaNames.end() ? found->second : std::string();
}

void PipeWireCapture::setActive(bool active)
{
    // The streams are shared with the PipeWire thread, so their activity is changed under its
    // lock.
    pw_thread_loop_lock(m_state->loop);
    for (auto& stream : m_state->streams)
        pw_stream_set_active(stream->stream, active);
    pw_thread_loop_unlock(m_state->loop);
}

} // namespace tinctor
