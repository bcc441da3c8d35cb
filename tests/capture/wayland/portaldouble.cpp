/*
 * Serves the desktop portal's ScreenCast and Screenshot calls from its own bus connection. It is
 * registered as a virtual object with SubPath, so calls to the portal path and to every request or
 * session path below it reach handleMessage. Each call is queued to answer(), which records it in
 * m_calls and dispatches by member. Request-style methods go through answerRequest, which builds
 * the request handle's reply, its Response signal and an error, and sends them in the Order set
 * for that method. The property Get and OpenPipeWireRemote go through answerPlain, which follows
 * the same Order but has no Response. Whatever an order holds back waits in m_held until
 * releaseHeld.
 */
#include "portaldouble.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace tinctor::test {

// The portal's (ii) pairs, (ddd) colours and (ua{sv}) streams, as they go on the bus.
struct IntPair {
    int first = 0;
    int second = 0;
};
struct Colour {
    double red = 0;
    double green = 0;
    double blue = 0;
};
struct Stream {
    uint node = 0;
    QVariantMap properties;
};

// Each pair of operators writes or reads one D-Bus structure in field order. That order makes the
// signatures (ii), (ddd) and (ua{sv}), so reordering the fields changes what goes on the bus.
QDBusArgument& operator<<(QDBusArgument& argument, const IntPair& pair)
{
    argument.beginStructure();
    argument << pair.first << pair.second;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, IntPair& pair)
{
    argument.beginStructure();
    argument >> pair.first >> pair.second;
    argument.endStructure();
    return argument;
}
QDBusArgument& operator<<(QDBusArgument& argument, const Colour& colour)
{
    argument.beginStructure();
    argument << colour.red << colour.green << colour.blue;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, Colour& colour)
{
    argument.beginStructure();
    argument >> colour.red >> colour.green >> colour.blue;
    argument.endStructure();
    return argument;
}
QDBusArgument& operator<<(QDBusArgument& argument, const Stream& stream)
{
    argument.beginStructure();
    argument << stream.node << stream.properties;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, Stream& stream)
{
    argument.beginStructure();
    argument >> stream.node >> stream.properties;
    argument.endStructure();
    return argument;
}

} // namespace tinctor::test

// Q_DECLARE_METATYPE must be used at global scope. The qDBusRegisterMetaType calls in the
// constructor depend on these declarations.
Q_DECLARE_METATYPE(tinctor::test::IntPair)
Q_DECLARE_METATYPE(tinctor::test::Colour)
Q_DECLARE_METATYPE(tinctor::test::Stream)

namespace tinctor::test {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

// Where the portal puts the Request or Session named token for the caller sender.
QString handlePath(const QString& kind, const QString& sender, const QString& token)
{
    // Drops a leading ':' of a unique name and turns its dots into underscores. For example,
    // sender ':1.42' with kind "request" and token 't' gives
    // /org/freedesktop/portal/desktop/request/1_42/t.
    QString name = sender;
    name.remove(0, name.startsWith(QLatin1Char(':')) ? 1 : 0)
        .replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QLatin1Char('/') + kind + QLatin1Char('/') + name + QLatin1Char('/') +
           token;
}

// The options argument of a call: its last.
QVariantMap optionsOf(const QDBusMessage& call)
{
    // Arguments not yet demarshalled arrive as a QDBusArgument and need qdbus_cast; a plain map
    // goes through toMap. A call with no arguments reads index -1, gets an empty QVariant and so
    // yields an empty map.
    const QVariant last = call.arguments().value(call.arguments().size() - 1);
    if (last.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantMap>(last.value<QDBusArgument>());
    return last.toMap();
}

QVariantMap startResults(int token)
{
    // One stream on node 42, at (0, 0) and 64 by 48 in size. Only the restore token varies, taken
    // from token.
    const Stream stream{42,
                        {{QStringLiteral("position"), QVariant::fromValue(IntPair{0, 0})},
                         {QStringLiteral("size"), QVariant::fromValue(IntPair{64, 48})},
                         {QStringLiteral("source_type"), 1u}}};
    return {{QStringLiteral("streams"), QVariant::fromValue(QList<Stream>{stream})},
            {QStringLiteral("restore_token"), restoreToken(token)}};
}

} // namespace

QString restoreToken(int n)
{
    // n is zero-padded to 12 decimal digits, so n = 3 ends the token in 000000000003.
    return QStringLiteral("5e1ec7ed-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

PortalDouble::PortalDouble(const QString& address)
    : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("tinctor-portal-double")))
{
    // These types must be known to Qt's D-Bus layer before any reply carrying them is marshalled.
    qDBusRegisterMetaType<IntPair>();
    qDBusRegisterMetaType<Colour>();
    qDBusRegisterMetaType<Stream>();
    qDBusRegisterMetaType<QList<Stream>>();
    // The && chain stops at the first failure, so m_serving is true only when the connection, the
    // object and the service name all succeeded.
    m_serving = m_bus.isConnected() &&
                m_bus.registerVirtualObject(PortalPath, this, QDBusConnection::SubPath) &&
                m_bus.registerService(PortalService);
}

PortalDouble::~PortalDouble()
{
    // The name and the whole object tree are released before the named connection is dropped.
    // Dropping it lets a later double connect under the same connection name and get a fresh
    // connection instead of this one.
    m_bus.unregisterService(PortalService);
    m_bus.unregisterObject(PortalPath, QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

int PortalDouble::calls(const QString& method) const
{
    // Counts every recorded call whose member matches, whatever its path or options.
    return int(std::count_if(m_calls.begin(), m_calls.end(),
                             [&method](const Call& call) { return call.member == method; }));
}

std::vector<PortalDouble::Call> PortalDouble::callsTo(const QString& method) const
{
    std::vector<Call> found;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(found),
                 [&method](const Call& call) { return call.member == method; });
    return found;
}

void PortalDouble::reset()
{
    // Clearing m_remotes closes the kept socket ends, as closeRemotes does. Setting m_tokens to 0
    // makes the next granted Start hand out restoreToken(1), and m_cursorModes returns to its
    // initial 7.
    m_orders.clear();
    m_responses.clear();
    m_calls.clear();
    m_tokens = 0;
    m_held.clear();
    m_remotes.clear();
    m_cursorModes = 7;
}

void PortalDouble::releaseHeld()
{
    // std::exchange empties m_held before anything is sent, so a second call sends nothing again.
    for (const QDBusMessage& message : std::exchange(m_held, {}))
        m_bus.send(message);
}

PortalDouble::Order PortalDouble::orderOf(const QString& method) const
{
    const auto found = m_orders.find(method);
    // A method with no order set is answered as ReplyThenResponse.
    return found == m_orders.end() ? Order::ReplyThenResponse : found->second;
}

uint PortalDouble::nextResponse(const QString& method)
{
    const auto found = m_responses.find(method);
    // A method with nothing set, or with its queue used up, answers 0 (granted). For example,
    // setting {1} cancels the first call and grants every later one.
    if (found == m_responses.end() || found->second.empty())
        return 0;
    const uint response = found->second.front();
    found->second.pop_front();
    return response;
}

QString PortalDouble::introspect(const QString&) const
{
    return {};
}

bool PortalDouble::handleMessage(const QDBusMessage& message, const QDBusConnection&)
{
    // Answered from the event loop, as a portal answers whenever it answers.
    QMetaObject::invokeMethod(
        this, [this, message] { answer(message); }, Qt::QueuedConnection);
    return true;
}

void PortalDouble::answer(const QDBusMessage& call)
{
    const QString method = call.member();
    // The call is recorded before any order applies, so calls that get no reply, or an error, are
    // still counted.
    m_calls.push_back({method, call.path(), optionsOf(call)});
    // Fence calls skip orderOf, so they are answered even while every other method is set to hold
    // back or withhold its reply.
    if (call.interface() == QLatin1String(FenceInterface)) {
        m_bus.send(call.createReply());
    } else if (method == QLatin1String("Get")) {
        // Whatever property is asked for, Get answers with m_cursorModes wrapped in a variant, as
        // a property read returns it.
        answerPlain(call, call.createReply(QVariant::fromValue(QDBusVariant(m_cursorModes))));
    } else if (method == QLatin1String("CreateSession")) {
        // The session handle is built from the caller's session_handle_token option, under
        // "session" instead of "request".
        const QString token =
            optionsOf(call).value(QStringLiteral("session_handle_token")).toString();
        answerRequest(call,
                      {{QStringLiteral("session_handle"),
                        handlePath(QStringLiteral("session"), call.service(), token)}},
                      nextResponse(method));
    } else if (method == QLatin1String("SelectSources")) {
        answerRequest(call, {}, nextResponse(method));
    } else if (method == QLatin1String("Start")) {
        answerStart(call);
    } else if (method == QLatin1String("PickColor")) {
        answerRequest(call, {{QStringLiteral("color"), QVariant::fromValue(Colour{0.2, 0.4, 0.6})}},
                      nextResponse(method));
    } else if (method == QLatin1String("OpenPipeWireRemote")) {
        answerRemote(call);
    } else {
        // Session.Close and anything else: done.
        m_bus.send(call.createReply());
    }
}

void PortalDouble::answerStart(const QDBusMessage& call)
{
    // A non-zero answer goes out as a bare Response and uses no restore token. Only a grant
    // increments m_tokens, so the first grant after a reset hands out restoreToken(1).
    const uint response = nextResponse(call.member());
    if (response != 0)
        answerRequest(call, {}, response);
    else
        answerRequest(call, startResults(++m_tokens), 0);
}

void PortalDouble::answerRequest(const QDBusMessage& call, const QVariantMap& results,
                                 uint response)
{
    // The request path comes from the handle_token option; a call without it gets a path ending in
    // an empty token.
    const QString path =
        handlePath(QStringLiteral("request"), call.service(),
                   optionsOf(call).value(QStringLiteral("handle_token")).toString());
    // The reply, the error and the signal are all built here, although each order sends only some
    // of them.
    const QDBusMessage reply = call.createReply(QVariant::fromValue(QDBusObjectPath(path)));
    const QDBusMessage error =
        call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("the double says no"));
    // The Response is targeted at the caller's unique name, on the same path the reply returns.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(
        call.service(), path, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"));
    // Results travel only with a granted answer; a cancellation or other ending carries an empty
    // map.
    signal.setArguments({response, response == 0 ? results : QVariantMap()});
    switch (orderOf(call.member())) {
    case Order::ReplyThenResponse:
        m_bus.send(reply);
        m_bus.send(signal);
        break;
    case Order::ResponseThenReply:
        // The caller sees the Response before any reply. The reply itself waits in m_held until
        // releaseHeld.
        m_bus.send(signal);
        m_held.push_back(reply);
        break;
    case Order::ResponseThenReplyAtOnce:
        m_bus.send(signal);
        m_bus.send(reply);
        break;
    case Order::ResponseTwice:
        // The caller receives the same Response twice after the reply.
        m_bus.send(reply);
        m_bus.send(signal);
        m_bus.send(signal);
        break;
    case Order::ResponseNoReply:
        m_bus.send(signal);
        break;
    case Order::Error:
        m_bus.send(error);
        break;
    case Order::ResponseThenError:
        m_bus.send(signal);
        m_held.push_back(error);
        break;
    }
}

void PortalDouble::answerRemote(const QDBusMessage& call)
{
    std::array<int, 2> ends{-1, -1};
    // On failure the call gets a Failed error at once, whatever order is set for it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        m_bus.send(call.createErrorReply(QDBusError::Failed, QStringLiteral("no socket pair")));
        return;
    }
    // sent closes the caller's end when this function returns, after the reply has been built
    // around it. The double's end stays open in m_remotes until reset or closeRemotes.
    const UniqueFd sent(ends[0]);
    m_remotes.emplace_back(ends[1]);
    // The message holds a copy of its own.
    answerPlain(call, call.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(sent.get()))));
}

void PortalDouble::answerPlain(const QDBusMessage& call, const QDBusMessage& reply)
{
    // The orders that differ only in how the Response is sent all reduce to sending the reply.
    // ResponseNoReply sends nothing at all.
    switch (orderOf(call.member())) {
    case Order::ReplyThenResponse:
    case Order::ResponseThenReplyAtOnce:
    case Order::ResponseTwice:
        m_bus.send(reply);
        break;
    case Order::ResponseThenReply:
        m_held.push_back(reply);
        break;
    case Order::ResponseNoReply:
        break;
    case Order::Error:
        m_bus.send(
            call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("the double says no")));
        break;
    case Order::ResponseThenError:
        m_held.push_back(
            call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("the double says no")));
        break;
    }
}

} // namespace tinctor::test
