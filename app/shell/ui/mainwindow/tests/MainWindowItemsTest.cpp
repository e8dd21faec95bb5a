// The main window's item commands: adding (also by dropping), removing, moving and marking
// items, the item properties and the grid's cells.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/lists/ui/EmptyListPanel.h"
#include "app/lists/ui/ItemGridDelegate.h"
#include "app/lists/ui/ItemPropertiesDialog.h"
#include "testing/Eventually.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QUrl>

namespace quorvex {
namespace {

// Moves exchange two items rather than shifting the rest. With 1..5 and the third selected, Move
// To First swaps 3 and 1, giving 3,2,1,4,5, and the selection follows to row 0. Move To Last from
// there swaps 3 and 5, giving 5,2,1,4,3. Five items at writeList's 0:01:00 each make the 00:05:00
// total.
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
    // The file is deleted so that the check below proves Move Up on the first row still writes it
    // again, although nothing moves.
    ASSERT_TRUE(QFile::remove(path));
    window->runCommand("Move Up");
    EXPECT_EQ(order(), "2,5,1,4,3");
    EXPECT_EQ(storedOrder(path), "2,5,1,4,3");
}

TEST_F(MainWindowTest, RemoveTakesTheSelectedItemsAndRemoveAllAsksFirst) {
    const QString path = writeList("Films", {"a", "b", "c", "d"});
    open();
    window->grid()->selectRow(1, 3);
    // This adds row 3 to the row already selected, so b and d are removed and a,c stay, in the
    // grid and in the file.
    window->grid()->selectionModel()->select(window->items().index(3, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->runCommand("Remove");
    EXPECT_EQ(order(), "a,c");
    EXPECT_EQ(storedOrder(path), "a,c");
    EXPECT_EQ(window->statusPaneText(1), "2 Items.");
    EXPECT_EQ(window->statusPaneText(3), "Ready.");
    EXPECT_TRUE(dialogs.entries().isEmpty());  // no confirmation

    // The queued No answers the Remove All question, so the list is left as it was; only the Yes
    // that follows empties it.
    dialogs.answerMessage(DialogAnswer::No);
    window->runCommand("Remove All");
    EXPECT_EQ(order(), "a,c");
    dialogs.answerMessage(DialogAnswer::Yes);
    window->runCommand("Remove All");
    // The question carries trailing spaces, and the check must match them exactly.
    EXPECT_EQ(dialogs.messageTexts().last(), "Remove all the items from the list?" + QString(43, ' '));
    EXPECT_EQ(window->items().itemCount(), 0);
    // An emptied list is still saved, so the file reads back with no names; the empty message then
    // shows and the info panel's value is blank.
    EXPECT_EQ(storedOrder(path), "");
    EXPECT_TRUE(window->emptyMessageShown());
    EXPECT_EQ(window->infoPanel()->item(0, 1)->text(), "");
}

TEST_F(MainWindowTest, AClickInTheMarkColumnTogglesTheMarkAndSaves) {
    const QString path = writeList("Films", {"a", "b"});
    open();
    QWidget* viewport = window->grid()->viewport();
    const QRect cell = window->grid()->visualRect(window->items().index(1, 0));
    // Items written by writeList read as marked, as row 0 still does in the saved file; a click on
    // row 1's mark column clears its mark, and the change reaches the file.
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
    // With the root chosen the grid is empty, and an add then fills the grid while the Films file
    // keeps only old.avi.
    EXPECT_EQ(window->items().itemCount(), 0);
    addAndWait({media("new.avi")});
    EXPECT_EQ(order(), "new.avi");
    EXPECT_EQ(storedOrder(path), "old.avi");

    // "Add" with the root selected loads the first list first and keeps its items.
    emit window->tree()->nodeClicked(window->tree()->root());
    // The zero-byte zero.avi is left out of the add, so only clip.mp4 is appended after the loaded
    // old.avi.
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
    // The new item's author tag comes from the TagAuthor option set in SetUp.
    EXPECT_EQ(window->items().cell(1, ItemColumn::TagAuth), "Me");
    EXPECT_EQ(window->statusPaneText(1), "2 Items.");
    EXPECT_FALSE(window->emptyMessageShown());
}

TEST_F(MainWindowTest, AddingAsksAboutDuplicatesAndShowsItsWindow) {
    writeList("Films", {"a.avi"});
    open();
    const QString a = window->items().cell(0, ItemColumn::Source);
    // No answers the duplicate question for a, so a is not added twice and only b joins; the
    // question comes exactly once.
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
    // The adding window goes away on its own after the run, so the test polls for it for up to
    // twenty seconds.
    ASSERT_EVENTUALLY(window->addingWindow() == nullptr, 20000);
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
    // The external player is handed the item's source path wrapped in double quotes.
    emit dialog->infoValue(0)->linkActivated("play");  // the file name opens the external player
    EXPECT_EQ(playerLog.externalArguments, QStringList{'"' + window->items().cell(0, ItemColumn::Source) + '"'});
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    EXPECT_FALSE(dialog->previousButton()->isEnabled());
    EXPECT_TRUE(dialog->nextButton()->isEnabled());
    EXPECT_FALSE(dialog->sizeField()->isEnabled());

    dialog->sizeChoice()->click();
    EXPECT_TRUE(dialog->applyButton()->isEnabled());
    EXPECT_TRUE(dialog->sizeField()->isEnabled());
    // The third preset fills the size field with 718; Apply shows it as 718 MB in the Range column
    // and saves 718 as RangeMB.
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
    // Five minutes is past the item's 0:01:00 length from writeList, so the picker falls back to
    // 0:01:00.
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
    // The dot is refused with the Numbers only tip, so typing 7.5 leaves 75.
    QTest::keyClicks(dialog->sizeField(), "7.5");
    EXPECT_EQ(dialog->sizeField()->text(), "75");
    EXPECT_EQ(dialogs.tips(), QStringList{"Numbers only."});

    // A refused OK leaves the dialog open.
    dialog->sizeField()->setText("8617");
    // OK refuses 8617 with a message naming the field, and the dialog stays visible until reject
    // closes it.
    dialog->okButton()->click();
    EXPECT_EQ(dialogs.messageTexts().last(), "'File size limit (MB)' field is to long.         ");
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
}

TEST_F(MainWindowTest, DoubleClickOpensTheRangePageOnTheRangeColumn) {
    writeList("Films", {"a.avi"});
    open();
    const QRect range = window->grid()->visualRect(window->items().index(0, ColumnIndex(ItemColumn::Range)));
    // A double-click on the Range cell opens the properties dialog straight on the Range page.
    QTest::mouseDClick(window->grid()->viewport(), Qt::LeftButton, {}, range.center());
    auto* dialog = window->findChild<ItemPropertiesDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tabs()->currentIndex(), ItemPropertiesDialog::RangePage);
    EXPECT_EQ(dialog->infoValue(9)->text(), "MONO");
    dialog->reject();
}

TEST_F(MainWindowTest, DroppedFilesAreAddedFoldersAndEmptyFilesAreNot) {
    writeList("Films", {});
    open();
    QMimeData data;
    // The drop carries three URLs: a 10-byte file, the media folder itself and a zero-byte file;
    // only the first becomes an item.
    data.setUrls({QUrl::fromLocalFile(media("clip.avi")), QUrl::fromLocalFile(mediaDir.path()),
                  QUrl::fromLocalFile(media("zero.avi", 0))});
    QWidget* target = window->emptyPanel();
    ASSERT_TRUE(window->emptyMessageShown());
    QSignalSpy done(window.get(), &MainWindow::addingFinished);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter goes in before the drop, as in a real drag, to the panel shown for an empty
    // list.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The add may already have finished inside sendEvent, so one counted emission passes without
    // waiting.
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
    // DrowProgress with 50 writes 50% into the cell; the bar is then checked on a grab of the
    // viewport.
    window->items().DrowProgress(0, "50", true);
    EXPECT_EQ(window->items().cell(0, ItemColumn::Progress), "50%");
    const QRect cell = window->grid()->visualRect(window->items().index(0, ColumnIndex(ItemColumn::Progress)));
    const QImage shot = window->grid()->viewport()->grab().toImage();
    const QRect bar = ItemGridDelegate::BarRect(cell);
    const int y = bar.top() + 3;
    // Just left of the half-way point the gradient has reached the application red; at three
    // quarters, past the done fraction, the bar is plain white.
    const QColor nearEnd = shot.pixelColor(bar.left() + bar.width() / 2 - 3, y);
    EXPECT_GT(nearEnd.red(), 200);
    EXPECT_LT(nearEnd.green(), 60);
    EXPECT_EQ(shot.pixelColor(bar.left() + bar.width() * 3 / 4, y), QColor(Qt::white));
    EXPECT_GT(shot.pixelColor(bar.left() + 2, y).green(), 200);  // the gradient starts white
    // At the bar's middle row, its left and right edges are the black frame.
    EXPECT_EQ(shot.pixelColor(bar.left(), bar.center().y()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(bar.right(), bar.center().y()), QColor(Qt::black));
}

}  // namespace
}  // namespace quorvex
