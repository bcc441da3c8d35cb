#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <functional>

namespace tinctor {

// Why a portal gave no answer Tinctor can use.
enum class PortalFailure {
    NotAnswering, // no portal on the bus, or it does not reply
    NotOffered,   // the portal has no such interface or method
    Refused,      // the user said no, or closed the dialog
    Failed,       // the portal tried and could not
};

// The Request object through which the portal answers one call, later, with Response.
class PortalRequest final : public QDBusAbstractInterface {
    Q_OBJECT

public:
    PortalRequest(const QString& path, const QDBusConnection& bus, QObject* parent);

signals:
    void Response(uint response, const QVariantMap& results);
};

// Makes the calls of one portal client: plain ones answered by their reply, and requests,
// answered by a Response signal that is listened for before the call goes out.
//
// A request's answer or failure is told once, whatever the portal sends and in whatever order:
// the Response may come before the method's reply or after it, the reply may never come, or an
// error may come in its place. Nothing is told once the caller is gone.
class PortalCaller final : public QObject {
    Q_OBJECT

public:
    using Answer = std::function<void(const QVariantMap& results)>;
    using Reply = std::function<void(const QDBusMessage& reply)>;
    using Failure = std::function<void(PortalFailure)>;

    explicit PortalCaller(const QDBusConnection& bus, QObject* parent = nullptr);

    // interface.method(arguments..., options) on the portal, where options gains the
    // handle_token its Request is found by.
    void request(const QString& interface, const QString& method, QVariantList arguments,
                 QVariantMap options, Answer answer, Failure failure);
    void call(const QString& interface, const QString& method, const QVariantList& arguments,
              Reply reply, Failure failure);

    QDBusConnection& bus() { return m_bus; }

private:
    QString requestPath(const QString& token) const;

    QDBusConnection m_bus;
    unsigned m_tokens = 0;
};

inline const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace tinctor
