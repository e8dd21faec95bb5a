/*
 * Tests reading and writing the program's options against a machine store in a temporary folder,
 * chosen through the registry root variable. Each test creates only the subkeys it needs and
 * stores string values through SettingsKey. It then checks what ReadAppOptions puts in an
 * AppOptions and in the path history, or what WriteAppOptions, WriteWindowSize and
 * WriteMainScenario leave in the store.
 */
#include "app/common/AppOptions.h"

#include "app/common/AppConstants.h"
#include "app/common/PathHistory.h"
#include "app/common/SettingsRoot.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace quorvex {
namespace {

// A settings root in a temporary machine store; which subkeys exist is up to each test.
class AppOptionsTest : public ::testing::Test {
protected:
    // Points the store at this test's temporary folder before any key is opened, so every
    // SettingsKey lands there.
    void SetUp() override {
        ::setenv(kRegistryRootVariable, store.path().toLocal8Bit().constData(), 1);
        // The settings root as a folder on disk, with each subkey a folder under it.
        rootFolder = store.path() + "/SOFTWARE/" + CompanyKey + "/" + ProductName;
    }
    // Unset so that later tests do not reach a removed temporary folder.
    void TearDown() override { ::unsetenv(kRegistryRootVariable); }
    void makeSubkey(const char* name) { ASSERT_TRUE(QDir().mkpath(rootFolder + "/" + name)); }
    void set(const char* subkey, const char* name, const QString& value) {
        // Every value is stored as a string, and numbers and flags are read back from that text.
        ASSERT_TRUE(SettingsKey(subkey).SetRegistryValue(name, value, kRegString));
    }

    QTemporaryDir store;
    QTemporaryDir app;
    QString rootFolder;
    // Reading the options may add the lists folder to this history, which the tests then inspect.
    PathHistory history{app.path() + "/PathHistory"};
};

TEST_F(AppOptionsTest, RootIsFoundOnlyThroughGeneral) {
    // With no subkey at all, the root is missing.
    EXPECT_FALSE(SettingsRootExists());
    makeSubkey("Events");
    // Another subkey does not count; only General makes the root exist.
    EXPECT_FALSE(SettingsRootExists());
    makeSubkey("General");
    EXPECT_TRUE(SettingsRootExists());
    // The key root is written with backslashes, although the store on disk uses folders.
    EXPECT_EQ(SettingsKeyRoot(), QString("SOFTWARE\\") + CompanyKey + "\\Quorvex");
    EXPECT_EQ(MissingSettingsRootMessage(),
              "This program cannot run, please reinstall the software or connect to the sofrware "
              "aurhor.\n\nThe main reistry key doesn't existed.\n\nLooked for the settings folder " +
                  store.path() +
                  "/SOFTWARE/Quorlabs/Quorvex/General. Create it with the installer step: "
                  "bash scripts/install.sh (as root), or point QUORVEX_REGISTRY_ROOT at a settings store.");
}

TEST_F(AppOptionsTest, FirstStartWithOnlyAnEmptyGeneralUsesEveryDefault) {
    makeSubkey("General");
    AppOptions o;
    ReadAppOptions(o, app.path(), history);

    // Without a stored txtToPath, the lists folder is Main under the app folder, with a trailing
    // slash, and it is created.
    EXPECT_EQ(o.ListsFolder, app.path() + "/Main/");
    EXPECT_TRUE(QDir(app.path() + "/Main").exists());
    // On first start the default lists folder is added to the path history.
    EXPECT_EQ(history.entries(), QStringList{app.path() + "/Main/"});
    // With no l_Width or l_Height stored, the window takes 14205 by 7935 twips.
    EXPECT_EQ(MainWindowWidthTwips(o), 14205);
    EXPECT_EQ(MainWindowHeightTwips(o), 7935);
    EXPECT_EQ(ReadMainScenario(), "A General");
    EXPECT_EQ(o.EndSoundFile, app.path() + "/sound/notify.wav");
    EXPECT_FALSE(o.DisplaySplash || o.DisplayPlayer || o.GridLines || o.GridHotTrack || o.DisplayTitle ||
                 o.CloseAddWindow || o.OpenAddMenu || o.EndPlaySound || o.EndOpenFolder || o.EndTurnOff ||
                 o.EndNoticeApp);
    EXPECT_EQ(o.PlayerMode, 0);
    EXPECT_EQ(o.ConvertAtOnce, 0);  // automatic
    EXPECT_EQ(o.AppColour, 0);
    EXPECT_EQ(o.FontColour, 0);
    EXPECT_TRUE(o.EndNoticeCommand.isEmpty() && o.TagTitle.isEmpty() && o.TagAuthor.isEmpty() &&
                o.TagComment.isEmpty());
}

TEST_F(AppOptionsTest, AListsFolderThatIsNotAnAbsolutePathTakesTheDefault) {
    makeSubkey("General");
    // A path that climbs out of its folder, a number, a relative folder and a home-relative path
    // are each refused.
    for (const char* stray : {"../../escaped", "-2147483648", "Main/", "~/lists"}) {
        set("General", "txtToPath", stray);
        AppOptions o;
        ReadAppOptions(o, app.path(), history);
        EXPECT_EQ(o.ListsFolder, app.path() + "/Main/") << stray;
    }
    // The refused relative path is never created relative to the working folder.
    EXPECT_FALSE(QDir("../../escaped").exists());
    set("General", "txtToPath", "/srv/lists/");
    AppOptions o;
    ReadAppOptions(o, app.path(), history);
    // An absolute path is kept as stored, trailing slash included.
    EXPECT_EQ(o.ListsFolder, "/srv/lists/");
}

TEST_F(AppOptionsTest, ReadsEveryStoredSetting) {
    makeSubkey("General");
    makeSubkey("Events");
    makeSubkey("IDv Tags");
    const struct {
        const char* subkey;
        const char* name;
        const char* value;
    } stored[] = {
        {"General", "chkDisplayPlayer", "1"},
        {"General", "chkDisplayGridHotTrack", "1"},
        {"General", "chkDisplayTitle", "1"},
        {"General", "chkDisplayGridLine", "1"},
        {"General", "picColor", "16711680"},
        {"General", "picTextColor", "255"},
        {"General", "chkCloseAddWindowAfterAddingFiles", "1"},
        {"General", "chkDisplaySplash", "1"},
        {"General", "chkOpenAddMenu", "1"},
        {"General", "VideoPlayerMode", "1"},
        {"General", "txtToPath", "/lists/"},
        {"General", "l_Width", "9000"},
        {"General", "l_Height", "6000"},
        {"General", "MainScen", "Audio MP3"},
        {"General", "cboConvertAtOnce", "3"},
        {"Events", "chkOpenDestFolder", "1"},
        {"Events", "chkTurnOffComputer", "1"},
        {"Events", "chkPlaySound", "1"},
        {"Events", "txtPlayAtEnd", "/s/ding.wav"},
        {"Events", "chkNoticeApp", "1"},
        {"Events", "txtAppNotice", "notify-send done"},
        {"IDv Tags", "txtIDvTitle", "T"},
        {"IDv Tags", "txtIDvAuthor", "A"},
        {"IDv Tags", "txtIDvComment", "C "},
    };
    for (const auto& s : stored) set(s.subkey, s.name, s.value);

    AppOptions o;
    ReadAppOptions(o, app.path(), history);
    EXPECT_TRUE(o.DisplayPlayer && o.GridHotTrack && o.DisplayTitle && o.GridLines && o.CloseAddWindow &&
                o.DisplaySplash && o.OpenAddMenu);
    EXPECT_EQ(o.AppColour, 16711680);
    EXPECT_EQ(o.FontColour, 255);
    EXPECT_EQ(o.PlayerMode, 1);
    EXPECT_EQ(o.ConvertAtOnce, 3);
    EXPECT_EQ(o.ListsFolder, "/lists/");
    // A lists folder read from the store is not added to the history, unlike the default on first
    // start.
    EXPECT_TRUE(history.entries().isEmpty());
    EXPECT_EQ(MainWindowWidthTwips(o), 9000);
    EXPECT_EQ(MainWindowHeightTwips(o), 6000);
    EXPECT_EQ(ReadMainScenario(), "Audio MP3");
    EXPECT_TRUE(o.EndOpenFolder && o.EndTurnOff && o.EndPlaySound && o.EndNoticeApp);
    EXPECT_EQ(o.EndSoundFile, "/s/ding.wav");
    EXPECT_EQ(o.EndNoticeCommand, "notify-send done");
    EXPECT_EQ(o.TagTitle, "T");
    EXPECT_EQ(o.TagAuthor, "A");
    // A trailing blank in a tag survives the read.
    EXPECT_EQ(o.TagComment, "C ");
}

TEST_F(AppOptionsTest, ValuesThatAreNotNumbersFallBack) {
    makeSubkey("General");
    set("General", "chkDisplaySplash", "yes");
    set("General", "picColor", "red");
    set("General", "picTextColor", "");
    set("General", "VideoPlayerMode", "01");
    set("General", "l_Width", "wide");
    set("General", "cboConvertAtOnce", "-2");

    AppOptions o;
    o.AppColour = 12345;  // the colour already shown
    o.FontColour = 777;
    o.DisplaySplash = true;
    ReadAppOptions(o, app.path(), history);
    // A flag that is not a number reads as false, even over an earlier true.
    EXPECT_FALSE(o.DisplaySplash);
    // A colour that is not a number leaves the value already in the options.
    EXPECT_EQ(o.AppColour, 12345);
    EXPECT_EQ(o.FontColour, 777);  // an empty text is no number either
    EXPECT_EQ(o.PlayerMode, 0);    // only exactly "1" picks the other player
    // A negative choice falls back to 0, automatic.
    EXPECT_EQ(o.ConvertAtOnce, 0);
    // A width that is not a number gives the default width.
    EXPECT_EQ(MainWindowWidthTwips(o), 14205);
}

TEST_F(AppOptionsTest, WrittenOptionsReadBackAsTheyWere) {
    makeSubkey("General");
    makeSubkey("Events");
    makeSubkey("IDv Tags");
    AppOptions o;
    o.ListsFolder = "/lists/";
    o.DisplaySplash = o.OpenAddMenu = o.GridLines = o.EndTurnOff = o.EndNoticeApp = true;
    o.PlayerMode = 1;
    o.ConvertAtOnce = 2;
    o.AppColour = 14540253;
    o.FontColour = 255;
    o.EndSoundFile = "/s/ding.wav";
    o.EndNoticeCommand = "notify-send \"done\"";
    o.TagTitle = "T";
    o.TagComment = "with trailing blank ";
    // The window size and the main scenario are written through their own calls.
    ASSERT_TRUE(WriteAppOptions(o));
    ASSERT_TRUE(WriteWindowSize(9000, 6000));
    ASSERT_TRUE(WriteMainScenario("Audio MP3"));
    EXPECT_EQ(SettingsKey("General").GetRegistryValue("chkDisplaySplash").toString(), "1");
    // Flags are stored as "1" or "0", and a false flag is written too.
    EXPECT_EQ(SettingsKey("General").GetRegistryValue("chkDisplayPlayer").toString(), "0");
    EXPECT_EQ(SettingsKey("General").GetRegistryValue("picColor").toString(), "14540253");

    AppOptions back;
    ReadAppOptions(back, app.path(), history);
    // Set only now, so the comparison matches the size written by WriteWindowSize.
    o.WindowWidth = 9000;
    o.WindowHeight = 6000;
    // Compares every listed field in one expectation.
    EXPECT_EQ(std::tie(back.ListsFolder, back.DisplaySplash, back.OpenAddMenu, back.GridLines, back.EndTurnOff,
                       back.EndNoticeApp, back.PlayerMode, back.AppColour, back.FontColour, back.EndSoundFile,
                       back.EndNoticeCommand, back.TagTitle, back.TagComment, back.DisplayPlayer, back.WindowWidth,
                       back.WindowHeight, back.ConvertAtOnce),
              std::tie(o.ListsFolder, o.DisplaySplash, o.OpenAddMenu, o.GridLines, o.EndTurnOff, o.EndNoticeApp,
                       o.PlayerMode, o.AppColour, o.FontColour, o.EndSoundFile, o.EndNoticeCommand, o.TagTitle,
                       o.TagComment, o.DisplayPlayer, o.WindowWidth, o.WindowHeight, o.ConvertAtOnce));
    EXPECT_EQ(ReadMainScenario(), "Audio MP3");
}

TEST_F(AppOptionsTest, WritingWithoutTheOtherSubkeysFailsButKeepsGeneral) {
    makeSubkey("General");
    AppOptions o;
    o.DisplayTitle = true;
    // Writing fails when Events and IDv Tags are missing.
    EXPECT_FALSE(WriteAppOptions(o));
    // Values already written to General stay there after the failure.
    EXPECT_EQ(SettingsKey("General").GetRegistryValue("chkDisplayTitle").toString(), "1");
    // A failed write does not create the missing subkey.
    EXPECT_FALSE(QDir(rootFolder + "/Events").exists());
}

}  // namespace
}  // namespace quorvex
