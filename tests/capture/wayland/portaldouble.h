#pragma once

#include "capture/wayland/pipewire/uniquefd.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <deque>
#include <map>
#include <vector>

namespace tinctor::test {

// A stand-in for the desktop portal's front end (org.freedesktop.portal.Desktop), on a bus
// connection of its own, serving the calls Tinctor makes: ScreenCast's AvailableCursorModes
// property, CreateSession, SelectSources, Start and OpenPipeWireRemote, and Screenshot's
// PickColor. Each method answers in the order the test sets for it, among all the orders the
// protocol allows: the reply and the Response either way round, the Response twice, no reply at
// all, or an error in place of the reply; and with the user's answer the test sets for it.
// OpenPipeWireRemote hands out one end of a socket pair whose other end the double keeps. It
// records every call it was made.
class PortalDouble final : public QDBusVirtualObject {
    Q_OBJECT

public:
    enum class Order {
        ReplyThenResponse,       // as a portal usually answers
        ResponseThenReply,       // the reply is held back until releaseHeld()
        ResponseThenReplyAtOnce, // the reply straight after the Response
        ResponseTwice,
        ResponseNoReply,   // the reply never comes
        Error,             // an error in place of the reply, and no Response
        ResponseThenError, // the error is held back until releaseHeld()
    };

    struct Call {
        QString member;
        QString path;
        QVariantMap options;
    };

    // Connects to the bus at address and takes the portal's name there.
    explicit PortalDouble(const QString& address);
    ~PortalDouble() override;

    // False when the name could not be taken.
    bool isServing() const { return m_serving; }

    void setOrder(const QString& method, Order order) { m_orders[method] = order; }
    // The user's answer to each call of the request method, in turn: 0 granted, 1 cancelled,
    // 2 ended otherwise. Granted once none is left.
    void setResponses(const QString& method, std::deque<uint> responses)
    {
        m_responses[method] = std::move(responses);
    }
    // The cursor modes ScreenCast offers; 4 is the pointer as metadata.
    void setCursorModes(uint modes) { m_cursorModes = modes; }

    int calls(const QString& method) const;
    // The calls of method so far, in the order they came.
    std::vector<Call> callsTo(const QString& method) const;
    // Sends what was held back, in the order it was held.
    void releaseHeld();
    // Closes the double's ends of every PipeWire connection it handed out, as a PipeWire that
    // stops does.
    void closeRemotes() { m_remotes.clear(); }
    // Back to answering every call at once, in the usual order, forgetting what it held and
    // counted.
    void reset();

    // Answered by the double once everything it sent before has been sent: a caller that has
    // its answer has every message before it too.
    static constexpr const char* FenceInterface = "org.tinctor.test.Fence";

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    void answer(const QDBusMessage& call);
    // The Request's reply and its Response, response (the user's answer) with results when 0.
    void answerRequest(const QDBusMessage& call, const QVariantMap& results, uint response);
    void answerStart(const QDBusMessage& call);
    void answerRemote(const QDBusMessage& call);
    // A call answered by its reply alone; the Response parts of the order are left out.
    void answerPlain(const QDBusMessage& call, const QDBusMessage& reply);
    Order orderOf(const QString& method) const;
    // The next of the user's answers set for method.
    uint nextResponse(const QString& method);

    QDBusConnection m_bus;
    bool m_serving = false;
    uint m_cursorModes = 7;
    std::map<QString, Order> m_orders;
    std::map<QString, std::deque<uint>> m_responses;
    std::vector<Call> m_calls;
    int m_tokens = 0;
    std::vector<QDBusMessage> m_held;
    std::vector<UniqueFd> m_remotes;
};

// The colour the double's PickColor answers with: red 0.2, green 0.4, blue 0.6.
inline constexpr int PickedRed = 51;
inline constexpr int PickedGreen = 102;
inline constexpr int PickedBlue = 153;

// The restore token the double's nth granted Start hands out (counted from 1 since the last
// reset): a UUID, as a portal makes them.
QString restoreToken(int n);

} // namespace tinctor::test
