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
    return QStringLiteral(
        "This program cannot run, please reinstall the software or connect to the sofrware "
        "aurhor.\n\nThe main reistry key doesn't existed.");
}

}  // namespace quorvex
