/*
 * Tests the item commands on an ItemListModel: moves done as exchanges, removal of selected rows
 * with the selection that follows, marking, status texts and audio CD capacity. FillNumbered gives
 * every row a distinct name, distinct cells and alternating icons, so a row that went to the wrong
 * place shows in the comparisons. Order() reduces a model to its names for compact checks.
 */
#include "app/lists/ItemCommands.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Items named "1" … "n" with alternating marks and kinds, so an exchange shows in every part.
void FillNumbered(ItemListModel& model, int count) {
    // Odd rows are marked videos and even rows are unmarked and sound-only. Cells from index 2 on
    // get "row/column", and the File cell is then set to the bare row number that Order reads.
    for (int i = 1; i <= count; ++i) {
        ItemRow row;
        row.markIcon = i % 2 ? kIconMarked : kIconNotMarked;
        row.kindIcon = i % 2 ? kIconVideo : kIconSoundOnly;
        for (int c = 2; c < kItemColumnCount; ++c) row.cells[c] = QString::number(i) + "/" + QString::number(c);
        row.cell(ItemColumn::File) = QString::number(i);
        model.appendItem(row);
    }
}

// The File cells joined by commas, e.g. "1,2,3".
QString Order(const ItemListModel& model) {
    QStringList names;
    for (const ItemRow& item : model.items()) names << item.cell(ItemColumn::File);
    return names.join(',');
}

struct MoveCase {
    MoveCommand command;
    int selected;   // 0-based
    QString order;  // afterwards
    int newSelected;
};

// Moves exchange two items rather than shift the ones between: ToFirst on index 2 swaps items 1
// and 3, giving "3,2,1,4,5". The return value is the target's index, where the selection goes.
TEST(ItemMoves, ExchangeTheSelectedItemWithItsTarget) {
    const MoveCase cases[] = {
        {MoveCommand::ToFirst, 2, "3,2,1,4,5", 0},  // the second item stays where it was
        {MoveCommand::ToLast, 1, "1,5,3,4,2", 4},  {MoveCommand::Up, 3, "1,2,4,3,5", 2},
        {MoveCommand::Down, 0, "2,1,3,4,5", 1},    {MoveCommand::Up, 0, "1,2,3,4,5", 0},  // first item: nothing moves
        {MoveCommand::Down, 4, "1,2,3,4,5", 4},                                           // last item
        {MoveCommand::ToLast, 4, "1,2,3,4,5", 4},                                         // already last
        {MoveCommand::ToFirst, 0, "1,2,3,4,5", 0},                                        // exchanging with itself
    };
    // A fresh model for each case, so one case's move cannot affect the next.
    for (const MoveCase& c : cases) {
        ItemListModel model;
        FillNumbered(model, 5);
        EXPECT_EQ(MoveSelectedItem(model, c.command, c.selected), c.newSelected) << c.order.toStdString();
        EXPECT_EQ(Order(model), c.order);
    }
}

// Whole rows are compared, so the icons and every cell have to travel with the exchange.
TEST(ItemMoves, AnExchangeCarriesEveryCellTheMarkAndTheKind) {
    ItemListModel model;
    FillNumbered(model, 2);
    const ItemRow first = model.item(0);
    const ItemRow second = model.item(1);
    MoveSelectedItem(model, MoveCommand::Down, 0);
    EXPECT_EQ(model.item(0), second);
    EXPECT_EQ(model.item(1), first);
}

TEST(ItemMoves, OneItemOrNoneMovesNothing) {
    ItemListModel one;
    FillNumbered(one, 1);
    EXPECT_EQ(MoveSelectedItem(one, MoveCommand::ToFirst, 0), 0);
    EXPECT_EQ(MoveSelectedItem(one, MoveCommand::ToLast, 0), 0);
    ItemListModel none;
    // An empty model gives -1, meaning there is no selection.
    EXPECT_EQ(MoveSelectedItem(none, MoveCommand::Up, 0), -1);
}

TEST(ItemRemoval, DeletesEverySelectedRowAndKeepsASelection) {
    ItemListModel model;
    FillNumbered(model, 6);
    // The selection is unsorted and lists row 1 twice, yet only rows 1, 2 and 4 (items 2, 3 and 5)
    // go, and 1 comes back as the new selection.
    EXPECT_EQ(RemoveRows(model, {4, 1, 2, 1}), 1);
    EXPECT_EQ(Order(model), "1,4,6");
    EXPECT_EQ(RemoveRows(model, {2}), 1);  // the last row went: its neighbour above is selected
    EXPECT_EQ(Order(model), "1,4");
    // Removing every row leaves no selection, so the result is -1.
    EXPECT_EQ(RemoveRows(model, {0, 1}), -1);
    EXPECT_EQ(model.itemCount(), 0);
}

TEST(ItemMarks, MarkUnmarkAllUnmarksWhenAnyIsMarked) {
    ItemListModel model;
    FillNumbered(model, 3);  // 1 and 3 marked
    // Rows 1 and 3 start marked, so the first call unmarks all of them; the second call, with none
    // marked, marks them all.
    MarkUnmarkAll(model);
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(model.isMarked(r));
    MarkUnmarkAll(model);
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(model.isMarked(r));
    ToggleMark(model, 1);
    EXPECT_FALSE(model.isMarked(1));
    EXPECT_TRUE(model.isMarked(0));
}

TEST(StatusTexts, CountAndTotalTime) {
    ItemListModel model;
    FillNumbered(model, 2);
    model.setCell(0, ItemColumn::Time, "0:01:30");
    model.setCell(1, ItemColumn::Time, "1:00:00");
    EXPECT_EQ(ItemCountStatusText(model.itemCount()), "2 Items.");
    // 90 s + 3600 s = 3690 s, shown as 01:01:30 with two-digit hours.
    EXPECT_EQ(TotalTimeStatusText(TotalItemSeconds(model)), "Total Time Length: 01:01:30");
    EXPECT_EQ(TotalTimeStatusText(0), "Total Time Length: 00:00:00");
}

TEST(AudioCdCapacity, EightyMinutesFitEightyOneDoNot) {
    const QString warning = "Data is to big (more then 80 min). Please remove some tracks.";
    // The warning follows the whole minutes shown, so its edge is half a minute past 80.
    const struct {
        qint64 seconds;
        int bar;
        const char* line;
    } cases[] = {
        {0, 0, "Data Size: 12 files, 0 Min / 80 Min."},
        {4800, 80, "Data Size: 12 files, 80 Min / 80 Min."},  // 80:00
        {4824, 80, "Data Size: 12 files, 80 Min / 80 Min."},  // 80.4 minutes
        {4829, 80, "Data Size: 12 files, 80 Min / 80 Min."},  // 80:29
        {4831, 81, nullptr},                                  // 80:31
        {4860, 81, nullptr},                                  // 81:00
        {4769, 79, "Data Size: 12 files, 79 Min / 80 Min."},  // 79:29 rounds down
        {4771, 80, "Data Size: 12 files, 80 Min / 80 Min."},  // 79:31 rounds up
    };
    for (const auto& c : cases) {
        // 12 is the file count that appears in the line. The bar shows the rounded minutes, and
        // whenever tooBig is set the line is replaced by the warning, e.g. 4831 s = 80.52 min
        // rounds to 81.
        const AudioCdCapacity capacity = AudioCdCapacityOf(c.seconds, 12);
        EXPECT_EQ(capacity.barValue, c.bar) << c.seconds;
        EXPECT_EQ(capacity.tooBig, c.line == nullptr) << c.seconds;
        EXPECT_EQ(capacity.line, c.line ? QString(c.line) : warning) << c.seconds;
    }
}

}  // namespace
}  // namespace quorvex
