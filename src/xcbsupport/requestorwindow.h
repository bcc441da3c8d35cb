#pragma once

// The requestor's side of a selection request, the mirror of an owner's answer: the window the
// answer lands on, and what the answer left there.

#include <xcb/xcb.h>

#include <optional>

namespace tinctor::xcb {

// An unmapped window of the client's own, from which it asks for a selection: the answer lands on
// it, apart from every other window of the client's. Destroyed when it goes out of scope.
class RequestorWindow final {
public:
    explicit RequestorWindow(xcb_connection_t* connection);
    ~RequestorWindow();
    RequestorWindow(const RequestorWindow&) = delete;
    RequestorWindow& operator=(const RequestorWindow&) = delete;

    // False when the server refused the window, or the connection has failed.
    bool made() const { return m_made; }
    xcb_window_t id() const { return m_window; }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    bool m_made = false;
};

// The time a TIMESTAMP answer left in a property of the window, which is deleted as it is read, as
// a requestor does with what it has read; nothing unless it is one real server time. An error
// comes back here, never later among the events.
std::optional<xcb_timestamp_t> timeIn(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property);

} // namespace tinctor::xcb
