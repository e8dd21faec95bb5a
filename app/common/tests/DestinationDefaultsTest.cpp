/*
 * Checks how the default output folder is chosen. While the path history holds only the lists
 * folder, the desktop's videos folder is used if it exists, or its music folder for sound;
 * otherwise home is used. Once another folder is in the history, that folder wins for both kinds.
 * Also checks which destinations count as unchosen, and which scenario names count as sound.
 */
#include "app/common/DestinationDefaults.h"

#include "app/common/PathHistory.h"
#include "app/common/tests/ScratchHome.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class DestinationDefaultsTest : public ::testing::Test {
protected:
    // ScratchHome(false) names Films and Sound as the desktop folders but does not make them, so
    // the first expectation falls back to home.
    testing::ScratchHome home{false};
    QTemporaryDir app;
};

TEST_F(DestinationDefaultsTest, UntilTheUserChoseAFolderVideosOrMusicElseHome) {
    const PathHistory history(app.path() + "/PathHistory");
    const QString lists = app.path() + "/Main/";
    ASSERT_EQ(history.add(lists), "");  // what start-up puts there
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
    ASSERT_EQ(history.add("/data/converted"), "");
    // Adding the lists folder again puts it first in the history, so DefaultDestination has to
    // look past it to find the user's folder.
    ASSERT_EQ(history.add(lists), "");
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
