#include "platform/system/DesktopNotification.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace quorvex {

bool SendDesktopNotification(QDBusConnection bus, const QString& title, const QString& body) {
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kNotificationsService), QString::fromLatin1(kNotificationsPath),
        QString::fromLatin1(kNotificationsService), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's default).
    call << QCoreApplication::applicationName() << uint(0) << QString() << title << body << QStringList()
         << QVariantMap() << int(-1);
    // A finished job must never wait on a notification daemon, so the reply is not awaited.
    return bus.send(call);
}

}  // namespace quorvex
