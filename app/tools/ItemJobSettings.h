#pragma once
// What a tool writes into the converter control for one item of the list besides its scenario:
// the item's range and its title, author and comment tags.

#include <QString>

namespace quorvex {

class IConversionControl;
class ItemListModel;

// Writes the item's range when its "all" cell is "0"; returns the range's length in seconds
// (0 when none was written or it has no length).
int WriteItemRange(const ItemListModel& items, int row, IConversionControl& control);

// Turns tags on and writes the item's three tags with their placeholders filled in for the
// output format `formatCode` and the item's `position` (from 1).
void WriteItemTags(const ItemListModel& items, int row, IConversionControl& control, const QString& formatCode,
                   int position);

}  // namespace quorvex
