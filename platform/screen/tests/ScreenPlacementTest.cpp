#include "platform/screen/ScreenPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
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
        int contentHeight = 0;  // a layout whose contents need this much, more than the size given
    } cases[] = {
        {"owner low on the screen", QRect(area.left() + 50, area.bottom() - 200, 600, 180), QSize(560, 400)},
        {"owner at the right edge", QRect(area.right() - 150, area.top() + 40, 300, 300), QSize(400, 300)},
        {"owner covering the screen", area, QSize(720, 500)},
        {"window taller than the screen", QRect(area.left(), area.top(), 300, 200), QSize(300, area.height() + 200)},
        {"no owner", QRect(), QSize(640, 420)},
        {"contents taller than the size given", QRect(area.left() + 20, area.bottom() - 300, 600, 280),
         QSize(500, area.height() / 2), area.height() * 3 / 4},
    };
    for (const Case& c : cases) {
        QWidget owner;
        if (!c.owner.isEmpty()) {
            owner.setGeometry(c.owner);
            owner.show();
        }
        QWidget* window = new QWidget(c.owner.isEmpty() ? nullptr : &owner, Qt::Window);
        window->resize(c.window);
        if (c.contentHeight > 0) {
            auto* contents = new QWidget(window);
            contents->setMinimumHeight(c.contentHeight);
            (new QVBoxLayout(window))->addWidget(contents);
        }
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
