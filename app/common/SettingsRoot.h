#pragma once
// The settings root of this program in the machine store.

#include "platform/registry/RegistryRoutines.h"

namespace quorvex {

// RegistryRoutines on the machine store, KeyRoot = SettingsKeyRoot(), on the given subkey.
RegistryRoutines SettingsKey(const QString& subkey);

// True when the settings root's "General" subkey exists: the program cannot run without it.
bool SettingsRootExists();

// The message shown, titled with the product name, when the settings root is missing.
QString MissingSettingsRootMessage();

}  // namespace quorvex
