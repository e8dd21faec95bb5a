/*
 * Points XDG_CONFIG_HOME at a temporary folder so QSettings works there. Checks that the getters
 * return their defaults until a value is stored, and that LastPath and CaptureFile both end up in
 * Quorvex/Quorvex.ini.
 */
#include "platform/registry/UserSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

TEST(UserSettings, DefaultsUntilStoredThenRememberedPerUser) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);

    EXPECT_EQ(LastPath(), QDir::homePath() + "/");
    EXPECT_EQ(CaptureFile(), QDir::homePath() + "/capture.avi");
    EXPECT_EQ(GetUserSetting("Other", "s", "k", "dflt"), "dflt");

    SetLastPath("/media/films/");
    SetCaptureFile("/tmp/cam.avi");
    EXPECT_EQ(LastPath(), "/media/films/");
    EXPECT_EQ(CaptureFile(), "/tmp/cam.avi");
    EXPECT_TRUE(QFile::exists(config.path() + "/Quorvex/Quorvex.ini"));
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace quorvex
