#pragma once
// Per-user settings, addressed by application name, section and key with a default:
// "<user configuration folder>/Quorvex/<application name>.ini", section = INI group.
// The user configuration folder is $XDG_CONFIG_HOME or ~/.config.

#include <QString>

namespace quorvex {

QString GetUserSetting(const QString& appName, const QString& section, const QString& key,
                       const QString& defaultValue = QString());
void SaveUserSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// The open and save dialogs' remembered folder (section "path", key "last_path"); the user's
// home folder followed by "/" until a dialog stored one.
QString LastPath();
void SetLastPath(const QString& folder);

// The list the main window showed last (section "Lists", key "LastList": the list file's path),
// opened again at the next start; empty until one was shown.
QString LastList();
void SetLastList(const QString& listFile);

// The camera window's capture file (application "Quorvex", section "Camera", key "CaptureFile");
// "capture.avi" in the user's home folder until one is stored.
QString CaptureFile();
void SetCaptureFile(const QString& path);

}  // namespace quorvex
