#pragma once
// The items a run works on: copies taken at Start (the marked items, in list order), each with
// the identity of the item it came from and its position in the list then. The run reads only
// these copies, so switching, reordering or editing lists during a run never changes what it
// converts; its results go back to the items by identity (IToolHost::showItemProgress).

#include "app/lists/ItemRow.h"

#include <QString>

#include <memory>
#include <vector>

namespace quorvex {

class ItemListModel;

struct RunItem {
    quint64 id = 0;
    int position = 0;  // from 1, the item's place in its list at Start ("[123]" in names)
    ItemRow row;

    const QString& cell(ItemColumn column) const { return row.cell(column); }
};

struct RunItems {
    QString list;  // the list the items came from (IToolHost::listKey)
    std::vector<RunItem> items;
    // Keeps the host aware that a run still reports to this list (IToolHost::holdList).
    std::shared_ptr<void> hold;

    int count() const { return static_cast<int>(items.size()); }
    bool empty() const { return items.empty(); }
    const RunItem& at(int index) const { return items.at(static_cast<size_t>(index)); }
};

// The marked items of `model`, in list order.
std::vector<RunItem> MarkedItems(const ItemListModel& model);
// The item at `row` alone (the splitter's), marked or not; none for a row that does not exist.
std::vector<RunItem> ItemAt(const ItemListModel& model, int row);

}  // namespace quorvex
