/*
 * Chooses default output folders and tells them apart from folders the user chose. Each comparison
 * passes both folders through WithSlash, so "/x" and "/x/" count as one folder.
 */
#include "app/common/DestinationDefaults.h"

#include "app/common/PathHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvex {

namespace {

QString WithSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// An empty b matches nothing. Without this, an unset lists folder or application folder would
// equal an empty folder.
bool SameFolder(const QString& a, const QString& b) { return !b.isEmpty() && WithSlash(a) == WithSlash(b); }

}  // namespace

QString MediaFolderFor(bool sound) {
    const QString folder =
        QStandardPaths::writableLocation(sound ? QStandardPaths::MusicLocation : QStandardPaths::MoviesLocation);
    // Qt may return an empty path, or a path that is not a folder; both fall back to the home
    // folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return WithSlash(folder);
    return WithSlash(QDir::homePath());
}

bool IsUnchosenDestination(const QString& folder, const QString& listsFolder, const QString& applicationFolder) {
    return folder.trimmed().isEmpty() || SameFolder(folder, listsFolder) || SameFolder(folder, applicationFolder) ||
           SameFolder(folder, MediaFolderFor(false)) || SameFolder(folder, MediaFolderFor(true));
}

QString DefaultDestination(const PathHistory& history, const QString& listsFolder, const QString& applicationFolder,
                           bool sound) {
    // Entries come newest first, so the first one that is not blank, not the lists folder and not
    // the application folder wins. The media folders are not skipped here.
    for (const QString& folder : history.entries()) {
        if (folder.trimmed().isEmpty() || SameFolder(folder, listsFolder) || SameFolder(folder, applicationFolder))
            continue;
        return WithSlash(folder);
    }
    return MediaFolderFor(sound);
}

bool IsSoundScenarioName(const QString& name) { return name.startsWith(QLatin1String("Audio ")); }

}  // namespace quorvex
