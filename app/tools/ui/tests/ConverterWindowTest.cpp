// The converter window on the offscreen platform: what it shows on opening, its scenario links,
// closing while a run goes, and one real run of the converter over three clips.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "app/common/DestinationDefaults.h"
#include "app/common/TextFiles.h"
#include "app/tools/ConverterRun.h"
#include "testing/QtApplication.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/testing/TestClips.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "app/tools/ui/ConverterWindow.h"
#include "platform/converter/tests/MediaFixtures.h"

namespace quorvex {
namespace {

// This name must be one of the scenario folders that PrepareToolFolders makes in SetUp.
constexpr char kMp4Scenario[] = "Video MP4 - MPEG4 Container";

// Splits the log box on newlines and drops the empty pieces, so the newline after the last
// appended line does not count as a line.
QStringList LogLines(const ConverterWindow& w) { return w.logBox()->toPlainText().split('\n', Qt::SkipEmptyParts); }

// Each test gets a fresh temporary root with its own tool folders, a fake host over them and a
// scripted converter control. The window is made only by open(), after the test has set up its
// items and options.
class ConverterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        ASSERT_TRUE(root.isValid());
        app = testing::PrepareToolFolders(root.path(), {"A General", kMp4Scenario});
        ASSERT_FALSE(app.isEmpty());
        host = std::make_unique<FakeToolHost>(app);
        // Fills the host's scenario list from the prepared folders, so the window finds the same
        // names the main window would.
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        // The options are shared between tests, so they are reset here; otherwise one test's end
        // events would carry into the next.
        CurrentOptions() = AppOptions();
    }
    void TearDown() override {
        // The window is destroyed first, while the tool folders are still known.
        window.reset();
        testing::ForgetToolFolders();
    }

    // A null control, as in the last test, leaves the window to run the real converter. The window
    // keeps the pointer it is given, so the member control must outlive it.
    void open(IConversionControl* control) {
        window = std::make_unique<ConverterWindow>(*host, nullptr, control);
        window->show();
    }

    QTemporaryDir root;
    QString app;
    std::unique_ptr<FakeToolHost> host;
    ScriptedControl control;
    std::unique_ptr<ConverterWindow> window;
};

TEST_F(ConverterWindowTest, OpensWithTheListsCountsAndOptions) {
    host->addItems(root.path(), {"a.avi", "b.avi", "c.avi"});
    // The window reads the options and the main scenario when it is made, so both are set before
    // open().
    CurrentOptions().EndPlaySound = true;
    CurrentOptions().EndTurnOff = true;
    WriteMainScenario(kMp4Scenario);
    open(&control);

    EXPECT_EQ(window->windowTitle(), "(0 %) " + AppTitle());
    // No folder of the user's in the history yet: the Videos folder, not the program's.
    EXPECT_EQ(window->destinationCombo()->currentText(), MediaFolderFor(false));
    EXPECT_EQ(window->scenarioCombo()->currentText(), kMp4Scenario);
    EXPECT_EQ(window->currentLabel()->text(), "Ready");
    EXPECT_EQ(window->totalLabel()->text(), "Total (0/3)");
    EXPECT_EQ(window->fpsLabel()->text(), "FPS:0");
    EXPECT_EQ(window->timeLeftLabel()->text(), "Time Left: 00:00:00");
    EXPECT_FALSE(window->errorLink()->isVisible());
    EXPECT_FALSE(window->abortButton()->isEnabled());
    EXPECT_TRUE(window->playSoundBox()->isChecked());
    EXPECT_FALSE(window->openFolderBox()->isChecked());
    EXPECT_TRUE(window->turnOffBox()->isChecked());
    const QStringList log = LogLines(*window);
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith(":Loading properties..."));
    EXPECT_TRUE(log[1].endsWith(":Ready."));
    EXPECT_TRUE(log[2].endsWith(":3 items to convert."));

    // The window's scenario differs from the main window's until "Set as default".
    EXPECT_TRUE(window->setAsDefaultLink()->isEnabled());
    // Emitting the link's signal acts like a click on the link.
    emit window->setAsDefaultLink()->linkActivated("#");
    EXPECT_EQ(host->scenarios.selectedName(), kMp4Scenario);
    EXPECT_FALSE(window->setAsDefaultLink()->isEnabled());
    // Choosing another entry makes the window's scenario differ from the default again.
    window->scenarioCombo()->setCurrentIndex(0);
    EXPECT_TRUE(window->setAsDefaultLink()->isEnabled());
}

// The editor may add or erase scenarios, which moves every position after them: the window keeps
// its scenario by name, whether the editor was left with Exit or after a new scenario, and the
// main window's default stays as it was.
TEST_F(ConverterWindowTest, EditKeepsTheWindowsScenarioByName) {
    host->addItems(root.path(), {"a.avi"});
    open(&control);
    const QString mainDefault = ReadMainScenario();
    window->scenarioCombo()->setCurrentIndex(1);
    const QString chosen = window->scenarioCombo()->currentText();
    window->editButton()->click();  // Exit: nothing happens in the editor
    EXPECT_EQ(window->scenarioCombo()->currentText(), chosen);

    // This time the editor saves a new scenario whose name sorts first, which moves the chosen one
    // down a place.
    host->editorAction = [this](int) {
        ScenarioStore store(app, host->userDialogs);
        store.SaveScenarioAs(host->scenarios, "0 First Of All", host->working);
    };
    window->editButton()->click();
    // Both openings got 1, the position chosen before the editor ran.
    EXPECT_EQ(host->editorOpenings, (QList<int>{1, 1}));
    EXPECT_EQ(window->scenarioCombo()->count(), 3);
    EXPECT_EQ(window->scenarioCombo()->currentIndex(), 2);  // moved down by the new name
    EXPECT_EQ(window->scenarioCombo()->currentText(), chosen);
    EXPECT_EQ(ReadMainScenario(), mainDefault);
}

TEST_F(ConverterWindowTest, ClosingIsRefusedWhileARunGoesAndTheErrorLinkOpensTheErrorFile) {
    host->addItems(root.path(), {"a.avi", "b.avi"});
    open(&control);
    // The path has no trailing slash and no such folder exists. The Yes answer replies to the
    // question whether to create the folder. After Start, the combo shows the path with a slash
    // added.
    window->destinationCombo()->setCurrentText(root.path() + "/out");
    host->userDialogs.answerMessage(DialogAnswer::Yes);  // create the folder
    window->startButton()->click();
    EXPECT_EQ(window->destinationCombo()->currentText(), root.path() + "/out/");
    EXPECT_FALSE(window->startButton()->isEnabled());
    EXPECT_FALSE(window->exitButton()->isEnabled());
    EXPECT_TRUE(window->abortButton()->isEnabled());
    // While the run goes, neither close() nor reject() ends the window.
    EXPECT_FALSE(window->close());
    window->reject();
    EXPECT_TRUE(window->isVisible());

    // A finished item that produced nothing counts as a failure, and the failure shows the error
    // link.
    control.produceNothing = true;
    control.done();
    EXPECT_TRUE(window->errorLink()->isVisible());
    emit window->errorLink()->linkActivated("#");
    // The link opens last_error.txt in the program folder through the host.
    EXPECT_EQ(host->machine.opened, QStringList{app + "/last_error.txt"});
    control.produceNothing = false;
    // This is half of the second item. The run bar counts 100 per item, so with two items its
    // maximum is 200. Its value is 100 + 50 = 150, which shows as 75 %. The bars change through
    // events, hence the wait.
    control.progress(50, 1);
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return window->runBar()->value() == 150; }));
    EXPECT_EQ(window->runBar()->text(), "75 %");
    EXPECT_EQ(window->currentBar()->text(), "50 %");
    EXPECT_EQ(window->windowTitle(), "(75 %) " + AppTitle());
    // Ending the last item ends the run, so Exit is enabled again and the window may close.
    control.done();
    EXPECT_TRUE(window->exitButton()->isEnabled());
    EXPECT_TRUE(window->close());
    // No dialog came up that the fake host had not been told to expect.
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(ConverterWindowTest, StartConvertsAThreeItemListWithTheRealConverter) {
    const QStringList clips = MakeTestClips(root.path(), 3, 0.5);
    ASSERT_EQ(clips.size(), 3);
    for (int i = 0; i < 3; ++i) {
        ItemRow row;
        row.cell(ItemColumn::File) = QString("clip%1.mp4").arg(i + 1);
        row.cell(ItemColumn::Source) = clips[i];
        row.cell(ItemColumn::RangeAll) = "1";
        host->model.appendItem(std::move(row));
    }
    open(nullptr);
    // The root already exists, so no question about creating the folder is asked.
    window->destinationCombo()->setCurrentText(root.path() + "/");
    QList<bool> ended;
    // runEnded carries whether the run was aborted. The real conversion of three clips is given up
    // to 60 s.
    QObject::connect(window.get(), &ConverterWindow::runEnded, [&](bool aborted) { ended << aborted; });
    window->startButton()->click();
    ASSERT_TRUE(testing::RunEventsFor(60000, [&] { return !ended.isEmpty(); }));

    EXPECT_EQ(ended, QList<bool>{false});
    // Each item's progress cell ends as "Done.", one cell per clip.
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done.", "Done."}));
    for (int i = 1; i <= 3; ++i) {
        const auto info = testing::ReadOutput(QString("%1/clip%2.avi").arg(root.path()).arg(i).toStdString());
        EXPECT_TRUE(info.readable) << i;
        EXPECT_TRUE(info.decodes) << i;
        EXPECT_FALSE(info.videoCodec.empty()) << i;
    }
    EXPECT_EQ(window->currentLabel()->text(), "Ready");
    EXPECT_TRUE(LogLines(*window).last().endsWith(": - Done."));
    EXPECT_EQ(window->runBar()->text(), "100 %");
    EXPECT_TRUE(window->startButton()->isEnabled());
    // The host is told of the run's end exactly once, with its outcome, the tool's title and the
    // destination.
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_EQ(host->runEnds[0].outcome, "Done.");
    EXPECT_FALSE(host->runEnds[0].aborted);
    EXPECT_FALSE(host->runEnds[0].runFailed);
    EXPECT_EQ(host->runEnds[0].toolTitle, "Video Converter");
    EXPECT_EQ(host->runEnds[0].destination, root.path() + "/");
}

}  // namespace
}  // namespace quorvex
