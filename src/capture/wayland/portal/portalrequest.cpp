#include "portalrequest.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QPointer>

#include <utility>

namespace tinctor {

namespace {

constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

PortalFailure failureOf(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
        return PortalFailure::NotAnswering;
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownProperty:
        return PortalFailure::NotOffered;
    default:
        return PortalFailure::Failed;
    }
}

// One request in flight, from its call to its outcome, listening on the Request objects it
// owns. The outcome is told once: from the first Response, or from an error in place of the
// call's reply when that comes first. What comes after it (a second Response, a late reply or
// error) is dropped, and the object goes with the next event; the call's handlers reach it only
// through a QPointer, so they may come whenever they come.
class PendingRequest final : public QObject {
public:
    PendingRequest(const QDBusConnection& bus, PortalCaller::Answer answer,
                   PortalCaller::Failure failure, QObject* parent)
        : QObject(parent)
        , m_bus(bus)
        , m_answer(std::move(answer))
        , m_failure(std::move(failure))
    {}

    // Listens for the Response on path, and no longer on the last one.
    void listen(const QString& path)
    {
        if (m_request != nullptr)
            m_request->deleteLater();
        m_request = new PortalRequest(path, m_bus, this);
        connect(m_request, &PortalRequest::Response, this, &PendingRequest::respond);
    }

    // The call's reply: it names the Request the portal made.
    void replied(const QDBusMessage& reply)
    {
        if (m_settled)
            return;
        const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
        // A portal that names its Request otherwise answers on that path instead.
        if (!handle.isEmpty() && handle != m_request->path())
            listen(handle);
    }

    // The call failed: no Response will come.
    void fail(PortalFailure why)
    {
        if (!settle())
            return;
        const PortalCaller::Failure failure = std::move(m_failure);
        failure(why);
    }

private:
    void respond(uint response, const QVariantMap& results)
    {
        if (!settle())
            return;
        // Taken out first: the outcome may end the caller, and this object with it.
        const PortalCaller::Answer answer = std::move(m_answer);
        const PortalCaller::Failure failure = std::move(m_failure);
        if (response == ResponseSuccess)
            answer(results);
        else
            failure(response == ResponseCancelled ? PortalFailure::Refused : PortalFailure::Failed);
    }

    // True the first time only.
    bool settle()
    {
        if (m_settled)
            return false;
        m_settled = true;
        deleteLater();
        return true;
    }

    QDBusConnection m_bus;
    PortalCaller::Answer m_answer;
    PortalCaller::Failure m_failure;
    PortalRequest* m_request = nullptr;
    bool m_settled = false;
};

} // namespace

PortalRequest::PortalRequest(const QString& path, const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(PortalService, path, "org.freedesktop.portal.Request", bus, parent)
{}

PortalCaller::PortalCaller(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{}

QString PortalCaller::requestPath(const QString& token) const
{
    // The portal names the Request after the caller's unique bus name and the token.
    QString sender = m_bus.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0)
        .replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void PortalCaller::request(const QString& interface, const QString& method, QVariantList arguments,
                           QVariantMap options, Answer answer, Failure failure)
{
    const QString token = QStringLiteral("tinctor%1").arg(++m_tokens);
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    auto* pending = new PendingRequest(m_bus, std::move(answer), std::move(failure), this);
    // Subscribed before the call goes out, so a quick answer cannot be missed.
    pending->listen(requestPath(token));
    const QPointer<PendingRequest> alive(pending);
    call(
        interface, method, arguments,
        [alive](const QDBusMessage& reply) {
            if (alive)
                alive->replied(reply);
        },
        [alive](PortalFailure why) {
            if (alive)
                alive->fail(why);
        });
}

void PortalCaller::call(const QString& interface, const QString& method,
                        const QVariantList& arguments, Reply reply, Failure failure)
{
    // Without a bus no reply would ever come: the failure is told from the event loop, as an
    // answer would be.
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(
            this, [failure] { failure(PortalFailure::NotAnswering); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(PortalService, PortalPath, interface, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [reply, failure](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage answer = finished->reply();
                if (answer.type() == QDBusMessage::ErrorMessage)
                    failure(failureOf(QDBusError(answer)));
                else
                    reply(answer);
            });
}

} // namespace tinctor
