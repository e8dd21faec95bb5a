#include "app/settings/EndEvents.h"

#include "app/common/AppOptions.h"
#include "app/common/FolderActions.h"
#include "platform/system/SystemActions.h"

namespace quorvex {

bool RunEndEventSteps(const EndEventsRequest& request, const AppOptions& options, ISystemActions& system) {
    if (request.playSound) system.playSound(options.EndSoundFile);
    if (request.openFolder) {
        if (request.openCdDoor) request.openCdDoor();
        else ShellOpen(system, request.destination);
    }
    // A blank command has nothing to start, and nothing to report either.
    if (options.EndNoticeApp && !options.EndNoticeCommand.trimmed().isEmpty())
        system.runCommandLine(options.EndNoticeCommand, QString());
    return request.turnOff && !request.runFailed;
}

void NotifyRunEnd(const RunEndNotice& notice, ISystemActions& system) {
    if (notice.windowActive) return;
    system.notify(notice.toolTitle, notice.outcome);
}

}  // namespace quorvex
