#pragma once
// Desktop notifications over the freedesktop Notifications service on D-Bus.

#include <QDBusConnection>
#include <QString>

namespace quorvex {

inline constexpr const char* kNotificationsService = "org.freedesktop.Notifications";
inline constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";

// Sends a notification with the application's name, a title and a body. It does not wait for
// the service: a bus without one answers with an error that nobody reads. False only when the
// bus is not connected or the message could not be queued.
bool SendDesktopNotification(QDBusConnection bus, const QString& title, const QString& body);

}  // namespace quorvex
