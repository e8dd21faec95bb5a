/*
 * Checks OpenFolder and SelectNewDirectory against scripted dialogs and a fake system. An existing
 * folder opens at once with a trailing slash added. A missing one is created only after a Yes; it
 * is then put first in the path history and combo and opened. A folder that cannot be made, or
 * that nothing can show, is reported in a message. Choosing a directory through the browse dialog
 * puts it first in the combo and history, while an empty answer changes nothing. A history whose
 * file cannot be written is reported rather than passed over.
 */
#include "app/common/FolderActions.h"

#include "app/common/PathHistory.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"
#include "platform/system/testing/FakeSystemActions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class OpenFolderTest : public ::testing::Test {
protected:
    // Declared before history, so the temporary folder already exists when the history's file path
    // is built from it.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    FakeSystemActions system;
    PathHistory history{dir.path() + "/PathHistory"};
};

TEST_F(OpenFolderTest, ExistingFolderOpensWithTrailingSlash) {
    PathComboModel combo;
    combo.text = dir.path();
    OpenFolder(dir.path(), dialogs, system, &combo, &history);
    EXPECT_EQ(system.opened, QStringList{dir.path() + "/"});
    EXPECT_EQ(combo.text, dir.path() + "/");
    // An existing folder needs no question, and opening it alone adds nothing to the history.
    EXPECT_TRUE(dialogs.entries().isEmpty());
    EXPECT_TRUE(history.entries().isEmpty());
}

TEST_F(OpenFolderTest, MissingFolderAnsweredNoNeitherCreatesNorOpens) {
    const QString folder = dir.path() + "/new/sub";
    dialogs.answerMessage(DialogAnswer::No);
    // No combo or history is passed here; the answer No alone must stop both the creation and the
    // opening.
    OpenFolder(folder, dialogs, system);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text,
              "The folder " + folder + "/ does not exist." + QString(44, ' ') + "\n\nWould you like to create it?");
    EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::Information);
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(system.opened.isEmpty());
}

TEST_F(OpenFolderTest, MissingFolderAnsweredYesIsCreatedRememberedAndOpened) {
    ASSERT_EQ(history.add("/older/"), "");
    const QString folder = dir.path() + "/new/sub/";
    PathComboModel combo;
    combo.text = folder;
    dialogs.answerMessage(DialogAnswer::Yes);
    OpenFolder(folder, dialogs, system, &combo, &history);
    EXPECT_TRUE(QDir(folder).exists());
    // The created folder becomes the newest history entry, ahead of the one added before.
    EXPECT_EQ(history.entries(), (QStringList{folder, "/older/"}));
    EXPECT_EQ(combo.list, (QStringList{folder, "/older/"}));
    EXPECT_EQ(combo.text, folder);
    EXPECT_EQ(system.opened, QStringList{folder});
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
}

TEST_F(OpenFolderTest, FolderThatCannotBeCreatedIsReportedAndNotOpened) {
    // A plain file named blocker stands where a parent folder must be, so making blocker/sub
    // fails.
    QFile file(dir.path() + "/blocker");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = dir.path() + "/blocker/sub/";
    dialogs.answerMessage(DialogAnswer::Yes);
    OpenFolder(folder, dialogs, system, nullptr, &history);
    EXPECT_EQ(dialogs.messageTexts().last(), "The path: " + folder + " cannot be created.");
    EXPECT_EQ(dialogs.messages().last().buttons, MessageButtons::Ok);
    EXPECT_TRUE(system.opened.isEmpty());
    // A failed creation leaves the history as it was.
    EXPECT_TRUE(history.entries().isEmpty());
}

TEST_F(OpenFolderTest, SelectNewDirectoryPutsTheChoiceFirstAndCancelChangesNothing) {
    ASSERT_EQ(history.add("/older/"), "");
    PathComboModel combo;
    combo.text = "/current/";
    dialogs.answerBrowseFolder("/picked");
    EXPECT_TRUE(SelectNewDirectory(dialogs, combo, history));
    EXPECT_EQ(dialogs.folderRequests()[0].title, "Select a new directory");
    // The browse dialog starts at the combo's current text.
    EXPECT_EQ(dialogs.folderRequests()[0].startFolder, "/current/");
    EXPECT_EQ(combo.text, "/picked/");
    EXPECT_EQ(combo.list, (QStringList{"/picked/", "/older/"}));

    dialogs.answerBrowseFolder("");
    // An empty answer is a cancel: false comes back, and the combo and history keep their values.
    EXPECT_FALSE(SelectNewDirectory(dialogs, combo, history));
    EXPECT_EQ(combo.text, "/picked/");
    EXPECT_EQ(history.entries(), (QStringList{"/picked/", "/older/"}));
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
}

// No file manager could be started: the user hears it, and a history that cannot be written
// says so too instead of leaving the list as it was without a word.
TEST_F(OpenFolderTest, AFolderNothingCanShowAndAHistoryThatCannotBeWrittenAreTold) {
    system.shellOpenWorks = false;
    OpenFolder(dir.path(), dialogs, system);
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{"The folder " + dir.path() +
                          "/ cannot be shown: no file manager or other program to open it could be started."});

    dialogs.clear();
    // This path is a folder, so the history file cannot be written there. The choice still counts
    // as made, and exactly one message reports the failed write.
    const PathHistory blocked(dir.path());  // a folder where the file should be
    PathComboModel combo;
    dialogs.answerBrowseFolder("/picked");
    EXPECT_TRUE(SelectNewDirectory(dialogs, combo, blocked));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].startsWith("The folder history " + dir.path() + " cannot be written: "));
}

}  // namespace
}  // namespace quorvex
