#include "app/common/FolderActions.h"

#include "app/common/PathHistory.h"
#include "app/common/TextFiles.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/system/SystemActions.h"

#include <QFileInfo>

namespace quorvex {

void ShellOpen(ISystemActions& system, const QString& path) { system.shellOpen(path); }

bool SelectNewDirectory(IUserDialogs& dialogs, IPathCombo& combo, const PathHistory& history) {
    QString folder = dialogs.browseFolder(QStringLiteral("Select a new directory"), combo.currentText());
    if (folder.isEmpty()) return false;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    combo.setCurrentText(folder);
    RangeComboLast(combo, history);
    FillCombInLast(combo, history);
    return true;
}

QString FolderMissingQuestion(const QString& folder) {
    return QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.") +
           QString(44, QLatin1Char(' ')) + QStringLiteral("\n\nWould you like to create it?");
}

QString FolderNotCreatedMessage(const QString& folder) {
    return QStringLiteral("The path: ") + folder + QStringLiteral(" cannot be created.");
}

void OpenFolder(const QString& path, IUserDialogs& dialogs, ISystemActions& system,
                IPathCombo* combo, const PathHistory* history) {
    QString folder = path;
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
        if (combo != nullptr) combo->setCurrentText(folder);
    }
    if (!QFileInfo(folder).isDir()) {
        const DialogAnswer answer =
            dialogs.message(FolderMissingQuestion(folder), MessageButtons::YesNo, MessageIcon::Information);
        if (answer != DialogAnswer::Yes) return;
        if (MakeFolderPath(folder) != 0) {
            dialogs.message(FolderNotCreatedMessage(folder), MessageButtons::Ok, MessageIcon::Information);
            return;
        }
        if (combo != nullptr && history != nullptr) {
            RangeComboLast(*combo, *history);
            FillCombInLast(*combo, *history);
        }
    }
    ShellOpen(system, folder);
}

}  // namespace quorvex
