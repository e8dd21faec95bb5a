/*
 * Tests how the app folder is chosen and filled: an override comes first, then a writable program
 * folder, then the user data folder. An environment override is created when missing, and seeding
 * copies only the shipped folders the user lacks.
 */
#include "app/common/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

TEST(AppFolder, OverrideThenWritableProgramFolderThenUserData) {
    // A trailing slash on the override is dropped.
    EXPECT_EQ(ResolveAppFolder("/srv/q/", "/opt/quorvex", true, "/home/u/.local/share/Quorvex"), "/srv/q");
    EXPECT_EQ(ResolveAppFolder("", "/opt/quorvex", true, "/home/u/.local/share/Quorvex"), "/opt/quorvex");
    EXPECT_EQ(ResolveAppFolder("", "/usr/bin", false, "/home/u/.local/share/Quorvex"), "/home/u/.local/share/Quorvex");
}

TEST(AppFolder, EnvironmentOverrideIsCreatedWhenMissing) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/app/folder";
    ::setenv(kAppFolderVariable, (folder + "/").toLocal8Bit().constData(), 1);
    // The variable's trailing slash is dropped too, and the folder is made on the way.
    EXPECT_EQ(AppFolder(), folder);
    EXPECT_TRUE(QDir(folder).exists());
    ::unsetenv(kAppFolderVariable);
}

TEST(AppFolder, UserDataFolderGetsTheShippedFoldersItLacks) {
    QTemporaryDir program, user;
    ASSERT_TRUE(QDir().mkpath(program.path() + "/Scens"));
    ASSERT_TRUE(QDir().mkpath(program.path() + "/sound"));
    ASSERT_TRUE(QDir().mkpath(program.path() + "/Main"));
    ASSERT_TRUE(QDir().mkpath(user.path() + "/sound"));
    QFile scen(program.path() + "/Scens/A General.xml");
    ASSERT_TRUE(scen.open(QIODevice::WriteOnly));
    scen.write("<x/>");
    scen.close();
    QFile sound(program.path() + "/sound/notify.wav");
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.close();

    SeedAppFolder(user.path(), program.path());
    EXPECT_TRUE(QFile::exists(user.path() + "/Scens/A General.xml"));
    // The user already has a sound folder, so the shipped sound file is not copied into it.
    EXPECT_FALSE(QFile::exists(user.path() + "/sound/notify.wav"));  // the user's own folder stays
    EXPECT_FALSE(QDir(user.path() + "/Main").exists());              // not a shipped folder
}

}  // namespace
}  // namespace quorvex
