/*
 * Opens folders and documents through ISystemActions and talks to the user through IUserDialogs;
 * failures to start a program are logged. OpenFolder and SelectNewDirectory also update the path
 * history and refill a folder combo. The history is written before the combo is refilled, so the
 * new folder shows at the top of the list.
 */
#include "app/common/FolderActions.h"

#include "app/common/PathHistory.h"
#include "app/common/ProgramLog.h"
#include "app/common/TextFiles.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/system/SystemActions.h"

#include <QFileInfo>

namespace quorvex {

bool ShellOpen(ISystemActions& system, const QString& path) {
    if (system.shellOpen(path)) return true;
    qCWarning(logSystem).noquote() << "No program could be started to open" << path;
    return false;
}

bool ShowFolder(ISystemActions& system, IUserDialogs& dialogs, const QString& folder) {
    if (ShellOpen(system, folder)) return true;
    dialogs.message(FolderNotShownMessage(folder), MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
}

void TellHistoryProblem(IUserDialogs& dialogs, const QString& problem) {
    if (!problem.isEmpty()) dialogs.message(problem, MessageButtons::Ok, MessageIcon::Exclamation);
}

bool SelectNewDirectory(IUserDialogs& dialogs, IPathCombo& combo, const PathHistory& history) {
    QString folder = dialogs.browseFolder(QStringLiteral("Select a new directory"), combo.currentText());
    if (folder.isEmpty()) return false;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    // The text must be set first, because RangeComboLast reads the folder from the combo.
    combo.setCurrentText(folder);
    TellHistoryProblem(dialogs, RangeComboLast(combo, history));
    FillCombInLast(combo, history);
    return true;
}

QString FolderMissingQuestion(const QString& folder) {
    return QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.") + QString(44, QLatin1Char(' ')) +
           QStringLiteral("\n\nWould you like to create it?");
}

QString FolderNotCreatedMessage(const QString& folder) {
    return QStringLiteral("The path: ") + folder + QStringLiteral(" cannot be created.");
}

QString FolderNotShownMessage(const QString& folder) {
    return QStringLiteral("The folder ") + folder +
           QStringLiteral(" cannot be shown: no file manager or other program to open it could be started.");
}

void OpenFolder(const QString& path, IUserDialogs& dialogs, ISystemActions& system, IPathCombo* combo,
                const PathHistory* history) {
    QString folder = path;
    // Only a path that lacked the slash is written back, so a combo text already ending in "/" is
    // left as it is.
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
        if (combo != nullptr) combo->setCurrentText(folder);
    }
    // isDir is false for a missing path and also for a regular file of that name; both cases get
    // the offer to create the folder.
    if (!QFileInfo(folder).isDir()) {
        const DialogAnswer answer =
            dialogs.message(FolderMissingQuestion(folder), MessageButtons::YesNo, MessageIcon::Information);
        if (answer != DialogAnswer::Yes) return;
        // MakeFolderPath returns 0 on success; any other value means the folder was not made, and
        // nothing is opened.
        if (MakeFolderPath(folder) != 0) {
            dialogs.message(FolderNotCreatedMessage(folder), MessageButtons::Ok, MessageIcon::Information);
            return;
        }
        // Only a folder created here is added to the history; an existing folder is just shown.
        if (combo != nullptr && history != nullptr) {
            TellHistoryProblem(dialogs, RangeComboLast(*combo, *history));
            FillCombInLast(*combo, *history);
        }
    }
    ShowFolder(system, dialogs, folder);
}

}  // namespace quorvex
