#pragma once
// What the item commands of the main window do to the open list, free of widgets: moves,
// removing, marking, and the status bar texts. Callers save the list afterwards.

#include "app/lists/ItemListModel.h"

#include <QList>
#include <QString>

namespace quorvex {

enum class MoveCommand { Up, Down, ToFirst, ToLast };

// The row the selected item is exchanged with, or -1 when the command's condition does not
// hold (the list is still saved then). Rows are 0-based.
int MoveTargetRow(MoveCommand command, int selectedRow, int rowCount);

// Exchanges two items completely: every cell, the mark and the kind icon.
void ExchangeItems(ItemListModel& model, int rowA, int rowB);

// Runs a move on the selected row. Returns the row to select afterwards: the target when the
// item moved, the same row when nothing moved, -1 for an empty list (nothing to save then).
int MoveSelectedItem(ItemListModel& model, MoveCommand command, int selectedRow);

// Deletes the given rows (any order, duplicates allowed). Returns the row to keep selected:
// the row that took the place of the first deleted one, clamped to the list; -1 when the list
// is empty afterwards.
int RemoveRows(ItemListModel& model, QList<int> rows);

// Unmarks every item when at least one is marked, otherwise marks them all.
void MarkUnmarkAll(ItemListModel& model);

// Flips one item's mark.
void ToggleMark(ItemListModel& model, int row);

// Sum of the items' durations (the Time cells) in whole seconds.
qint64 TotalItemSeconds(const ItemListModel& model);
qint64 TotalItemSeconds(const std::vector<ItemRow>& items);

// Status bar panes: "<n> Items." and "Total Time Length: <total>".
QString ItemCountStatusText(int count);
QString TotalTimeStatusText(qint64 seconds);
inline constexpr char kReadyStatusText[] = "Ready.";

// The audio CD window's capacity display for the list: the bar runs from 0 to 83 minutes.
struct AudioCdCapacity {
    int barValue = 0;     // total minutes, rounded
    bool tooBig = false;  // more than 80 minutes: red bar, bold warning
    QString line;
};
AudioCdCapacity AudioCdCapacityOf(qint64 totalSeconds, int itemCount);

}  // namespace quorvex
