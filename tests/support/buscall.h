#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>
#include <QString>
#include <QVariantList>

namespace tinctor::test {

// One call on the session bus, answered before it returns; an error is told on the test's log.
// Plain messages rather than QDBusInterface, whose introspection cache lives as long as the
// connection.
inline QDBusMessage busCall(const QString& service, const QString& path, const QString& interface,
                            const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning() << interface << method << reply.errorMessage();
    return reply;
}

inline bool succeeded(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace tinctor::test
