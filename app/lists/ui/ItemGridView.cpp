/*
 * Sets up the item table over an ItemListModel and turns raw mouse and drag events into the view's
 * signals. Column widths come from ColumnInfo: a width of zero or less hides the column, and the
 * File column stretches. Hot tracking is shared with the delegate. The view stores the row under
 * the mouse in the delegate and repaints the viewport only when that row changes. Drops go through
 * DroppedLocalFiles, which the empty-list panel uses too.
 */
#include "app/lists/ui/ItemGridView.h"

#include "app/lists/ItemListModel.h"
#include "app/lists/ui/ItemGridDelegate.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace quorvex {

// Gives an empty list for null data or data without URLs. Non-local URLs are skipped, so a drop of
// web links alone gives an empty list.
QStringList DroppedLocalFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

ItemGridView::ItemGridView(ItemListModel* model, QWidget* parent)
    : QTableView(parent), model_(model), delegate_(new ItemGridDelegate(this)) {
    setModel(model);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are never edited in place.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // The grid takes drops but never starts a drag of its own rows.
    setDragDropMode(QAbstractItemView::DropOnly);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(false);
    // Fixed row heights keep a list of ten thousand items as quick as a short one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(20);
    for (int column = 0; column < kItemColumnCount; ++column) {
        const ItemColumnInfo& info = ColumnInfo(static_cast<ItemColumn>(column));
        if (info.width <= 0) {
            setColumnHidden(column, true);
        } else {
            setColumnWidth(column, info.width);
        }
    }
    // The file name takes what the window gives beyond the designed widths.
    horizontalHeader()->setSectionResizeMode(ColumnIndex(ItemColumn::File), QHeaderView::Stretch);
    // A reset replaces every row, so listeners hear that the selected item may have changed even
    // when no currentRowChanged signal arrives.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { emit selectedItemChanged(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { emit selectedItemChanged(); });
}

// Switching either way clears the hot row, so no stale tint remains. Mouse tracking is what
// delivers move events while no button is held.
void ItemGridView::setHotTracking(bool on) {
    hotTracking_ = on;
    setMouseTracking(on);
    delegate_->setHotRow(-1);
    viewport()->update();
}

int ItemGridView::selectedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int ItemGridView::selectedColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

QList<int> ItemGridView::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
    // The selection model does not report rows in list order, hence the sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ItemGridView::selectRow(int row, int column) {
    // A row outside the list, such as -1 or itemCount, clears the selection instead. The current
    // index stays where it was.
    if (row < 0 || row >= model_->itemCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void ItemGridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), event->globalPosition().toPoint());
}

void ItemGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The index is taken from the event position before the base handler runs. Only a left-button
    // double click on a cell emits.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton) emit cellDoubleClicked(index.row(), index.column());
}

void ItemGridView::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    if (!hotTracking_) return;
    // rowAt gives -1 below the last row, which clears the tint.
    const int row = rowAt(event->position().toPoint().y());
    if (row != delegate_->hotRow()) {
        delegate_->setHotRow(row);
        viewport()->update();
    }
}

void ItemGridView::leaveEvent(QEvent* event) {
    QTableView::leaveEvent(event);
    // Repaints only when a row was tinted, so leaving an untinted grid costs nothing.
    if (delegate_->hotRow() != -1) {
        delegate_->setHotRow(-1);
        viewport()->update();
    }
}

void ItemGridView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Move events are accepted on the same test as enter, so a drag carrying URLs stays accepted over
// every cell.
void ItemGridView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ItemGridView::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedLocalFiles(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}

}  // namespace quorvex
