#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariantList>

namespace tinctor::test {

// A call on the desktop's permission store (xdg-permission-store), where xdg-desktop-portal
// keeps the restore tokens it hands out.
QDBusMessage permissionStore(const QString& method, const QVariantList& arguments);

// Whether the store holds token in its screen-cast table.
bool screenCastTokenStored(const QString& token);

} // namespace tinctor::test
