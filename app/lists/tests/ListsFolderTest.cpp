/*
 * Tests how the lists folder is prepared on first start, how new lists get the smallest free
 * number, and how list files are created, renamed and removed. They also check how failures reach
 * the user. Each test works in a fresh temporary folder with a ScriptedDialogs that records every
 * message shown and supplies scripted answers. A test can therefore check both the files left on
 * disk and the exact texts the user would see.
 */
#include "app/lists/ListsFolder.h"

#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvex {
namespace {

class ListsFolderTest : public ::testing::Test {
protected:
    // Without a valid temporary folder every path below would be meaningless, so the test stops
    // here.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // Kept with a trailing "/", the form ListsFolder stores; the first test checks that the
    // constructor adds it to a path given without one.
    QString folder() const { return temp.path() + "/Main/"; }

    // Makes the folder first, since tests call this before or after building ListsFolder. The file
    // closes when `file` leaves scope, so its content is on disk before the next step.
    void Touch(const QString& name, const QByteArray& content = {}) {
        QDir().mkpath(folder());
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList Names(const std::vector<ListEntry>& lists) const {
        QStringList names;
        for (const ListEntry& list : lists) names << list.name;
        return names;
    }

    QTemporaryDir temp;
    ScriptedDialogs dialogs;
};

// With no folder at all, prepare makes the folder and one empty list file. The root key is
// "##MAINITEMS" followed by the folder path and its slash.
TEST_F(ListsFolderTest, FirstStartInAMissingFolderMakesListOne) {
    ListsFolder lists(temp.path() + "/Main", dialogs);  // the final "/" is added
    const auto prepared = lists.prepare();
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].name, "New Items List 1");
    EXPECT_EQ(prepared[0].path, folder() + "New Items List 1.flst");
    EXPECT_EQ(QFileInfo(prepared[0].path).size(), 0);
    EXPECT_EQ(lists.rootKey(), "##MAINITEMS" + folder());
}

TEST_F(ListsFolderTest, FolderWithOnlyOtherFilesGetsANewList) {
    Touch("notes.txt");
    ListsFolder lists(folder(), dialogs);
    EXPECT_EQ(Names(lists.prepare()), QStringList{"New Items List 1"});
}

// Only ".flst" files count, and only the last extension is dropped. The lists come back in name
// order here: "b" before "my.list", though "my.list" was made first.
TEST_F(ListsFolderTest, ListNamesKeepInnerDots) {
    Touch("my.list.flst");
    Touch("b.flst");
    Touch("other.txt");
    ListsFolder lists(folder(), dialogs);
    EXPECT_EQ(Names(lists.prepare()), (QStringList{"b", "my.list"}));
}

// The folder is read at each call, so files touched after construction count. With 2 taken, 1 is
// the smallest free number; once 1 is taken too, the next is 3. createNewList both uses that name
// and makes the file.
TEST_F(ListsFolderTest, DefaultNameTakesTheSmallestFreeNumber) {
    ListsFolder lists(folder(), dialogs);
    Touch("New Items List 2.flst");
    EXPECT_EQ(lists.nextDefaultName(), "New Items List 1");
    Touch("New Items List 1.flst");
    EXPECT_EQ(lists.nextDefaultName(), "New Items List 3");
    const auto created = lists.createNewList();
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->name, "New Items List 3");
    EXPECT_TRUE(QFileInfo::exists(folder() + "New Items List 3.flst"));
}

TEST_F(ListsFolderTest, AFolderOrListThatCannotBeCreatedIsTold) {
    // A file where the folder should be: no one, root included, can make the folder there.
    QFile blocker(temp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a regular file, so the folder cannot be made: prepare returns no lists
    // and shows exactly one message, with the folder's added slash and the system's reason text.
    ListsFolder blocked(temp.path() + "/file/Main", dialogs);
    EXPECT_TRUE(blocked.prepare().empty());
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_EQ(dialogs.messageTexts()[0], ListsFolderNotCreatedMessage(temp.path() + "/file/Main/", "Not a directory"));

    // A folder that went away after the tree was built: Ctrl+N cannot make its file.
    dialogs.clear();
    ListsFolder gone(temp.path() + "/gone", dialogs);
    EXPECT_FALSE(gone.createNewList().has_value());
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].startsWith("The list " + temp.path() +
                                                     "/gone/New Items List 1.flst cannot be created: "))
        << dialogs.messageTexts()[0].toStdString();
}

// Typed names are trimmed before any check. Blanks alone count as empty, "?" and "/" as illegal,
// and the name of another existing list is refused. The list's own name after trimming means no
// change at all.
TEST_F(ListsFolderTest, RenameChecksTheTypedName) {
    Touch("Old.flst", "<ITEM></ITEM>\r\n");
    Touch("Taken.flst");
    ListsFolder lists(folder(), dialogs);
    const ListEntry old{"Old", folder() + "Old.flst"};
    const QString blanks42(42, ' ');
    struct Case {
        QString typed;
        RenameOutcome outcome;
        QString message;
    };
    // Every case runs against the same old list, and none may touch its file, as checked after the
    // loop.
    const Case cases[] = {
        {"   ", RenameOutcome::Refused, "Empty Item Name." + blanks42},
        {"what?", RenameOutcome::Refused, "Illegal Item Name." + blanks42},
        {"a/b", RenameOutcome::Refused, "Illegal Item Name." + blanks42},
        {"Taken", RenameOutcome::Refused, "Folder name already exists, please select a different name."},
        {" Old ", RenameOutcome::Unchanged, ""},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        EXPECT_EQ(lists.renameList(old, c.typed).outcome, c.outcome) << c.typed.toStdString();
        EXPECT_EQ(dialogs.messageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
    EXPECT_TRUE(QFileInfo::exists(old.path));

    // Trimming applies to a real rename too; the inner dot stays in the name and ".flst" is added
    // once.
    const RenameResult renamed = lists.renameList(old, "  New.name  ");
    EXPECT_EQ(renamed.outcome, RenameOutcome::Renamed);
    EXPECT_EQ(renamed.list.name, "New.name");
    EXPECT_EQ(renamed.list.path, folder() + "New.name.flst");
    EXPECT_FALSE(QFileInfo::exists(old.path));
    EXPECT_TRUE(QFileInfo::exists(renamed.list.path));
}

// Renaming a file that does not exist gives Failed with the entry unchanged, and unlike a refused
// name it shows no message.
TEST_F(ListsFolderTest, RenameRefusedByTheFileSystemKeepsTheOldName) {
    ListsFolder lists(folder(), dialogs);
    const ListEntry gone{"Gone", folder() + "Gone.flst"};
    const RenameResult result = lists.renameList(gone, "Other");
    EXPECT_EQ(result.outcome, RenameOutcome::Failed);
    EXPECT_EQ(result.list.name, "Gone");
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(ListsFolderTest, RemoveAsksOnlyWhenTheListHoldsItems) {
    Touch("full.flst", "<ITEM><Source>x</Source></ITEM>\r\n");
    Touch("empty.flst");
    ListsFolder lists(folder(), dialogs);
    const QString full = folder() + "full.flst";

    // The question is asked only for a list that holds items; answering No keeps the file.
    dialogs.answerMessage(DialogAnswer::No);
    EXPECT_EQ(lists.removeList(full, 2), RemoveOutcome::Declined);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"This operation will erase the 'full.flst', are you sure?"});
    EXPECT_EQ(dialogs.messages().first().buttons, MessageButtons::YesNo);
    EXPECT_TRUE(QFileInfo::exists(full));

    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_EQ(lists.removeList(full, 2), RemoveOutcome::Removed);
    EXPECT_FALSE(QFileInfo::exists(full));

    // Empty lists go without a question. The second argument at 1 gives NotAllowed, and the root
    // key is never removable, even at 3. With a second list on disk and the argument at 2, the
    // empty one is removed silently.
    dialogs.clear();
    EXPECT_EQ(lists.removeList(folder() + "empty.flst", 1), RemoveOutcome::NotAllowed);
    EXPECT_EQ(lists.removeList(lists.rootKey(), 3), RemoveOutcome::NotAllowed);
    Touch("second.flst");
    EXPECT_EQ(lists.removeList(folder() + "empty.flst", 2), RemoveOutcome::Removed);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
    EXPECT_TRUE(dialogs.unexpected().isEmpty());
}

// These need no folder: the "##MAINITEMS" prefix marks the root node, and neither the root nor a
// list named "Items Lists" is editable, while an ordinary list is.
TEST(ListNodes, RootAndRootNamedListsCannotBeEdited) {
    EXPECT_TRUE(IsMainNode("##MAINITEMS/home/u/Main/"));
    EXPECT_FALSE(IsListNodeEditable("##MAINITEMS/x/", "Items Lists"));
    EXPECT_FALSE(IsListNodeEditable("/x/Items Lists.flst", "Items Lists"));
    EXPECT_TRUE(IsListNodeEditable("/x/a.flst", "a"));
}

}  // namespace
}  // namespace quorvex
