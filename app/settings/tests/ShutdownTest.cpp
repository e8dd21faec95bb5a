/*
 * Drives ShutdownCountdown by calling tick() by hand with an hour-long interval, so the timer
 * never fires during those checks. One test runs it on a real 1 ms timer. ShutdownSystem and
 * RunShutDown are checked against a fake whose power-off answer is set per test.
 */
#include "app/settings/ShutdownCountdown.h"
#include "app/settings/ShutdownSystem.h"

#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"
#include "testing/QtApplication.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using testing::EnsureCoreApplication;

// The countdown with its shown numbers and shut-down requests recorded.
struct CountdownProbe {
    // The one-hour default keeps the real timer from adding ticks to the hand-driven ones.
    explicit CountdownProbe(std::chrono::milliseconds interval = std::chrono::hours(1)) : countdown(interval) {
        QObject::connect(&countdown, &ShutdownCountdown::counterShown, [this](int n) { shown << n; });
        QObject::connect(&countdown, &ShutdownCountdown::shutdownDue, [this] { ++due; });
    }
    ShutdownCountdown countdown;
    QList<int> shown;
    int due = 0;
};

TEST(ShutdownCountdown, ShowsThirtyDownToZeroThenAsksOnce) {
    EnsureCoreApplication();
    CountdownProbe p;
    p.countdown.StartShutDown(30);
    EXPECT_EQ(p.shown, QList<int>{30});
    EXPECT_TRUE(p.countdown.running());
    // After the 30 shown at start, 29 ticks bring the display to 1; the next tick shows 0 and
    // finishes, 31 numbers in all.
    for (int i = 0; i < 29; ++i) p.countdown.tick();
    EXPECT_EQ(p.shown.last(), 1);
    EXPECT_EQ(p.due, 0);
    p.countdown.tick();
    EXPECT_EQ(p.shown.size(), 31);
    EXPECT_EQ(p.shown.last(), 0);
    EXPECT_EQ(p.due, 1);
    EXPECT_FALSE(p.countdown.running());
    // Once finished, further ticks and shutdownNow do nothing, so `due` stays 1.
    p.countdown.tick();
    p.countdown.shutdownNow();
    EXPECT_EQ(p.due, 1);
}

TEST(ShutdownCountdown, CancelStopsAndShutdownNowSkipsTheRest) {
    EnsureCoreApplication();
    CountdownProbe cancelled;
    cancelled.countdown.StartShutDown(30);
    cancelled.countdown.tick();
    cancelled.countdown.cancel();
    EXPECT_FALSE(cancelled.countdown.running());
    for (int i = 0; i < 40; ++i) cancelled.countdown.tick();
    // Only the start's 30 and one tick's 29 appear; the 40 ticks after cancel show nothing.
    EXPECT_EQ(cancelled.shown, (QList<int>{30, 29}));
    EXPECT_EQ(cancelled.due, 0);

    CountdownProbe now;
    now.countdown.StartShutDown(30);
    now.countdown.shutdownNow();
    EXPECT_EQ(now.shown, (QList<int>{30, 0}));
    EXPECT_EQ(now.due, 1);
    EXPECT_FALSE(now.countdown.running());
}

TEST(ShutdownCountdown, ItsTimerCountsDownByItself) {
    EnsureCoreApplication();
    CountdownProbe p(std::chrono::milliseconds(1));
    QSignalSpy due(&p.countdown, &ShutdownCountdown::shutdownDue);
    p.countdown.StartShutDown(5);
    // Waits up to 20 seconds while the event loop runs the 1 ms timer through six ticks.
    ASSERT_TRUE(due.wait(20000));
    EXPECT_EQ(p.shown, (QList<int>{5, 4, 3, 2, 1, 0}));
}

TEST(ShutdownSystem, ARefusalIsReportedShownAndTheProgramStillEnds) {
    EnsureCoreApplication();
    FakeSystemActions system;
    const QString text =
        "Can't enable shutdown: You do not have the privileges to shutdown this "
        "system. [Interactive authentication required.]";
    // Given as an int, this code wraps negative, so ShutdownSystem must give it back positive.
    system.powerOffAnswer = {false, int(0x80040000LL + 1582), text};
    ShutdownError error;
    EXPECT_FALSE(ShutdownSystem(system, &error));
    EXPECT_EQ(error.code, 0x80040000LL + 1582);
    // The source uses the test executable's file name, because a QCoreApplication exists.
    EXPECT_EQ(error.source, "quorvex_settings_tests.mShutDown");
    EXPECT_EQ(error.text, text);

    ScriptedDialogs dialogs;
    int ended = 0;
    RunShutDown(system, dialogs, [&] { ++ended; });
    EXPECT_EQ(dialogs.messageTexts(), QStringList{text});
    EXPECT_EQ(ended, 1);
    // Two power-off calls: the direct one above and the one inside RunShutDown.
    EXPECT_EQ(system.powerOffCalls, 2);

    FakeSystemActions accepting;
    ScriptedDialogs quiet;
    // The default fake accepts, so no message is shown, yet the program still ends.
    RunShutDown(accepting, quiet, [&] { ++ended; });
    EXPECT_TRUE(quiet.messageTexts().isEmpty());
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(accepting.powerOffCalls, 1);
}

}  // namespace
}  // namespace quorvex
