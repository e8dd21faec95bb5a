#pragma once
// Opening folders and documents for the user, through the dialog and system interfaces.

#include <QString>

namespace quorvex {

class IUserDialogs;
class ISystemActions;
class IPathCombo;
class PathHistory;

// The desktop's "open" on a folder, document or address. False when nothing could be started
// for it, which is logged; callers with a window to tell use ShowFolder or their own fallback.
bool ShellOpen(ISystemActions& system, const QString& path);

// Opens the folder in the file browser; when nothing can show it, the user is told
// (FolderNotShownMessage). False then.
bool ShowFolder(ISystemActions& system, IUserDialogs& dialogs, const QString& folder);

// Shows a failure to write the folder history (PathHistory::add's reason); nothing when empty.
void TellHistoryProblem(IUserDialogs& dialogs, const QString& problem);

// Opens a folder in the file browser, offering to create it when it is missing. The path gets
// a trailing "/" (written back into the combo for combo-based callers). When a combo and a
// history are given, a folder created here goes to the top of the history and the combo's
// list is filled again.
void OpenFolder(const QString& path, IUserDialogs& dialogs, ISystemActions& system, IPathCombo* combo = nullptr,
                const PathHistory* history = nullptr);

// The "..." button beside a folder combo: the folder browser titled "Select a new directory"
// starts at the combo's text; a chosen folder (with a trailing "/") becomes the text, goes to
// the top of the history and the combo's list is filled again. Cancel changes nothing.
// Returns true when a folder was chosen.
bool SelectNewDirectory(IUserDialogs& dialogs, IPathCombo& combo, const PathHistory& history);

// The question and the failure messages OpenFolder shows.
QString FolderMissingQuestion(const QString& folder);
QString FolderNotCreatedMessage(const QString& folder);
QString FolderNotShownMessage(const QString& folder);

}  // namespace quorvex
