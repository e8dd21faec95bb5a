/*
 * Finds the folder the program keeps its data in and creates it when it is missing.
 * ResolveAppFolder takes, in order, a non-empty override from the environment, then the program's
 * folder if it is writable, then a Quorvex folder under the user's data location.
 */
#include "app/shell/AppFolder.h"

#include "app/shell/TextFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvex {

namespace {

QString WithoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

QString ProgramFolder() {
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    // Without an application object, the running executable's path is used minus its file name:
    // "/opt/q/bin/quorvex" gives "/opt/q/bin".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

}  // namespace

QString ResolveAppFolder(const QString& overrideFolder, const QString& programFolder,
                         bool programFolderWritable, const QString& userDataFolder) {
    if (!overrideFolder.isEmpty()) return WithoutTrailingSlash(overrideFolder);
    if (!programFolder.isEmpty() && programFolderWritable) return WithoutTrailingSlash(programFolder);
    return WithoutTrailingSlash(userDataFolder);
}

QString AppFolder() {
    const QString program = ProgramFolder();
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorvex");
    const QString folder = ResolveAppFolder(qEnvironmentVariable(kAppFolderVariable), program,
                                            QFileInfo(program).isWritable(), userData);
    if (!QFileInfo(folder).isDir()) MakeFolderPath(folder);
    return folder;
}

}  // namespace quorvex
