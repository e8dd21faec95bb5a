/*
 * Builds a run's item copies from a list model, each with the row's id, its position from 1 and a
 * copy of the row.
 */
#include "app/tools/RunItems.h"

#include "app/lists/ItemListModel.h"

namespace quorvex {

std::vector<RunItem> MarkedItems(const ItemListModel& model) {
    std::vector<RunItem> items;
    for (int row = 0; row < model.itemCount(); ++row) {
        if (!model.isMarked(row)) continue;
        const ItemRow& item = model.item(row);
        items.push_back({item.id, row + 1, item});
    }
    return items;
}

std::vector<RunItem> ItemAt(const ItemListModel& model, int row) {
    // A row outside the model gives an empty list instead of reaching model.item.
    if (row < 0 || row >= model.itemCount()) return {};
    const ItemRow& item = model.item(row);
    return {{item.id, row + 1, item}};
}

}  // namespace quorvex
