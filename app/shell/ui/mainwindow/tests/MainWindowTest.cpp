// The main window itself: its first start, size, closing and start-up with the splash; the
// status bar.

#include "app/shell/ui/mainwindow/tests/MainWindowFixture.h"

#include "app/common/SettingsRoot.h"
#include "app/lists/ui/EmptyListPanel.h"
#include "app/shell/ui/Startup.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>

namespace quorvex {
namespace {

TEST_F(MainWindowTest, FirstStartCreatesTheFirstListAndShowsItEmpty) {
    open();
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    ASSERT_EQ(window->tree()->listCount(), 1);
    EXPECT_EQ(window->tree()->root()->text(0), "Items Lists");
    // The root's key is that fixed marker followed by the lists folder path, which ends in a
    // slash.
    EXPECT_EQ(ListsTree::keyOf(window->tree()->root()), "##MAINITEMS" + lists.path() + "/");
    EXPECT_EQ(window->tree()->selectedText(), "New Items List 1");
    EXPECT_TRUE(QFile::exists(lists.path() + "/New Items List 1.flst"));
    EXPECT_EQ(window->listTitle()->text(), "New Items List 1");
    EXPECT_TRUE(window->emptyMessageShown());
    EXPECT_EQ(window->emptyPanel()->hint(), "Add or Drag and Drop media items to here.");
    EXPECT_EQ(window->statusPaneText(1), "0 Items.");
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 00:00:00");
    EXPECT_EQ(window->statusPaneText(3), "Ready.");
    EXPECT_EQ(window->scenarios().selectedName(), "");  // no scenarios shipped into this folder
    EXPECT_TRUE(dialogs.entries().isEmpty());
}

TEST_F(MainWindowTest, StatusBarShowsEachListsOwnCountAndTotalFromStartUp) {
    writeList("Films", {"1", "2", "3"}, "0:20:00");
    open();
    EXPECT_EQ(window->statusPaneText(1), "3 Items.");
    // Three items of 0:20:00 each add up to one hour, written with two-digit hours in the total
    // pane.
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 01:00:00");
    // The new list is shown at once, so both panes must switch to its own figures instead of
    // keeping the previous list's.
    window->runCommand("New Items List");
    EXPECT_EQ(window->items().itemCount(), 0);
    EXPECT_EQ(window->statusPaneText(1), "0 Items.");
    EXPECT_EQ(window->statusPaneText(2), "Total Time Length: 00:00:00");
}

TEST_F(MainWindowTest, TheListsPaneIsWideEnoughForTheLongestName) {
    writeList("Music for the long drive to the sea", {});
    open();
    const QFontMetrics metrics = window->tree()->fontMetrics();
    // The name is measured in the tree's own font, so the first splitter pane must be wider than
    // that pixel width for the name to show uncut.
    EXPECT_GT(window->listsSplitter()->sizes()[0], metrics.horizontalAdvance("Music for the long drive to the sea"));
}

TEST_F(MainWindowTest, AStoredSizeLargerThanTheScreenIsCutToIt) {
    // The sizes are far beyond any screen, so the window must end up within the primary screen's
    // available area.
    CurrentOptions().WindowWidth = 200000;
    CurrentOptions().WindowHeight = 150000;
    open();
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
}

TEST_F(MainWindowTest, ClosingAsksAndStoresTheSizeOnlyInTheNormalState) {
    open();
    window->resize(900, 600);
    dialogs.answerMessage(DialogAnswer::No);
    // With No as the answer, close() returns false and the window stays open; the question names
    // the window's title.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Are you sure you want to exit 'Quorvex 1.0' ?"});
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(window->close());
    RegistryRoutines general = SettingsKey(GeneralSubkey);
    // The 900 by 600 window is stored as 13500 by 9000, fifteen times its pixel size.
    EXPECT_EQ(general.GetRegistryValue("l_Width").toString(), "13500");
    EXPECT_EQ(general.GetRegistryValue("l_Height").toString(), "9000");
    window.reset();

    open();
    window->resize(700, 500);
    // The window is minimized before it closes, so the width stays 13500 from the first run rather
    // than one taken from 700 pixels.
    window->setWindowState(Qt::WindowMinimized);
    dialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(general.GetRegistryValue("l_Width").toString(), "13500");
    window.reset();
}

TEST_F(MainWindowTest, StartupLoadsTheMainWindowWithItsSplashLinesAndMinusStHidesIt) {
    // The splash switch and the lists folder are written to the stored settings before Startup
    // runs, so the splash lines are recorded and the first list is made in the test's folder.
    ASSERT_TRUE(SettingsKey(GeneralSubkey).SetRegistryValue("chkDisplaySplash", "1", kRegString));
    ASSERT_TRUE(SettingsKey(GeneralSubkey).SetRegistryValue("txtToPath", lists.path() + "/", kRegString));
    Startup startup(dialogs, [this](Startup& s) -> std::unique_ptr<QWidget> {
        MainWindowServices services;
        services.dialogs = &dialogs;
        services.system = &system;
        services.examiner = &examiner;
        services.players = [this](int) { return std::make_unique<FakePreviewPlayer>(playerLog); };
        // The window reports each loading step to the Startup object, which collects the lines
        // checked below.
        services.splashStatus = [&s](const QString& text) { s.splashStatus(text); };
        return std::make_unique<MainWindow>(std::move(services));
    });
    // The -st argument keeps the window hidden, but run still hands it back, so the test owns it
    // and closes it.
    std::unique_ptr<QWidget> shown = startup.run({"-st"});
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isVisible());
    // The lines are compared exactly, repeats and order included, so a step that is added, dropped
    // or moved fails here.
    EXPECT_EQ(startup.splashLines(),
              (QStringList{"Loading options...", "Loading audio properties...", "Loading GUI...", "Loading GUI...",
                           "Loading bars...", "Loading player...", "Loading scenarios...", "Loading properties..."}));
    auto* main = qobject_cast<MainWindow*>(shown.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->tree()->selectedText(), "New Items List 1");
    // Closing asks for confirmation even while the window is hidden, so Yes is queued before
    // close().
    dialogs.answerMessage(DialogAnswer::Yes);
    main->close();
}

}  // namespace
}  // namespace quorvex
