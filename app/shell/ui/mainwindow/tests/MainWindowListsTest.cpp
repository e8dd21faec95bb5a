// The lists of the main window: loading a list whose sources have gone, saving, and the list
// commands.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/lists/ui/ListPropertiesDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace quorvex {
namespace {

// Items whose source file has gone stay in the list, shown as missing once the window has looked
// at the sources; every save keeps them in the file.
TEST_F(MainWindowTest, ItemsWhoseSourceHasGoneStayShownAsMissing) {
    const QString path = writeList("Films", {"a", "b", "c"}, "0:01:00");
    ASSERT_TRUE(QFile::remove(mediaDir.path() + "/b"));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->items().isSourceMissing(1); }));
    EXPECT_EQ(order(), "a,b,c");
    EXPECT_FALSE(window->items().isSourceMissing(0) || window->items().isSourceMissing(2));
    const QModelIndex progress = window->items().index(1, ColumnIndex(ItemColumn::Progress));
    EXPECT_EQ(progress.data().toString(), "File not found.");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Progress), "Ready.");  // what the file holds
    EXPECT_EQ(window->statusPaneText(1), "3 Items.");
    window->runCommand("Move Down");
    EXPECT_EQ(storedOrder(path), "b,a,c");
    ItemListModel stored;
    EXPECT_EQ(LoadListItems(stored, path), "");
    EXPECT_EQ(stored.cell(0, ItemColumn::Progress), "Ready.");
}

// A tool opened before the look at the sources has come back still sees which items are missing.
TEST_F(MainWindowTest, AToolOpenedAtOnceSeesWhichItemsAreMissing) {
    writeList("Films", {"a", "b", "c"}, "0:01:00");
    ASSERT_TRUE(QFile::remove(mediaDir.path() + "/b"));
    open();
    QList<bool> missingSeen;
    window->setCommandOpener("Audio Burner", [&] {
        for (int row = 0; row < window->items().itemCount(); ++row) missingSeen << window->items().isSourceMissing(row);
    });
    window->runCommand("Audio Burner");
    EXPECT_EQ(missingSeen, (QList<bool>{false, true, false}));
}

// A save the file system refuses is told, never taken as done; a folder standing where the file
// goes makes any save fail, for root too.
TEST_F(MainWindowTest, ASaveThatFailsIsToldAndTheNotesStayOpen) {
    const QString path = writeList("Films", {"a", "b"});
    open();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/in the way"));
    window->grid()->selectRow(0, 3);
    window->runCommand("Move Down");
    window->waitForListSaves();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(path)) << dialogs.messages()[0].text.toStdString();

    ASSERT_TRUE(QDir().mkpath(app.path() + "/Notes/in the way"));
    window->runCommand("Notes");
    ASSERT_NE(window->notesWindow(), nullptr);
    window->notesWindow()->editor()->setPlainText("keep me");
    EXPECT_FALSE(window->notesWindow()->close());
    EXPECT_TRUE(dialogs.messageTexts().last().startsWith("The notes could not be saved: "));
    EXPECT_EQ(window->notesWindow()->editor()->toPlainText(), "keep me");
    ASSERT_TRUE(QDir(app.path() + "/Notes").removeRecursively());
    EXPECT_TRUE(window->notesWindow()->close());
}

TEST_F(MainWindowTest, ListCommandsCreateRenameAndRemove) {
    writeList("Films", {"a.avi"});
    open();
    window->runCommand("New Items List");
    EXPECT_EQ(window->tree()->selectedText(), "New Items List 1");
    EXPECT_EQ(window->items().itemCount(), 0);
    // A new list is named at once: its properties open with the name ready to be typed over.
    auto* naming = window->findChild<ListPropertiesDialog*>();
    ASSERT_NE(naming, nullptr);
    EXPECT_TRUE(naming->isVisible());
    EXPECT_EQ(naming->nameField()->selectedText(), "New Items List 1");
    naming->cancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->findChild<ListPropertiesDialog*>(), nullptr);

    window->runCommand("Items List Properties");
    auto* props = window->findChild<ListPropertiesDialog*>();
    ASSERT_NE(props, nullptr);
    EXPECT_FALSE(props->isModal());
    EXPECT_EQ(props->contentsLabel()->text(), "0 Items.");
    EXPECT_EQ(props->pathField()->text(), lists.path() + "/New Items List 1.flst");
    emit props->folderLink()->linkActivated("open");
    EXPECT_EQ(system.opened, QStringList{lists.path() + "/"});
    props->nameField()->setText("  Car ?");
    props->okButton()->click();
    EXPECT_EQ(dialogs.messageTexts().last(), "Illegal Item Name." + QString(42, ' '));
    props->nameField()->setText("  Car music ");
    props->okButton()->click();
    EXPECT_EQ(window->tree()->selectedText(), "Car music");
    EXPECT_EQ(window->listTitle()->text(), "Car music");
    EXPECT_TRUE(QFile::exists(lists.path() + "/Car music.flst"));

    // The list with items asks before it goes; then the last list is shown.
    window->tree()->selectNode(window->tree()->findList(lists.path() + "/Films.flst"));
    dialogs.answerMessage(DialogAnswer::Yes);
    window->runCommand("Remove Items List");
    EXPECT_EQ(dialogs.messageTexts().last(), "This operation will erase the 'Films.flst', are you sure?");
    EXPECT_EQ(window->tree()->listCount(), 1);
    EXPECT_EQ(window->tree()->selectedText(), "Car music");
    window->runCommand("Remove Items List");  // the last list stays
    EXPECT_EQ(window->tree()->listCount(), 1);
}

}  // namespace
}  // namespace quorvex
