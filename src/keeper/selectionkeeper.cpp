#include "selectionkeeper.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace tinctor::keeper {

namespace {

constexpr std::string_view WindowName = "tinctor-clipboard-keeper";
// ChangeProperty's own fields, ahead of the data, in bytes.
constexpr std::size_t PropertyRequestHeader = sizeof(xcb_change_property_request_t);
// The top bit of an event's kind marks one a client sent.
constexpr std::uint8_t SentByAClient = 0x80;
// The longest MULTIPLE list read, in 32-bit elements: far more pairs than any client asks for.
constexpr std::uint32_t LongestPairList = 1024;

} // namespace

SelectionKeeper::SelectionKeeper(std::string text, Timestamp ownedSince)
    : m_text(std::move(text))
    , m_ownedSince(ownedSince)
{}

Takeover SelectionKeeper::takeSelection()
{
    if (!connect() || !internAtoms() || !createWindow())
        return Takeover::Failed;
    const Takeover taken = own();
    if (taken != Takeover::Owned)
        return taken;
    const std::size_t largest =
        std::size_t{xcb_get_maximum_request_length(m_connection.get())} * 4 - PropertyRequestHeader;
    m_offer.emplace(m_atoms, std::move(m_text), m_ownedSince, largest);
    return taken;
}

bool SelectionKeeper::connect()
{
    int number = 0;
    m_connection.reset(xcb_connect(nullptr, &number));
    if (xcb_connection_has_error(m_connection.get()) != 0) {
        m_error = "cannot open the display";
        return false;
    }
    m_screen = xcb::screenOfNumber(xcb_get_setup(m_connection.get()), number);
    if (m_screen == nullptr) {
        m_error = "the display has no such screen";
        return false;
    }
    return true;
}

bool SelectionKeeper::internAtoms()
{
    const std::array<std::pair<Atom*, std::string_view>, 10> names{{
        {&m_atoms.selection, "CLIPBOARD"},
        {&m_atoms.targets, "TARGETS"},
        {&m_atoms.multiple, "MULTIPLE"},
        {&m_atoms.timestamp, "TIMESTAMP"},
        {&m_atoms.atomPair, "ATOM_PAIR"},
        {&m_atoms.utf8String, "UTF8_STRING"},
        {&m_atoms.plainUtf8, "text/plain;charset=utf-8"},
        {&m_atoms.plain, "text/plain"},
        {&m_atoms.text, "TEXT"},
        {&m_atoms.compoundText, "COMPOUND_TEXT"},
    }};
    std::array<std::string_view, names.size()> texts{};
    for (std::size_t i = 0; i < names.size(); ++i)
        texts[i] = names[i].second;
    const auto atoms = xcb::internAtoms(m_connection.get(), texts);
    bool all = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        *names[i].first = atoms[i];
        all = all && atoms[i] != XCB_ATOM_NONE;
    }
    if (!all)
        m_error = "the server named no atoms";
    return all;
}

bool SelectionKeeper::createWindow()
{
    // An unmapped window of its own, which only owns the selection; its name says what it is, for
    // xprop.
    m_window = xcb_generate_id(m_connection.get());
    return !failed(xcb_create_window_checked(
                       m_connection.get(), XCB_COPY_FROM_PARENT, m_window, m_screen->root, 0, 0, 1,
                       1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr),
                   "cannot create its window") &&
           !failed(xcb_change_property_checked(m_connection.get(), XCB_PROP_MODE_REPLACE, m_window,
                                               XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                               static_cast<std::uint32_t>(WindowName.size()),
                                               WindowName.data()),
                   "cannot name its window");
}

Takeover SelectionKeeper::own()
{
    // The selection is taken at the time the program took it, never a later one (ICCCM, 2.1):
    // when another client has taken it since, the server refuses the request, and that client's
    // copy stays the clipboard's. A time the server has not reached is refused likewise.
    if (failed(xcb_set_selection_owner_checked(m_connection.get(), m_window, m_atoms.selection,
                                               m_ownedSince),
               "cannot take the clipboard"))
        return Takeover::Failed;
    // A refusal is no error: only the owner the server gives now says whether it took.
    const std::optional<xcb_window_t> owner =
        xcb::selectionOwner(m_connection.get(), m_atoms.selection);
    if (!owner) {
        m_error = "cannot ask who owns the clipboard";
        return Takeover::Failed;
    }
    return *owner == m_window ? Takeover::Owned : Takeover::Refused;
}

bool SelectionKeeper::failed(xcb_void_cookie_t request, const char* what)
{
    const xcb::Reply<xcb_generic_error_t> error(xcb_request_check(m_connection.get(), request));
    if (!error && xcb_connection_has_error(m_connection.get()) == 0)
        return false;
    m_error = what;
    if (error)
        m_error += " (X error " + std::to_string(error->error_code) + ")";
    return true;
}

bool SelectionKeeper::lostSelection(const xcb_generic_event_t& event)
{
    // Any client may send a SelectionClear of its own making, which the server marks as sent:
    // only the server's own says that another client took the selection. Even then the server
    // is asked, which costs nothing beside the keeper's end.
    if ((event.response_type & SentByAClient) != 0 ||
        reinterpret_cast<const xcb_selection_clear_event_t*>(&event)->selection !=
            m_atoms.selection)
        return false;
    const std::optional<xcb_window_t> owner =
        xcb::selectionOwner(m_connection.get(), m_atoms.selection);
    return !owner || *owner != m_window;
}

void SelectionKeeper::serve()
{
    while (const xcb::Reply<xcb_generic_event_t> event{xcb_wait_for_event(m_connection.get())}) {
        switch (event->response_type & ~SentByAClient) {
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
            break;
        case XCB_SELECTION_CLEAR:
            // Another client copied: the text is no longer the clipboard's, and the keeper's
            // work is done.
            if (lostSelection(*event))
                return;
            break;
        default:
            // Errors come from requestors that went away before their answer was written: the
            // answer is lost with them, and nothing else is.
            break;
        }
    }
}

void SelectionKeeper::answer(const xcb_selection_request_event_t& request)
{
    ConversionRequest conversion{request.selection, request.target, request.property, request.time};
    if (request.target == m_atoms.multiple && request.property != XCB_ATOM_NONE)
        conversion.multiplePairs = atomPairs(request.requestor, request.property);
    const Answer answer = m_offer->answer(conversion);
    for (const PropertyWrite& property : answer.writes)
        write(request.requestor, property);

    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = answer.notifyProperty;
    xcb_send_event(m_connection.get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(m_connection.get());
}

std::optional<std::vector<Atom>> SelectionKeeper::atomPairs(xcb_window_t window, Atom property)
{
    const xcb::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection.get(),
                               xcb_get_property(m_connection.get(), 0, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, LongestPairList),
                               nullptr));
    if (!reply || reply->format != 32 || reply->bytes_after != 0)
        return std::nullopt;
    const auto* atoms = static_cast<const Atom*>(xcb_get_property_value(reply.get()));
    return std::vector<Atom>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

void SelectionKeeper::write(xcb_window_t window, const PropertyWrite& property)
{
    const auto elements = static_cast<std::uint32_t>(property.data.size() / (property.format / 8));
    xcb_change_property(m_connection.get(), XCB_PROP_MODE_REPLACE, window, property.property,
                        property.type, property.format, elements, property.data.data());
}

} // namespace tinctor::keeper
