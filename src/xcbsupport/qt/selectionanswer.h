#pragma once

#include <QAbstractNativeEventFilter>
#include <QEventLoop>

#include <xcb/xcb.h>

namespace tinctor::xcb {

// Catches, among the events of the toolkit's own connection, the answer to a selection request
// made from one window, or the news that the program no longer owns that selection. The toolkit
// serves the program's selections only as its events are handled, so the wait runs an event loop
// of its own, which lets no input through to the program's windows. It listens from the moment it
// is made: make it before the request goes out.
class SelectionAnswer final : public QAbstractNativeEventFilter {
public:
    SelectionAnswer(xcb_window_t requestor, xcb_atom_t selection);
    ~SelectionAnswer() override;
    SelectionAnswer(const SelectionAnswer&) = delete;
    SelectionAnswer& operator=(const SelectionAnswer&) = delete;

    // The property the answer names: None when the owner refused the request, when the
    // selection went to another client, or when no answer came within boundMs.
    xcb_atom_t wait(int boundMs);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    xcb_window_t m_requestor;
    xcb_atom_t m_selection;
    QEventLoop m_loop;
    xcb_atom_t m_property = XCB_ATOM_NONE;
};

} // namespace tinctor::xcb
