/*
 * Points the settings root and the application folder at two temporary directories through
 * environment variables for each test, and removes the variables afterwards. Helpers create
 * subkeys as folders, and set and read values through SettingsKey.
 */
#pragma once
// A machine settings store and an application folder in temporary folders, with the settings
// root's subkeys a test asks for.

#include "app/common/AppConstants.h"
#include "app/common/AppFolder.h"
#include "app/common/PathHistory.h"
#include "app/common/SettingsRoot.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

namespace quorvex::testing {

class SettingsStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv(kRegistryRootVariable, store.path().toLocal8Bit().constData(), 1);
        ::setenv(kAppFolderVariable, app.path().toLocal8Bit().constData(), 1);
        // Subkeys are folders under this path, which is why makeSubkeys creates them with mkpath.
        rootFolder = store.path() + "/SOFTWARE/" + CompanyKey + "/" + ProductName;
    }
    void TearDown() override {
        ::unsetenv(kRegistryRootVariable);
        ::unsetenv(kAppFolderVariable);
    }
    // By default all three subkeys are created; a test passes fewer to make some writes fail.
    void makeSubkeys(std::initializer_list<const char*> names = {GeneralSubkey, EventsSubkey, TagsSubkey}) {
        // In a void helper, ASSERT_TRUE returns only from the helper, not from the test calling
        // it.
        for (const char* name : names) ASSERT_TRUE(QDir().mkpath(rootFolder + "/" + name));
    }
    void set(const char* subkey, const char* name, const QString& value) {
        ASSERT_TRUE(SettingsKey(subkey).SetRegistryValue(name, value, kRegString));
    }
    QString stored(const char* subkey, const char* name) {
        return SettingsKey(subkey).GetRegistryValue(name).toString();
    }

    QTemporaryDir store;
    QTemporaryDir app;
    QString rootFolder;
    // Declared after `app`, so the temporary app folder already exists when this is initialised.
    PathHistory history{app.path() + "/PathHistory"};
};

}  // namespace quorvex::testing
