#pragma once
// The part of an item that every conversion job writes into the control the same way: its range
// (only when the item is not "whole file") and its three tags with the name placeholders filled.

#include <QString>

namespace quorvex {

class IConversionControl;
class ItemListModel;

// `row` from 0; `position` from 1 for the "[123]" placeholder; `formatCode` for
// "[convert_extension]". Returns the length in seconds of the range it wrote, 0 when it wrote
// none (the joiner measures its final stage against it).
int WriteItemRangeAndTags(const ItemListModel& items, int row, int position, const QString& formatCode,
                          IConversionControl& control);
// The tags alone, for a job whose range is not the item's (the joiner's joined file carries the
// first item's tags).
void WriteItemTags(const ItemListModel& items, int row, int position, const QString& formatCode,
                   IConversionControl& control);

}  // namespace quorvex
