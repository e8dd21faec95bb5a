/*
 * Builds the empty-list placard: two centred grey labels between stretches, painted over a
 * base-coloured fill inside a dashed rounded frame. It accepts any drag that carries URLs and
 * emits filesDropped with the local files among them, the same way the grid does. Only the hint
 * text can change after construction.
 */
#include "app/lists/ui/EmptyListPanel.h"

#include "app/lists/ui/ItemGridView.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvex {

EmptyListPanel::EmptyListPanel(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    setAttribute(Qt::WA_StyledBackground, false);
    title_ = new QLabel(QStringLiteral("Empty list."), this);
    hint_ = new QLabel(QStringLiteral("Add or Drag and Drop files to here."), this);
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title_->setFont(big);
    for (QLabel* label : {title_, hint_}) {
        label->setAlignment(Qt::AlignCenter);
        // Transparent to the mouse, so the labels never stand in the way of the panel, and a drop
        // over them reaches the panel's own handlers.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(QStringLiteral("color: #6b7280;"));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(title_);
    layout->addWidget(hint_);
    layout->addStretch(1);
}

void EmptyListPanel::setHint(const QString& text) { hint_->setText(text); }
QString EmptyListPanel::hint() const { return hint_->text(); }

void EmptyListPanel::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void EmptyListPanel::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedLocalFiles(event->mimeData());
    // A drop holding only non-local URLs is left unaccepted and emits nothing.
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void EmptyListPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    QPen pen(QColor(0xb8, 0xbe, 0xc8), 2, Qt::DashLine);
    painter.setPen(pen);
    // The 12-pixel inset keeps the 2-pixel dashed pen and its rounded corners inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(12, 12, -12, -12), 10, 10);
}

}  // namespace quorvex
