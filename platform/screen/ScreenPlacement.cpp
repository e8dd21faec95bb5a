#include "platform/screen/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace quorvex {

void PlaceFullyOnScreen(QWidget* window) {
    if (!window) return;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->isVisible() ? owner->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Before the first show the desktop's frame is unknown; the title bar is its tallest part.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int frame = 4;
    const QSize room(area.width() - 2 * frame, area.height() - titleBar - frame);
    if (room.width() <= 0 || room.height() <= 0) return;
    // A window's layout makes it at least as large as its contents need when it is shown,
    // whatever size it was given before: place it at the size it will have.
    QSize wanted = window->size();
    if (window->layout()) wanted = wanted.expandedTo(window->minimumSizeHint());
    const QSize size = wanted.boundedTo(room);
    if (size != window->size()) window->resize(size);

    const QPoint centre = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(centre);
    const int left = qBound(area.left() + frame, placed.left(), area.right() - frame - size.width() + 1);
    const int top = qBound(area.top() + titleBar, placed.top(), area.bottom() - frame - size.height() + 1);
    // move() places the frame on some desktops and the client area on others: aim the client
    // area, which already leaves the title bar's room above it.
    window->move(left, top);
}

}  // namespace quorvex
