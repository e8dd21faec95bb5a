/*
 * Gives the test host its item list and records what the tool asked of it: addItems builds rows
 * that cover the whole source, progressCells reads back each item's progress text, and
 * openScenarioEditor logs the position before letting the test act as the editor.
 */
#include "app/tools/testing/FakeToolHost.h"

namespace quorvex {

void FakeToolHost::addItems(const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        ItemRow row;
        row.cell(ItemColumn::File) = name;
        row.cell(ItemColumn::Source) = folder + '/' + name;
        // RangeAll "1" means the whole source, so no range settings reach the control for such an
        // item.
        row.cell(ItemColumn::RangeAll) = QStringLiteral("1");
        model.appendItem(std::move(row));
    }
}

QStringList FakeToolHost::progressCells() const {
    QStringList cells;
    for (int row = 0; row < model.itemCount(); ++row) cells << model.cell(row, ItemColumn::Progress);
    return cells;
}

void FakeToolHost::openScenarioEditor(int position) {
    editorOpenings << position;
    // The opening is recorded first, so it is counted even when no editorAction is set.
    if (editorAction) editorAction(position);
}

}  // namespace quorvex
