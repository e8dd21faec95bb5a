#pragma once
// The application folder: where the program keeps Scens, Main, Notes, PathHistory,
// last_error.txt, sound and effects.avs.
//
// $QUORVEX_APP_FOLDER when set; otherwise the program's own folder when it is writable (a build
// tree or a portable install, which the installer step makes); otherwise the user's data folder
// ($XDG_DATA_HOME/Quorvex, by default ~/.local/share/Quorvex), created when missing.
// Paths are returned without a trailing "/". When the user's data folder is used, the shipped
// folders (Scens, sound, help, View) missing there are copied from the program's folder first.

#include <QString>

namespace quorvex {

inline constexpr const char* kAppFolderVariable = "QUORVEX_APP_FOLDER";

QString AppFolder();

// The rule above, for given facts (AppFolder feeds it the real ones).
QString ResolveAppFolder(const QString& overrideFolder, const QString& programFolder, bool programFolderWritable,
                         const QString& userDataFolder);

// Copies each shipped folder of programFolder that appFolder lacks, with its content. Folders
// the user already has are left alone.
void SeedAppFolder(const QString& appFolder, const QString& programFolder);

}  // namespace quorvex
