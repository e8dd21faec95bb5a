#pragma once
// One item of a list: the texts of its cells and the icons of its first two columns.

#include "app/lists/ItemColumns.h"

#include <QString>

#include <array>

namespace quorvex {

struct ItemRow {
    int markIcon = kIconMarked;
    int kindIcon = kIconVideo;
    // Cells by column index; the cells of the two icon columns stay empty.
    std::array<QString, kItemColumnCount> cells;

    const QString& cell(ItemColumn column) const { return cells[ColumnIndex(column)]; }
    QString& cell(ItemColumn column) { return cells[ColumnIndex(column)]; }

    friend bool operator==(const ItemRow&, const ItemRow&) = default;
};

// The two-line summary of the item's streams kept in the COL_FILE_INFO cell.
QString BuildItemSummary(const QString& videoCodec, const QString& resolution,
                         const QString& frameRate, const QString& audioCodec,
                         const QString& sampleRate, const QString& audioBitrate, int channels);

}  // namespace quorvex
