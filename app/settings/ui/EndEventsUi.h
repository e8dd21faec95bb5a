#pragma once
// The end-of-job events of a tool window, with the turn-off window when it is due.

#include "app/settings/EndEvents.h"

#include <chrono>
#include <functional>

class QWidget;

namespace quorvex {

class ISystemActions;
class IUserDialogs;

// Call once when a run has ended normally (not when aborted): sound, destination folder (or CD
// door), notice command, and, when "Turn off computer" is checked and no job failed, the
// turn-off window counting from 30, shown modally. Uses CurrentOptions() for the sound file
// and the notice command.
void DoEndEvents(const EndEventsRequest& request, IUserDialogs& dialogs, ISystemActions& system, QWidget* parent);

// Call once at the end of every run, aborted ones too: the desktop notification when the
// window is not active, then DoEndEvents unless the run was aborted.
void RunEnded(const EndEventsRequest& request, const RunEndNotice& notice, bool aborted, IUserDialogs& dialogs,
              ISystemActions& system, QWidget* parent);

// How the program ends after a shut-down request. The default quits the event loop; the main
// window may put in its own close (which stores its size and scenario, without asking).
void SetEndProgramAction(std::function<void()> endProgram);
const std::function<void()>& EndProgramAction();

// The countdown's tick, one second unless a test shortens it.
void SetTurnOffTick(std::chrono::milliseconds tick);

inline constexpr int kTurnOffSeconds = 30;

}  // namespace quorvex
