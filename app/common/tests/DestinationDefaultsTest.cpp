#include "app/common/DestinationDefaults.h"

#include "app/common/PathHistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvex {
namespace {

// A home of its own with Videos and Music folders the desktop names in user-dirs.dirs.
class DestinationDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldHome_ = qgetenv("HOME");
        ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
        ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
        QFile dirs(home.path() + "/.config/user-dirs.dirs");
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_VIDEOS_DIR=\"$HOME/Films\"\nXDG_MUSIC_DIR=\"$HOME/Sound\"\n");
    }
    void TearDown() override {
        ::setenv("HOME", oldHome_.constData(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    QTemporaryDir home, app;
    QByteArray oldHome_;
};

TEST_F(DestinationDefaultsTest, UntilTheUserChoseAFolderVideosOrMusicElseHome) {
    const PathHistory history(app.path() + "/PathHistory");
    const QString lists = app.path() + "/Main/";
    history.add(lists);  // what start-up puts there
    // The desktop's folders do not exist yet: home.
    EXPECT_EQ(DefaultDestination(history, lists, app.path(), false), home.path() + "/");
    ASSERT_TRUE(QDir(home.path()).mkpath("Films"));
    ASSERT_TRUE(QDir(home.path()).mkpath("Sound"));
    EXPECT_EQ(DefaultDestination(history, lists, app.path(), false), home.path() + "/Films/");
    EXPECT_EQ(DefaultDestination(history, lists, app.path(), true), home.path() + "/Sound/");
    EXPECT_TRUE(IsUnchosenDestination(home.path() + "/Sound", lists, app.path()));
    EXPECT_TRUE(IsUnchosenDestination(app.path() + "/", lists, app.path()));
    EXPECT_TRUE(IsUnchosenDestination(lists, lists, app.path()));

    // A folder the user ran a tool with comes first from then on, for sound too.
    history.add("/data/converted");
    history.add(lists);
    EXPECT_EQ(DefaultDestination(history, lists, app.path(), false), "/data/converted/");
    EXPECT_EQ(DefaultDestination(history, lists, app.path(), true), "/data/converted/");
    EXPECT_FALSE(IsUnchosenDestination("/data/converted/", lists, app.path()));
}

TEST(IsSoundScenarioName, AudioScenariosOnly) {
    EXPECT_TRUE(IsSoundScenarioName("Audio MP3 - MPEG-1 Audio Layer 3"));
    EXPECT_FALSE(IsSoundScenarioName("Video AVI - Audio Video Interleave (DIVX)"));
    EXPECT_FALSE(IsSoundScenarioName("A General"));
}

}  // namespace
}  // namespace quorvex
