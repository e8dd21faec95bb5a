#pragma once
// What a tool window does when its run has ended: the sound, the destination folder, the
// user's notice command and, when no job failed, the turn-off countdown. The widgets that show
// the countdown are in ui/EndEventsUi.h; this part decides and acts through the system
// interface.

#include <QString>

#include <functional>

namespace quorvex {

class ISystemActions;
struct AppOptions;

struct EndEventsRequest {
    bool playSound = false;   // the window's "Play sound"
    bool openFolder = false;  // "Open destination folder" ("Open the CD door" in the audio CD window)
    bool turnOff = false;     // "Turn off computer"
    QString destination;      // the window's destination folder
    bool runFailed = false;   // a job of this run failed (the run's own mark, not another run's)
    // Set by the audio CD window: its "Open CD" command, run instead of opening the folder.
    std::function<void()> openCdDoor;
};

// Steps 1 to 3 (sound, folder or CD door, notice command). A folder that nothing can show and a
// command that cannot be started are logged and passed to `tell` (the user's message). Returns
// true when the countdown is to start: "Turn off computer" is checked and no job failed.
bool RunEndEventSteps(const EndEventsRequest& request, const AppOptions& options, ISystemActions& system,
                      const std::function<void(const QString&)>& tell = {});

// Starts the notice command without waiting for it; true when it started, or when it is blank
// (nothing to start). The end of a run and the Events page's "Test" both run it this way.
bool RunNoticeCommand(const QString& command, ISystemActions& system);
// What the user is told when the notice command could not be started.
QString CommandNotStartedMessage(const QString& command);

// How a run ended, for the desktop notification.
struct RunEndNotice {
    QString toolTitle;         // the tool window's title
    QString outcome;           // "Done.", "Aborted" or the error line
    bool windowActive = true;  // the tool window was the active window when the run ended
};

// Tells the desktop a run has ended, only when its window was not active (the user is away
// from it). Called for every ended run, aborted ones too.
void NotifyRunEnd(const RunEndNotice& notice, ISystemActions& system);

}  // namespace quorvex
