/*
 * Checks SendDesktopNotification against a dbus-daemon started for each test: one connection
 * registers a listener object at the Notifications path and claims the service name, another
 * sends, and the listener's records show the arguments that arrived. A second case sends with
 * nobody owning the name and through a connection that never connected. Connections are named so
 * that TearDown can drop them before the daemon is killed.
 */
#include "platform/system/DesktopNotification.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include "testing/OutsideTools.h"
#include "testing/QtApplication.h"

namespace quorvex {
namespace {

using testing::EnsureCoreApplication;

// Stands in for a notification daemon: keeps every Notify call it receives.
class NotificationListener : public QDBusVirtualObject {
public:
    QList<QDBusMessage> calls;

    // Returning false leaves other members to the connection's default handling; each Notify is
    // answered with the running count of calls as its id.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("Notify")) return false;
        calls << message;
        connection.send(message.createReply(QVariant::fromValue(uint(calls.size()))));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

// A private session bus for one test; nothing else on the machine is touched.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApplication();
        REQUIRE_OUTSIDE_TOOL("dbus-daemon");  // it runs the private session bus
        // --print-address=1 writes the bus address to standard output, where QProcess reads it;
        // --nofork keeps the daemon as the started process so TearDown can kill it.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        QDeadlineTimer deadline(10000);
        while (!daemon_.canReadLine() && !deadline.hasExpired()) daemon_.waitForReadyRead(100);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty()) << "dbus-daemon printed no address";
    }
    void TearDown() override {
        // connectToBus hands back an existing connection of the same name, so dropping both names
        // keeps the next test from reusing one tied to a dead daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
        QDBusConnection::disconnectFromBus(QStringLiteral("sender"));
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(address_, name); }

    QProcess daemon_;
    QString address_;
};

TEST_F(PrivateBusTest, NotificationReachesTheServiceWithTitleAndBody) {
    QDBusConnection listenerBus = connect(QStringLiteral("listener"));
    ASSERT_TRUE(listenerBus.isConnected());
    NotificationListener listener;
    ASSERT_TRUE(listenerBus.registerVirtualObject(QString::fromLatin1(kNotificationsPath), &listener));
    ASSERT_TRUE(listenerBus.registerService(QString::fromLatin1(kNotificationsService)));

    QDBusConnection sender = connect(QStringLiteral("sender"));
    ASSERT_TRUE(SendDesktopNotification(sender, QStringLiteral("Video Converter"), QStringLiteral("Done.")));

    QDeadlineTimer deadline(10000);
    // The call reaches the listener through the event loop, so events are processed until it is
    // recorded or ten seconds pass.
    while (listener.calls.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(listener.calls.size(), 1);
    const QList<QVariant> args = listener.calls.first().arguments();
    // Eight arguments in Notify's order: index 3 is the summary, 4 the body and 7 the expire
    // timeout.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[3].toString(), "Video Converter");
    EXPECT_EQ(args[4].toString(), "Done.");
    EXPECT_EQ(args[7].toInt(), -1);
    listenerBus.unregisterObject(QString::fromLatin1(kNotificationsPath));
}

TEST_F(PrivateBusTest, NoServiceOrNoBusIsQuiet) {
    // Nobody owns the name: the message goes out, the error reply is never waited for.
    EXPECT_TRUE(SendDesktopNotification(connect(QStringLiteral("sender")), "Joiner", "Aborted"));
    // A connection named but never connected reports not connected, so the function returns false
    // before building any message.
    EXPECT_FALSE(SendDesktopNotification(QDBusConnection(QStringLiteral("never connected")), "Joiner", "Aborted"));
}

}  // namespace
}  // namespace quorvex
