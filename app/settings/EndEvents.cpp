/*
 * Runs the end-of-run steps in a fixed order (sound, then folder or CD door, then the notice
 * command) and reports each failure through one logging-and-telling lambda. It then decides on the
 * turn-off countdown from the request alone. RunNoticeCommand is shared with the Events page's
 * "Test". NotifyRunEnd stands apart from the other steps.
 */
#include "app/settings/EndEvents.h"

#include "app/common/AppOptions.h"
#include "app/common/FolderActions.h"
#include "app/common/ProgramLog.h"
#include "platform/system/SystemActions.h"

namespace quorvex {

bool RunEndEventSteps(const EndEventsRequest& request, const AppOptions& options, ISystemActions& system,
                      const std::function<void(const QString&)>& tell) {
    // Each problem is logged first and only then passed to `tell` when one is given, so a caller
    // without a message box still gets the log line.
    const auto problem = [&tell](const QString& text) {
        qCWarning(logSystem).noquote() << text;
        if (tell) tell(text);
    };
    if (request.playSound) system.playSound(options.EndSoundFile);
    if (request.openFolder) {
        // The CD door callback replaces the folder open entirely, and nothing here reports whether
        // the door opened.
        if (request.openCdDoor)
            request.openCdDoor();
        else if (!ShellOpen(system, request.destination))
            problem(FolderNotShownMessage(request.destination));
    }
    // A blank command has nothing to start, and nothing to report either.
    if (options.EndNoticeApp && !RunNoticeCommand(options.EndNoticeCommand, system))
        problem(CommandNotStartedMessage(options.EndNoticeCommand));
    // The countdown ignores whether the steps above succeeded: a folder that could not be shown or
    // a command that did not start still lets the turn-off begin.
    return request.turnOff && !request.runFailed;
}

bool RunNoticeCommand(const QString& command, ISystemActions& system) {
    // Whitespace-only counts as blank, so "   " returns true without calling the system.
    if (command.trimmed().isEmpty()) return true;
    if (system.runCommandLine(command, QString())) {
        qCInfo(logSystem).noquote() << "Started the notice command" << command;
        return true;
    }
    return false;
}

QString CommandNotStartedMessage(const QString& command) {
    return QStringLiteral("The command ") + command.trimmed() +
           QStringLiteral(" could not be started: no such program, or it may not be run.");
}

void NotifyRunEnd(const RunEndNotice& notice, ISystemActions& system) {
    if (notice.windowActive) return;
    system.notify(notice.toolTitle, notice.outcome);
}

}  // namespace quorvex
