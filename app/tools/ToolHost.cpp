#include "app/tools/ToolHost.h"

#include "app/lists/ItemListModel.h"

namespace quorvex {

// Only reports for the current list are shown, and only while the item's id still maps to a row in
// it.
void IToolHost::showItemProgress(const QString& list, quint64 id, const QString& text, bool isPercent) {
    if (list != listKey()) return;
    ItemListModel& model = items();
    const int row = model.rowOf(id);
    if (row >= 0) model.DrowProgress(row, text, isPercent);
}

}  // namespace quorvex
