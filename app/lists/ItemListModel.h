#pragma once
// The items of the open list, one row per item in list order. It is the only in-memory store of
// the items: the grid shows it, the tools read and update cells by row and column key, and the
// list file is written from it.
//
// Rows are numbered from 0 here (Qt's convention); an item's position shown to the user and
// used in output names is row + 1.

#include "app/lists/ItemRow.h"

#include <QAbstractTableModel>

#include <vector>

namespace quorvex {

class ItemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The icon number of the Inc and Type columns, for the grid's image list.
    static constexpr int IconNumberRole = Qt::UserRole + 1;
    // The progress fraction 0..1 of the Progress column, for its bar.
    static constexpr int ProgressFractionRole = Qt::UserRole + 2;
    // True for every cell of an item whose source is missing, which the grid draws muted.
    static constexpr int SourceMissingRole = Qt::UserRole + 3;

    explicit ItemListModel(QObject* parent = nullptr);

    // What the progress cell of an item whose source is missing shows instead of its status.
    static constexpr char kSourceMissingText[] = "File not found.";

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int itemCount() const { return static_cast<int>(rows_.size()); }
    const ItemRow& item(int row) const { return rows_.at(static_cast<size_t>(row)); }
    const std::vector<ItemRow>& items() const { return rows_; }

    // Empty text for a row or key that does not exist.
    QString cell(int row, ItemColumn column) const;
    QString cell(int row, const QString& key) const;
    void setCell(int row, ItemColumn column, const QString& text);
    void setCell(int row, const QString& key, const QString& text);

    // The row of the item with identity `id` (ItemRow::id), -1 when it is no longer here.
    int rowOf(quint64 id) const;

    int markIcon(int row) const;
    int kindIcon(int row) const;
    bool isMarked(int row) const { return markIcon(row) == kIconMarked; }
    void setMarked(int row, bool marked);
    // Every item at once, told to the views as one change.
    void setAllMarked(bool marked);
    void setKindIcon(int row, int icon);
    // Whether the item's source file is missing: such a row shows kSourceMissingText in its
    // progress cell and muted text (SourceMissingRole); its cells themselves keep what the file
    // holds.
    bool isSourceMissing(int row) const;
    void setSourceMissing(int row, bool missing);

    void appendItem(ItemRow row);
    // Adds items after the last one, told to the views as one insertion (the rest of a list
    // whose first items are shown already); each gets a new identity.
    void appendItems(std::vector<ItemRow> rows);
    void setItems(std::vector<ItemRow> rows);
    void removeItem(int row);
    // Moves one item to position `to` (both 0-based); false when either is out of range.
    bool moveItem(int from, int to);
    void clearItems();

    // Sets an item's progress display. With isPercent false the text is shown and the bar is
    // empty. With isPercent true the text is a number of percent: the bar takes its fraction and
    // the cell shows the whole number followed by "%" (0 shows as "%").
    void DrowProgress(int row, const QString& text, bool isPercent);
    double progressFraction(int row) const;

private:
    bool validRow(int row) const { return row >= 0 && row < itemCount(); }
    void emitRowChanged(int row, ItemColumn first, ItemColumn last);
    // Gives every row without an identity, or with one an earlier row already has, a new one.
    void giveIdentities();

    std::vector<ItemRow> rows_;
    mutable int lastFound_ = 0;
};

}  // namespace quorvex
