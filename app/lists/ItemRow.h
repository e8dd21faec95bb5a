#pragma once
// One item of a list: the texts of its cells and the icons of its first two columns.

#include "app/lists/ItemColumns.h"

#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

#include <array>

namespace quorvex {

// The texts of one item's cells by column index. Copies share the texts until one of them
// changes a cell, so that copying a whole list (a save's copy of the items) costs one counter
// per item, not one per cell.
class ItemCells {
public:
    ItemCells() : d_(new Data) {}

    const QString& operator[](int column) const { return d_->texts[static_cast<size_t>(column)]; }
    QString& operator[](int column) { return d_->texts[static_cast<size_t>(column)]; }

    friend bool operator==(const ItemCells& a, const ItemCells& b) {
        return a.d_ == b.d_ || a.d_->texts == b.d_->texts;
    }

private:
    struct Data : QSharedData {
        std::array<QString, kItemColumnCount> texts;
    };
    QSharedDataPointer<Data> d_;
};

struct ItemRow {
    int markIcon = kIconMarked;
    int kindIcon = kIconVideo;
    // Cells by column index; the cells of the two icon columns stay empty.
    ItemCells cells;
    // Who the item is while it is in memory: a run works on copies of the items and sends its
    // results back to the item with this number, wherever moves have put it. Given by the model
    // (0 until then); not part of the item's content, so not compared and not saved.
    quint64 id = 0;
    // The source file was not there when the list was last looked at (an unplugged disk, a
    // renamed folder). Such an item is kept and shown as missing, never written to the file as
    // such: it is whole again once its file is back.
    bool sourceMissing = false;

    const QString& cell(ItemColumn column) const { return cells[ColumnIndex(column)]; }
    QString& cell(ItemColumn column) { return cells[ColumnIndex(column)]; }

    friend bool operator==(const ItemRow& a, const ItemRow& b) {
        return a.markIcon == b.markIcon && a.kindIcon == b.kindIcon && a.cells == b.cells;
    }
};

// The two-line summary of the item's streams kept in the COL_FILE_INFO cell.
QString BuildItemSummary(const QString& videoCodec, const QString& resolution, const QString& frameRate,
                         const QString& audioCodec, const QString& sampleRate, const QString& audioBitrate,
                         int channels);

}  // namespace quorvex
