/*
 * Calls the xdg-permission-store D-Bus interface through busCall. screenCastTokenStored asks its
 * Lookup method for the token in the screencast table, and it counts any successful reply as
 * stored.
 */
#include "permissionstore.h"

#include "buscall.h"

namespace tinctor::test {

QDBusMessage permissionStore(const QString& method, const QVariantList& arguments)
{
    return busCall(QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                   QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                   QStringLiteral("org.freedesktop.impl.portal.PermissionStore"), method,
                   arguments);
}

bool screenCastTokenStored(const QString& token)
{
    return succeeded(
        permissionStore(QStringLiteral("Lookup"), {QStringLiteral("screencast"), token}));
}

} // namespace tinctor::test
