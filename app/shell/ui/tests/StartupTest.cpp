/*
 * Tests the start-up sequence: the check for the settings store, option loading, the optional
 * splash, and building the main window. SetUp points the registry-root and application-folder
 * variables at temporary folders and resets the process-wide options, so no test sees the
 * machine's settings or an earlier test's. install() creates the General, Events and Tags folders
 * that make the program count as installed. A Startup can take a factory for the main window,
 * which lets tests look at the splash while the window is made.
 */
#include "app/shell/ui/Startup.h"
#include "app/shell/ui/SplashWindow.h"

#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/common/SettingsRoot.h"
#include "testing/QtApplication.h"
#include "platform/dialogs/testing/ScriptedDialogs.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quorvex {
namespace {

// The status line of the splash on screen, while start-up shows one.
QString SplashOnScreen() {
    // Only a visible SplashWindow counts; when there is none, the search ends with "<no splash>".
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* splash = dynamic_cast<SplashWindow*>(widget);
        if (splash && splash->isVisible()) return splash->findChild<QLabel*>("splashStatus")->text();
    }
    return "<no splash>";
}

// A machine store, an application folder and a user configuration of our own.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        ::setenv(kRegistryRootVariable, store.path().toLocal8Bit().constData(), 1);
        ::setenv("QUORVEX_APP_FOLDER", app.path().toLocal8Bit().constData(), 1);
        CurrentOptions() = AppOptions();
    }
    // Both variables are removed so that they do not carry over into other tests in the process.
    void TearDown() override {
        ::unsetenv(kRegistryRootVariable);
        ::unsetenv("QUORVEX_APP_FOLDER");
    }
    void install() {
        for (const char* sub : {GeneralSubkey, EventsSubkey, TagsSubkey})
            ASSERT_TRUE(QDir().mkpath(store.path() + "/SOFTWARE/" + CompanyKey + "/" + ProductName + "/" + sub));
    }

    QTemporaryDir store;
    QTemporaryDir app;
    ScriptedDialogs dialogs;
};

// Without install() there is no General folder. run returns null after one Information message
// with an OK button, and no window is left visible.
TEST_F(StartupTest, MissingSettingsRootTellsTheUserAndEndsWithoutAWindow) {
    Startup startup(dialogs);
    EXPECT_EQ(startup.run({}), nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The expected text holds the full folder path under the temporary store, so it changes with
    // every store.
    EXPECT_EQ(dialogs.messages()[0].text,
              "This program cannot run, please reinstall the software or connect to the sofrware "
              "aurhor.\n\nThe main reistry key doesn't existed.\n\nLooked for the settings folder " +
                  store.path() + "/SOFTWARE/" + CompanyKey +
                  "/Quorvex/General. Create it with the installer "
                  "step: bash scripts/install.sh (as root), or point QUORVEX_REGISTRY_ROOT at a settings store.");
    EXPECT_EQ(dialogs.messages()[0].title, "Quorvex");
    EXPECT_EQ(dialogs.messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.messages()[0].buttons, MessageButtons::Ok);
    // This passes when there are no top-level widgets at all, or when none of them is visible.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST_F(StartupTest, ShowsTheEmptyMainWindowWithItsCaptionAndDefaults) {
    install();
    Startup startup(dialogs);
    const std::unique_ptr<QWidget> window = startup.run({"/some/film.avi"});  // ignored
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dialogs.entries().isEmpty());
    EXPECT_EQ(window->windowTitle(), "Quorvex 1.0");
    EXPECT_TRUE(window->isVisible());
    // Integer division gives 947 by 529.
    EXPECT_EQ(window->size(), QSize(14205 / 15, 7935 / 15));
    EXPECT_EQ(startup.splashLines(), QStringList{"Loading options..."});  // splash option is off
    // Start-up creates the Main folder in the application folder and sets the lists folder to it,
    // with a trailing slash.
    EXPECT_TRUE(QDir(app.path() + "/Main").exists());
    EXPECT_EQ(CurrentOptions().ListsFolder, app.path() + "/Main/");
}

TEST_F(StartupTest, SplashReportsEveryStepWhenTheOptionAsksForIt) {
    install();
    // The splash option is turned on by storing the string "1" under General.
    ASSERT_TRUE(SettingsKey(GeneralSubkey).SetRegistryValue("chkDisplaySplash", "1", kRegString));
    QStringList onScreen;
    Startup startup(dialogs, [&onScreen](Startup& s) {
        onScreen << SplashOnScreen();
        s.splashStatus("Loading lists...");
        onScreen << SplashOnScreen();
        return std::make_unique<QWidget>();
    });
    const std::unique_ptr<QWidget> window = startup.run({});
    // While the factory runs, the splash shows "Loading GUI...". It then shows the line the
    // factory set itself.
    EXPECT_EQ(onScreen, (QStringList{"Loading GUI...", "Loading lists..."}));
    // splashLines records every status in order, including the two that come before the factory.
    EXPECT_EQ(startup.splashLines(),
              (QStringList{"Loading options...", "Loading audio properties...", "Loading GUI...", "Loading lists..."}));
    EXPECT_EQ(SplashOnScreen(), "<no splash>");  // gone once the main window is there
}

// Only the exact lowercase "-st", given as the only argument, starts the window minimized and
// hidden. "-ST", or "-st" followed by another argument, both start it visible.
TEST_F(StartupTest, ExactlyMinusStStartsHidden) {
    install();
    {
        Startup startup(dialogs);
        const std::unique_ptr<QWidget> window = startup.run({"-st"});
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    }
    for (const QStringList& args : {QStringList{"-ST"}, QStringList{"-st", "x"}}) {
        Startup startup(dialogs);
        const std::unique_ptr<QWidget> window = startup.run(args);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible()) << args.join(' ').toStdString();
    }
}

TEST_F(StartupTest, TheMainWindowCanBePluggedIn) {
    install();
    bool made = false;
    QString onScreen;
    Startup startup(dialogs, [&made, &onScreen](Startup& s) {
        made = true;
        s.splashStatus("Loading lists...");  // the splash option is off: the line stays as it was
        onScreen = SplashOnScreen();
        return std::make_unique<QWidget>();
    });
    const std::unique_ptr<QWidget> window = startup.run({});
    EXPECT_TRUE(made);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(onScreen, "Loading options...");
    EXPECT_EQ(startup.splashLines(), QStringList{"Loading options..."});
}

}  // namespace
}  // namespace quorvex
