/*
 * Runs GetOptions and StoreOptions against a settings store in temporary folders. It checks that
 * damaged colours and sizes are replaced, that a full write reads back, and that a lists-folder
 * change is flagged, along with what the main window then does with it. It also checks that edits
 * are kept when subkeys are missing, and covers the page lookups.
 */
#include "app/settings/GetOptions.h"

#include "app/lists/ListsFolder.h"
#include "app/settings/OptionsPages.h"
#include "app/settings/tests/SettingsStoreFixture.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <QDir>

namespace quorvex {
namespace {

using GetOptionsTest = testing::SettingsStoreFixture;

TEST_F(GetOptionsTest, ImpossibleStoredValuesCountAsMissing) {
    makeSubkeys();
    const struct {
        const char* colour;
        qint64 expected;
    } colours[] = {{"16777215", 0xFFFFFF}, {"16777216", 0}, {"-1", 0}, {"99999999999999", 0}, {"255", 255}};
    for (const auto& c : colours) {
        set("General", "picColor", c.colour);
        set("General", "picTextColor", c.colour);
        AppOptions o;
        GetOptions(o, app.path(), history);
        EXPECT_EQ(o.AppColour, c.expected) << c.colour;
        EXPECT_EQ(o.FontColour, c.expected) << c.colour;
    }
    // 491505 is the largest width accepted: 32767 pixels at 15 twips each. One more, like the huge
    // and negative values, shows as the default width.
    const struct {
        const char* size;
        qint32 expectedTwips;
    } sizes[] = {{"9000", 9000},
                 {"999999999", kDefaultWindowWidthTwips},
                 {"-40", kDefaultWindowWidthTwips},
                 {"491505", 491505},
                 {"491506", kDefaultWindowWidthTwips}};
    for (const auto& s : sizes) {
        set("General", "l_Width", s.size);
        AppOptions o;
        GetOptions(o, app.path(), history);
        // Read through MainWindowWidthTwips, so a dropped size appears as the default width rather
        // than as 0.
        EXPECT_EQ(MainWindowWidthTwips(o), s.expectedTwips) << s.size;
    }
}

TEST_F(GetOptionsTest, OkWithoutAFolderChangeStoresAndReadsBack) {
    makeSubkeys();
    AppOptions current;
    GetOptions(current, app.path(), history);
    AppOptions edited = current;
    edited.GridLines = true;
    edited.AppColour = 0x123456;
    edited.EndTurnOff = true;
    // The trailing space checks that the tag is stored exactly as typed.
    edited.TagAuthor = "me ";

    const OptionsStoreResult result = StoreOptions(edited, current, app.path(), history);
    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.listsFolderChanged);
    EXPECT_TRUE(current.GridLines && current.EndTurnOff);
    EXPECT_EQ(current.AppColour, 0x123456);
    EXPECT_EQ(stored("General", "chkDisplayGridLine"), "1");
    // The unchanged lists folder is written too, as the app folder's Main subfolder.
    EXPECT_EQ(stored("General", "txtToPath"), app.path() + "/Main/");
    EXPECT_EQ(stored("Events", "chkTurnOffComputer"), "1");
    EXPECT_EQ(stored("IDv Tags", "txtIDvAuthor"), "me ");
}

TEST_F(GetOptionsTest, ANewListsFolderIsReportedAndGetsADefaultList) {
    makeSubkeys();
    AppOptions current;
    GetOptions(current, app.path(), history);
    AppOptions edited = current;
    edited.ListsFolder = app.path() + "/Other/";

    const OptionsStoreResult result = StoreOptions(edited, current, app.path(), history);
    EXPECT_TRUE(result.written && result.listsFolderChanged);
    EXPECT_EQ(current.ListsFolder, app.path() + "/Other/");
    EXPECT_EQ(stored("General", "txtToPath"), app.path() + "/Other/");

    // What the main window does with the answer: the tree of the new folder has one new list,
    // and the old folder's list stays on disk.
    ScriptedDialogs dialogs;
    ListsFolder old(app.path() + "/Main/", dialogs);
    // The old folder has exactly one list before the new folder is looked at.
    ASSERT_EQ(old.prepare().size(), 1u);
    const auto lists = ListsFolder(current.ListsFolder, dialogs).prepare();
    ASSERT_EQ(lists.size(), 1u);
    // The new folder's single list exists as a file.
    EXPECT_TRUE(QFile::exists(lists.front().path));
    EXPECT_EQ(old.lists().size(), 1u);
}

TEST_F(GetOptionsTest, FailedWritesKeepTheUsersChoiceForThisRun) {
    // StoreOptions must then report not written, and `current` is not reread from the store.
    makeSubkeys({GeneralSubkey});  // no "Events", no "IDv Tags"
    AppOptions current;
    GetOptions(current, app.path(), history);
    AppOptions edited = current;
    edited.EndPlaySound = true;
    edited.TagTitle = "T";

    const OptionsStoreResult result = StoreOptions(edited, current, app.path(), history);
    EXPECT_FALSE(result.written);
    // These values come from `edited`, since the store has no subkeys to hold them.
    EXPECT_TRUE(current.EndPlaySound);
    EXPECT_EQ(current.TagTitle, "T");
}

TEST(OptionsPages, CommandsOpenTheirPages) {
    EXPECT_EQ(PageForCommand("General"), OptionsPage::General);
    // "Options" is not a known key, so it falls back to General.
    EXPECT_EQ(PageForCommand("Options"), OptionsPage::General);
    EXPECT_EQ(PageForCommand("Destination"), OptionsPage::General);
    EXPECT_EQ(PageForCommand("Events"), OptionsPage::Events);
    EXPECT_EQ(PageForCommand("View"), OptionsPage::View);
    EXPECT_EQ(PageFromIndex(3), OptionsPage::Tags);
    EXPECT_EQ(PageFromIndex(7), OptionsPage::General);
    EXPECT_STREQ(PageInfo(OptionsPage::Events).heading, "The default events when the converting process has done:");
}

}  // namespace
}  // namespace quorvex
