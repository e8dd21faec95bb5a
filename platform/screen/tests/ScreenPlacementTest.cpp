#include "platform/screen/ScreenPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "screen_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A tool window opened from an owner at any place of the screen, or with no owner, ends up
// with all of its client area on the screen's free area.
TEST(PlaceFullyOnScreen, ToolWindowsOpenWhollyOnTheScreen) {
    App();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect owner;  // empty: no owner
        QSize window;
    } cases[] = {
        {"owner low on the screen", QRect(area.left() + 50, area.bottom() - 200, 600, 180), QSize(560, 400)},
        {"owner at the right edge", QRect(area.right() - 150, area.top() + 40, 300, 300), QSize(400, 300)},
        {"owner covering the screen", area, QSize(720, 500)},
        {"window taller than the screen", QRect(area.left(), area.top(), 300, 200), QSize(300, area.height() + 200)},
        {"no owner", QRect(), QSize(640, 420)},
    };
    for (const Case& c : cases) {
        QWidget owner;
        if (!c.owner.isEmpty()) {
            owner.setGeometry(c.owner);
            owner.show();
        }
        QWidget* window = new QWidget(c.owner.isEmpty() ? nullptr : &owner, Qt::Window);
        window->resize(c.window);
        PlaceFullyOnScreen(window);
        window->show();
        EXPECT_TRUE(area.contains(window->geometry())) << c.what;
        EXPECT_GT(window->geometry().top(), area.top()) << c.what << ": room for the title bar";
        if (c.owner.isEmpty()) delete window;
    }
}

// Over an owner in the middle the window is centred on it, as a desktop would place it.
TEST(PlaceFullyOnScreen, CentredOverAnOwnerThatLeavesRoom) {
    App();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(QRect(QPoint(0, 0), QSize(area.width() / 2, area.height() / 2))
                          .translated(area.center() - QPoint(area.width() / 4, area.height() / 4)));
    owner.show();
    auto* window = new QWidget(&owner, Qt::Window);
    window->resize(200, 100);
    PlaceFullyOnScreen(window);
    EXPECT_LE((window->geometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace quorvex
