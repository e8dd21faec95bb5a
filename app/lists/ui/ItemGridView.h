#pragma once
// The item grid: the open list's items with their 25 keyed columns (from "COL_SOURCE" on
// hidden), several rows selectable at once, optional grid lines and hot tracking, a click on
// the mark column toggling the mark, and files dropped from a file manager.

#include <QStringList>
#include <QTableView>

namespace quorvex {

class ItemGridDelegate;
class ItemListModel;

class ItemGridView : public QTableView {
    Q_OBJECT
public:
    explicit ItemGridView(ItemListModel* model, QWidget* parent = nullptr);

    ItemListModel* itemModel() const { return model_; }
    ItemGridDelegate* gridDelegate() const { return delegate_; }

    void setHotTracking(bool on);
    bool hotTracking() const { return hotTracking_; }

    // The selected row (the current row) and column, -1 when none.
    int selectedRow() const;
    int selectedColumn() const;
    // Every selected row, in list order.
    QList<int> selectedRows() const;
    // Makes `row` the only selected row, with `column` current.
    void selectRow(int row, int column);

signals:
    // A mouse button was released over the grid (right button: the pop-up menu is due).
    void mouseReleased(Qt::MouseButton button, const QPoint& globalPos);
    void cellDoubleClicked(int row, int column);
    void filesDropped(const QStringList& paths);
    void selectedItemChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    ItemListModel* model_;
    ItemGridDelegate* delegate_;
    bool hotTracking_ = false;
};

// Local files among dropped data, in the order of the drop.
QStringList DroppedLocalFiles(const class QMimeData* data);

}  // namespace quorvex
