/*
 * Calls methods on the desktop portal over D-Bus and routes the outcome to callbacks. call() sends
 * a method call asynchronously and hands on the reply or a classified failure. request() adds a
 * handle token, listens on the Request path it predicts, and only then makes the call; when the
 * reply names another path it moves its listener there. Each listener is a PortalRequest parented
 * to the caller and scheduled for deletion once it has answered.
 */
#include "portalrequest.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tinctor {

namespace {

// A Response of 0 carries results, 1 is read as the user's refusal, and any other code as a plain
// failure.
constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

// Sorts D-Bus errors: no service or no answer, an interface or method the portal lacks, and
// everything else.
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
    // For example, a unique name ":1.42" becomes "1_42", and the path ends
    // "/request/1_42/tinctor3" for the third token.
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0)
        .replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

PortalRequest* PortalCaller::listen(const QString& path, Answer answer, Failure failure)
{
    auto* request = new PortalRequest(path, m_bus, this);
    connect(request, &PortalRequest::Response, this,
            [request, answer, failure](uint response, const QVariantMap& results) {
                // Deleted later, as the request is the sender of the signal being handled.
                request->deleteLater();
                if (response == ResponseSuccess)
                    answer(results);
                else
                    failure(response == ResponseCancelled ? PortalFailure::Refused
                                                          : PortalFailure::Failed);
            });
    return request;
}

void PortalCaller::request(const QString& interface, const QString& method, QVariantList arguments,
                           QVariantMap options, Answer answer, Failure failure)
{
    // The counter makes each token unique within this caller, so no two pending requests share a
    // path.
    const QString token = QStringLiteral("tinctor%1").arg(++m_tokens);
    options.insert(QStringLiteral("handle_token"), token);
    arguments << options;
    // Subscribed before the call goes out, so a quick answer cannot be missed.
    PortalRequest* request = listen(requestPath(token), answer, failure);
    call(
        interface, method, arguments,
        [this, request, answer, failure](const QDBusMessage& reply) {
            // The reply's first argument is the Request's object path; a reply without one leaves
            // the predicted listener in place.
            const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
            // A portal that names its Request otherwise answers on that path instead.
            if (!handle.isEmpty() && handle != request->path()) {
                // The predicted listener is dropped, and only the new path's Response reaches
                // answer or failure.
                request->deleteLater();
                listen(handle, answer, failure);
            }
        },
        [request, failure](PortalFailure why) {
            // A failed call never gets a Response, so its listener is dropped here.
            request->deleteLater();
            failure(why);
        });
}

void PortalCaller::call(const QString& interface, const QString& method,
                        const QVariantList& arguments, Reply reply, Failure failure)
{
    // Without a bus no reply would ever come: the failure is told from the event loop, as an
    // answer would be.
    if (!m_bus.isConnected()) {
        // Queued, so failure runs from the event loop and never inside call() itself, just as a
        // real answer would.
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
                // The watcher outlives this slot only until control returns to the event loop.
                finished->deleteLater();
                const QDBusMessage answer = finished->reply();
                // Error replies go through failureOf; any other reply reaches the reply callback
                // as it is.
                if (answer.type() == QDBusMessage::ErrorMessage)
                    failure(failureOf(QDBusError(answer)));
                else
                    reply(answer);
            });
}

} // namespace tinctor
