#include "selectionanswer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdint>

namespace tinctor::xcb {

namespace {

// The top bit of an event's kind marks one a client sent, as every owner sends its answer.
constexpr std::uint8_t SentByAClient = 0x80;

} // namespace

SelectionAnswer::SelectionAnswer(xcb_window_t requestor, xcb_atom_t selection)
    : m_requestor(requestor)
    , m_selection(selection)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

SelectionAnswer::~SelectionAnswer()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

xcb_atom_t SelectionAnswer::wait(int boundMs)
{
    QTimer::singleShot(boundMs, &m_loop, &QEventLoop::quit);
    m_loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_property;
}

bool SelectionAnswer::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~SentByAClient) {
    case XCB_SELECTION_NOTIFY: {
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify.requestor != m_requestor)
            return false;
        m_property = notify.property;
        m_loop.quit();
        return true; // the toolkit knows nothing of this window
    }
    case XCB_SELECTION_CLEAR:
        // Another client took the selection: no answer of the program's may come. The toolkit
        // hears of it as well.
        if (reinterpret_cast<const xcb_selection_clear_event_t*>(event)->selection == m_selection)
            m_loop.quit();
        return false;
    default:
        return false;
    }
}

} // namespace tinctor::xcb
