// Paints the board over every monitor pixel for pixel, at any scale, fractional ones included:
// for the Wayland end-to-end test at fractional scales (session-fractional.sh). Qt and GTK draw
// a window at the next whole scale, which the compositor then shrinks; here each monitor gets a
// full-screen surface whose buffer has the monitor's own pixels, shown at the monitor's logical
// size through wp_viewporter, so that each buffer pixel is one pixel of the monitor. Every pixel
// has a colour of its own (placeColourAt), at the monitor's place on the board
// (FractionalBoardMonitors).

#include "colourboard.h"

#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using tinctor::test::FractionalBoardMonitors;

// One wl_output and everything made for it. The current mode gives pixelWidth and pixelHeight,
// xdg_output gives the connector name that is matched against the board, and the toplevel
// configure gives the logical size that the viewport stretches the buffer to.
struct Monitor {
    wl_output* output = nullptr;
    // The xdg_output for this wl_output. It is requested only after the first roundtrip, because
    // it needs both the output manager and the output to be bound.
    zxdg_output_v1* place = nullptr;
    std::string connector;
    int pixelWidth = 0; // the current mode's
    int pixelHeight = 0;
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wp_viewport* viewport = nullptr;
    int width = 0; // logical, as configured
    int height = 0;
    // Set by the first xdg_surface configure. main waits for it, and for a nonzero width, before
    // attaching a buffer, because xdg-shell forbids a buffer before the first configure is acked.
    bool configured = false;
};

// Filled by the registry listener during the first roundtrip. If any of the five single globals is
// still null, main fails. monitors gets one entry for each wl_output announced.
struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wp_viewporter* viewporter = nullptr;
    zxdg_output_manager_v1* outputs = nullptr;
    std::vector<std::unique_ptr<Monitor>> monitors;
};

// Reports on stderr and ends the whole process with status 1. Every failure here is fatal, so no
// Wayland object is ever torn down one by one.
void fail(const char* what)
{
    std::fprintf(stderr, "pixelboard: %s\n", what);
    std::exit(1);
}

// Keeps only the mode flagged as current. A monitor that lists several modes ends up with the
// current one's size, in device pixels whatever its scale.
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<Monitor*>(data)->pixelWidth = width;
        static_cast<Monitor*>(data)->pixelHeight = height;
    }
}
void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t)
{}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
void outputText(void*, wl_output*, const char*) {}
// Bound at version 2: the name and description events never come.
const wl_output_listener OutputListener{outputGeometry, outputMode, outputDone,
                                        outputScale,    outputText, outputText};

void placePosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void placeSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void placeDone(void*, zxdg_output_v1*) {}
// The xdg_output name is the connector. It is the only key main uses to find, in
// FractionalBoardMonitors, where on the board this monitor's pixels start.
void placeName(void* data, zxdg_output_v1*, const char* name)
{
    static_cast<Monitor*>(data)->connector = name;
}
void placeDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener PlaceListener{placePosition, placeSize, placeDone, placeName,
                                            placeDescription};

// Answering pings keeps the compositor from treating the client as unresponsive while it sits in
// the final dispatch loop.
void shellPing(void*, xdg_wm_base* shell, uint32_t serial)
{
    xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener ShellListener{shellPing};

// Acks every configure with its serial, as xdg-shell requires before a committed buffer counts.
// The flag only ever goes from false to true.
void surfaceConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<Monitor*>(data)->configured = true;
}
const xdg_surface_listener SurfaceListener{surfaceConfigure};

// A zero width or height leaves the size to the client. Only a real size is kept, so a 0x0 first
// configure leaves width at 0 and main keeps dispatching until the fullscreen size arrives.
void toplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*)
{
    if (width > 0 && height > 0) {
        static_cast<Monitor*>(data)->width = width;
        static_cast<Monitor*>(data)->height = height;
    }
}
void toplevelClose(void*, xdg_toplevel*) {}
void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
// Bound at version 1: neither bounds nor capabilities come.
const xdg_toplevel_listener ToplevelListener{toplevelConfigure, toplevelClose, toplevelBounds,
                                             toplevelCapabilities};

// Binds each interface at a fixed version. wl_output is bound at version 2, so its name and
// description events never come. The xdg_output manager is bound at version 2, which is the first
// version in which xdg_output sends its name event.
void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto& globals = *static_cast<Globals*>(data);
    const auto bind = [&](const wl_interface* kind, uint32_t version) {
        return wl_registry_bind(registry, name, kind, version);
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        // Version 4 is the first with wl_surface.damage_buffer, which main uses to damage the
        // surface in buffer pixels.
        globals.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        globals.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        globals.shell = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(globals.shell, &ShellListener, nullptr);
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        globals.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        globals.outputs =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 2));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        // Each output gets its Monitor at once, so its mode events land in it. The unique_ptr
        // keeps the address given as listener data fixed while the vector grows.
        auto monitor = std::make_unique<Monitor>();
        monitor->output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
        wl_output_add_listener(monitor->output, &OutputListener, monitor.get());
        globals.monitors.push_back(std::move(monitor));
    }
}
// Outputs removed later are ignored. The board is painted once, for the monitors seen at start.
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener{global, globalRemove};

// The monitor's part of the board in its own pixels, in a shared-memory buffer.
wl_buffer* paintedBuffer(wl_shm* shm, const Monitor& monitor, int boardX, int boardY)
{
    // XRGB8888 takes four bytes per pixel with no row padding, so a mode 2880 pixels wide has a
    // stride of 11520 bytes.
    const int stride = monitor.pixelWidth * 4;
    const int size = stride * monitor.pixelHeight;
    // An anonymous memfd gives the descriptor that wl_shm needs. It is sized to the whole buffer,
    // so 11520 × 1620 = 18662400 bytes for a 2880x1620 mode.
    const int fd = memfd_create("pixelboard", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        fail("no shared memory");
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        fail("no shared memory");
    auto* pixels = static_cast<uint32_t*>(mapped);
    // Buffer pixel (x, y) gets the colour of board pixel (boardX + x, boardY + y). The monitor's
    // offset on the board is added to its own pixel position, with no scaling.
    for (int y = 0; y < monitor.pixelHeight; ++y) {
        for (int x = 0; x < monitor.pixelWidth; ++x) {
            const tinctor::SampledColour c = tinctor::test::placeColourAt(boardX + x, boardY + y);
            // Red, green and blue fill the low 24 bits. The top byte stays zero, and XRGB8888
            // ignores it.
            pixels[y * monitor.pixelWidth + x] = (uint32_t(tinctor::redOf(c)) << 16) |
                                                 (uint32_t(tinctor::greenOf(c)) << 8) |
                                                 uint32_t(tinctor::blueOf(c));
        }
    }
    // The compositor maps the memory on its own side, and destroying a pool leaves its buffers
    // alive. So the pool, the local mapping and the descriptor can all go as soon as the buffer
    // exists.
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, monitor.pixelWidth, monitor.pixelHeight,
                                                  stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    munmap(mapped, size);
    close(fd);
    return buffer;
}

} // namespace

int main()
{
    // nullptr connects to the display named by WAYLAND_DISPLAY, or to the default one.
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        fail("no Wayland display");
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    // This first roundtrip brings the globals. The output modes and xdg_output names arrive by the
    // second roundtrip below.
    wl_display_roundtrip(display);
    if (globals.compositor == nullptr || globals.shm == nullptr || globals.shell == nullptr ||
        globals.viewporter == nullptr || globals.outputs == nullptr)
        fail("the compositor lacks wl_shm, xdg_wm_base, wp_viewporter or xdg_output");
    for (auto& monitor : globals.monitors) {
        // Requested only now, because the output manager may be announced after the outputs.
        monitor->place = zxdg_output_manager_v1_get_xdg_output(globals.outputs, monitor->output);
        zxdg_output_v1_add_listener(monitor->place, &PlaceListener, monitor.get());
    }
    // Brings the mode and name events for every monitor before any surface is made.
    wl_display_roundtrip(display);

    // Makes one fullscreen toplevel per monitor, each pinned to its own wl_output. The first
    // commit carries no buffer, which asks the compositor for the initial configure.
    for (auto& monitor : globals.monitors) {
        monitor->surface = wl_compositor_create_surface(globals.compositor);
        monitor->shellSurface = xdg_wm_base_get_xdg_surface(globals.shell, monitor->surface);
        xdg_surface_add_listener(monitor->shellSurface, &SurfaceListener, monitor.get());
        monitor->toplevel = xdg_surface_get_toplevel(monitor->shellSurface);
        xdg_toplevel_add_listener(monitor->toplevel, &ToplevelListener, monitor.get());
        xdg_toplevel_set_title(monitor->toplevel, "pixelboard");
        xdg_toplevel_set_fullscreen(monitor->toplevel, monitor->output);
        monitor->viewport = wp_viewporter_get_viewport(globals.viewporter, monitor->surface);
        wl_surface_commit(monitor->surface);
    }
    // Waits until every monitor has acked a configure that carries a real size. With no monitors
    // the condition is false at once and nothing is waited for.
    while (std::any_of(globals.monitors.begin(), globals.monitors.end(),
                       [](const auto& m) { return !m->configured || m->width == 0; }))
        if (wl_display_dispatch(display) < 0)
            fail("the compositor went away");

    for (auto& monitor : globals.monitors) {
        const auto board =
            std::find_if(FractionalBoardMonitors.begin(), FractionalBoardMonitors.end(),
                         [&](const auto& m) { return monitor->connector == m.connector; });
        // A monitor whose connector is missing from FractionalBoardMonitors ends the program.
        if (board == FractionalBoardMonitors.end())
            fail("a monitor that is not on the board");
        std::fprintf(stderr, "pixelboard: %s, %dx%d pixels shown at %dx%d\n",
                     monitor->connector.c_str(), monitor->pixelWidth, monitor->pixelHeight,
                     monitor->width, monitor->height);
        wl_buffer* buffer = paintedBuffer(globals.shm, *monitor, board->x, board->y);
        // The destination is in logical units and the source is the whole buffer. At scale 1.5, a
        // 2880x1620 mode is configured at 1920x1080, and the 2880x1620 buffer shown there gives
        // one buffer pixel per monitor pixel.
        wp_viewport_set_destination(monitor->viewport, monitor->width, monitor->height);
        wl_surface_attach(monitor->surface, buffer, 0, 0);
        // Damage is given in buffer coordinates, so it covers the whole pixel-sized buffer
        // whatever the logical size is.
        wl_surface_damage_buffer(monitor->surface, 0, 0, monitor->pixelWidth, monitor->pixelHeight);
        wl_surface_commit(monitor->surface);
    }
    // Keeps the surfaces shown and the pings answered. The loop ends only when the connection
    // fails.
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
