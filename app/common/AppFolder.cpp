/*
 * Chooses the application folder and, when that is the user's data folder, fills it with copies of
 * the folders shipped next to the program. AppFolder gathers the facts (override variable, program
 * folder, whether it is writable, data location), ResolveAppFolder applies the priority, and the
 * chosen folder is then created if missing and seeded. Seeding runs on every call but copies only
 * folders that are still absent.
 */
#include "app/common/AppFolder.h"

#include "app/common/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvex {

namespace {

QString WithoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

QString ProgramFolder() {
    // Before a QCoreApplication exists, the folder is taken from the executable's link, dropping
    // the last part: "/opt/q/bin/quorvex" gives "/opt/q/bin".
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

bool CopyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    const QDir source(from);
    bool ok = true;
    // Hidden entries are copied too; a failed entry does not stop the rest, and the call is
    // written before "&& ok" so it runs even after an earlier failure.
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            ok = CopyFolder(entry.filePath(), target) && ok;
        else
            ok = QFile::copy(entry.filePath(), target) && ok;
    }
    return ok;
}

}  // namespace

void SeedAppFolder(const QString& appFolder, const QString& programFolder) {
    // With both folders the same, the shipped folders are already in place.
    if (appFolder == programFolder) return;
    for (const char* name : {"Scens", "sound", "help", "View"}) {
        const QString shipped = programFolder + QLatin1Char('/') + QLatin1String(name);
        const QString mine = appFolder + QLatin1Char('/') + QLatin1String(name);
        // A folder that already exists is left as it is, even if it lacks shipped files.
        if (QFileInfo(shipped).isDir() && !QFileInfo::exists(mine)) CopyFolder(shipped, mine);
    }
}

QString ResolveAppFolder(const QString& overrideFolder, const QString& programFolder, bool programFolderWritable,
                         const QString& userDataFolder) {
    if (!overrideFolder.isEmpty()) return WithoutTrailingSlash(overrideFolder);
    if (!programFolder.isEmpty() && programFolderWritable) return WithoutTrailingSlash(programFolder);
    return WithoutTrailingSlash(userDataFolder);
}

QString AppFolder() {
    const QString program = ProgramFolder();
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorvex");
    const QString folder =
        ResolveAppFolder(qEnvironmentVariable(kAppFolderVariable), program, QFileInfo(program).isWritable(), userData);
    if (!QFileInfo(folder).isDir()) MakeFolderPath(folder);
    // userData is trimmed the same way ResolveAppFolder trims it, so the comparison matches the
    // folder it returned.
    if (folder == WithoutTrailingSlash(userData)) SeedAppFolder(folder, program);
    return folder;
}

}  // namespace quorvex
