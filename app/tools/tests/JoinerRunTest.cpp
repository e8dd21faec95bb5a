// The joiner's run over a list, driven by a scripted control and a scripted user; the bridging
// and joined outputs are small files the test writes where the control was told to write.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "app/common/AppConstants.h"
#include "app/common/TextFiles.h"
#include "app/tools/JoinerRun.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"

namespace quorvex {
namespace {

// These are scenario names laid out by SetUp. start() passes them with positions 1 and 2.
constexpr char kBridge[] = "A Joining Bridge";
constexpr char kMp4Scenario[] = "Video MP4 - MPEG4 Container";

// Every run writes under a fresh temporary root. Each session signal is captured into a field, so
// tests can check the log, statuses, bars, buttons, ends and stages afterwards.
class JoinerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(root_.isValid());
        // Scenario files for the three named scenarios are laid out under the root. The returned
        // application folder is given to the fake host and the scenario store.
        const QString app = testing::PrepareToolFolders(root_.path(), {"A General", kBridge, kMp4Scenario});
        ASSERT_FALSE(app.isEmpty());
        // There is no trailing separator here; start() is expected to add one, which the first
        // test checks.
        destination = root_.path() + "/out";
        ASSERT_TRUE(QDir().mkpath(destination));
        sources = root_.path() + "/media";
        host = std::make_unique<FakeToolHost>(app);
        // The host's scenario combo is filled before the run is made, because JoinChoice picks
        // scenarios by position.
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        run = std::make_unique<JoinerRun>(*host, control);
        RunSession& s = run->session();
        QObject::connect(&s, &RunSession::logLine, [this](const QString& l) { log << l; });
        QObject::connect(&s, &RunSession::statusChanged, [this](const QString& t) { statuses << t; });
        QObject::connect(&s, &RunSession::barsChanged, [this](const RunBars& b) { bars = b; });
        QObject::connect(&s, &RunSession::buttonsChanged, [this](const RunButtons& b) { buttons = b; });
        QObject::connect(&s, &RunSession::runEnded, [this](bool aborted) { ended << aborted; });
        // Stage changes are signalled by the run itself, not by its session.
        QObject::connect(run.get(), &JoinerRun::stageChanged, [this](JoinStage st) { stages << st; });
    }
    void TearDown() override {
        // The run is reset here, so it is destroyed before the tool folders are forgotten rather
        // than after TearDown with the other members.
        run.reset();
        testing::ForgetToolFolders();
    }

    // Starts a join of the host's items with the bridge scenario and the MP4 scenario. copy sets
    // copyWhenPossible, which lets the run try a join without re-encoding.
    bool start(const QString& pattern = "joined.[dest_extension]", bool copy = false) {
        JoinChoice choice{kBridge, 1, kMp4Scenario, 2, pattern, "My List"};
        choice.copyWhenPossible = copy;
        return run->start(destination, choice);
    }
    // The scripted job writes `content` where it was told to and ends.
    void finish(const QByteArray& content) {
        // OutputFileName() is the output the run last gave the scripted control, so each call
        // finishes the job the run is waiting on now.
        QFile f(control.OutputFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << control.OutputFileName().toStdString();
        f.write(content);
        f.close();
        // done() comes after the file is closed, so the run finds the complete content when it
        // reacts.
        control.done();
    }
    bool waitForStage(JoinStage stage) {
        return testing::RunEventsFor(10000, [&] { return run->stage() == stage; });
    }
    // This is plain concatenation, so destination must already end with '/'. start() provides it,
    // or a test adds it.
    QString out(const QString& name) const { return destination + name; }
    int logged(const QString& text) const {
        int n = 0;
        // Log lines carry a prefix ending in ':' and end with "\r\n". A text is counted only as a
        // whole message, never as the tail of a longer one.
        for (const QString& line : log) n += line.endsWith(':' + text + "\r\n") ? 1 : 0;
        return n;
    }
    // This is the state of a run at rest: Start and Exit enabled, Abort disabled, and the host's
    // convert action enabled again.
    bool idle() const { return buttons.start && buttons.exit && !buttons.abort && host->convertEnabled; }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir root_;
    QString destination;
    QString sources;
    ScriptedControl control;
    std::unique_ptr<FakeToolHost> host;
    std::unique_ptr<JoinerRun> run;
    QStringList log;
    QStringList statuses;
    RunBars bars;
    RunButtons buttons;
    QList<bool> ended;
    QList<JoinStage> stages;
};

TEST_F(JoinerRunTest, BridgesEachItemJoinsTheBridgesAndConvertsTheJoinedFile) {
    host->addItems(sources, {"a.avi", "b.avi"});
    // The first item's title pattern is expected to reach the conversion of the joined file as "a
    // of 1".
    host->model.setCell(0, ItemColumn::TagTitle, "[file_name] of [123]");
    ASSERT_TRUE(start());
    EXPECT_EQ(destination, root_.path() + "/out/");
    // The run's working folder is a fresh one of its own under "tmp/".
    const QString work = run->workFolder();
    EXPECT_TRUE(work.startsWith(out("tmp/quorvex-"))) << work.toStdString();
    EXPECT_EQ(stages, QList<JoinStage>{JoinStage::Bridging});
    EXPECT_EQ(host->working.formatCode(), "MPEG");
    EXPECT_EQ(host->scenarios.selectedName(), kMp4Scenario);  // the destination is the default
    // Bridging runs one job at a time. Only a.avi's bridge has started, in the work folder, named
    // after the item with ".mpeg" appended.
    EXPECT_EQ(control.started, QStringList{work + "a.avi.mpeg"});
    EXPECT_FALSE(host->convertEnabled);
    EXPECT_TRUE(buttons.abort && !buttons.start && !buttons.exit);
    EXPECT_EQ(logged(" - Start bridging..."), 1);
    EXPECT_EQ(statuses.last(), "Bridging - a.avi");

    control.progress(50, 5);
    finish("AAAA");
    // Each finish answers one job: first a.avi's bridge, then b.avi's. After the second, the
    // bridges are joined byte by byte in item order: "AAAA" then "BB".
    finish("BB");
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    EXPECT_EQ(logged(" - Start joining..."), 1);
    EXPECT_EQ(logged(" - Done."), 1);  // the end of bridging
    EXPECT_EQ(contents(work + "TempJoinedFile.mpeg"), "AAAABB");
    EXPECT_EQ(host->working.formatCode(), "MP4");
    EXPECT_EQ(control.opened.last(), work + "TempJoinedFile.mpeg");
    EXPECT_EQ(control.last("InputFileName"), work + "TempJoinedFile.mpeg");
    EXPECT_EQ(control.OutputFileName(), out("joined.mp4"));
    EXPECT_EQ(control.last("TagTitle"), "a of 1");
    // No range is written for the conversion of the joined file.
    EXPECT_FALSE(control.wrote("RangeStartSeconds"));
    EXPECT_EQ(statuses.last(), "Finishing - This may take some time, please wait... ");

    // The joined MPEG's header length is of no use; the bridged 2 x 10 s are the measure.
    control.progress(100, 8);
    // 8 s of the bridged 20 s gives 8 / 20 = 40 %, whatever percent the job itself reports.
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return bars.run == 40; }));
    EXPECT_EQ(bars.runMaximum, 100);
    EXPECT_EQ(bars.runText, "40 %");
    EXPECT_EQ(bars.currentText, "40 %");
    // Finishing the conversion ends the run: the stage goes to Idle, ended receives false, and the
    // joined file is kept.
    finish("JOINED");
    EXPECT_EQ(stages,
              (QList<JoinStage>{JoinStage::Bridging, JoinStage::Joining, JoinStage::Converting, JoinStage::Idle}));
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_TRUE(run->finishedConverting());
    EXPECT_EQ(run->joinedFile(), out("joined.mp4"));
    EXPECT_EQ(contents(out("joined.mp4")), "JOINED");
    EXPECT_EQ(statuses.last(), "Ready");
    EXPECT_TRUE(idle());
    EXPECT_EQ(host->progressCells(), (QStringList{"", ""}));  // the joiner leaves the cells alone
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());

    // The end of the run removes its working folder (and "tmp/", which it made) but keeps the
    // joined file.
    EXPECT_FALSE(QDir(work).exists());
    EXPECT_FALSE(QDir(out("tmp")).exists());
    EXPECT_TRUE(QFile::exists(out("joined.mp4")));
}

// Only what a join made is removed: the user's files in "tmp/" stay, and so does the working
// folder of another join into the same destination that is still going.
TEST_F(JoinerRunTest, AJoinRemovesOnlyItsOwnWorkingFolder) {
    host->addItems(sources, {"a.avi", "b.avi"});
    destination += '/';
    // "tmp/" exists before either run and holds a user file, so no run made it and it must stay.
    ASSERT_TRUE(QDir().mkpath(out("tmp")));
    QFile mine(out("tmp/mine.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.close();
    ScriptedControl otherControl;
    // A second run on the same host with its own scripted control. It starts first and stays in
    // bridging, so its work folder is still in use.
    JoinerRun other(*host, otherControl);
    QString otherDestination = destination;
    ASSERT_TRUE(other.start(otherDestination, JoinChoice{kBridge, 1, kMp4Scenario, 2, "other.[dest_extension]", "L"}));
    ASSERT_TRUE(start());
    const QString work = run->workFolder();
    // Each run gets its own work folder, even with the same destination.
    EXPECT_NE(work, other.workFolder());
    // These finishes go to this fixture's control only; the other run keeps waiting on its first
    // bridge.
    finish("A");
    finish("B");
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    finish("JOINED");
    EXPECT_FALSE(QDir(work).exists());
    EXPECT_TRUE(QDir(other.workFolder()).exists());
    EXPECT_TRUE(QFile::exists(out("tmp/mine.txt")));
    EXPECT_EQ(contents(out("joined.mp4")), "JOINED");
}

TEST_F(JoinerRunTest, FewerThanTwoItemsStartNothing) {
    host->addItems(sources, {"a.avi"});
    // With a single item the run refuses before creating any folder, and shows the padded message
    // below.
    EXPECT_FALSE(start());
    EXPECT_EQ(
        host->userDialogs.messageTexts(),
        QStringList{"Nothing to join.\n\nAdd more then one file to the 'My List' items list." + QString(13, ' ')});
    EXPECT_TRUE(control.started.isEmpty());
    EXPECT_FALSE(QDir(out("tmp")).exists());
}

TEST_F(JoinerRunTest, AbortDuringJoiningStopsTheCopyAndTheNextJoinBeginsWithBridging) {
    host->addItems(sources, {"a.avi", "b.avi"});
    ASSERT_TRUE(start());
    // Two 64 MiB bridges make the byte join long enough to still be running when abort is called,
    // so the run is caught in Joining.
    finish(QByteArray(64 << 20, 'a'));
    finish(QByteArray(64 << 20, 'b'));
    ASSERT_EQ(run->stage(), JoinStage::Joining);
    // abort asks for confirmation first. The queued Yes answers it, and that question is the only
    // message checked at the end.
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    run->abort();
    // The copy stops asynchronously, so the test runs events until the run reports that it is no
    // longer running.
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    EXPECT_EQ(run->stage(), JoinStage::Idle);
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_EQ(statuses.last(), "Aborted");
    EXPECT_EQ(control.started.size(), 2);  // nothing was converted
    EXPECT_FALSE(run->finishedConverting());
    EXPECT_TRUE(idle());
    // The half-made joined file went with the run's folder.
    EXPECT_FALSE(QDir(out("tmp")).exists());

    // The next join makes its bridging files again, asking nothing about them.
    ASSERT_TRUE(start());
    EXPECT_EQ(stages.last(), JoinStage::Bridging);
    // The third job is the new run's first bridge.
    EXPECT_EQ(control.started.size(), 3);
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{"Abort operation?" + QString(33, ' ')});
}

TEST_F(JoinerRunTest, AMissingBridgingFileEndsTheRunWithTheJoinError) {
    host->addItems(sources, {"a.avi", "broken.avi"});
    // Only a.avi's bridge is finished. With broken.avi marked unreadable, broken.avi.mpeg cannot
    // be opened later, and the byte join ends with cFileTools' code -5.
    control.unreadable << sources + "/broken.avi";
    ASSERT_TRUE(start());
    finish("A");
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    // The file is named, once the run is over.
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList{"Error opening the source file.\n\n" + sources + "/broken.avi"});
    EXPECT_EQ(logged("Error opening the source file. " + sources + "/broken.avi"), 1);
    ASSERT_FALSE(statuses.isEmpty());
    // The status is cFileTools' error text for the missing bridge, followed by its code in
    // parentheses.
    EXPECT_TRUE(statuses.last().startsWith("Cannot open source file: " + out("tmp/quorvex-")))
        << statuses.last().toStdString();
    EXPECT_TRUE(statuses.last().contains("/broken.avi.mpeg"));
    EXPECT_TRUE(statuses.last().endsWith("(-5)"));
    EXPECT_TRUE(run->session().failed());
    // ended receives false, because a failure is not an abort.
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_FALSE(run->finishedConverting());
    EXPECT_EQ(run->stage(), JoinStage::Idle);
    EXPECT_TRUE(idle());
}

TEST_F(JoinerRunTest, AnAbortedOrFailedConversionLeavesNoJoinedFile) {
    host->addItems(sources, {"a.avi", "b.avi"});
    for (const bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "aborted" : "failed");
        // Each pass uses its own output name, so what the first pass left cannot be taken for the
        // second pass's result.
        ASSERT_TRUE(start(abort ? "joined-a.[dest_extension]" : "joined-f.[dest_extension]"));
        finish("A");
        finish("B");
        ASSERT_TRUE(waitForStage(JoinStage::Converting));
        if (abort) {
            host->userDialogs.answerMessage(DialogAnswer::Yes);
            run->abort();
        } else {
            control.error(5, "Muxer Error");
        }
        // Even with this output on disk, the run removes the joined file in both cases.
        finish("PARTIAL");  // what a stopped or failed job may leave
        EXPECT_FALSE(QFile::exists(run->joinedFile()));
        // A failed conversion still counts as finished converting; an aborted one does not.
        EXPECT_EQ(run->finishedConverting(), !abort);
        EXPECT_EQ(ended.last(), abort);
        EXPECT_TRUE(idle());
    }
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(JoinerRunTest, AnUnreadableJoinedFileEndsTheRunInsteadOfWaiting) {
    host->addItems(sources, {"a.avi", "b.avi"});
    ASSERT_TRUE(start());
    // Marked unreadable before the bridges finish, the temporary joined file cannot be opened for
    // conversion. The run must then end by itself rather than wait for a job that never reports.
    control.unreadable << run->workFolder() + "TempJoinedFile.mpeg";
    finish("A");
    finish("B");
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{"Error opening the source file."});
    EXPECT_TRUE(run->session().failed());
    EXPECT_TRUE(idle());
    EXPECT_FALSE(QFile::exists(out("joined.mp4")));
}

TEST_F(JoinerRunTest, ASecondShorterJoinIntoTheSameDestinationHoldsOnlyItsOwnItems) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_TRUE(start("first.[dest_extension]"));
    finish("AAAA");
    finish("BBBB");
    finish("CCCC");
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    finish("FIRST JOINED");
    ASSERT_FALSE(run->running());

    // Dropping c.avi leaves two bridges. "xy" is 2 bytes against the first run's 12-byte
    // "AAAABBBBCCCC", so any leftover bytes from the longer file would show.
    host->model.removeItem(2);
    host->userDialogs.answerMessage(DialogAnswer::Yes);  // the first run's a.avi.mpeg
    host->userDialogs.answerMessage(DialogAnswer::Yes);  // and b.avi.mpeg are replaced
    ASSERT_TRUE(start("second.[dest_extension]"));
    finish("x");
    finish("y");
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    // The temporary joined file is made anew: nothing of the first run's longer one is left.
    EXPECT_EQ(contents(control.opened.last()), "xy");
    finish("2ND");
    ASSERT_FALSE(run->running());
    EXPECT_EQ(contents(out("second.mp4")), "2ND");
    // The first run's output, under another name, is untouched.
    EXPECT_EQ(contents(out("first.mp4")), "FIRST JOINED");
    EXPECT_EQ(run->session().outcome(), "Done.");
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(JoinerRunTest, AnItemThatCouldNotBeBridgedIsToldAtTheEndAndFailsTheRun) {
    host->addItems(sources, {"a.avi", "short.avi", "c.avi"});
    ASSERT_TRUE(start());
    finish("A");
    // The error comes before the job ends. finish then writes the partial output and ends the job,
    // and the run goes on to bridge c.avi.
    control.error(3, "Reading the source failed: it ends early");
    finish("S");  // what was read before the source ended
    finish("C");
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    finish("JOINED");
    ASSERT_FALSE(run->running());
    const QString lacks = "The joined file lacks what could not be bridged: short.avi.";
    // This message is shown at the end, after the conversion.
    EXPECT_EQ(host->userDialogs.messageTexts().last(), lacks);
    EXPECT_EQ(run->session().outcome(), lacks);
    EXPECT_TRUE(run->session().failed());  // so the computer is not turned off
    EXPECT_EQ(logged(lacks), 1);
    // The lacks message takes the place of the usual " - Done.".
    EXPECT_EQ(logged(" - Done."), 0);
    EXPECT_EQ(contents(out("joined.mp4")), "JOINED");  // kept: the user was told what it lacks
}

TEST_F(JoinerRunTest, AScriptStopsAfterBridgingWhenAnItemCouldNotBeBridged) {
    host->addItems(sources, {"a.avi", "empty.avi"});
    JoinChoice choice{kBridge, 1, kMp4Scenario, 2, "joined.[dest_extension]", "My List"};
    // stopOnBridgeFailure makes a failed bridge end the run before the byte join.
    choice.stopOnBridgeFailure = true;
    ASSERT_TRUE(run->start(destination, choice));
    finish("A");
    // With produceNothing the job ends without writing an output file, which counts as a failed
    // bridge.
    control.produceNothing = true;
    control.done();
    // No events are run: the run is over as soon as the failed job ends.
    ASSERT_FALSE(run->running());
    EXPECT_EQ(run->session().outcome(), "Bridging failed for empty.avi; nothing was joined.");
    EXPECT_FALSE(QFile::exists(out("tmp/TempJoinedFile.mpeg")));
    EXPECT_FALSE(QFile::exists(out("joined.mp4")));
    EXPECT_EQ(run->stage(), JoinStage::Idle);
    EXPECT_TRUE(idle());
}

// A bridge that could not be written (a full disk) ends a script's join with the system's reason,
// not only with the names of the files.
TEST_F(JoinerRunTest, AScriptsJoinThatStopsAfterBridgingNamesTheReason) {
    host->addItems(sources, {"a.avi", "b.avi"});
    JoinChoice choice{kBridge, 1, kMp4Scenario, 2, "joined.[dest_extension]", "My List"};
    choice.stopOnBridgeFailure = true;
    ASSERT_TRUE(run->start(destination, choice));
    // The first bridge fails with no output and an error code and text. The second bridge is then
    // made normally, so the run stops only after every item was tried.
    control.produceNothing = true;
    control.error(11, "Writing the output failed: No space left on device");
    control.done();
    control.produceNothing = false;
    finish("B");
    ASSERT_FALSE(run->running());
    EXPECT_EQ(run->session().outcome(),
              "Bridging failed for a.avi; nothing was joined. Writing the output failed: No space left on device (11)");
    // The generic format hint is not logged for this failure.
    EXPECT_EQ(logged("Cannot convert to selected format. Change the codec/rate/resolution etc.."), 0);
}

TEST_F(JoinerRunTest, SameNamedItemsFromTwoFoldersGetABridgingFileEach) {
    // Two items are named clip.mp4 in different folders, and one name holds parent-folder steps.
    host->addItems(sources + "/x", {"clip.mp4"});
    host->addItems(sources + "/y", {"clip.mp4"});
    host->addItems(sources, {"../../escape.mp4"});  // a File cell as a list file may hold it
    ASSERT_TRUE(start());
    finish("X");
    finish("YY");
    finish("E");
    ASSERT_TRUE(waitForStage(JoinStage::Converting));
    const QString work = run->workFolder();
    // Each bridge stays a plain file in the work folder. The second clip.mp4 gets "-2" before
    // ".mpeg", and the separators of "../../" become '_', so that bridge cannot land outside the
    // folder. The bridges join in item order: "X", "YY", "E".
    EXPECT_EQ(control.started, (QStringList{work + "clip.mp4.mpeg", work + "clip.mp4-2.mpeg",
                                            work + ".._.._escape.mp4.mpeg", out("joined.mp4")}));
    EXPECT_EQ(contents(work + "TempJoinedFile.mpeg"), "XYYE");
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(JoinerRunTest, AJoinedFileNamedAsASourceIsRefusedAndTheSourceKept) {
    ASSERT_TRUE(QDir().mkpath(sources));
    for (const char* name : {"a6.mp4", "b4.mp4"}) {
        QFile f(sources + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(name) > 0);
    }
    host->addItems(sources, {"a6.mp4", "b4.mp4"});
    destination = sources;
    // The output pattern names a6.mp4 in the sources' own folder, which is the same file as the
    // first item.
    ASSERT_TRUE(start("a6.mp4"));
    finish("A");
    finish("B");
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    // The source keeps the content written above, no conversion is started, and the run fails with
    // the refusal as its outcome.
    EXPECT_EQ(contents(sources + "/a6.mp4"), "a6.mp4");
    EXPECT_EQ(control.started.size(), 2);  // the bridges only
    EXPECT_TRUE(run->session().outcome().contains("is a source of this run; it is never written over."));
    EXPECT_TRUE(run->session().failed());
}

TEST_F(JoinerRunTest, AScenarioThatCannotBeReadStartsNothing) {
    host->addItems(sources, {"a.avi", "b.avi"});
    QFile broken(host->applicationFolder() + "/Scens/Z Broken.xml");
    // A truncated XML file sorts as the fourth scenario, at position 3, after the three prepared
    // ones.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("<MASTER_PAD><Conv") > 0);
    broken.close();
    for (const bool brokenBridge : {true, false}) {
        JoinChoice choice{kBridge, 1, kMp4Scenario, 2, "joined.[dest_extension]", "My List"};
        (brokenBridge ? choice.bridgePosition : choice.destinationPosition) = 3;
        EXPECT_FALSE(run->start(destination, choice));
        EXPECT_TRUE(control.started.isEmpty());
        EXPECT_FALSE(run->running());
        // The log is not cleared between passes, so the count is cumulative: 1 after the first, 2
        // after the second.
        EXPECT_EQ(logged("The scenario cannot be read; nothing was started."), brokenBridge ? 1 : 2);
    }
}

TEST_F(JoinerRunTest, FilesThatAllowItAreJoinedWithoutReEncodingInOneJob) {
    host->addItems(sources, {"a.mp4", "b.mp4"});
    host->model.setCell(0, ItemColumn::TagTitle, "[file_name]");
    // The scripted answer allows joining without re-encoding. With copy requested, the run makes
    // one job over both sources instead of bridging.
    control.joinAnswer = {"", true, 90};
    ASSERT_TRUE(start("joined.[dest_extension]", true));
    // No bridging, no byte join: one job copies the sources into the destination's container.
    EXPECT_EQ(stages, QList<JoinStage>{JoinStage::Joining});
    // The sources go to the stream join in item order, with their full paths.
    EXPECT_EQ(control.streamJoins, (QList<QStringList>{{sources + "/a.mp4", sources + "/b.mp4"}}));
    EXPECT_EQ(control.started, QStringList{out("joined.mp4")});
    EXPECT_EQ(control.last("OutputFormatIndex"), "7");
    // The first item's title pattern is used for the copied file too.
    EXPECT_EQ(control.last("TagTitle"), "a");
    // Nothing is opened for conversion, because there is no temporary joined file.
    EXPECT_TRUE(control.opened.isEmpty());
    EXPECT_EQ(logged(" - The files allow joining without re-encoding."), 1);
    EXPECT_EQ(statuses.last(), "Joining without re-encoding...");

    control.progress(50, 45);
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return bars.run == 50; }));
    EXPECT_EQ(bars.runMaximum, 100);
    finish("COPIED");
    EXPECT_EQ(stages, (QList<JoinStage>{JoinStage::Joining, JoinStage::Idle}));
    EXPECT_EQ(logged(" - The files were joined without re-encoding."), 1);
    EXPECT_EQ(logged(" - Done."), 1);
    EXPECT_TRUE(run->finishedConverting());
    EXPECT_EQ(contents(out("joined.mp4")), "COPIED");
    // No work folder is made, so "tmp/" never appears.
    EXPECT_FALSE(QDir(out("tmp")).exists());
    EXPECT_TRUE(idle());
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(JoinerRunTest, FilesThatDoNotAllowCopyingAreBridgedAndTheLogSaysWhy) {
    struct Case {
        const char* name;
        StreamJoinAnswer answer;
        bool trimmed;
        QString line;
    };
    // Each row gives the scripted answer, whether the second item is trimmed, and the log line
    // that must give the reason.
    const Case cases[] = {
        {"sizes", {"picture sizes differ", false, 9}, false, " - The files are re-encoded: picture sizes differ."},
        // Copying would cut at key frames only: a part of a file is re-encoded whatever the files.
        {"range", {"", true, 9}, true, " - The files are re-encoded: an item is only a part of its file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->model.clearItems();
        host->addItems(sources, {"a.mp4", "b.mp4"});
        if (c.trimmed) {
            // These cells make the second item only a part of its file, 3 s long from 00:00:02.
            host->model.setCell(1, ItemColumn::RangeAll, "0");
            host->model.setCell(1, ItemColumn::RangeStartTime, "00:00:02");
            host->model.setCell(1, ItemColumn::RangeLengthTime, "00:00:03");
        }
        control.joinAnswer = c.answer;
        log.clear();
        stages.clear();
        ASSERT_TRUE(start("joined.[dest_extension]", true));
        EXPECT_EQ(logged(c.line), 1);
        EXPECT_EQ(stages, QList<JoinStage>{JoinStage::Bridging});
        EXPECT_TRUE(control.streamJoins.isEmpty());
        // Each pass aborts the bridge job it started and ends it, so the next pass begins with an
        // idle run.
        host->userDialogs.answerMessage(DialogAnswer::Yes);
        run->abort();
        control.done();
        ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    }
}

// The bridging scenario's 352x288 4:3 frame would squeeze wide sources; sources that agree keep
// their size and aspect through the bridges.
TEST_F(JoinerRunTest, BridgesKeepThePictureOfSourcesThatAgree) {
    for (const bool same : {false, true}) {
        SCOPED_TRACE(same ? "same picture" : "pictures differ");
        host->model.clearItems();
        host->addItems(sources, {"a.mp4", "b.mp4"});
        // The second field of the answer decides. start() is called without the copy flag, so no
        // reason is logged.
        control.joinAnswer = {"picture sizes differ", same, 9};
        control.writes.clear();
        ASSERT_TRUE(start());
        // Without the box nothing about the way is logged: the join runs as it always has.
        EXPECT_EQ(logged(" - The files are re-encoded: picture sizes differ."), 0);
        // Sources whose pictures agree get other resolution and aspect settings for their bridges
        // than sources whose pictures differ.
        EXPECT_EQ(control.last("VideoResolutionIndex"), same ? "2" : "12");
        EXPECT_EQ(control.last("VideoAspectIndex"), same ? "1" : "4");
        host->userDialogs.answerMessage(DialogAnswer::Yes);
        run->abort();
        control.done();
        ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !run->running(); }));
    }
}

TEST_F(JoinerRunTest, AnAbortedCopyJoinLeavesNoJoinedFile) {
    host->addItems(sources, {"a.mp4", "b.mp4"});
    control.joinAnswer = {"", true, 9};
    ASSERT_TRUE(start("joined.[dest_extension]", true));
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    run->abort();
    // abort stops the single copying job through the control, exactly once.
    EXPECT_EQ(control.stopCalls, 1);
    // Partial output written after the stop is still removed, and the success line is never
    // logged.
    finish("PARTIAL");
    EXPECT_FALSE(QFile::exists(out("joined.mp4")));
    EXPECT_EQ(logged(" - The files were joined without re-encoding."), 0);
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_TRUE(idle());
}

TEST(SelectCbo, TheBridgeIsLookedForFromTheSecondEntry) {
    // Entry 0 is passed over even when its name matches: "Joining Bridge" at 0 loses to index 2.
    EXPECT_EQ(SelectCbo({"Joining Bridge", "B", "A Joining Bridge 2"}, kBridgeScenarioText), 2);
    // With no match the result is 1 when the list has a second entry, 0 for a single entry and -1
    // for an empty list.
    EXPECT_EQ(SelectCbo({"A General", "Audio AAC", "Video MP4"}, kBridgeScenarioText), 1);
    EXPECT_EQ(SelectCbo({"A General"}, kBridgeScenarioText), 0);
    EXPECT_EQ(SelectCbo({}, kBridgeScenarioText), -1);
}

}  // namespace
}  // namespace quorvex
