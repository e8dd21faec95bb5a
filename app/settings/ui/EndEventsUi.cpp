/*
 * Links the end of a run to its log entry, the desktop notice, the end steps and, when due, a
 * modal turn-off window. Function-local statics hold the program-ending action and the tick, so
 * the main window and tests can replace them before a run ends.
 */
#include "app/settings/ui/EndEventsUi.h"

#include "app/common/AppOptions.h"
#include "app/common/RunLog.h"
#include "platform/dialogs/UserDialogs.h"
#include "app/settings/ui/TurnOffWindow.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quorvex {

namespace {

// A function-local static, so the default exists on first use regardless of static initialisation
// order.
std::function<void()>& EndProgramSlot() {
    static std::function<void()> endProgram = [] {
        // Queued, so the turn-off window and its caller unwind before the loop ends.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    };
    return endProgram;
}

// Same pattern for the tick, which stays one second until SetTurnOffTick changes it.
std::chrono::milliseconds& TurnOffTick() {
    static std::chrono::milliseconds tick = std::chrono::seconds(1);
    return tick;
}

}  // namespace

void SetEndProgramAction(std::function<void()> endProgram) { EndProgramSlot() = std::move(endProgram); }

const std::function<void()>& EndProgramAction() { return EndProgramSlot(); }

void SetTurnOffTick(std::chrono::milliseconds tick) { TurnOffTick() = tick; }

void DoEndEvents(const EndEventsRequest& request, IUserDialogs& dialogs, ISystemActions& system, QWidget* parent) {
    // Step failures reach the user as an exclamation message box.
    const auto tell = [&dialogs](const QString& problem) {
        dialogs.message(problem, MessageButtons::Ok, MessageIcon::Exclamation);
    };
    // A false answer means the countdown is not due, so no turn-off window is created.
    if (!RunEndEventSteps(request, CurrentOptions(), system, tell)) return;
    TurnOffWindow window(dialogs, system, EndProgramAction(), parent, TurnOffTick());
    window.StartShutDown(kTurnOffSeconds);
    // Blocks in the window's own loop until the countdown finishes or is cancelled.
    window.exec();
}

void RunEnded(const EndEventsRequest& request, const RunEndNotice& notice, bool aborted, IUserDialogs& dialogs,
              ISystemActions& system, QWidget* parent) {
    LogRunEnded(notice.toolTitle, notice.outcome, request.runFailed, aborted);
    NotifyRunEnd(notice, system);
    // Aborted runs are logged and notified but run none of the end steps.
    if (!aborted) DoEndEvents(request, dialogs, system, parent);
}

}  // namespace quorvex
