#pragma once
// The program's log: Qt logging categories, written to stderr and to a file in the user's state
// folder, so that a failure that reaches no window still leaves a trace the user can send in.
// The file is capped; when it is full it becomes the previous file (one is kept) and a new one
// starts.

#include <QLoggingCategory>
#include <QString>

namespace quorvex {

Q_DECLARE_LOGGING_CATEGORY(logStartup)    // "quorvex.startup": start-up, settings read, exit
Q_DECLARE_LOGGING_CATEGORY(logLists)      // "quorvex.lists": list files and the lists folder
Q_DECLARE_LOGGING_CATEGORY(logScenarios)  // "quorvex.scenarios": scenario files
Q_DECLARE_LOGGING_CATEGORY(logRuns)       // "quorvex.runs": tool runs and their outcome
Q_DECLARE_LOGGING_CATEGORY(logSystem)     // "quorvex.system": desktop actions, commands, modules

// "$XDG_STATE_HOME/quorvex", or "~/.local/state/quorvex" when that variable is unset or not an
// absolute path.
QString LogFolder();
// LogFolder() + "/quorvex.log".
QString LogFilePath();
// The file that a full log becomes: the log's path followed by ".1".
QString PreviousLogFilePath(const QString& logPath);

inline constexpr qint64 kLogFileLimit = qint64{1} << 20;

// Sends every message of the program to stderr (through the handler that was in place) and to
// `path`, which is made with its folder when missing. A write that would take the file past
// `limitBytes` first moves it to the previous file. Safe to call again (a test moves the log);
// a file that cannot be opened leaves stderr only, and says so there.
void InstallProgramLog(const QString& path = LogFilePath(), qint64 limitBytes = kLogFileLimit);
// Goes back to the handler that was in place before InstallProgramLog, and closes the file.
void RemoveProgramLog();

}  // namespace quorvex
