/*
 * Keeps per-user string settings with QSettings in INI files, one file per application name under
 * the "Quorvex" organization. Every call opens its own QSettings, and each save syncs before it
 * returns. The named getters and setters fix the application, section and key for the dialogs'
 * folder, the main window's list and the camera window.
 */
#include "platform/registry/UserSettings.h"

#include <QDir>
#include <QSettings>

namespace quorvex {

namespace {

// The application name under which the dialogs remember their folder: fixed, so that every
// build and every window share it.
const char* const kLastPathAppName = "Quorvex";
// The camera window uses the same application name, so its setting shares Quorvex.ini with the
// dialogs' folder and the last list.
const char* const kCameraAppName = "Quorvex";

// QSettings takes the part before '/' as the INI group, so section "path" with key "last_path" is
// stored as last_path under [path].
QString KeyOf(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString GetUserSetting(const QString& appName, const QString& section, const QString& key,
                       const QString& defaultValue) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvex"), appName);
    return settings.value(KeyOf(section, key), defaultValue).toString();
}

void SaveUserSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvex"), appName);
    settings.setValue(KeyOf(section, key), value);
    // Writes the change out before returning instead of leaving it to the object's destruction.
    settings.sync();
}

QString LastPath() {
    return GetUserSetting(kLastPathAppName, QStringLiteral("path"), QStringLiteral("last_path"),
                          QDir::homePath() + QLatin1Char('/'));
}

void SetLastPath(const QString& folder) {
    SaveUserSetting(kLastPathAppName, QStringLiteral("path"), QStringLiteral("last_path"), folder);
}

QString LastList() { return GetUserSetting(kLastPathAppName, QStringLiteral("Lists"), QStringLiteral("LastList")); }

void SetLastList(const QString& listFile) {
    if (listFile == LastList()) return;  // switching lists writes the file only when it changes
    SaveUserSetting(kLastPathAppName, QStringLiteral("Lists"), QStringLiteral("LastList"), listFile);
}

QString CaptureFile() {
    return GetUserSetting(kCameraAppName, QStringLiteral("Camera"), QStringLiteral("CaptureFile"),
                          QDir::homePath() + QStringLiteral("/capture.avi"));
}

void SetCaptureFile(const QString& path) {
    SaveUserSetting(kCameraAppName, QStringLiteral("Camera"), QStringLiteral("CaptureFile"), path);
}

}  // namespace quorvex
