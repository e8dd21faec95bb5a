// What a new user meets in the tool windows: each opens its own help page with F1 and with its
// Help button, and the destination starts in the user's Videos or Music folder, not in the
// program's folders, until a folder typed in has been used for a run.

#include "app/common/AppOptions.h"
#include "app/common/PathHistory.h"
#include "testing/QtApplication.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/common/tests/ScratchHome.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/ui/ConverterWindow.h"
#include "app/tools/ui/JoinerWindow.h"
#include "app/tools/ui/SplitterWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace quorvex {
namespace {

// Each test gets a scratch home, one video scenario and one audio scenario, two items, and default
// options whose lists folder is already in the path history.
class ToolWindowFirstUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        app = testing::PrepareToolFolders(root.path(), {"A General", "Audio MP3 - MPEG-1 Audio Layer 3"});
        ASSERT_FALSE(app.isEmpty());
        host = std::make_unique<FakeToolHost>(app);
        host->addItems(root.path(), {"a.avi", "b.avi"});
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        CurrentOptions() = AppOptions();
        CurrentOptions().ListsFolder = app + "/Main/";
        // The program's lists folder is put into the history first, as start-up does, so the tests
        // can show that it is not offered as the destination.
        ASSERT_EQ(PathHistory(app + "/PathHistory").add(CurrentOptions().ListsFolder), "");  // as start-up does
    }
    void TearDown() override { testing::ForgetToolFolders(); }

    QTemporaryDir root;
    testing::ScratchHome home{true};
    QString app;
    std::unique_ptr<FakeToolHost> host;
    ScriptedControl control;
};

// For each window, F1 and the Help button must each open that window's own help page once, so the
// opened list is cleared and then expects the page twice.
TEST_F(ToolWindowFirstUseTest, F1AndTheHelpButtonOpenTheWindowsOwnPage) {
    struct Case {
        const char* page;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {"Video Converter.html", [&] { return std::make_unique<ConverterWindow>(*host, nullptr, &control); }},
        {"Video Joiner.html", [&] { return std::make_unique<JoinerWindow>(*host, nullptr, &control); }},
        {"Video Splitter.html", [&] { return std::make_unique<SplitterWindow>(*host, 0, nullptr, &control); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> window = c.make();
        window->show();
        window->activateWindow();
        // The key click only reaches an active window, so the test stops if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << c.page;
        host->machine.opened.clear();
        QTest::keyClick(window.get(), Qt::Key_F1);
        window->findChild<QPushButton*>("cmdHelp")->click();
        const QString page = app + "/help/" + c.page;
        EXPECT_EQ(host->machine.opened, (QStringList{page, page})) << c.page;
    }
}

TEST_F(ToolWindowFirstUseTest, TheDestinationStartsInVideosOrMusicAndATypedFolderIsRememberedAtStart) {
    auto window = std::make_unique<ConverterWindow>(*host, nullptr, &control);
    window->show();
    QComboBox* destination = window->destinationCombo();
    // The video scenario starts in the scratch home's Films folder. Choosing the audio scenario
    // switches the destination to Sound.
    EXPECT_EQ(destination->currentText(), home.path() + "/Films/");
    auto* scenarios = window->findChild<QComboBox*>("cboScens");
    scenarios->setCurrentIndex(scenarios->findText("Audio MP3 - MPEG-1 Audio Layer 3"));
    EXPECT_EQ(destination->currentText(), home.path() + "/Sound/");

    const QString typed = root.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(typed));
    destination->setCurrentText(typed);
    // Starting a run stores the typed folder, with a slash appended, as the first history entry.
    window->startButton()->click();
    EXPECT_EQ(PathHistory(app + "/PathHistory").entries().value(0), typed + "/");
    // Two completions end the run before the window is destroyed.
    control.done();
    control.done();
    window.reset();

    // Next time it is shown first, whatever the scenario.
    window = std::make_unique<ConverterWindow>(*host, nullptr, &control);
    EXPECT_EQ(window->destinationCombo()->currentText(), typed + "/");
}

}  // namespace
}  // namespace quorvex
