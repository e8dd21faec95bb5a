#pragma once
// Draws the item grid's own cells: the mark and kind icons of the first two columns and the
// progress cell (a white-to-application-colour bar over the done fraction, the status text
// centred over it, framed in black).

#include <QColor>
#include <QIcon>
#include <QStyledItemDelegate>

#include <array>

namespace quorvex {

class ItemGridDelegate : public QStyledItemDelegate {
public:
    explicit ItemGridDelegate(QObject* parent = nullptr);

    void setBarColour(const QColor& colour) { barColour_ = colour; }
    const QColor& barColour() const { return barColour_; }
    // Row under the mouse (hot tracking); -1 for none.
    void setHotRow(int row) { hotRow_ = row; }
    int hotRow() const { return hotRow_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The rectangle of a progress cell that holds the bar: inset 2 pixels left, top and right
    // and 1 pixel at the bottom.
    static QRect BarRect(const QRect& cell);

private:
    void paintProgress(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                       bool muted) const;

    QColor barColour_;
    int hotRow_ = -1;
    std::array<QIcon, 4> icons_;  // by icon number: not marked, marked, video, sound only
};

}  // namespace quorvex
