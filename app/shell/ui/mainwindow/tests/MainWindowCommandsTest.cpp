// The main window's commands: menus and their captions, the standard keys, notes and help.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/common/TextFiles.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace quorvex {
namespace {

// Lists a menu's entries, with each separator shown as "-". This lets a test compare whole menus,
// including the & markers and trailing spaces.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* a : menu->actions()) captions << (a->isSeparator() ? "-" : a->text());
    return captions;
}

// Checks every menu's exact captions and that each tool command is enabled. It also checks that
// replacing openers keeps commands and their buttons enabled, and that AddFromCamera goes through
// the opener of "Camera Capture".
TEST_F(MainWindowTest, MenusCarryTheirExactCaptionsAndEveryToolIsEnabled) {
    open();
    EXPECT_EQ(Captions(window->menuByName("File")), (QStringList{"&Add       ", "&Remove", "-", "&Exit       "}));
    EXPECT_EQ(Captions(window->menuByName("Edit")), (QStringList{"&Convert", "-", "&Info", "&Range"}));
    EXPECT_EQ(Captions(window->menuByName("Tools")),
              (QStringList{"Converter", "-", "Joiner", "Splitter", "-", "Camera Capture", "Audio Recorder",
                           "Audio CD Burner", "-", "Video Effects (AVS Creator)", "-", "Notes"}));
    EXPECT_EQ(Captions(window->menuByName("Options")),
              (QStringList{"&General", "-", "&Events", "&Destination", "-", "&View"}));
    // Only the first three Help entries are compared.
    EXPECT_EQ(Captions(window->menuByName("Help")).mid(0, 3), (QStringList{"Help Topics     ", "Support", "-"}));
    EXPECT_EQ(Captions(window->menuByName("ItemList")),
              (QStringList{"Play", "-", "Mark/Unmark All", "-", "Move Up", "Move Down", "-", "Move To First",
                           "Move To Last", "-", "Edit", "Edit Effects"}));
    EXPECT_EQ(Captions(window->menuByName("Add")), (QStringList{"Add from Local...", "-", "Add from Camera",
                                                                "Add from Microphone", "-", "Add with Effects"}));
    // Their windows are loaded with the main window.
    for (const char* key : {"Converter", "Joiner", "Splitter", "Audio Burner", "Video Effects (AVS Creator)",
                            "Camera Capture", "AddFromCamera", "Audio Recorder", "AddFromMic", "General", "Options"})
        EXPECT_TRUE(window->action(key)->isEnabled()) << key;
    EXPECT_TRUE(window->action("Notes")->isEnabled());
    EXPECT_EQ(window->findChild<QToolButton*>("main:Add")->text(), "   Add");

    // An empty opener still leaves both the menu action and its tool button enabled.
    window->setCommandOpener("Splitter", [] {});
    EXPECT_TRUE(window->action("Splitter")->isEnabled());
    EXPECT_TRUE(window->findChild<QToolButton*>("tool:Splitter")->isEnabled());
    int cameraOpened = 0;
    // Counts calls, so the check below proves that AddFromCamera ran this opener exactly once.
    window->setCommandOpener("Camera Capture", [&] { ++cameraOpened; });
    window->runCommand("AddFromCamera");
    EXPECT_EQ(cameraOpened, 1);
    window->setCommandOpener("General", [] {});
    EXPECT_TRUE(window->findChild<QToolButton*>("main:Options")->isEnabled());
}

// Delete removes the selected item b, leaving "a,c". Ctrl+N adds a second list, which starts with
// no items. F1 opens the help index through the system actions.
TEST_F(MainWindowTest, StandardKeysRunTheirCommandsAndTheMenusShowThem) {
    writeList("Films", {"a", "b", "c"});
    open();
    window->activateWindow();
    // The key clicks below depend on the window being active, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->grid()->setFocus();
    window->grid()->selectRow(1, 3);
    QTest::keyClick(window->grid(), Qt::Key_Delete);
    EXPECT_EQ(order(), "a,c");
    QTest::keyClick(window->grid(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window->tree()->listCount(), 2);
    EXPECT_EQ(window->items().itemCount(), 0);
    QTest::keyClick(window->grid(), Qt::Key_F1);
    EXPECT_EQ(system.opened, QStringList{app.path() + "/help/index.html"});
    // The File menu shows the keys beside its entries.
    EXPECT_EQ(window->action("AddFromLocal")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(window->action("Exit")->shortcut(), QKeySequence("Ctrl+Q"));
}

// A file written with CRLF shows with LF in the editor. After an edit, closing the window saves
// the text back with CRLF.
TEST_F(MainWindowTest, NotesAreReadAndWrittenWithCrLf) {
    EXPECT_EQ(WriteTextFile("first\r\nsecond", app.path() + "/Notes"), "");
    open();
    window->runCommand("Notes");
    ASSERT_NE(window->notesWindow(), nullptr);
    EXPECT_EQ(window->notesWindow()->editor()->toPlainText(), "first\nsecond");
    window->notesWindow()->editor()->setPlainText("one\ntwo");
    window->notesWindow()->close();
    QFile notes(app.path() + "/Notes");
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    // A CRLF also ends the last line, although the editor text had no final line break.
    EXPECT_EQ(notes.readAll(), "one\r\ntwo\r\n");
}

// Help pages open through the system actions and no help window is made. Only when shellOpen fails
// does the page show in the program's own help window.
TEST_F(MainWindowTest, HelpAndSupportGoThroughTheSystem) {
    open();
    window->runCommand("HelpTopic");
    window->runCommand("Support");
    EXPECT_EQ(system.opened, (QStringList{app.path() + "/help/index.html", app.path() + "/help/Support.html"}));
    EXPECT_EQ(window->helpWindow(), nullptr);

    // Without a browser the pages show in a window of the program.
    ASSERT_TRUE(QDir().mkpath(app.path() + "/help"));
    EXPECT_EQ(WriteTextFile("<h1>Items lists</h1>", app.path() + "/help/index.html"), "");
    system.shellOpenWorks = false;
    window->runCommand("HelpTopic");
    ASSERT_NE(window->helpWindow(), nullptr);
    EXPECT_TRUE(window->helpWindow()->isVisible());
    EXPECT_TRUE(window->helpWindow()->browser()->toPlainText().contains("Items lists"));
    window->helpWindow()->close();
}

// A right click on the first row opens the ItemList menu, and the item stays marked afterwards.
TEST_F(MainWindowTest, RightClickShowsTheItemListMenuAndLeavesTheMark) {
    writeList("Films", {"a.avi"});
    open();
    const QRect mark = window->grid()->visualRect(window->items().index(0, 0));
    QTest::mouseClick(window->grid()->viewport(), Qt::RightButton, {}, mark.center());
    QMenu* menu = window->menuByName("ItemList");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(window->items().isMarked(0));
    // The popup is hidden so it does not stay open after the test.
    menu->hide();
}

// With OpenAddMenu set, the AddFile command shows the Add menu instead of asking for files, so no
// open request is made.
TEST_F(MainWindowTest, AddShowsTheAddMenuWhenTheOptionAsksForIt) {
    CurrentOptions().OpenAddMenu = true;
    open();
    window->runCommand("AddFile");
    EXPECT_TRUE(window->menuByName("Add")->isVisible());
    EXPECT_TRUE(dialogs.openRequests().isEmpty());
    window->menuByName("Add")->hide();
}

}  // namespace
}  // namespace quorvex
