// The splitter window on the offscreen platform: what it shows on opening, the seconds-mode
// refusal, and a split by length that ends with the end-of-job events.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "testing/QtApplication.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "app/tools/ui/SplitterWindow.h"

namespace quorvex {
namespace {

// Each test gets a new temporary root with one scenario, a fake host holding a.avi and b.avi,
// default options with the end sound on, and a shown splitter window whose conversions are driven
// by `control`.
class SplitterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object must exist before any widget is made.
        testing::EnsureApplication();
        ASSERT_TRUE(root.isValid());
        app = testing::PrepareToolFolders(root.path(), {"A General"});
        ASSERT_FALSE(app.isEmpty());
        host = std::make_unique<FakeToolHost>(app);
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        host->addItems(root.path(), {"a.avi", "b.avi"});
        // Options are reset so settings from an earlier test do not carry over. EndPlaySound shows
        // up as the ticked sound box and as the run-end event's playSound.
        CurrentOptions() = AppOptions();
        CurrentOptions().EndPlaySound = true;
        window = std::make_unique<SplitterWindow>(*host, 1, nullptr, &control);
        window->show();
    }
    void TearDown() override {
        // The window is destroyed before the tool folders are forgotten.
        window.reset();
        testing::ForgetToolFolders();
    }
    // The log's line prefixes differ from run to run, so the tests match the line endings only.
    QStringList logLines() const { return window->logBox()->toPlainText().split('\n', Qt::SkipEmptyParts); }

    QTemporaryDir root;
    QString app;
    std::unique_ptr<FakeToolHost> host;
    ScriptedControl control;
    std::unique_ptr<SplitterWindow> window;
};

// On opening the window is in parts mode (6 parts, 60 seconds), its title shows 0 %, and its log
// ends with the count of the two items added in SetUp.
TEST_F(SplitterWindowTest, OpensInPartsModeWithItsBoxesAndNamedControls) {
    EXPECT_EQ(window->objectName(), "g_frmVideoSplitter");
    EXPECT_EQ(window->windowTitle(), "(0 %) " + AppTitle());
    EXPECT_TRUE(window->byPartsOption()->isChecked());
    EXPECT_EQ(window->partsBox()->text(), "6");
    EXPECT_EQ(window->secondsBox()->text(), "60");
    EXPECT_EQ(window->totalLabel()->text(), "Total (0/0)");
    EXPECT_EQ(window->currentLabel()->text(), "Ready");
    EXPECT_TRUE(window->playSoundBox()->isChecked());
    // Each control is looked up by its object name. The name is printed on failure to show which
    // one is missing.
    for (const char* name : {"ptnSplitByParts", "txtSplitParts", "ptnSplitBySecs", "txtSplitSecs", "cboScens",
                             "txtToPath", "cmdStart", "cmdAbort", "cmdExit", "XP_ProgressBar1"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith(":Loading properties..."));
    EXPECT_TRUE(log[1].endsWith(":Ready."));
    EXPECT_TRUE(log[2].endsWith(":2 items to convert."));
}

TEST_F(SplitterWindowTest, ASplitByLengthCutsTheChosenItemAndEndsWithTheEndOfJobEvents) {
    window->destinationCombo()->setCurrentText(root.path() + "/out");
    window->bySecondsOption()->setChecked(true);
    // A length of zero seconds is refused before anything opens: one message, Start stays enabled,
    // and nothing is opened.
    window->secondsBox()->setText("0");
    window->startButton()->click();
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{"A part must be at least 1 second long."});
    EXPECT_TRUE(window->startButton()->isEnabled());
    EXPECT_TRUE(control.opened.isEmpty());

    // A 100-second source cut into 30-second parts. The total label counts 3 while four part files
    // are started, so the label ends at 4/3.
    control.sourceLength = 100;
    window->secondsBox()->setText("30");
    // The destination folder does not exist yet, so a Yes is queued for the question about
    // creating it.
    host->userDialogs.answerMessage(DialogAnswer::Yes);  // create the folder
    window->startButton()->click();
    // The destination gains a trailing slash once the run starts.
    EXPECT_EQ(window->destinationCombo()->currentText(), root.path() + "/out/");
    EXPECT_EQ(control.opened, QStringList{root.path() + "/b.avi"});
    // During a run Exit is disabled and the window refuses to close.
    EXPECT_FALSE(window->exitButton()->isEnabled());
    EXPECT_FALSE(window->close());
    EXPECT_EQ(window->totalLabel()->text(), "Total (1/3)");
    EXPECT_EQ(window->currentLabel()->text(), "Splitting - b.avi");
    // Each done() finishes one part file, and four finish the run.
    for (int part = 1; part <= 4; ++part) control.done();

    EXPECT_EQ(control.started.size(), 4);
    EXPECT_EQ(control.started.last(), root.path() + "/out/4.AVI");
    EXPECT_EQ(window->totalLabel()->text(), "Total (4/3)");
    EXPECT_TRUE(window->startButton()->isEnabled());
    EXPECT_TRUE(logLines().last().endsWith(": - Done."));
    // A finished run reports exactly one run-end event, carrying the tool title, the outcome, the
    // sound choice and the destination.
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_EQ(host->runEnds[0].toolTitle, "Video Splitter");
    EXPECT_EQ(host->runEnds[0].outcome, "Done.");
    EXPECT_TRUE(host->runEnds[0].playSound);
    EXPECT_FALSE(host->runEnds[0].aborted);
    EXPECT_EQ(host->runEnds[0].destination, root.path() + "/out/");
    // After the run the window closes, and no dialog was shown without being expected.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

// A script the converter cannot read is refused with the spot the reader stopped at, not only
// with the general text.
TEST_F(SplitterWindowTest, AnUnreadableScriptIsRefusedWithTheLineThatIsWrong) {
    const QString source = root.path() + "/b.avi";
    // The reader's own message must reach the user word for word: in the dialog after a blank
    // line, and in the log in parentheses after the path.
    const QString problem = "effects script " + source + ": line 3: unknown name \"clip\"";
    control.unreadable << source;
    control.problems[source] = problem;
    window->destinationCombo()->setCurrentText(root.path() + "/out");
    host->userDialogs.answerMessage(DialogAnswer::Yes);  // create the folder
    window->startButton()->click();

    EXPECT_EQ(host->userDialogs.messageTexts().last(), "Error opening the source file.\n\n" + problem);
    // The actual last log line is printed on failure.
    EXPECT_TRUE(logLines().last().endsWith(":Error opening the source file. " + source + " (" + problem + ")"))
        << logLines().last().toStdString();
    EXPECT_TRUE(control.started.isEmpty());
    EXPECT_TRUE(window->startButton()->isEnabled());
}

}  // namespace
}  // namespace quorvex
