#pragma once

#include "keeper/textoffer.h"

#include "xcbsupport/xcbsupport.h"

#include <optional>
#include <string>
#include <vector>

namespace tinctor::keeper {

// How a takeover of the selection ended.
enum class Takeover {
    Owned,   // the keeper owns the selection
    Refused, // the server left it where it was: another client took it after the program did
    Failed,  // the keeper could not ask for it: error() says why
};

// Holds one text on the CLIPBOARD selection of the display DISPLAY names, until another client
// takes the selection over or the connection to the server ends.
class SelectionKeeper final {
public:
    // text is the program's copy, and ownedSince the server time at which the program took the
    // selection for it.
    SelectionKeeper(std::string text, Timestamp ownedSince);
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

    // Connects and takes the selection as of the program's time.
    Takeover takeSelection();
    // Answers requests for the text until another client owns the selection or the server goes.
    void serve();

    const std::string& error() const { return m_error; }

private:
    bool connect();
    bool internAtoms();
    bool createWindow();
    Takeover own();
    bool failed(xcb_void_cookie_t request, const char* what);

    // Whether a SelectionClear is the server's word that another client owns the selection now.
    bool lostSelection(const xcb_generic_event_t& event);
    void answer(const xcb_selection_request_event_t& request);
    std::optional<std::vector<Atom>> atomPairs(xcb_window_t window, Atom property);
    void write(xcb_window_t window, const PropertyWrite& property);

    std::string m_text;
    Timestamp m_ownedSince;
    xcb::Connection m_connection;
    const xcb_screen_t* m_screen = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    OfferAtoms m_atoms;
    std::optional<TextOffer> m_offer;
    std::string m_error;
};

} // namespace tinctor::keeper
