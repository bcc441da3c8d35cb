#pragma once

#include "keeper/textoffer.h"

#include "xcbsupport/xcbsupport.h"

#include <optional>
#include <string>
#include <vector>

namespace tinctor::keeper {

// Holds one text on the CLIPBOARD selection of the display DISPLAY names, until another client
// takes the selection over or the connection to the server ends.
class SelectionKeeper final {
public:
    explicit SelectionKeeper(std::string text);
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

    // Connects and takes the selection. False, with the reason in error(), when it cannot.
    bool takeSelection();
    // Answers requests for the text until another client owns the selection or the server goes.
    void serve();

    const std::string& error() const { return m_error; }

private:
    bool connect();
    bool internAtoms();
    bool createWindow();
    std::optional<Timestamp> serverTime();
    bool own(Timestamp time);
    bool failed(xcb_void_cookie_t request, const char* what);

    void answer(const xcb_selection_request_event_t& request);
    std::optional<std::vector<Atom>> atomPairs(xcb_window_t window, Atom property);
    void write(xcb_window_t window, const PropertyWrite& property);

    std::string m_text;
    xcb::Connection m_connection;
    const xcb_screen_t* m_screen = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    OfferAtoms m_atoms;
    std::optional<TextOffer> m_offer;
    std::string m_error;
};

} // namespace tinctor::keeper
