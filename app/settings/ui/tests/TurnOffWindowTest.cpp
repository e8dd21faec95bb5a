/*
 * Tests of the turn-off countdown, run both through DoEndEvents after a run and through
 * TurnOffWindow directly. SetUp routes the end-program action to a counter. It also sets the tick
 * to an hour, so the timer never fires and the tests call countdown().tick() themselves; TearDown
 * restores one second. FakeSystemActions counts power-off calls and can be told to refuse one.
 */
#include "app/settings/ui/TurnOffWindow.h"

#include "app/common/AppOptions.h"
#include "app/settings/ui/EndEventsUi.h"
#include "app/settings/ui/tests/WidgetTestApp.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using namespace std::chrono_literals;

// The refusal text the fake returns, which must reach the user unchanged as the message.
const QString kRefusedText =
    "Can't enable shutdown: You do not have the privileges to shutdown this system. [Access denied]";

class TurnOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        SetEndProgramAction([this] { ++ended; });
        SetTurnOffTick(1h);  // the tests tick by hand unless they say otherwise
        CurrentOptions() = AppOptions();
        CurrentOptions().EndSoundFile = "/app/sound/notify.wav";
    }
    void TearDown() override {
        SetTurnOffTick(1s);
        CurrentOptions() = AppOptions();
    }

    ScriptedDialogs dialogs;
    FakeSystemActions system;
    int ended = 0;
};

TEST_F(TurnOffTest, ACleanRunOpensTheWindowAtThirtyAndShutdownNowPowersOff) {
    QString shownAtOpen;
    bool topMost = false;
    // DoEndEvents blocks while the window runs modally. So the check of the opening "30" and the
    // stay-on-top flag, and the Shutdown Now click, come from this poll.
    testing::WhenModalShows([&](QWidget* modal) {
        auto* window = static_cast<TurnOffWindow*>(modal);
        shownAtOpen = window->secondsText();
        topMost = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        window->findChild<QPushButton*>("cmdShutdownNow")->click();
    });
    EndEventsRequest request;
    request.playSound = true;
    request.turnOff = true;
    DoEndEvents(request, dialogs, system, nullptr);
    EXPECT_EQ(shownAtOpen, "30");
    EXPECT_TRUE(topMost);
    EXPECT_EQ(system.sounds, QStringList{"/app/sound/notify.wav"});
    EXPECT_EQ(system.powerOffCalls, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(TurnOffTest, TheCountdownRunsOutByItsTimer) {
    // A 1 ms tick lets the real timer run the whole countdown quickly.
    SetTurnOffTick(1ms);
    EndEventsRequest request;
    request.turnOff = true;
    DoEndEvents(request, dialogs, system, nullptr);  // returns once the window has shut down
    EXPECT_EQ(system.powerOffCalls, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(TurnOffTest, AFailedOrAbortedRunNeverCountsDown) {
    EndEventsRequest request;
    request.turnOff = true;
    request.openFolder = true;
    request.destination = "/out/";
    request.runFailed = true;
    bool windowOpened = false;
    // No window is expected, so the poll would never act and delete itself. It is deleted by hand
    // after the call.
    QPointer<QTimer> guard = testing::WhenModalShows([&](QWidget* modal) {
        windowOpened = true;
        modal->close();
    });
    DoEndEvents(request, dialogs, system, nullptr);
    delete guard.data();
    EXPECT_FALSE(windowOpened);
    EXPECT_EQ(system.opened, QStringList{"/out/"});

    request.runFailed = false;
    // An aborted run sends its notice, opens no folder and does not turn the computer off. The
    // folder count stays at the one from the failed run.
    RunEnded(request, {"Video Converter", "Aborted", false}, true, dialogs, system, nullptr);
    EXPECT_EQ(system.opened.size(), 1);
    EXPECT_EQ(system.notices, (QList<QStringList>{{"Video Converter", "Aborted"}}));
    EXPECT_EQ(system.powerOffCalls, 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(TurnOffTest, CancelAtAnySecondLeavesTheProgramRunning) {
    TurnOffWindow window(
        dialogs, system, [this] { ++ended; }, nullptr, 1h);
    window.StartShutDown(30);
    window.show();
    // Twelve ticks from 30 leave 18.
    for (int i = 0; i < 12; ++i) window.countdown().tick();
    EXPECT_EQ(window.secondsText(), "18");
    window.findChild<QPushButton*>("cmdCancel")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.countdown().running());
    // Ticks after Cancel change nothing, because the countdown has stopped.
    for (int i = 0; i < 40; ++i) window.countdown().tick();
    EXPECT_EQ(system.powerOffCalls, 0);
    EXPECT_EQ(ended, 0);
}

TEST_F(TurnOffTest, ARefusedPowerOffShowsWhyAndStillEndsTheProgram) {
    // The fake refuses the power-off with this answer.
    system.powerOffAnswer = {false, int(0x80040000LL + 1582), kRefusedText};
    TurnOffWindow window(
        dialogs, system, [this] { ++ended; }, nullptr, 1h);
    window.StartShutDown(30);
    window.show();
    // Thirty ticks from 30 reach 0, which asks for the power-off. The refusal is shown, the
    // program still ends and the window closes.
    for (int i = 0; i < 30; ++i) window.countdown().tick();
    EXPECT_EQ(window.secondsText(), "0");
    EXPECT_EQ(system.powerOffCalls, 1);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{kRefusedText});
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace quorvex
