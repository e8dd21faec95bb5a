/*
 * Checks RunEndEventSteps against a fake system that records sounds, opened paths, command lines
 * and power-off calls. A case table maps each combination of boxes and notice settings to expected
 * call counts and the countdown answer. Separate tests cover the failure messages, the CD door
 * replacing the folder, and the desktop notice depending on whether the window is active.
 */
#include "app/settings/EndEvents.h"

#include "app/common/AppOptions.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Options with only the event fields set; the sound path is checked to reach the fake unchanged.
AppOptions EventOptions(bool noticeApp, const QString& command) {
    AppOptions o;
    o.EndSoundFile = "/app/sound/notify.wav";
    o.EndNoticeApp = noticeApp;
    o.EndNoticeCommand = command;
    return o;
}

TEST(EndEvents, EachBoxRunsItsStepAndOnlyACleanRunTurnsOff) {
    const struct Case {
        const char* name;
        bool sound, folder, turnOff, failed, noticeApp;
        const char* command;
        // Expected number of recorded calls of each kind, 0 or 1 in every row.
        int sounds, opened, commands;
        // What RunEndEventSteps must return for the row.
        bool countdown;
    } cases[] = {
        {"nothing checked", false, false, false, false, false, "x", 0, 0, 0, false},
        {"all checked, clean run", true, true, true, false, true, "notify-send done", 1, 1, 1, true},
        {"a job failed: all but the turn-off", true, true, true, true, true, "notify-send done", 1, 1, 1, false},
        {"notice on, blank command", false, false, false, false, true, "   ", 0, 0, 0, false},
        {"command stored, notice off", false, false, false, false, false, "notify-send done", 0, 0, 0, false},
        {"turn-off alone", false, false, true, false, false, "", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Names the failing row in the test output.
        SCOPED_TRACE(c.name);
        // A fresh fake for each row, so recorded calls never carry over from the previous one.
        FakeSystemActions system;
        EndEventsRequest request;
        request.playSound = c.sound;
        request.openFolder = c.folder;
        request.turnOff = c.turnOff;
        request.runFailed = c.failed;
        request.destination = "/out/";
        // Example: the "a job failed" row checks every box, yet it returns false while all three
        // steps still ran once.
        EXPECT_EQ(RunEndEventSteps(request, EventOptions(c.noticeApp, c.command), system), c.countdown);
        EXPECT_EQ(system.sounds.size(), c.sounds);
        EXPECT_EQ(system.opened.size(), c.opened);
        EXPECT_EQ(system.commandLines.size(), c.commands);
        if (c.sounds) {
            EXPECT_EQ(system.sounds.first(), "/app/sound/notify.wav");
        }
        if (c.opened) {
            EXPECT_EQ(system.opened.first(), "/out/");
        }
        if (c.commands) {
            EXPECT_EQ(system.commandLines.first().commandLine, c.command);
        }
        // The steps never power off by themselves; that is left to the countdown that follows.
        EXPECT_EQ(system.powerOffCalls, 0);
    }
}

// A folder nothing can show and a command that cannot start reach the user; the countdown is
// decided as before.
TEST(EndEvents, AFolderOrCommandThatFailsIsTold) {
    FakeSystemActions system;
    // Both the folder open and the command start fail.
    system.shellOpenWorks = false;
    system.commandLineStarts = false;
    EndEventsRequest request;
    request.openFolder = true;
    request.turnOff = true;
    request.destination = "/out/";
    QStringList told;
    // Still true, because failures do not stop the turn-off countdown.
    EXPECT_TRUE(RunEndEventSteps(request, EventOptions(true, "no-such-program --now"), system,
                                 [&](const QString& problem) { told << problem; }));
    // The messages come in step order: the folder first, then the command.
    EXPECT_EQ(told,
              (QStringList{"The folder /out/ cannot be shown: no file manager or other program to open it could be "
                           "started.",
                           "The command no-such-program --now could not be started: no such program, or it may not "
                           "be run."}));
}

TEST(EndEvents, TheCdWindowOpensItsDoorInsteadOfTheFolder) {
    FakeSystemActions system;
    int doorOpened = 0;
    EndEventsRequest request;
    request.openFolder = true;
    request.destination = "/out/";
    request.openCdDoor = [&] { ++doorOpened; };
    // The notice command is off, so only the door and the folder matter here.
    RunEndEventSteps(request, EventOptions(false, {}), system);
    EXPECT_EQ(doorOpened, 1);
    EXPECT_TRUE(system.opened.isEmpty());
}

TEST(EndEvents, TheDesktopHearsOnlyWhenTheWindowIsNotActive) {
    FakeSystemActions system;
    // An active window gets nothing; an inactive one gets exactly one notice with title and
    // outcome.
    NotifyRunEnd({"Video Converter", "Done.", true}, system);
    EXPECT_TRUE(system.notices.isEmpty());
    NotifyRunEnd({"Video Joiner", "Aborted", false}, system);
    ASSERT_EQ(system.notices.size(), 1);
    EXPECT_EQ(system.notices.first(), (QStringList{"Video Joiner", "Aborted"}));
}

}  // namespace
}  // namespace quorvex
