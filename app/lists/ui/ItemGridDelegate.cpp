/*
 * Paints grid cells in one of three ways by column. Progress cells get a framed gradient bar with
 * text, the Inc and Type columns get a centred icon picked by the model's icon number, and every
 * other column uses the standard painting. Before that, each cell takes the muted palette when its
 * source is missing. It also takes the hot-row tint for the row the view last set through
 * setHotRow.
 */
#include "app/lists/ui/ItemGridDelegate.h"

#include "app/lists/ItemListModel.h"
#include "app/common/ui/AppIcons.h"
#include "app/common/ui/WindowHelpers.h"

#include <QApplication>
#include <QPainter>

namespace quorvex {

ItemGridDelegate::ItemGridDelegate(QObject* parent)
    : QStyledItemDelegate(parent), barColour_(QColor(0x3d, 0x7e, 0xc8)) {
    icons_ = {AppIcon(IconId::NotMarked), AppIcon(IconId::Marked), AppIcon(IconId::VideoItem),
              AppIcon(IconId::SoundItem)};
}

QRect ItemGridDelegate::BarRect(const QRect& cell) { return cell.adjusted(2, 2, -2, -1); }

void ItemGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // An item whose file is missing is drawn muted, like a disabled entry.
    const bool muted = index.data(ItemListModel::SourceMissingRole).toBool();
    if (muted) {
        // Both normal and selected text take the disabled text colour, so a muted row stays muted
        // while selected.
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
            opt.palette.setColor(role, opt.palette.color(QPalette::Disabled, QPalette::Text));
    }
    // Selected rows skip the tint so their highlight shows unchanged.
    if (index.row() == hotRow_ && !(opt.state & QStyle::State_Selected)) {
        // Hot tracking: the row under the mouse is tinted.
        painter->fillRect(opt.rect, opt.palette.highlight().color().lighter(185));
    }
    const int column = index.column();
    if (column == ColumnIndex(ItemColumn::Progress)) {
        if (opt.state & QStyle::State_Selected) painter->fillRect(opt.rect, opt.palette.highlight());
        paintProgress(painter, opt, index, muted);
        return;
    }
    if (column == ColumnIndex(ItemColumn::Inc) || column == ColumnIndex(ItemColumn::Type)) {
        if (opt.state & QStyle::State_Selected) painter->fillRect(opt.rect, opt.palette.highlight());
        const int icon = index.data(ItemListModel::IconNumberRole).toInt();
        // Icon numbers outside the four loaded icons draw nothing, leaving just the background.
        if (icon >= 0 && icon < int(icons_.size())) {
            // At most 16 pixels, shrinking on short rows. On a 20-pixel row the side is min(16,
            // 18) = 16, centred and one pixel low.
            const int side = qMin(16, opt.rect.height() - 2);
            const QRect target(opt.rect.center().x() - side / 2, opt.rect.center().y() - side / 2 + 1, side, side);
            icons_[size_t(icon)].paint(painter, target);
        }
        return;
    }
    QStyledItemDelegate::paint(painter, opt, index);
}

void ItemGridDelegate::paintProgress(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     bool muted) const {
    const QRect bar = BarRect(option.rect);
    const double fraction = index.data(ItemListModel::ProgressFractionRole).toDouble();
    // The pen changes below are undone by restore, so later cells start from the caller's painter
    // state.
    painter->save();
    painter->fillRect(bar, Qt::white);
    if (fraction > 0) {
        QRect done = bar;
        // Any positive fraction shows at least one pixel. For 0.002 on a 200-pixel bar, truncation
        // gives 0, which is raised to 1.
        done.setWidth(qMax(1, int(bar.width() * fraction)));
        FillHorizontalGradient(*painter, done, Qt::white, barColour_);
    }
    painter->setPen(Qt::black);
    // Drawn one pixel smaller so the frame's right and bottom edges fall inside the bar.
    painter->drawRect(bar.adjusted(0, 0, -1, -1));
    if (muted) painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
    painter->drawText(bar, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
    painter->restore();
}

}  // namespace quorvex
