/*
 * Row operations on an ItemListModel: moving the selected item, removing sets of rows, marking,
 * and totals for the status line and the audio-CD bar. A move first works out a target row, then
 * swaps the two rows' contents column by column, so the rows keep their positions and only their
 * data changes.
 */
#include "app/lists/ItemCommands.h"

#include "app/common/TimeText.h"

#include <algorithm>
#include <cmath>

namespace quorvex {

// It returns -1 when nothing can move. Examples: Up from row 0, Down or ToLast from the last row,
// or an out-of-range selection. ToFirst from row 0 with three rows returns 0, and the swap below
// ignores equal rows.
int MoveTargetRow(MoveCommand command, int selectedRow, int rowCount) {
    if (selectedRow < 0 || selectedRow >= rowCount) return -1;
    switch (command) {
        case MoveCommand::Up:
            return selectedRow >= 1 ? selectedRow - 1 : -1;
        case MoveCommand::Down:
            return selectedRow < rowCount - 1 ? selectedRow + 1 : -1;
        case MoveCommand::ToFirst:
            return rowCount >= 2 ? 0 : -1;
        case MoveCommand::ToLast:
            return rowCount >= 2 && selectedRow < rowCount - 1 ? rowCount - 1 : -1;
    }
    return -1;
}

void ExchangeItems(ItemListModel& model, int rowA, int rowB) {
    if (rowA == rowB || rowA < 0 || rowB < 0 || rowA >= model.itemCount() || rowB >= model.itemCount()) return;
    // Both rows are copied before writing, because rowA's cells are overwritten before rowB is
    // filled.
    const ItemRow a = model.item(rowA);
    const ItemRow b = model.item(rowB);
    for (int column = 0; column < kItemColumnCount; ++column) {
        const auto key = static_cast<ItemColumn>(column);
        model.setCell(rowA, key, b.cell(key));
        model.setCell(rowB, key, a.cell(key));
    }
    // The mark is passed on as a bool, so any icon other than kIconMarked arrives as unmarked.
    model.setMarked(rowA, b.markIcon == kIconMarked);
    model.setMarked(rowB, a.markIcon == kIconMarked);
    model.setKindIcon(rowA, b.kindIcon);
    model.setKindIcon(rowB, a.kindIcon);
}

int MoveSelectedItem(ItemListModel& model, MoveCommand command, int selectedRow) {
    if (model.itemCount() == 0) return -1;
    const int target = MoveTargetRow(command, selectedRow, model.itemCount());
    // When no move is possible the selection stays where it was.
    if (target < 0) return selectedRow;
    ExchangeItems(model, selectedRow, target);
    return target;
}

int RemoveRows(ItemListModel& model, QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    // Duplicates and out-of-range rows are dropped, so {3,3,9} on five rows removes only row 3.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int r) { return r < 0 || r >= model.itemCount(); }),
               rows.end());
    if (rows.isEmpty()) return model.itemCount() > 0 ? 0 : -1;
    // From the bottom up, so that the rows still to delete keep their numbers.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) model.removeItem(*it);
    if (model.itemCount() == 0) return -1;
    // The new selection is the lowest removed row, clamped to the new last row. Removing {1,3}
    // from five rows leaves three and selects 1. Removing {4} selects 3.
    return std::min(rows.first(), model.itemCount() - 1);
}

void MarkUnmarkAll(ItemListModel& model) {
    bool anyMarked = false;
    // If any row is marked, all are unmarked. Otherwise all are marked.
    for (int row = 0; row < model.itemCount() && !anyMarked; ++row) anyMarked = model.isMarked(row);
    model.setAllMarked(!anyMarked);
}

void ToggleMark(ItemListModel& model, int row) { model.setMarked(row, !model.isMarked(row)); }

qint64 TotalItemSeconds(const ItemListModel& model) { return TotalItemSeconds(model.items()); }

qint64 TotalItemSeconds(const std::vector<ItemRow>& items) {
    qint64 total = 0;
    // Each item's Time text is converted to seconds and added to the total.
    for (const ItemRow& item : items) total += TimeStringToSeconds(item.cell(ItemColumn::Time));
    return total;
}

QString ItemCountStatusText(int count) { return QString::number(count) + QStringLiteral(" Items."); }

QString TotalTimeStatusText(qint64 seconds) { return QStringLiteral("Total Time Length: ") + TotalTimeText(seconds); }

AudioCdCapacity AudioCdCapacityOf(qint64 totalSeconds, int itemCount) {
    AudioCdCapacity capacity;
    const double minutes = double(totalSeconds) / 60.0;
    // lround rounds halves up, so 4830 s, which is 80.5 min, shows 81 and is too big, while 4824
    // s, which is 80.4 min, shows 80 and fits.
    capacity.barValue = int(std::lround(minutes));
    // The warning follows the whole minutes shown: 80.4 minutes still read "80 Min".
    capacity.tooBig = capacity.barValue > 80;
    if (capacity.tooBig) {
        capacity.line = QStringLiteral("Data is to big (more then 80 min). Please remove some tracks.");
    } else {
        capacity.line = QStringLiteral("Data Size: ") + QString::number(itemCount) + QStringLiteral(" files, ") +
                        QString::number(capacity.barValue) + QStringLiteral(" Min / 80 Min.");
    }
    return capacity;
}

}  // namespace quorvex
