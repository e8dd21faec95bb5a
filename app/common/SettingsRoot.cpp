/*
 * Builds machine-store keys under the settings root, checks for the root's General subkey, and
 * writes the message shown when that subkey is missing.
 */
#include "app/common/SettingsRoot.h"

#include "app/common/AppConstants.h"

namespace quorvex {

RegistryRoutines SettingsKey(const QString& subkey) {
    RegistryRoutines key;
    key.hkey = kHkeyLocalMachine;
    key.KeyRoot = SettingsKeyRoot();
    key.Subkey = subkey;
    return key;
}

bool SettingsRootExists() { return SettingsKey(QString::fromLatin1(GeneralSubkey)).KeyExists(); }

QString MissingSettingsRootMessage() {
    // The classic text first; then what a Linux user needs to fix it.
    const QString general = SettingsKey(QString::fromLatin1(GeneralSubkey)).keyFolder();
    // The message names the folder on disk where General was looked for, from keyFolder, and %2
    // names the variable that points at another store.
    return QStringLiteral(
               "This program cannot run, please reinstall the software or connect to the sofrware "
               "aurhor.\n\nThe main reistry key doesn't existed.") +
           QStringLiteral(
               "\n\nLooked for the settings folder %1. Create it with the installer step: "
               "bash scripts/install.sh (as root), or point %2 at a settings store.")
               .arg(general, QString::fromLatin1(kRegistryRootVariable));
}

}  // namespace quorvex
