/*
 * Holds the list's items as a vector of ItemRow and serves them to Qt views as a table, one row
 * per item and one column per ItemColumn. Each mutator checks the row, changes the vector and
 * tells the views through dataChanged or through a begin/end insert, remove, move or reset pair,
 * which must bracket the vector change. Items get process-wide identities from NewItemId as they
 * enter, so rowOf can find an item again after moves; rowOf caches its last hit in lastFound_.
 * Progress is kept as two cells, a display text and a fraction that the bar role reads back.
 */
#include "app/lists/ItemListModel.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

namespace quorvex {

namespace {

// The counter is shared by every model in the process and starts at 1, so 0 stays free to mean "no
// identity yet"; being atomic, it can number items from any thread.
quint64 NewItemId() {
    static std::atomic<quint64> next{1};
    return next++;
}

// Percent texts come from the tools as plain numbers; a number typed in the user's locale is
// accepted too. Anything else counts as 0.
double PercentValue(const QString& text) {
    // The C locale is tried first, so "12.5" from a tool reads as 12.5 even where the user's
    // locale writes decimals with a comma; only when that fails is the user's locale tried.
    // Non-finite results such as "inf" also give 0.
    bool ok = false;
    double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) value = QLocale().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The whole percent without leading zeros; 0 gives an empty text.
QString WholePercentText(double percent) {
    // Example: 42.6 rounds to 43 and gives "43"; 0.4 rounds to 0 and gives empty text.
    const double rounded = std::round(percent);
    if (rounded == 0.0) return {};
    return QString::number(rounded, 'f', 0);
}

}  // namespace

ItemListModel::ItemListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ItemListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : itemCount(); }

int ItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kItemColumnCount; }

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    // An invalid index or an out-of-range row gives an empty QVariant for every role.
    if (!index.isValid() || !validRow(index.row())) return {};
    const auto column = static_cast<ItemColumn>(index.column());
    const ItemRow& row = rows_[static_cast<size_t>(index.row())];
    // Icon numbers exist only for the Inc and Type columns; other columns give nothing for this
    // role.
    if (role == IconNumberRole) {
        if (column == ItemColumn::Inc) return row.markIcon;
        if (column == ItemColumn::Type) return row.kindIcon;
        return {};
    }
    // A missing source draws an empty bar, whatever the Percent cell holds.
    if (role == ProgressFractionRole && column == ItemColumn::Progress) {
        return row.sourceMissing ? 0.0 : progressFraction(index.row());
    }
    // Only the shown text is replaced: EditRole still returns the stored cell, so the item's real
    // status is kept.
    if (row.sourceMissing && role == Qt::DisplayRole && column == ItemColumn::Progress)
        return QString::fromLatin1(kSourceMissingText);
    if (role == Qt::DisplayRole || role == Qt::EditRole) return row.cells[index.column()];
    if (role == SourceMissingRole) return row.sourceMissing;
    return {};
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers are given; UserRole returns the column's key text from ColumnInfo.
    if (orientation != Qt::Horizontal || section < 0 || section >= kItemColumnCount) return {};
    const ItemColumnInfo& info = ColumnInfo(static_cast<ItemColumn>(section));
    if (role == Qt::DisplayRole) return QString::fromLatin1(info.header);
    if (role == Qt::UserRole) return QString::fromLatin1(info.key);
    return {};
}

QString ItemListModel::cell(int row, ItemColumn column) const {
    return validRow(row) ? rows_[static_cast<size_t>(row)].cell(column) : QString();
}

QString ItemListModel::cell(int row, const QString& key) const {
    const auto column = ColumnByKey(key);
    // An unknown key gives empty text, the same as a bad row.
    return column ? cell(row, *column) : QString();
}

void ItemListModel::setCell(int row, ItemColumn column, const QString& text) {
    if (!validRow(row)) return;
    rows_[static_cast<size_t>(row)].cell(column) = text;
    emitRowChanged(row, column, column);
}

void ItemListModel::setCell(int row, const QString& key, const QString& text) {
    // An unknown key is ignored without any signal.
    if (const auto column = ColumnByKey(key)) setCell(row, *column, text);
}

int ItemListModel::markIcon(int row) const {
    return validRow(row) ? rows_[static_cast<size_t>(row)].markIcon : kIconNotMarked;
}

int ItemListModel::kindIcon(int row) const { return validRow(row) ? rows_[static_cast<size_t>(row)].kindIcon : 0; }

void ItemListModel::setMarked(int row, bool marked) {
    if (!validRow(row)) return;
    rows_[static_cast<size_t>(row)].markIcon = marked ? kIconMarked : kIconNotMarked;
    emitRowChanged(row, ItemColumn::Inc, ItemColumn::Inc);
}

void ItemListModel::setAllMarked(bool marked) {
    // With no rows, index(itemCount() - 1, ...) would be invalid, so nothing is emitted.
    if (rows_.empty()) return;
    for (ItemRow& row : rows_) row.markIcon = marked ? kIconMarked : kIconNotMarked;
    const int column = ColumnIndex(ItemColumn::Inc);
    // One dataChanged covers the Inc column from the first row to the last.
    emit dataChanged(index(0, column), index(itemCount() - 1, column));
}

void ItemListModel::setKindIcon(int row, int icon) {
    if (!validRow(row)) return;
    rows_[static_cast<size_t>(row)].kindIcon = icon;
    emitRowChanged(row, ItemColumn::Type, ItemColumn::Type);
}

bool ItemListModel::isSourceMissing(int row) const {
    return validRow(row) && rows_[static_cast<size_t>(row)].sourceMissing;
}

void ItemListModel::setSourceMissing(int row, bool missing) {
    // An unchanged flag emits nothing. A change repaints the whole row, because SourceMissingRole
    // applies to every cell and the progress text depends on the flag.
    if (!validRow(row) || rows_[static_cast<size_t>(row)].sourceMissing == missing) return;
    rows_[static_cast<size_t>(row)].sourceMissing = missing;
    emit dataChanged(index(row, 0), index(row, kItemColumnCount - 1));
}

void ItemListModel::appendItem(ItemRow row) {
    // The new row's index is the current count, so first and last are both itemCount(); rowOf
    // below only reads rows_, which is still unchanged.
    beginInsertRows({}, itemCount(), itemCount());
    // A copy of an item already here (a paste, a duplicate) is another item.
    if (row.id == 0 || rowOf(row.id) >= 0) row.id = NewItemId();
    rows_.push_back(std::move(row));
    endInsertRows();
}

void ItemListModel::appendItems(std::vector<ItemRow> rows) {
    // An empty vector returns early, because beginInsertRows with last below first is not allowed.
    if (rows.empty()) return;
    const int first = itemCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    // Each is a new item here, whatever identity it came with.
    for (ItemRow& row : rows) row.id = NewItemId();
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ItemListModel::setItems(std::vector<ItemRow> rows) {
    beginResetModel();
    // Rows are taken as given and renumbered afterwards: ids {5, 5, 0} become {5, n, m}, with n
    // and m freshly issued.
    rows_ = std::move(rows);
    giveIdentities();
    endResetModel();
}

void ItemListModel::giveIdentities() {
    // A list just read from its file has no identities yet: no need to look for repeats.
    if (std::all_of(rows_.begin(), rows_.end(), [](const ItemRow& row) { return row.id == 0; })) {
        for (ItemRow& row : rows_) row.id = NewItemId();
        return;
    }
    std::unordered_set<quint64> seen;
    seen.reserve(rows_.size());
    for (ItemRow& row : rows_) {
        // insert().second is false when an earlier row already holds this id, so only the first
        // holder keeps it.
        if (row.id == 0 || !seen.insert(row.id).second) {
            row.id = NewItemId();
            seen.insert(row.id);
        }
    }
}

int ItemListModel::rowOf(quint64 id) const {
    // 0 is never issued as an identity, so it matches nothing.
    if (id == 0) return -1;
    // Results come for the same item many times in a row: look where it was last first.
    if (validRow(lastFound_) && rows_[static_cast<size_t>(lastFound_)].id == id) return lastFound_;
    // On a cache miss the rows are scanned linearly and the hit becomes the new cache; lastFound_
    // is mutable so this const method can update it.
    for (int row = 0; row < itemCount(); ++row) {
        if (rows_[static_cast<size_t>(row)].id == id) {
            lastFound_ = row;
            return row;
        }
    }
    return -1;
}

void ItemListModel::removeItem(int row) {
    if (!validRow(row)) return;
    beginRemoveRows({}, row, row);
    // lastFound_ is not adjusted here; rowOf re-checks the id at the cached row before trusting
    // it.
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

bool ItemListModel::moveItem(int from, int to) {
    if (!validRow(from) || !validRow(to)) return false;
    if (from == to) return true;
    // Qt counts the destination before the move: moving down lands one past the target.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    // Example: moving from 1 to 3 tells Qt the destination 4. The erase shortens the vector, and
    // the insert at 3 then puts the item at row 3.
    ItemRow moving = std::move(rows_[static_cast<size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moving));
    endMoveRows();
    return true;
}

void ItemListModel::clearItems() {
    if (rows_.empty()) return;
    // A reset is used rather than a row removal; an already empty list returns early and emits
    // nothing.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ItemListModel::DrowProgress(int row, const QString& text, bool isPercent) {
    if (!validRow(row)) return;
    ItemRow& item = rows_[static_cast<size_t>(row)];
    if (isPercent) {
        // Example: "42.6" stores Percent "0.426" and Progress "43%"; "0" stores "0" and "%".
        const double percent = PercentValue(text);
        item.cell(ItemColumn::Percent) = QString::number(percent / 100.0);
        item.cell(ItemColumn::Progress) = WholePercentText(percent) + QLatin1Char('%');
    } else {
        // A status text sets the fraction to "0", so the bar is empty.
        item.cell(ItemColumn::Percent) = QStringLiteral("0");
        item.cell(ItemColumn::Progress) = text;
    }
    // Each column is signalled on its own, so no range of columns between Progress and Percent is
    // assumed.
    emitRowChanged(row, ItemColumn::Progress, ItemColumn::Progress);
    emitRowChanged(row, ItemColumn::Percent, ItemColumn::Percent);
}

double ItemListModel::progressFraction(int row) const {
    if (!validRow(row)) return 0.0;
    // The cell holds whatever text the file gave; a value outside 0..1 is clamped for drawing.
    const double fraction = PercentValue(rows_[static_cast<size_t>(row)].cell(ItemColumn::Percent));
    // Example: "1.5" draws a full bar and "-0.2" an empty one.
    return std::clamp(fraction, 0.0, 1.0);
}

void ItemListModel::emitRowChanged(int row, ItemColumn first, ItemColumn last) {
    // Covers the columns from first to last of one row, by their column indices.
    emit dataChanged(index(row, ColumnIndex(first)), index(row, ColumnIndex(last)));
}

}  // namespace quorvex
