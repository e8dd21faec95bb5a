#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/lists/ui/EmptyListPanel.h"
#include "app/lists/ui/ItemPropertiesDialog.h"
#include "app/lists/ui/ListPropertiesDialog.h"
#include "app/capture/recorder/ui/MicRecorderWindow.h"
#include "app/shell/ui/mainwindow/HelpWindow.h"
#include "app/shell/ui/mainwindow/NotesWindow.h"
#include "app/common/SettingsRoot.h"
#include "app/common/TextFiles.h"
#include "app/shell/ui/Startup.h"
#include "platform/capture/recorder/WavFileWriter.h"
#include "testing/Eventually.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace quorvex {
namespace {

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* a : menu->actions()) captions << (a->isSeparator() ? "-" : a->text());
    return captions;
}

TEST_F(MainWindowTest, FirstStartCreatesTheFirstListAndShowsItEmpty) {
    open();
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    ASSERT_EQ(window->tree()->listCount(), 1);
    EXPECT_EQ(window->tree()->root()->text(0), "Items Lists");
    EXPECT_EQ(ListsTree::keyOf(window->tree()->root()), "##MAINITEMS" + lists.path() + "/");
    EXPECT_EQ(window->tree()->selectedText(), "New Items List 1");
    EXPECT_TRUE(QFile::exists(lists.path() + "/New Items List 1.flst"));
    EXPECT_EQ(window->listTitle()->text(), "New Items List 1");
    EXPECT_TRUE(window->emptyMessageShown());
    EXPECT_EQ(window->emptyPanel()->hint(), "Add or Drag and Drop media items to here.");
    EXPECT_EQ(window->statusPaneText(1), "0 Items.");
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 00:00:00");
    EXPECT_EQ(window->statusPaneText(3), "Ready.");
    EXPECT_EQ(window->scenarios().selectedName(), "");  // no scenarios shipped into this folder
    EXPECT_TRUE(dialogs.entries().isEmpty());
}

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

TEST_F(MainWindowTest, MenusCarryTheirExactCaptionsAndEveryToolIsEnabled) {
    open();
    EXPECT_EQ(Captions(window->menuByName("File")), (QStringList{"&Add       ", "&Remove", "-", "&Exit       "}));
    EXPECT_EQ(Captions(window->menuByName("Edit")), (QStringList{"&Convert", "-", "&Info", "&Range"}));
    EXPECT_EQ(Captions(window->menuByName("Tools")),
              (QStringList{"Converter", "-", "Joiner", "Splitter", "-", "Camera Capture", "Audio Recorder",
                           "Audio CD Burner", "-", "Video Effects (AVS Creator)", "-", "Notes"}));
    EXPECT_EQ(Captions(window->menuByName("Options")),
              (QStringList{"&General", "-", "&Events", "&Destination", "-", "&View"}));
    EXPECT_EQ(Captions(window->menuByName("Help")).mid(0, 3), (QStringList{"Help Topics     ", "Support", "-"}));
    EXPECT_EQ(Captions(window->menuByName("ItemList")),
              (QStringList{"Play", "-", "Mark/Unmark All", "-", "Move Up", "Move Down", "-", "Move To First",
                           "Move To Last", "-", "Edit", "Edit Effects"}));
    EXPECT_EQ(Captions(window->menuByName("Add")),
              (QStringList{"Add from Local...", "-", "Add from Camera", "Add from Microphone", "-", "Add with Effects"}));
    // Their windows are loaded with the main window.
    for (const char* key : {"Converter", "Joiner", "Splitter", "Audio Burner", "Video Effects (AVS Creator)",
                            "Camera Capture", "AddFromCamera", "Audio Recorder", "AddFromMic", "General", "Options"})
        EXPECT_TRUE(window->action(key)->isEnabled()) << key;
    EXPECT_TRUE(window->action("Notes")->isEnabled());
    EXPECT_EQ(window->findChild<QToolButton*>("main:Add")->text(), "   Add");

    window->setCommandOpener("Splitter", [] {});
    EXPECT_TRUE(window->action("Splitter")->isEnabled());
    EXPECT_TRUE(window->findChild<QToolButton*>("tool:Splitter")->isEnabled());
    int cameraOpened = 0;
    window->setCommandOpener("Camera Capture", [&] { ++cameraOpened; });
    window->runCommand("AddFromCamera");
    EXPECT_EQ(cameraOpened, 1);
    window->setCommandOpener("General", [] {});
    EXPECT_TRUE(window->findChild<QToolButton*>("main:Options")->isEnabled());
}

TEST_F(MainWindowTest, StatusBarShowsEachListsOwnCountAndTotalFromStartUp) {
    writeList("Films", {"1", "2", "3"}, "0:20:00");
    open();
    EXPECT_EQ(window->statusPaneText(1), "3 Items.");
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 01:00:00");
    window->runCommand("New Items List");
    EXPECT_EQ(window->items().itemCount(), 0);
    EXPECT_EQ(window->statusPaneText(1), "0 Items.");
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 00:00:00");
}

TEST_F(MainWindowTest, StandardKeysRunTheirCommandsAndTheMenusShowThem) {
    writeList("Films", {"a", "b", "c"});
    open();
    window->activateWindow();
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

TEST_F(MainWindowTest, MovesExchangeItemsAndAlwaysSave) {
    const QString path = writeList("Films", {"1", "2", "3", "4", "5"});
    open();
    EXPECT_EQ(window->statusPaneText(1), "5 Items.");
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 00:05:00");
    window->grid()->selectRow(2, 3);
    window->runCommand("Move To First");
    EXPECT_EQ(order(), "3,2,1,4,5");
    EXPECT_EQ(window->grid()->selectedRow(), 0);
    EXPECT_EQ(storedOrder(path), "3,2,1,4,5");
    window->runCommand("Move To Last");
    EXPECT_EQ(order(), "5,2,1,4,3");
    window->grid()->selectRow(0, 3);
    window->runCommand("Move Down");
    EXPECT_EQ(order(), "2,5,1,4,3");

    // Nothing moves for the first item going up, but the list file is written again.
    window->grid()->selectRow(0, 3);
    ASSERT_TRUE(QFile::remove(path));
    window->runCommand("Move Up");
    EXPECT_EQ(order(), "2,5,1,4,3");
    EXPECT_EQ(storedOrder(path), "2,5,1,4,3");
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

TEST_F(MainWindowTest, RemoveTakesTheSelectedItemsAndRemoveAllAsksFirst) {
    const QString path = writeList("Films", {"a", "b", "c", "d"});
    open();
    window->grid()->selectRow(1, 3);
    window->grid()->selectionModel()->select(window->items().index(3, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->runCommand("Remove");
    EXPECT_EQ(order(), "a,c");
    EXPECT_EQ(storedOrder(path), "a,c");
    EXPECT_EQ(window->statusPaneText(1), "2 Items.");
    EXPECT_EQ(window->statusPaneText(3), "Ready.");
    EXPECT_TRUE(dialogs.entries().isEmpty());  // no confirmation

    dialogs.answerMessage(DialogAnswer::No);
    window->runCommand("Remove All");
    EXPECT_EQ(order(), "a,c");
    dialogs.answerMessage(DialogAnswer::Yes);
    window->runCommand("Remove All");
    EXPECT_EQ(dialogs.messageTexts().last(), "Remove all the items from the list?" + QString(43, ' '));
    EXPECT_EQ(window->items().itemCount(), 0);
    EXPECT_EQ(storedOrder(path), "");
    EXPECT_TRUE(window->emptyMessageShown());
    EXPECT_EQ(window->infoPanel()->item(0, 1)->text(), "");
}

TEST_F(MainWindowTest, AClickInTheMarkColumnTogglesTheMarkAndSaves) {
    const QString path = writeList("Films", {"a", "b"});
    open();
    QWidget* viewport = window->grid()->viewport();
    const QRect cell = window->grid()->visualRect(window->items().index(1, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(window->items().isMarked(1));
    window->waitForListSaves();
    ItemListModel stored;
    LoadGridFromFile(stored, path);
    EXPECT_FALSE(stored.isMarked(1));
    EXPECT_TRUE(stored.isMarked(0));
    // A click elsewhere leaves the mark alone.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, window->grid()->visualRect(window->items().index(1, 2)).center());
    EXPECT_FALSE(window->items().isMarked(1));

    window->runCommand("MarkUnmark All");  // one is marked: all become unmarked
    EXPECT_FALSE(window->items().isMarked(0));
}

TEST_F(MainWindowTest, AddingWithTheRootSelected) {
    const QString path = writeList("Films", {"old.avi"});
    open();
    // Dropped on the grid while the root is selected: shown, but no list file changes.
    window->tree()->setCurrentItem(window->tree()->root());
    emit window->tree()->nodeClicked(window->tree()->root());
    EXPECT_EQ(window->items().itemCount(), 0);
    addAndWait({media("new.avi")});
    EXPECT_EQ(order(), "new.avi");
    EXPECT_EQ(storedOrder(path), "old.avi");

    // "Add" with the root selected loads the first list first and keeps its items.
    emit window->tree()->nodeClicked(window->tree()->root());
    dialogs.answerOpenFiles(QStringList{media("clip.mp4"), media("zero.avi", 0)});
    QSignalSpy done(window.get(), &MainWindow::addingFinished);
    window->runCommand("AddFile");
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(order(), "old.avi,clip.mp4");
    EXPECT_EQ(storedOrder(path), "old.avi,clip.mp4");
    ASSERT_EQ(dialogs.openRequests().size(), 1);
    EXPECT_EQ(dialogs.openRequests()[0].title, "Add all supported media files");
    EXPECT_TRUE(dialogs.openRequests()[0].multiSelect);
    EXPECT_TRUE(dialogs.openRequests()[0].filter.contains("*.avi"));
    EXPECT_EQ(window->items().cell(1, ItemColumn::TagAuth), "Me");
    EXPECT_EQ(window->statusPaneText(1), "2 Items.");
    EXPECT_FALSE(window->emptyMessageShown());
}

TEST_F(MainWindowTest, AddingAsksAboutDuplicatesAndShowsItsWindow) {
    writeList("Films", {"a.avi"});
    open();
    const QString a = window->items().cell(0, ItemColumn::Source);
    dialogs.answerMessage(DialogAnswer::No);
    QSignalSpy done(window.get(), &MainWindow::addingFinished);
    window->AddVideoFilesToList({a, media("b.avi")});
    ASSERT_NE(window->addingWindow(), nullptr);
    EXPECT_TRUE(window->addingWindow()->isVisible());
    EXPECT_FALSE(window->tree()->isEnabled());  // the list cannot change under the run
    EXPECT_FALSE(window->action("New Items List")->isEnabled());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(order(), "a.avi,b.avi");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"The file: '" + a + "' is already exists.\n\nAdd it anyway?"});
    EXPECT_TRUE(window->tree()->isEnabled());
    EXPECT_TRUE(window->action("New Items List")->isEnabled());
    ASSERT_EVENTUALLY(window->addingWindow() == nullptr, 5000);
}

TEST_F(MainWindowTest, ConverterOnAnEmptyListAsksForFilesAndStaysClosed) {
    open();
    int opened = 0;
    window->setCommandOpener("Converter", [&] { ++opened; });
    dialogs.answerOpenFiles(OpenFileResult{});  // cancelled
    window->runCommand("Converter");
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"The video files list is empty." + QString(48, ' ')});
    EXPECT_EQ(dialogs.openRequests().size(), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(window->destinationCombo()->currentText().endsWith('/'));

    const QString films = writeList("Films", {"a.avi"});
    window->setTree();  // stays on the list in use
    emit window->tree()->nodeClicked(window->tree()->findList(films));
    window->runCommand("Converter");
    EXPECT_EQ(opened, 1);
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

TEST_F(MainWindowTest, ItemPropertiesApplyWalkAndAskBeforeLeavingChanges) {
    const QString path = writeList("Films", {"a.avi", "b.avi"});
    open();
    window->grid()->selectRow(0, 3);
    window->runCommand("Range To Convert");
    auto* dialog = window->findChild<ItemPropertiesDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tabs()->currentIndex(), ItemPropertiesDialog::RangePage);
    EXPECT_EQ(dialog->windowTitle(), "a.avi");
    emit dialog->infoValue(0)->linkActivated("play");  // the file name opens the external player
    EXPECT_EQ(playerLog.externalArguments, QStringList{'"' + window->items().cell(0, ItemColumn::Source) + '"'});
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    EXPECT_FALSE(dialog->previousButton()->isEnabled());
    EXPECT_TRUE(dialog->nextButton()->isEnabled());
    EXPECT_FALSE(dialog->sizeField()->isEnabled());

    dialog->sizeChoice()->click();
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    EXPECT_TRUE(dialog->sizeField()->isEnabled());
    dialog->sizePresets()->activated(2);  // "700 MB CD"
    EXPECT_EQ(dialog->sizeField()->text(), "718");
    dialog->applyButton()->click();
    EXPECT_EQ(window->items().cell(0, ItemColumn::Range), "718 MB");
    window->waitForListSaves();
    ItemListModel stored;
    LoadGridFromFile(stored, path);
    EXPECT_EQ(stored.cell(0, ItemColumn::RangeMB), "718");

    // A picker beyond the item's length goes back to it.
    dialog->timeChoice()->click();
    dialog->untilPicker()->setTime(QTime(0, 5, 0));
    EXPECT_EQ(dialog->untilPicker()->time(), QTime(0, 1, 0));

    // Unapplied changes are asked about before moving on.
    dialogs.answerMessage(DialogAnswer::No);
    dialog->nextButton()->click();
    EXPECT_EQ(dialogs.messageTexts().last(), "Save changes?" + QString(27, ' '));
    EXPECT_EQ(dialog->row(), 1);
    EXPECT_EQ(window->grid()->selectedRow(), 1);
    EXPECT_EQ(window->items().cell(0, ItemColumn::RangeMB), "718");

    // The size takes digits only, as the other number fields do.
    dialog->sizeChoice()->click();
    dialog->sizeField()->clear();
    QTest::keyClicks(dialog->sizeField(), "7.5");
    EXPECT_EQ(dialog->sizeField()->text(), "75");
    EXPECT_EQ(dialogs.tips(), QStringList{"Numbers only."});

    // A refused OK leaves the dialog open.
    dialog->sizeField()->setText("8617");
    dialog->okButton()->click();
    EXPECT_EQ(dialogs.messageTexts().last(), "'File size limit (MB)' field is to long.         ");
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
}

TEST_F(MainWindowTest, DoubleClickOpensTheRangePageOnTheRangeColumn) {
    writeList("Films", {"a.avi"});
    open();
    const QRect range = window->grid()->visualRect(window->items().index(0, ColumnIndex(ItemColumn::Range)));
    QTest::mouseDClick(window->grid()->viewport(), Qt::LeftButton, {}, range.center());
    auto* dialog = window->findChild<ItemPropertiesDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tabs()->currentIndex(), ItemPropertiesDialog::RangePage);
    EXPECT_EQ(dialog->infoValue(9)->text(), "MONO");
    dialog->reject();
}

TEST_F(MainWindowTest, PreviewKeysPlayPauseAndJumpAndAClickOnTheBarSeeksThere) {
    writeList("Films", {"a.avi"});
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->grid()->selectRow(0, 3);
    window->previewArea()->setFocus();
    QTest::keyClick(window->previewArea(), Qt::Key_Space);
    ASSERT_TRUE(window->preview().hasPlayerObject());
    EXPECT_EQ(playerLog.calls.last(), "play");
    QTest::keyClick(window->previewArea(), Qt::Key_Right);
    EXPECT_EQ(playerLog.calls.last(), "seek 5");

    // The fake plays 120 s: a click three quarters along the bar jumps well past the middle.
    window->preview().statusTick();
    QSlider* slider = window->previewSlider();
    ASSERT_EQ(slider->maximum(), 120);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
    EXPECT_GT(slider->value(), 70);
    EXPECT_EQ(playerLog.calls.last(), "seek " + QString::number(slider->value()));

    window->previewArea()->setFocus();
    QTest::keyClick(window->previewArea(), Qt::Key_Space);
    EXPECT_EQ(playerLog.calls.last(), "pause");
}

TEST_F(MainWindowTest, PreviewFollowsTheSelectionAndStopsForARemovedItem) {
    writeList("Films", {"a.avi", "b.avi"});
    open();
    const QString a = window->items().cell(0, ItemColumn::Source);
    const QString b = window->items().cell(1, ItemColumn::Source);
    window->grid()->selectRow(0, 3);
    window->runCommand("PreviewPlay");
    EXPECT_EQ(window->preview().previewedFile(), a);
    EXPECT_EQ(playerLog.calls, (QStringList{"open " + a, "play"}));  // mode 0
    window->runCommand("PreviewPause");
    EXPECT_EQ(playerLog.calls.last(), "pause");
    // b is converted from 0:00:30 on: its preview starts there too.
    window->items().setCell(1, ItemColumn::RangeAll, "0");
    window->items().setCell(1, ItemColumn::RangeStartTime, "30");
    window->items().setCell(1, ItemColumn::RangeLengthTime, "20");
    window->grid()->selectRow(1, 3);
    playerLog.calls.clear();
    window->runCommand("PreviewPlay");
    EXPECT_EQ(window->preview().previewedFile(), b);
    EXPECT_EQ(playerLog.destroyed, 1);
    EXPECT_EQ(playerLog.calls, (QStringList{"stop", "close", "open " + b, "play", "seek 30"}));

    // The external player is titled with the item's name.
    window->runCommand("External Player");
    EXPECT_EQ(playerLog.externalArguments, QStringList{'"' + b + '"'});
    EXPECT_EQ(playerLog.externalTitles, QStringList{"b.avi"});
    EXPECT_TRUE(window->preview().hasPlayerObject());

    window->runCommand("Remove");  // the previewed item goes: the preview stops first
    EXPECT_FALSE(window->preview().hasPlayerObject());
    EXPECT_EQ(window->previewPositionLabel()->text(), "0:00:00");
}

TEST_F(MainWindowTest, PlayerToolbarDoesNothingOnAnEmptyList) {
    open();
    window->runCommand("PreviewPlay");
    window->runCommand("External Player");
    EXPECT_EQ(playerLog.created, 0);
    EXPECT_TRUE(playerLog.externalArguments.isEmpty());
}

TEST_F(MainWindowTest, TheListsPaneIsWideEnoughForTheLongestName) {
    writeList("Music for the long drive to the sea", {});
    open();
    const QFontMetrics metrics = window->tree()->fontMetrics();
    EXPECT_GT(window->listsSplitter()->sizes()[0], metrics.horizontalAdvance("Music for the long drive to the sea"));
}

TEST_F(MainWindowTest, AStoredSizeLargerThanTheScreenIsCutToIt) {
    CurrentOptions().WindowWidth = 200000;
    CurrentOptions().WindowHeight = 150000;
    open();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
}

TEST_F(MainWindowTest, ClosingAsksAndStoresTheSizeOnlyInTheNormalState) {
    open();
    window->resize(900, 600);
    dialogs.answerMessage(DialogAnswer::No);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Are you sure you want to exit 'Quorvex 1.0' ?"});
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(window->close());
    RegistryRoutines general = SettingsKey(GeneralSubkey);
    EXPECT_EQ(general.GetRegistryValue("l_Width").toString(), "13500");
    EXPECT_EQ(general.GetRegistryValue("l_Height").toString(), "9000");
    window.reset();

    open();
    window->resize(700, 500);
    window->setWindowState(Qt::WindowMinimized);
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(general.GetRegistryValue("l_Width").toString(), "13500");
    window.reset();
}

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
    EXPECT_EQ(notes.readAll(), "one\r\ntwo\r\n");
}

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

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

TEST_F(MainWindowTest, StartupLoadsTheMainWindowWithItsSplashLinesAndMinusStHidesIt) {
    ASSERT_TRUE(SettingsKey(GeneralSubkey).SetRegistryValue("chkDisplaySplash", "1", kRegString));
    ASSERT_TRUE(SettingsKey(GeneralSubkey).SetRegistryValue("txtToPath", lists.path() + "/", kRegString));
    Startup startup(dialogs, [this](Startup& s) -> std::unique_ptr<QWidget> {
        MainWindowServices services;
        services.dialogs = &dialogs;
        services.system = &system;
        services.examiner = &examiner;
        services.players = [this](int) { return std::make_unique<FakePreviewPlayer>(playerLog); };
        services.splashStatus = [&s](const QString& text) { s.splashStatus(text); };
        return std::make_unique<MainWindow>(std::move(services));
    });
    std::unique_ptr<QWidget> shown = startup.run({"-st"});
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(startup.splashLines(),
              (QStringList{"Loading options...", "Loading audio properties...", "Loading GUI...", "Loading GUI...",
                           "Loading bars...", "Loading player...", "Loading scenarios...", "Loading properties..."}));
    auto* main = qobject_cast<MainWindow*>(shown.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->tree()->selectedText(), "New Items List 1");
    dialogs.answerMessage(DialogAnswer::Yes);
    main->close();
}

}  // namespace
}  // namespace quorvex

#include "app/lists/ui/ItemGridDelegate.h"

#include <QApplication>
#include <QMimeData>
#include <QUrl>

namespace quorvex {
namespace {

TEST_F(MainWindowTest, DroppedFilesAreAddedFoldersAndEmptyFilesAreNot) {
    writeList("Films", {});
    open();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(media("clip.avi")), QUrl::fromLocalFile(mediaDir.path()),
                  QUrl::fromLocalFile(media("zero.avi", 0))});
    QWidget* target = window->emptyPanel();
    ASSERT_TRUE(window->emptyMessageShown());
    QSignalSpy done(window.get(), &MainWindow::addingFinished);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(done.count() == 1 || done.wait(10000));
    EXPECT_EQ(order(), "clip.avi");
    EXPECT_FALSE(window->emptyMessageShown());
    EXPECT_TRUE(dialogs.entries().isEmpty());
}

// The progress cell: white to the application colour over the done fraction, then white, all
// inside a black frame.
TEST_F(MainWindowTest, TheProgressCellDrawsItsBarOverTheFraction) {
    CurrentOptions().AppColour = 0x0000FF;  // red, stored as 0x00BBGGRR
    writeList("Films", {"a.avi"});
    open();
    window->items().DrowProgress(0, "50", true);
    EXPECT_EQ(window->items().cell(0, ItemColumn::Progress), "50%");
    const QRect cell = window->grid()->visualRect(window->items().index(0, ColumnIndex(ItemColumn::Progress)));
    const QImage shot = window->grid()->viewport()->grab().toImage();
    const QRect bar = ItemGridDelegate::BarRect(cell);
    const int y = bar.top() + 3;
    const QColor nearEnd = shot.pixelColor(bar.left() + bar.width() / 2 - 3, y);
    EXPECT_GT(nearEnd.red(), 200);
    EXPECT_LT(nearEnd.green(), 60);
    EXPECT_EQ(shot.pixelColor(bar.left() + bar.width() * 3 / 4, y), QColor(Qt::white));
    EXPECT_GT(shot.pixelColor(bar.left() + 2, y).green(), 200);  // the gradient starts white
    EXPECT_EQ(shot.pixelColor(bar.left(), bar.center().y()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(bar.right(), bar.center().y()), QColor(Qt::black));
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

TEST_F(MainWindowTest, RightClickShowsTheItemListMenuAndLeavesTheMark) {
    writeList("Films", {"a.avi"});
    open();
    const QRect mark = window->grid()->visualRect(window->items().index(0, 0));
    QTest::mouseClick(window->grid()->viewport(), Qt::RightButton, {}, mark.center());
    QMenu* menu = window->menuByName("ItemList");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(window->items().isMarked(0));
    menu->hide();
}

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

#include <QProcess>

namespace quorvex {
namespace {

// The mpv picture widget in the preview area; it comes from the mpv player module, which the
// window loads when it first plays, so it is known here by its class name only.
QWidget* MpvPicture(QWidget* area) {
    for (QWidget* child : area->findChildren<QWidget*>()) {
        if (QLatin1String(child->metaObject()->className()) == QLatin1String("quorvex::MpvVideoWidget"))
            return child;
    }
    return nullptr;
}

// A two-second clip made with ffmpeg in `mediaFolder`, as the one item of the list `listPath`.
bool WriteOneClipList(const QString& mediaFolder, const QString& listPath) {
    const QString clip = mediaFolder + "/clip.mp4";
    if (QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=2",
                                     "-c:v", "mpeg4", clip}) != 0)
        return false;
    ItemListModel model;
    ItemRow row;
    row.cell(ItemColumn::File) = "clip.mp4";
    row.cell(ItemColumn::Source) = clip;
    model.appendItem(row);
    return SaveGridToFile(model, listPath).isEmpty();
}

// Both real players play the selected item inside the preview area.
TEST_F(MainWindowTest, RealPlayersPlayInThePreviewArea) {
    ::setenv("QUORVEX_PLAYER_SILENT", "1", 1);
    ASSERT_TRUE(WriteOneClipList(mediaDir.path(), lists.path() + "/Films.flst"));

    for (int mode : {0, 1}) {
        CurrentOptions().PlayerMode = mode;
        open(true);
        window->runCommand("PreviewPlay");
        ASSERT_TRUE(window->preview().hasPlayerObject());
        ASSERT_EVENTUALLY(window->preview().player()->state() == IPreviewPlayer::State::Playing, 5000);
        if (mode == 0) {
            EXPECT_NE(MpvPicture(window->previewArea()), nullptr);
        }
        ASSERT_EVENTUALLY(window->previewTotalLabel()->text() == QString("0:00:02"), 5000);
        window->runCommand("PreviewStop");
        if (mode == 0) {
            EXPECT_FALSE(window->preview().hasPlayerObject());
            EXPECT_EQ(MpvPicture(window->previewArea()), nullptr);
        } else {
            ASSERT_EVENTUALLY(window->preview().player()->state() == IPreviewPlayer::State::Idle, 2000);
        }
        dialogs.answerMessage(DialogAnswer::Yes);
        window->close();
        window.reset();
    }
    ::unsetenv("QUORVEX_PLAYER_SILENT");
}

// Without the mpv module the preview still plays, with the Qt player, and the user is told why.
TEST_F(MainWindowTest, WithoutTheMpvModuleTheQtPlayerPlays) {
    ::setenv("QUORVEX_MPV_MODULE", (mediaDir.path() + "/no such module.so").toLocal8Bit().constData(), 1);
    ASSERT_TRUE(WriteOneClipList(mediaDir.path(), lists.path() + "/Films.flst"));
    CurrentOptions().PlayerMode = 0;
    open(true);
    window->runCommand("PreviewPlay");
    ASSERT_TRUE(window->preview().hasPlayerObject());
    ASSERT_EVENTUALLY(window->preview().player()->state() == IPreviewPlayer::State::Playing, 5000);
    EXPECT_EQ(MpvPicture(window->previewArea()), nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith("The mpv player cannot be used, so the preview plays "
                                                      "with the Qt Multimedia player."));
    EXPECT_TRUE(dialogs.messages()[0].text.contains("no such module.so"));
    window->runCommand("PreviewStop");
    ::unsetenv("QUORVEX_MPV_MODULE");
}

}  // namespace
}  // namespace quorvex

#include "app/tools/testing/TestClips.h"
#include "app/tools/ui/ConverterWindow.h"
#include "app/tools/ui/JoinerWindow.h"

#include <QProgressBar>
#include <QTimer>

namespace quorvex {
namespace {

// The converter as the user reaches it: the main window built as the program builds it, its
// Converter command opening the window over the current list, Start converting every item with
// the real engine, the main window's command and caption following the run.
TEST_F(MainWindowTest, ConverterCommandOpensTheWindowThatConvertsTheList) {
    ASSERT_TRUE(QDir().mkpath(app.path() + "/Scens"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"),
                            app.path() + "/Scens/A General.xml"));
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 2, 0.5);
    ASSERT_EQ(clips.size(), 2);
    writeList("Films", {"clip1.mp4", "clip2.mp4"});
    open();
    for (int row = 0; row < 2; ++row) window->items().setCell(row, ItemColumn::Source, clips[row]);
    ASSERT_TRUE(window->action("Converter")->isEnabled());

    const QString out = mediaDir.path() + "/out/";
    bool convertDisabledDuringRun = false;
    QString captionDuringRun;
    QString totalShown;
    QTimer::singleShot(0, [&] {
        auto* converter = qobject_cast<ConverterWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(converter, nullptr);
        totalShown = converter->totalLabel()->text();
        converter->destinationCombo()->setCurrentText(out);
        dialogs.answerMessage(DialogAnswer::Yes);  // create the destination folder
        converter->startButton()->click();
        convertDisabledDuringRun = !window->action("Converter")->isEnabled();
        captionDuringRun = window->windowTitle();
        ASSERT_EVENTUALLY(converter->startButton()->isEnabled(), 60000);
        converter->exitButton()->click();
    });
    window->runCommand("Converter");

    EXPECT_EQ(totalShown, "Total (0/2)");
    EXPECT_TRUE(convertDisabledDuringRun);
    EXPECT_TRUE(captionDuringRun.endsWith(") Quorvex 1.0")) << captionDuringRun.toStdString();
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(window->action("Converter")->isEnabled());
    EXPECT_EQ(window->items().cell(0, ItemColumn::Progress), "Done.");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Progress), "Done.");
    EXPECT_GT(QFileInfo(out + "clip1.avi").size(), 0);
    EXPECT_GT(QFileInfo(out + "clip2.avi").size(), 0);
}

TEST_F(MainWindowTest, JoinerCommandOpensTheWindowThatJoinsTheListIntoOneFile) {
    ASSERT_TRUE(QDir().mkpath(app.path() + "/Scens"));
    for (const char* name : {"A General", "A Joining Bridge", "Video MP4 - MPEG4 Container"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/") + name + ".xml",
                                app.path() + "/Scens/" + name + ".xml"));
    }
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 2, 0.5);
    ASSERT_EQ(clips.size(), 2);
    writeList("Films", {"clip1.mp4", "clip2.mp4"});
    open();
    for (int row = 0; row < 2; ++row) window->items().setCell(row, ItemColumn::Source, clips[row]);
    ASSERT_TRUE(window->action("Joiner")->isEnabled());

    const QString out = mediaDir.path() + "/out/";
    QString bridge;
    bool joinEnabled = false;
    QTimer::singleShot(0, [&] {
        auto* joiner = qobject_cast<JoinerWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(joiner, nullptr);
        bridge = joiner->bridgeCombo()->currentText();
        joinEnabled = joiner->startButton()->isEnabled();
        joiner->destinationCombo()->setCurrentText(out);
        joiner->scenarioCombo()->setCurrentText("Video MP4 - MPEG4 Container");
        joiner->joinedNameBox()->setText("films.[dest_extension]");
        joiner->startButton()->click();
        ASSERT_EVENTUALLY(joiner->startButton()->isEnabled(), 60000);
        joiner->exitButton()->click();
    });
    window->runCommand("Joiner");

    EXPECT_EQ(bridge, "A Joining Bridge");
    EXPECT_TRUE(joinEnabled);
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(window->action("Converter")->isEnabled());
    EXPECT_GT(QFileInfo(out + "films.mp4").size(), 0);
    EXPECT_TRUE(QDir(out + "tmp").isEmpty());
}

}  // namespace
}  // namespace quorvex

#include "app/tools/ui/SplitterWindow.h"

#include <QLineEdit>
#include <QRadioButton>

namespace quorvex {
namespace {

// The splitter as the user reaches it: the Splitter command opens it on the item selected in
// the grid, and Start cuts that item into numbered parts with the real engine.
TEST_F(MainWindowTest, SplitterCommandOpensTheWindowThatCutsTheSelectedItem) {
    ASSERT_TRUE(QDir().mkpath(app.path() + "/Scens"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEX_SOURCE_DIR "/app/scenarios/shipped/A General.xml"),
                            app.path() + "/Scens/A General.xml"));
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 1, 3);
    ASSERT_EQ(clips.size(), 1);
    writeList("Films", {"missing.mp4", "clip1.mp4"});
    open();
    // Only the selected item can be read.
    window->items().setCell(0, ItemColumn::Source, mediaDir.path() + "/clips/missing.mp4");
    window->items().setCell(1, ItemColumn::Source, clips[0]);
    window->grid()->selectRow(1, 3);
    ASSERT_TRUE(window->action("Splitter")->isEnabled());

    const QString out = mediaDir.path() + "/parts/";
    QString totalShown;
    bool partsBoxEnabled = false;
    QTimer::singleShot(0, [&] {
        auto* splitter = qobject_cast<SplitterWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(splitter, nullptr);
        totalShown = splitter->totalLabel()->text();
        partsBoxEnabled = splitter->partsBox()->isEnabled() && splitter->byPartsOption()->isChecked();
        splitter->partsBox()->setText("3");
        splitter->destinationCombo()->setCurrentText(out);
        dialogs.answerMessage(DialogAnswer::Yes);  // create the destination folder
        splitter->startButton()->click();
        ASSERT_EVENTUALLY(splitter->startButton()->isEnabled(), 60000);
        splitter->exitButton()->click();
    });
    window->runCommand("Splitter");

    EXPECT_EQ(totalShown, "Total (0/0)");
    EXPECT_TRUE(partsBoxEnabled);
    for (const char* part : {"1.AVI", "2.AVI", "3.AVI"}) EXPECT_GT(QFileInfo(out + part).size(), 0) << part;
    EXPECT_FALSE(QFileInfo::exists(out + "4.AVI"));
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(window->action("Converter")->isEnabled());
}

}  // namespace
}  // namespace quorvex

#include "app/settings/ui/OptionsDialog.h"

#include <QCheckBox>

namespace quorvex {
namespace {

TEST_F(MainWindowTest, OptionsCommandsOpenTheDialogOnTheirPageAndOkShowsTheNewOptions) {
    open();
    const std::pair<const char*, OptionsPage> commands[] = {
        {"General", OptionsPage::General}, {"Events", OptionsPage::Events},
        {"Destination", OptionsPage::General}, {"View", OptionsPage::View}, {"Options", OptionsPage::General}};
    for (const auto& [key, page] : commands) {
        QTimer::singleShot(0, [&, page = page] {
            auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->currentPage(), page);
            dialog->findChild<QPushButton*>("cmdCancel")->click();
        });
        window->runCommand(key);
    }

    // OK with the title bar turned off hides it at once.
    CurrentOptions().DisplayTitle = true;
    window->applyOptions();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* title = dialog->findChild<QCheckBox*>("chkDisplayTitle");
        ASSERT_NE(title, nullptr);
        title->setChecked(false);
        dialog->findChild<QPushButton*>("cmdOK")->click();
    });
    window->runCommand("View");
    EXPECT_FALSE(CurrentOptions().DisplayTitle);
    EXPECT_FALSE(window->findChild<QLabel*>("titleBar")->isVisible());
}

}  // namespace
}  // namespace quorvex

#include "app/audiocd/AudioCdRun.h"
#include "app/audiocd/ui/AudioCdWindow.h"

#include <QProgressBar>
#include "app/effects/ui/EffectFiltersDialog.h"
#include "app/effects/ui/EffectsWindow.h"

namespace quorvex {
namespace {

// Without a CD writer the user still gets a disc: the image entry burns the list, converted,
// into an image in the destination folder.
TEST_F(MainWindowTest, AudioCdCommandOpensTheWindowThatBurnsTheListToAnImage) {
    ASSERT_TRUE(QDir().mkpath(mediaDir.path() + "/clips"));
    const QStringList clips = MakeTestClips(mediaDir.path() + "/clips", 2, 0.5);
    ASSERT_EQ(clips.size(), 2);
    writeList("Films", {"clip1.mp4", "clip2.mp4"}, "0:30:00");
    open();
    for (int row = 0; row < 2; ++row) window->items().setCell(row, ItemColumn::Source, clips[row]);
    ASSERT_TRUE(window->action("Audio Burner")->isEnabled());

    window->runCommand("Audio Burner");
    auto* burner = window->findChild<AudioCdWindow*>();
    ASSERT_NE(burner, nullptr);
    EXPECT_TRUE(burner->isVisible());
    EXPECT_FALSE(burner->isModal());
    EXPECT_EQ(burner->dataSizeLabel()->text(), "Data Size: 2 files, 60 Min / 80 Min.");
    EXPECT_EQ(burner->sizeBar()->value(), 60);
    const int image = burner->driveCombo()->findText("Image file (BIN/CUE)");
    ASSERT_EQ(image, burner->driveCombo()->count() - 1);
    burner->driveCombo()->setCurrentIndex(image);
    ASSERT_TRUE(burner->startButton()->isEnabled());

    bool ended = false;
    QObject::connect(burner, &AudioCdWindow::runFinished, [&](bool) { ended = true; });
    burner->startButton()->click();
    ASSERT_EVENTUALLY(ended, 60000);
    EXPECT_TRUE(QFileInfo(burner->imagePath()).size() > 0) << burner->imagePath().toStdString();
    EXPECT_TRUE(QFileInfo(burner->imagePath().chopped(4) + ".bin").size() > 0);
    EXPECT_EQ(window->items().cell(1, ItemColumn::Progress), "Done.");
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(burner->exitButton()->isEnabled());
    const QString temporary = burner->temporaryFolder();
    burner->exitButton()->click();
    ASSERT_EVENTUALLY(window->findChild<AudioCdWindow*>() == nullptr, 5000);
    EXPECT_TRUE(QDir(temporary).entryList(QDir::Files).isEmpty());
}

// The effects window as the user reaches it: the menu command opens it, a video and an effect
// make the script, Add saves it and adds it to the current list through the normal adding path;
// the item's "Edit Effects" reads the script back into a new window.
TEST_F(MainWindowTest, EffectsCommandMakesAScriptThatJoinsTheListAndEditEffectsReadsItBack) {
    writeList("Films", {"a"});
    open();
    ASSERT_TRUE(window->action("Video Effects (AVS Creator)")->isEnabled());
    ASSERT_TRUE(window->action("AddWithEffects")->isEnabled());
    window->runCommand("Video Effects (AVS Creator)");
    auto* effects = window->findChild<EffectsWindow*>();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->isVisible());
    EXPECT_TRUE(effects->warningStrip()->isHidden());

    QSignalSpy videos(effects, &EffectsWindow::videosAdded);
    dialogs.answerOpenFiles(QStringList{media("clip.mp4")});
    effects->addVideoFiles();
    ASSERT_TRUE(videos.wait(10000));
    effects->effectsMenu()->hide();
    effects->effectsMenu()->findChild<QAction*>("Flip")->trigger();
    effects->filtersDialog()->findChild<QRadioButton*>("ptnFlipVertical")->click();
    effects->filtersDialog()->okButton()->click();

    const QString script = mediaDir.path() + "/flipped.avs";
    dialogs.answerSaveFile(script);
    QSignalSpy added(window.get(), &MainWindow::addingFinished);
    effects->addButton()->click();
    ASSERT_TRUE(added.wait(10000));
    EXPECT_EQ(order(), "a,flipped.avs");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Source), script);
    EXPECT_TRUE(ReadTextFile(script).contains("videoclip = FlipVertical (videoclip)"));
    ASSERT_EVENTUALLY(window->findChild<EffectsWindow*>() == nullptr, 5000);  // closed and gone

    window->grid()->selectRow(1, 1);
    window->runCommand("Edit Effects");
    effects = window->findChild<EffectsWindow*>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->effectTexts(), QStringList{"FlipVertical (videoclip)"});
    QSignalSpy readBack(effects, &EffectsWindow::videosAdded);
    if (effects->videos().itemCount() == 0) {
        ASSERT_TRUE(readBack.wait(10000));
    }
    EXPECT_EQ(effects->videos().cell(0, ItemColumn::Source), media("clip.mp4"));
    effects->close();
}

// The recorder as the user reaches it: both commands open the one window with its lists
// filled; a recording in the destination box goes into the current list through the normal
// adding path when Add is pressed, and the window closes.
TEST_F(MainWindowTest, RecorderCommandOpensTheWindowWhoseAddPutsTheRecordingInTheList) {
    writeList("Sounds", {"a"});
    open();
    ASSERT_TRUE(window->action("Audio Recorder")->isEnabled());
    ASSERT_TRUE(window->action("AddFromMic")->isEnabled());
    window->runCommand("AddFromMic");
    auto* recorder = window->findChild<MicRecorderWindow*>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->isVisible());
    window->runCommand("Audio Recorder");
    EXPECT_EQ(window->findChildren<MicRecorderWindow*>().size(), 1);
    EXPECT_EQ(recorder->findChild<QComboBox*>("cboSamples")->currentText(), "44100");
    for (const char* name : {"cmdRecord", "cmdPlay", "cmdAdd", "cmdBrowse", "cmdExit"})
        EXPECT_TRUE(recorder->findChild<QPushButton*>(name)->isEnabled()) << name;

    const QString take = mediaDir.path() + "/take.wav";
    WavFileWriter writer;
    ASSERT_TRUE(writer.open(take.toStdString(), tavrin::audio::MakePcmFormat(22050, 1, 16)));
    const QByteArray second(44100, '\0');
    ASSERT_TRUE(writer.write(second.constData(), second.size()));
    ASSERT_TRUE(writer.finish());
    recorder->destinationBox()->setText(take);
    QSignalSpy added(window.get(), &MainWindow::addingFinished);
    recorder->findChild<QPushButton*>("cmdAdd")->click();
    ASSERT_TRUE(added.wait(10000));
    EXPECT_EQ(order(), "a,take.wav");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Source), take);
    ASSERT_EVENTUALLY(window->findChild<MicRecorderWindow*>() == nullptr, 5000);
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

}  // namespace
}  // namespace quorvex

#include "app/capture/camera/ui/CameraWindow.h"
#include "platform/capture/camera/CameraControl.h"

namespace quorvex {
namespace {

// The camera window as the user reaches it from the add menu: the synthetic camera stands in for
// a real one, a click on the preview ends the recording, and Add puts it into the current list.
TEST_F(MainWindowTest, AddFromCameraRecordsFromTheCameraAndAddsTheRecordingToTheList) {
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    ::setenv(camera::kSyntheticCameraVariable, "size=320x240", 1);
    writeList("Films", {"a"});
    open();
    ASSERT_TRUE(window->action("AddFromCamera")->isEnabled());
    window->runCommand("AddFromCamera");
    ::unsetenv(camera::kSyntheticCameraVariable);
    auto* camera = window->findChild<CameraWindow*>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->isVisible());
    ASSERT_TRUE(camera->useDevice("Synthetic camera (test picture)"));
    ASSERT_EVENTUALLY(!camera->cameraControl()->previewImage().isNull(), 5000);

    const QString clip = mediaDir.path() + "/camera.avi";
    camera->destinationBox()->setText(clip);
    dialogs.answerMessage(DialogAnswer::Ok);
    camera->captureButton()->click();
    ASSERT_EVENTUALLY(camera->session().capturing(), 5000);
    QTest::qWait(700);
    QTest::mouseClick(camera->preview(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!camera->session().capturing(), 5000);

    QSignalSpy added(window.get(), &MainWindow::addingFinished);
    camera->addButton()->click();
    ASSERT_TRUE(added.wait(10000));
    EXPECT_EQ(order(), "a,camera.avi");
    EXPECT_EQ(window->items().cell(1, ItemColumn::Source), clip);
    ASSERT_EVENTUALLY(window->findChild<CameraWindow*>() == nullptr, 5000);
    EXPECT_TRUE(dialogs.unexpected().isEmpty()) << dialogs.unexpected().join("; ").toStdString();
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace quorvex
