#pragma once

// What every piece of the program that talks to the X server straight through xcb shares: owners
// for replies and connections, atoms by name, properties of 32-bit items, requests to the window
// manager, the screen a display name asks for and its visual.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tinctor::xcb {

// Frees an xcb reply or error when it goes out of scope.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
// An xcb connection, closed when it goes out of scope.
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The atoms of these names, asked for all at once in one round trip; XCB_ATOM_NONE for a name the
// server did not answer. An error comes back here, never later among the events.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* connection,
                                      const std::array<std::string_view, N>& names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies{};
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(names[i].size()),
                                     names[i].data());
    std::array<xcb_atom_t, N> atoms{};
    for (std::size_t i = 0; i < N; ++i) {
        xcb_generic_error_t* error = nullptr;
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], &error));
        const Reply<xcb_generic_error_t> ownedError(error);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

// Who owns a selection now, as the server sees it: XCB_WINDOW_NONE for no one; nullopt when the
// server did not answer. An error comes back here, never later among the events.
inline std::optional<xcb_window_t> selectionOwner(xcb_connection_t* connection,
                                                  xcb_atom_t selection)
{
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), &error));
    const Reply<xcb_generic_error_t> ownedError(error);
    if (!reply)
        return std::nullopt;
    return reply->owner;
}

// The 32-bit items of the property the cookie asks for (format 32, of that type); nullopt on an
// error, another type or format, or no such property. An error comes back here, never later
// among the events.
inline std::optional<std::vector<std::uint32_t>>
propertyItems(xcb_connection_t* connection, xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
    const Reply<xcb_generic_error_t> ownedError(error);
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(items,
                                      items + xcb_get_property_value_length(reply.get()) / 4);
}

// Asks the window manager something of window, as the EWMH has a client ask: a message of that
// type sent to the root, where the window manager redirects its children's requests.
inline void askWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                             xcb_atom_t type, const std::array<std::uint32_t, 5>& data = {})
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t i = 0; i < data.size(); ++i)
        message.data.data32[i] = data[i];
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// The screen of that number, or nullptr when the server has no such screen.
inline const xcb_screen_t* screenOfNumber(const xcb_setup_t* setup, int number)
{
    for (auto it = xcb_setup_roots_iterator(setup); it.rem > 0; xcb_screen_next(&it), --number)
        if (number == 0)
            return it.data;
    return nullptr;
}

// The visual the screen's root window shows its pixels in, or nullptr when the server lists none.
inline const xcb_visualtype_t* rootVisual(const xcb_screen_t& screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual)
                return visuals.data;
        }
    }
    return nullptr;
}

} // namespace tinctor::xcb
