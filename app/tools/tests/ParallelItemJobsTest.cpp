// The converter's run with several items at once: a scripted control per running item, each
// finished by hand in whatever order the test likes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/common/TextFiles.h"
#include "app/tools/ConverterRun.h"
#include "app/tools/RunTexts.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "testing/Eventually.h"

namespace quorvex {
namespace {

// The scripted user, with something that happens while a question is open (as jobs end while a
// real message box waits).
class AnswerWithAction : public IUserDialogs {
public:
    // Holds only a reference to the scripted answers; in the fixture `dialogs` is declared after
    // `host`, so it is destroyed first and never outlives the `host->userDialogs` it points at.
    explicit AnswerWithAction(ScriptedDialogs& answers) : answers_(answers) {}
    // A one-shot hook that the next `message` call runs before it answers, so a test can make
    // things happen while a question is still open.
    std::function<void()> whileAsked;

    DialogAnswer message(const MessageRequest& request) override {
        // `std::exchange` empties the hook before calling it, so it runs only once even if the
        // hook itself leads to another question; a new hook set from inside it is kept for the
        // next question.
        if (whileAsked) std::exchange(whileAsked, {})();
        // The answer comes from the scripted user only after the hook has run, so anything the
        // hook changes is already in place when the run sees the answer.
        return answers_.message(request);
    }
    using IUserDialogs::message;
    // Every other request goes straight to the scripted user unchanged; only `message` gets the
    // hook.
    OpenFileResult openFiles(const OpenFileRequest& r) override { return answers_.openFiles(r); }
    QString saveFile(const SaveFileRequest& r) override { return answers_.saveFile(r); }
    QString browseFolder(const QString& t, const QString& s) override { return answers_.browseFolder(t, s); }
    qint64 chooseColour(qint64 current) override { return answers_.chooseColour(current); }
    void tip(const QString& text, void* anchor) override { answers_.tip(text, anchor); }
    // Returns itself rather than the scripted user's per-window object, so questions asked for a
    // window still pass through the hook.
    IUserDialogs& forWindow(QWidget*) override { return *this; }

private:
    ScriptedDialogs& answers_;
};

class ParallelItemJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(root_.isValid());
        // Sets up an application folder that holds the one scenario "A General"; an empty result
        // means the folders could not be made.
        const QString app = testing::PrepareToolFolders(root_.path(), {"A General"});
        ASSERT_FALSE(app.isEmpty());
        // Outputs go to `out` and sources are named under `media`; only `out` is created, since
        // the tests check output paths and written files but never read the sources.
        destination = root_.path() + "/out";
        ASSERT_TRUE(QDir().mkpath(destination));
        sources = root_.path() + "/media";

        host = std::make_unique<FakeToolHost>(app);
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        // The run's own `control` serves the first running item; any further running items get
        // controls from the maker below.
        run = std::make_unique<ConverterRun>(*host, control);
        // Each control the loop asks for is created here and handed over as a `unique_ptr`, so the
        // loop owns it; `extras` keeps only raw pointers, in the order they were made, and they
        // stay valid while the run lives.
        run->loop().setControlMaker([this] {
            auto made = std::make_unique<ScriptedControl>();
            extras.push_back(made.get());
            return made;
        });
        // Two items at once means exactly one extra control, which `second()` reaches.
        run->loop().setItemsAtOnce(2);
        dialogs = std::make_unique<AnswerWithAction>(host->userDialogs);
        RunSession& s = run->session();
        // The session asks its questions through the hook wrapper rather than straight through the
        // host's scripted user.
        s.setDialogs(*dialogs);
        QObject::connect(&s, &RunSession::logLine, [this](const QString& l) { log << l; });
        QObject::connect(&s, &RunSession::barsChanged, [this](const RunBars& b) { bars = b; });
        // `ended` collects one entry per run end, holding whether that run was aborted.
        QObject::connect(&s, &RunSession::runEnded, [this](bool aborted) { ended << aborted; });
    }
    void TearDown() override { testing::ForgetToolFolders(); }

    bool start() {
        // Works on a copy with the first scenario selected, so the host's own list is left as it
        // is.
        ScenarioList list = host->scenarios;
        list.selected = 0;
        return run->start(destination, list.selectedName(), 0);
    }
    QString out(const QString& name) const { return QDir(destination).filePath(name); }
    // `at` throws if the loop never made a control, which makes the test fail instead of reading
    // an invalid pointer.
    ScriptedControl& second() { return *extras.at(0); }
    // The log's texts without their time.
    QStringList logTexts() const {
        // Removes everything up to and including the time and its colon; the lazy `.*?` stops at
        // the first time. For example, "3/15/24 9:05:07 AM: - Done.\r\n" becomes " - Done.\r\n".
        static const QRegularExpression stamp(QStringLiteral("^.*?\\d+:\\d\\d:\\d\\d( [AP]M)?:"));
        QStringList texts;
        // `line` is taken by value, so `remove` changes only the copy; `chopped(2)` then drops the
        // trailing CR LF.
        for (QString line : log) texts << line.remove(stamp).chopped(2);
        return texts;
    }
    // Counts whole-text matches only, so " - Done." does not also match a longer line that
    // contains it.
    int logged(const QString& text) const { return static_cast<int>(logTexts().count(text)); }

    QTemporaryDir root_;
    QString destination;
    QString sources;
    ScriptedControl control;
    std::vector<ScriptedControl*> extras;
    std::unique_ptr<FakeToolHost> host;
    std::unique_ptr<ConverterRun> run;
    std::unique_ptr<AnswerWithAction> dialogs;
    QStringList log;
    RunBars bars;
    QList<bool> ended;
};

// Three items of 100 each give a run maximum of 300; the first two items start at once, and the
// third waits for a free control.
TEST_F(ParallelItemJobsTest, TwoItemsRunAtOnceEachWithItsCellAndTheTotalIsTheirSum) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_TRUE(start());
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(control.started, QStringList{out("a.avi")});
    EXPECT_EQ(second().started, QStringList{out("b.avi")});
    // The further control has the run's settings, and its own item's.
    EXPECT_EQ(second().last("OutputFormatIndex"), control.last("OutputFormatIndex"));
    // The second control is given the source of item b, not a copy of the first control's input.
    EXPECT_EQ(second().last("InputFileName"), sources + "/b.avi");

    control.progress(50);
    second().progress(20);
    // The run bar is the sum of the running items' percentages: 50 + 20 = 70, and 70 / 300 = 23.3
    // % shows as "23 %".
    ASSERT_EVENTUALLY(bars.run == 70, 20000);
    EXPECT_EQ(bars.runMaximum, 300);
    EXPECT_EQ(bars.runText, "23 %");
    EXPECT_EQ(bars.current, 50);  // the oldest running item's
    EXPECT_EQ(host->progressCells(), (QStringList{"50%", "20%", ""}));

    // The second item ends first; the third takes its control.
    second().done();
    EXPECT_EQ(second().started, (QStringList{out("b.avi"), out("c.avi")}));
    second().progress(10);
    // b now counts as a full 100, so 50 + 100 + 10 = 160.
    ASSERT_EVENTUALLY(bars.run == 160, 20000);
    EXPECT_EQ(host->progressCells(), (QStringList{"50%", "Done.", "10%"}));

    control.done();
    // The run goes on until the last running item ends, whichever control that item is on.
    EXPECT_TRUE(run->running());
    second().done();
    EXPECT_FALSE(run->running());
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done.", "Done."}));
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_EQ(logged(" - Done."), 1);
    // c reused the freed control, so no third control was made.
    EXPECT_EQ(extras.size(), 1u);
}

TEST_F(ParallelItemJobsTest, TheLogReadsAsARunOfOneItemAtATime) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_TRUE(start());
    // Items finish in the order b, c, a.
    second().done();  // b first, then c on its control, then a
    second().done();
    control.done();
    const QStringList item = {" - Start convert...", " - Success."};
    QStringList expected;
    // The expected log groups each item's three lines in item order, even though b and c finished
    // before a.
    for (const char* name : {"a.avi", "b.avi", "c.avi"}) expected << QString(" - Opening ") + name << item;
    expected << " - Done.";
    EXPECT_EQ(logTexts(), expected);
}

TEST_F(ParallelItemJobsTest, TheOverwriteQuestionPausesNewStartsWhileRunningItemsGoOn) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_EQ(WriteTextFile("old", out("b.avi")), "");
    int startedWhileAsked = -1;
    // b's output already exists, so starting b asks a question; while that question is open, a
    // finishes.
    dialogs->whileAsked = [&] {
        control.done();  // a ends while b's question is open
        // Counts starts on both controls; a value of 1 means that a's end did not start c while
        // the question was still open.
        startedWhileAsked = static_cast<int>(control.started.size() + extras.at(0)->started.size());
    };
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    ASSERT_TRUE(start());
    EXPECT_EQ(startedWhileAsked, 1);  // nothing started beside a until the answer
    EXPECT_EQ(host->userDialogs.messageTexts().size(), 1);
    EXPECT_EQ(second().started, QStringList{out("b.avi")});
    // After the Yes, b starts on the second control and c takes a's freed control.
    EXPECT_EQ(control.started, (QStringList{out("a.avi"), out("c.avi")}));
    // a is finished while b and c have only just started.
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Preparing...", "Preparing..."}));
    second().done();
    control.done();
    EXPECT_EQ(ended, QList<bool>{false});
}

TEST_F(ParallelItemJobsTest, CancelAtTheQuestionStopsTheRunningItemsAsAbortDoes) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_EQ(WriteTextFile("old", out("b.avi")), "");
    // The hook leaves a partial a.avi behind, as a running item would have written it by the time
    // Cancel is given.
    dialogs->whileAsked = [&] { ASSERT_EQ(WriteTextFile("part", out("a.avi")), ""); };
    host->userDialogs.answerMessage(DialogAnswer::Cancel);
    ASSERT_TRUE(start());
    // The Cancel answer means b never starts, and a is stopped once.
    EXPECT_TRUE(second().started.isEmpty());
    EXPECT_EQ(control.stopCalls, 1);
    // The run stays running until the stopped a reports that it is done.
    EXPECT_TRUE(run->running());
    control.done();
    EXPECT_EQ(control.started, QStringList{out("a.avi")});
    // Only the items that had started or were asked about are marked aborted; c's cell stays
    // empty.
    EXPECT_EQ(host->progressCells(), (QStringList{"Aborted.", "Aborted.", ""}));
    EXPECT_EQ(ended, QList<bool>{true});
    // The pre-existing b.avi was never overwritten, so it keeps its contents, while a's partial
    // output is removed.
    EXPECT_EQ(ReadTextFile(out("b.avi")), "old");
    EXPECT_FALSE(QFile::exists(out("a.avi")));
}

TEST_F(ParallelItemJobsTest, AbortStopsEveryRunningItemAndRemovesWhatTheyWrote) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_TRUE(start());
    // What the stopped jobs leave: their files, ended cleanly but partial.
    ASSERT_EQ(WriteTextFile("part", out("a.avi")), "");
    ASSERT_EQ(WriteTextFile("part", out("b.avi")), "");
    // Queues Yes as the answer to any question the abort asks.
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    run->abort();
    EXPECT_EQ(control.stopCalls, 1);
    EXPECT_EQ(second().stopCalls, 1);
    control.done();
    // The run ends only after both stopped items report done.
    EXPECT_TRUE(run->running());
    second().done();
    EXPECT_FALSE(run->running());
    EXPECT_EQ(host->progressCells(), (QStringList{"Aborted.", "Aborted.", ""}));
    EXPECT_FALSE(QFile::exists(out("a.avi")));
    EXPECT_FALSE(QFile::exists(out("b.avi")));
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_EQ(logged("Aborted"), 1);
    // c never starts after the abort: only a and b were started.
    EXPECT_EQ(control.started.size() + second().started.size(), 2);
}

TEST_F(ParallelItemJobsTest, AnErrorFailsItsItemOnlyAndIsShownOnce) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_TRUE(start());
    second().error(3, "Error opening codec");
    // Row 1 is b; its cell shows the error code.
    EXPECT_EQ(host->model.cell(1, ItemColumn::Progress), "Conversion Error (3)");
    second().produceNothing = true;
    second().done();  // c goes on on that control
    EXPECT_EQ(second().started.size(), 2);
    second().produceNothing = false;
    // c, now on the same control, fails too with a second error.
    second().error(5, "Muxer Error");
    control.done();
    second().done();
    // Only the first error is shown to the user; the message uses the short text, which is the
    // first line with the word "Error" removed.
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{ConversionErrorMessage(" opening codec", 3)});
    EXPECT_EQ(logged(" opening codec (3)"), 1);
    // "Muxer Error" loses "Error" and keeps the space, which gives "Muxer " followed by " (5)".
    EXPECT_EQ(logged("Muxer  (5)"), 1);
    // The error file holds the raw text of the most recent error, which is c's.
    EXPECT_EQ(ReadTextFile(host->applicationFolder() + "/last_error.txt"), "Muxer Error");
    EXPECT_TRUE(run->session().failed());
    // Failure is kept per row: b failed and a did not.
    EXPECT_TRUE(run->loop().failed(1));
    EXPECT_FALSE(run->loop().failed(0));
    // A run with a failed item does not log " - Done." but still ends without being aborted.
    EXPECT_EQ(logged(" - Done."), 0);
    EXPECT_EQ(ended, QList<bool>{false});
}

TEST_F(ParallelItemJobsTest, OneAtOnceIsTheOneItemLoopAndMakesNoFurtherControl) {
    // Changing the setting before start makes the loop use only the run's own control.
    run->loop().setItemsAtOnce(1);
    host->addItems(sources, {"a.avi", "b.avi"});
    ASSERT_TRUE(start());
    EXPECT_TRUE(extras.empty());
    EXPECT_EQ(control.started, QStringList{out("a.avi")});
    control.done();
    // b starts on the same control once a is done.
    EXPECT_EQ(control.started, (QStringList{out("a.avi"), out("b.avi")}));
    control.done();
    EXPECT_EQ(ended, QList<bool>{false});
}

TEST_F(ParallelItemJobsTest, OutputsOfOneNameStayApartAcrossRunningItems) {
    host->addItems(sources, {"clip.avi"});
    // The same file name from a second source folder is added as another item.
    host->addItems(sources + "/other", {"clip.avi"});
    ASSERT_TRUE(start());
    EXPECT_EQ(control.started, QStringList{out("clip.avi")});
    // The second running item's output gets a "-2" suffix, so the two jobs never write the same
    // file.
    EXPECT_EQ(second().started, QStringList{out("clip-2.avi")});
}

}  // namespace
}  // namespace quorvex
