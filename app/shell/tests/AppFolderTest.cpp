/*
 * Checks how the application folder is chosen. An override wins, with its trailing slash dropped
 * ("/srv/q/" gives "/srv/q"). Otherwise a writable program folder is used, and otherwise the user
 * data folder. An override set through the environment variable is created on disk when it is
 * missing.
 */
#include "app/shell/AppFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

TEST(AppFolder, OverrideThenWritableProgramFolderThenUserData) {
    EXPECT_EQ(ResolveAppFolder("/srv/q/", "/opt/quorvex", true, "/home/u/.local/share/Quorvex"), "/srv/q");
    EXPECT_EQ(ResolveAppFolder("", "/opt/quorvex", true, "/home/u/.local/share/Quorvex"), "/opt/quorvex");
    EXPECT_EQ(ResolveAppFolder("", "/usr/bin", false, "/home/u/.local/share/Quorvex"),
              "/home/u/.local/share/Quorvex");
}

TEST(AppFolder, EnvironmentOverrideIsCreatedWhenMissing) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/app/folder";
    ::setenv(kAppFolderVariable, (folder + "/").toLocal8Bit().constData(), 1);
    EXPECT_EQ(AppFolder(), folder);
    EXPECT_TRUE(QDir(folder).exists());
    ::unsetenv(kAppFolderVariable);
}

}  // namespace
}  // namespace quorvex
