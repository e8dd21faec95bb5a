// The converter's run over a list, driven by a scripted control and a scripted user.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include "app/common/AppConstants.h"
#include "app/common/TextFiles.h"
#include "app/tools/ConverterRun.h"
#include "app/tools/RunTexts.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"

namespace quorvex {
namespace {

// Position 1 in the tool's list; its format code is MP4, so its outputs take the .mp4 extension.
constexpr char kMp4Scenario[] = "Video MP4 - MPEG4 Container";

class ConverterRunTest : public ::testing::Test {
protected:
    // Each test gets a scratch application folder with two scenarios and an empty "out"
    // destination; the "media" path is never created, because the scripted control opens no real
    // file.
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(root_.isValid());
        const QString app = testing::PrepareToolFolders(root_.path(), {"A General", kMp4Scenario});
        ASSERT_FALSE(app.isEmpty());
        destination = root_.path() + "/out";
        ASSERT_TRUE(QDir().mkpath(destination));
        sources = root_.path() + "/media";

        host = std::make_unique<FakeToolHost>(app);
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        // The run talks to the scripted control; the session's signals are gathered into the
        // fields below so that tests can check the latest state of each.
        run = std::make_unique<ConverterRun>(*host, control);
        RunSession& s = run->session();
        QObject::connect(&s, &RunSession::logLine, [this](const QString& l) { log << l; });
        QObject::connect(&s, &RunSession::statusChanged, [this](const QString& t) { statuses << t; });
        QObject::connect(&s, &RunSession::barsChanged, [this](const RunBars& b) {
            bars = b;
            ++barPublications;
        });
        QObject::connect(&s, &RunSession::buttonsChanged, [this](const RunButtons& b) { buttons = b; });
        QObject::connect(&s, &RunSession::errorLinkVisible, [this](bool v) { errorLink = v; });
        QObject::connect(&s, &RunSession::runEnded, [this](bool aborted) { ended << aborted; });
    }
    // The scratch folders are forgotten after every test so that the next test prepares its own.
    void TearDown() override { testing::ForgetToolFolders(); }

    // Starts with the scenario at `position` of the tool's list ("A General" is 0).
    bool start(int position = 0) {
        // A copy of the list is selected, so the host's own selection changes only if the run
        // itself changes it, which is what AnExistingOutput... checks.
        ScenarioList list = host->scenarios;
        list.selected = position;
        return run->start(destination, list.selectedName(), position);
    }
    QString out(const QString& name) const { return QDir(destination).filePath(name); }
    int logged(const QString& text) const {
        int n = 0;
        // Counts log lines in which `text` follows a colon and ends the line before CRLF.
        for (const QString& line : log) n += line.endsWith(':' + text + "\r\n") ? 1 : 0;
        return n;
    }
    // Idle means Start and Exit are enabled, Abort is disabled, and the host's Convert command is
    // back on.
    bool idle() const { return buttons.start && buttons.exit && !buttons.abort && host->convertEnabled; }

    QTemporaryDir root_;
    QString destination;
    QString sources;
    ScriptedControl control;
    std::unique_ptr<FakeToolHost> host;
    std::unique_ptr<ConverterRun> run;
    QStringList log;
    QStringList statuses;
    RunBars bars;
    int barPublications = 0;
    RunButtons buttons;
    bool errorLink = false;
    QList<bool> ended;
};

// clip2.mp4 already exists and No is answered: only clip1 and clip3 start, so two done() calls
// finish the run, and the skipped item still shows Done.
TEST_F(ConverterRunTest, AnExistingOutputAnsweredNoIsSkippedAndTheRestConverts) {
    host->addItems(sources, {"clip1.avi", "clip2.avi", "clip3.avi"});
    EXPECT_EQ(WriteTextFile("old", destination + "/clip2.mp4"), "");
    // The scripted answer is queued before start and used up by the single overwrite question,
    // which is asked for clip2.
    host->userDialogs.answerMessage(DialogAnswer::No);

    ASSERT_TRUE(start(1));
    // start appends a slash to the destination it is given, which is why the reads below join
    // names to it without one.
    EXPECT_EQ(destination, root_.path() + "/out/");
    EXPECT_EQ(host->scenarios.selectedName(), kMp4Scenario);  // the run's scenario is the default
    EXPECT_EQ(host->working.formatCode(), "MP4");
    EXPECT_FALSE(host->convertEnabled);
    EXPECT_FALSE(buttons.start || buttons.exit);
    EXPECT_TRUE(buttons.abort);
    // Only the first item is opened at start; each later item is opened when the previous job's
    // done() arrives.
    EXPECT_EQ(control.opened, QStringList{sources + "/clip1.avi"});
    EXPECT_EQ(control.last("TagsEnabled"), "1");

    control.done();
    control.done();
    EXPECT_EQ(control.started, (QStringList{out("clip1.mp4"), out("clip3.mp4")}));
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done.", "Done."}));
    EXPECT_EQ(ReadTextFile(destination + "clip2.mp4"), "old");
    ASSERT_EQ(host->userDialogs.messages().size(), 1);
    EXPECT_EQ(host->userDialogs.messages()[0].text,
              "The file: \n" + out("clip2.mp4") + "\nis already exists, overwrite it?");
    EXPECT_EQ(host->userDialogs.messages()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_EQ(logged(" - Success."), 3);
    EXPECT_EQ(logged(" - Done."), 1);
    EXPECT_EQ(statuses.last(), "Ready");
    EXPECT_TRUE(idle());
    EXPECT_EQ(host->captions.last(), AppTitle());
    EXPECT_FALSE(run->session().failed());
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
    EXPECT_TRUE(host->userDialogs.scriptDone());
}

// There are five items but four outputs: same-named sources get -2 and -3, the fourth item's
// clip1.mp4 would overwrite the fifth item's source and is refused with a message, and the fifth
// item gets clip1-2.mp4.
TEST_F(ConverterRunTest, OutputsThatWouldShareANameGetTheirOwnAndNoneLandsOnASource) {
    host->addItems(sources + "/x", {"clip.avi"});
    host->addItems(sources + "/y", {"clip.avi", "CLIP.avi"});  // names are lower-cased
    // A source that sits in the destination under the name the first item's output would take.
    ASSERT_EQ(WriteTextFile("source", destination + "/clip1.mp4"), "");
    host->addItems(sources, {"clip1.avi"});
    host->addItems(destination, {"clip1.mp4"});
    ASSERT_TRUE(start(1));
    // At most one done() per started job, stopping early once the run has ended.
    for (int i = 0; i < 4 && run->running(); ++i) control.done();
    ASSERT_FALSE(run->running());
    EXPECT_EQ(control.started,
              (QStringList{out("clip.mp4"), out("clip-2.mp4"), out("clip-3.mp4"), out("clip1-2.mp4")}));
    EXPECT_EQ(ReadTextFile(destination + "clip1.mp4"), "source");
    const QString refusal = "The file " + out("clip1.mp4") + " is a source of this run; it is never written over.";
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{refusal});
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done.", "Done.", "Conversion Error", "Done."}));
    EXPECT_TRUE(run->session().failed());
}

TEST_F(ConverterRunTest, AScenarioThatCannotBeReadStartsNothing) {
    host->addItems(sources, {"clip1.avi"});
    // A truncated file makes an unreadable scenario; after the list is refilled it sits at
    // position 2, as start(2) assumes.
    ASSERT_EQ(WriteTextFile("<MASTER_PAD><Conv", host->applicationFolder() + "/Scens/Z Broken.xml"), "");
    ScenarioStore(host->applicationFolder(), host->userDialogs).FillScenarioCombo(host->scenarios, 0);
    // The failure is caught before any source is opened, so start returns false and the run never
    // becomes running.
    EXPECT_FALSE(start(2));
    EXPECT_TRUE(control.opened.isEmpty());
    EXPECT_FALSE(run->running());
    EXPECT_EQ(logged("The scenario cannot be read; nothing was started."), 1);
}

// Cancel at b.avi's question ends the whole run aborted: a has finished, b shows Aborted., and c
// is never touched.
TEST_F(ConverterRunTest, CancelAtTheOverwriteQuestionEndsTheRunAborted) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    // With "A General" the output keeps the source's name, so this existing b.avi is what triggers
    // the question.
    EXPECT_EQ(WriteTextFile("old", destination + "/b.avi"), "");
    host->userDialogs.answerMessage(DialogAnswer::Cancel);
    ASSERT_TRUE(start());
    control.done();
    EXPECT_EQ(control.started.size(), 1);
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Aborted.", ""}));
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_EQ(statuses.last(), "Aborted");
    EXPECT_EQ(logged(" - Done."), 0);
    EXPECT_TRUE(idle());
}

TEST_F(ConverterRunTest, ProgressMovesBothBarsTheCellAndBothCaptionsAtMostTenTimesASecond) {
    host->addItems(sources, {"1.avi", "2.avi", "3.avi", "4.avi"});
    ASSERT_TRUE(start());
    // The first item reaches 100 % and ends; waiting 150 ms lets the throttled last state out
    // before a new 100 ms interval begins.
    control.progress(100, 10);
    control.done();
    testing::RunEventsFor(150);  // the first item's last state is out; a new interval begins

    control.progress(0, 3);  // ignored
    const int before = barPublications;
    QElapsedTimer clock;
    clock.start();
    // These 50 events all belong to item 2 and go from 1 % to 50 % at 30 fps.
    for (int i = 1; i <= 50; ++i) control.progress(i, i / 10.0, 30);
    // The first at once, then at most one per 100 ms however long the 50 events took.
    EXPECT_LE(barPublications - before, 2 + clock.elapsed() / 100);
    // The run bar counts 100 per item: one item done plus 50 % gives 150 of a 400 maximum, and
    // 150/400 = 37.5 % is shown as "38 %".
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return bars.run == 150; }));
    EXPECT_EQ(bars.runText, "38 %");
    EXPECT_EQ(bars.runMaximum, 400);
    EXPECT_EQ(bars.current, 50);
    EXPECT_EQ(bars.currentText, "50 %");
    EXPECT_EQ(bars.fps, "FPS:30");
    EXPECT_EQ(host->model.cell(1, ItemColumn::Progress), "50%");
    EXPECT_EQ(run->session().caption(), "(38 %) " + AppTitle());
    EXPECT_EQ(host->captions.last(), "(38 %) " + AppTitle());
    // The last position is the seconds of the latest event, 50/10 = 5.0.
    EXPECT_EQ(run->session().lastPosition(), 5.0);

    // A cell text never loses to an older percent still waiting to be shown.
    control.progress(60, 6);
    control.done();
    testing::RunEventsFor(150);
    // The "Done." cell replaces the 60 % that was still waiting to be shown.
    EXPECT_EQ(host->model.cell(1, ItemColumn::Progress), "Done.");
}

TEST_F(ConverterRunTest, AListOfTinyFilesDoesNotFloodTheWindowAndItsLastStateArrives) {
    QStringList names;
    for (int i = 1; i <= 300; ++i) names << QString("tiny%1.avi").arg(i);
    host->addItems(sources, names);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(start());
    // Three events per item make 900 events for the 300 items.
    for (int i = 0; i < 300; ++i) {
        control.progress(40, 0.4);
        control.progress(100, 1);
        control.done();
    }
    // The start, the end and at most one per 100 ms between them, measured against the time the
    // 900 events took here (a slow, sanitized or loaded machine takes seconds over them); never
    // one per event.
    EXPECT_LE(barPublications, 2 + clock.elapsed() / 100 + 1);
    EXPECT_LT(barPublications, 900);
    EXPECT_EQ(ended, QList<bool>{false});
    // 300 items times 100 gives the full run bar of 30000.
    EXPECT_EQ(bars.run, 30000);
    EXPECT_EQ(bars.runText, "100 %");
    EXPECT_EQ(host->progressCells(), QStringList(300, "Done."));
}

TEST_F(ConverterRunTest, EveryErrorIsLoggedAndWrittenButOnlyTheFirstIsShown) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_TRUE(start());
    // The status line keeps the error's text whole, while the log and the message drop the word
    // "Error" from it, as the " opening codec" and "Muxer  " checks show.
    control.error(3, "Error opening codec\r\nline two");
    EXPECT_EQ(host->model.cell(0, ItemColumn::Progress), "Conversion Error (3)");
    EXPECT_EQ(statuses.last(), "Error opening codec\r\nline two (3)");
    // Errors do not end the job: the cell becomes Done. at done(), and the run goes on to the next
    // item.
    control.done();
    control.error(6, "ignored");
    control.error(2, "mux: Audio encoding failed");
    control.error(5, "Muxer Error");
    control.done();
    control.done();

    // Of the three jobs' errors, only the first one is shown in a message box.
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{ConversionErrorMessage(" opening codec", 3)});
    EXPECT_EQ(logged(" opening codec (3)"), 1);
    EXPECT_EQ(logged("Muxer  (5)"), 1);
    // last_error.txt holds only the latest error's text, not a list of all of them.
    EXPECT_EQ(ReadTextFile(host->applicationFolder() + "/last_error.txt"), "Muxer Error");
    EXPECT_TRUE(run->session().failed());
    EXPECT_EQ(logged(" - Success."), 0);
    EXPECT_EQ(logged(" - Done."), 0);
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done.", "Done."}));
    EXPECT_EQ(ended, QList<bool>{false});
}

TEST_F(ConverterRunTest, AnUnreadableSourceFailsAloneAndTheRunGoesOn) {
    host->addItems(sources, {"a.avi", "broken.avi", "c.avi"});
    control.unreadable << sources + "/broken.avi";
    ASSERT_TRUE(start());
    // This done() ends a.avi; broken.avi fails at OpenMedia without a job, and c.avi starts right
    // away.
    control.done();
    // Nobody has to press OK for the batch to go on: the log names the file now, the message
    // once the run is over.
    EXPECT_TRUE(host->userDialogs.messageTexts().isEmpty());
    EXPECT_EQ(logged("Error opening the source file. " + sources + "/broken.avi"), 1);
    EXPECT_EQ(control.started, (QStringList{out("a.avi"), out("c.avi")}));
    control.done();
    // The run's single deferred message appears only once the last job's done() has ended the run.
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList{"Error opening the source file.\n\n" + sources + "/broken.avi"});
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Conversion Error", "Done."}));
    EXPECT_TRUE(run->session().failed());
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_TRUE(idle());
}

// A run's failure is its own: another run started meanwhile (the joiner during an audio CD run)
// neither clears it nor takes it on.
TEST_F(ConverterRunTest, AnotherRunStartedMeanwhileLeavesThisRunsFailureAlone) {
    host->addItems(sources, {"broken.avi", "b.avi"});
    control.unreadable << sources + "/broken.avi";
    ASSERT_TRUE(start());
    // The failure is set at start, because the first item fails to open right then.
    EXPECT_TRUE(run->session().failed());
    // The second run has its own control but shares the host and the destination.
    ScriptedControl otherControl;
    ConverterRun other(*host, otherControl);
    QString otherDestination = destination;
    ASSERT_TRUE(other.start(otherDestination, "A General", 0));
    otherControl.done();
    otherControl.done();
    EXPECT_EQ(other.session().outcome(), "Done.");
    control.done();
    EXPECT_TRUE(run->session().failed());
    // The first run's outcome is still the opening error after the other run ended with "Done.".
    EXPECT_EQ(run->session().outcome(), "Error opening the source file.");
}

// Only marked items are converted, in list order, each named by its place in the list; with
// none marked the run says so and does not start.
TEST_F(ConverterRunTest, OnlyMarkedItemsAreConverted) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    // b is unmarked, and c's title "[123]" is written as 3, its place in the list.
    host->model.setMarked(1, false);
    host->model.setCell(2, ItemColumn::TagTitle, "[123]");
    ASSERT_TRUE(start());
    control.done();
    control.done();
    EXPECT_EQ(control.started, (QStringList{out("a.avi"), out("c.avi")}));
    EXPECT_EQ(control.last("TagTitle"), "3");
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "", "Done."}));
    EXPECT_TRUE(idle());

    host->model.setAllMarked(false);
    // With nothing marked, start returns false after showing the message, and no job is added to
    // the two already started.
    EXPECT_FALSE(start());
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList{"No item of the '' items list is marked: mark the items to work on in the Inc column."});
    EXPECT_EQ(control.started.size(), 2);
}

// An item whose file was missing at the list's last look is skipped with a log line; the rest of
// the marked items convert as usual.
TEST_F(ConverterRunTest, AnItemWhoseFileIsMissingIsSkippedWithALogLine) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    // The item is only flagged as missing in the model; no file on disk is involved.
    host->model.setSourceMissing(1, true);
    ASSERT_TRUE(start());
    control.done();
    control.done();
    EXPECT_EQ(control.started, (QStringList{out("a.avi"), out("c.avi")}));
    // The skip line names the item's full Source cell.
    EXPECT_EQ(logged(" - Skipped " + host->model.cell(1, ItemColumn::Source) + ": File not found."), 1)
        << log.join('\n').toStdString();
    EXPECT_TRUE(idle());
}

// The run works on the items as they were at Start: moving or removing items of the list during
// the run changes neither what is converted nor which item shows the result.
TEST_F(ConverterRunTest, EditsOfTheListDuringTheRunChangeNothingOfIt) {
    host->addItems(sources, {"a.avi", "b.avi", "c.avi"});
    ASSERT_TRUE(start());
    // After the move and the removal only two rows remain, with c first, yet the jobs still run a,
    // b, c in their order at Start.
    ASSERT_TRUE(host->model.moveItem(2, 0));  // c, a, b
    host->model.removeItem(2);                // c, a
    control.done();
    control.done();
    control.done();
    EXPECT_EQ(control.started, (QStringList{out("a.avi"), out("b.avi"), out("c.avi")}));
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done."}));
    EXPECT_EQ(host->model.cell(0, ItemColumn::File), "c.avi");
    EXPECT_TRUE(idle());
}

TEST_F(ConverterRunTest, AJobWithoutOutputShowsTheErrorLinkAndTheRunGoesOn) {
    host->addItems(sources, {"a.avi", "b.avi"});
    // Every job ends with an empty output name, which the run treats as a job without output.
    control.produceNothing = true;
    ASSERT_TRUE(start());
    control.done();
    EXPECT_TRUE(errorLink);
    EXPECT_TRUE(run->session().failed());
    EXPECT_EQ(logged("Cannot convert to selected format. Change the codec/rate/resolution etc.."), 1);
    // Despite the failure, the second job has already started.
    EXPECT_EQ(control.started.size(), 2);
    control.done();
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done."}));
    EXPECT_TRUE(idle());
}

// A job that could not write its file (a full disk, a read-only folder) has named the system's
// reason: that is the run's outcome, and nothing blames the format. A codec the format refuses
// still gets the format's text.
TEST_F(ConverterRunTest, AJobThatCouldNotWriteIsNotBlamedOnTheFormat) {
    struct Case {
        int code;
        const char* text;
        bool formatBlamed;
    };
    // Codes 11 and 9 carry the system's reason for not writing, while code 8 is a refusal the
    // format text covers.
    for (const Case c : {Case{11, "Writing the output failed: No space left on device", false},
                         Case{9, "Cannot create the output file: /ro/a.avi (Permission denied)", false},
                         Case{8, "The video encoder mpeg4 refused the settings for the AVI format: bad", true}}) {
        SCOPED_TRACE(c.code);
        host->addItems(sources, {"a.avi"});
        // The error arrives before done(), and the outcome becomes "text (code)" unless the format
        // is blamed.
        control.produceNothing = true;
        ASSERT_TRUE(start());
        control.error(c.code, c.text);
        control.done();
        EXPECT_EQ(logged("Cannot convert to selected format. Change the codec/rate/resolution etc.."),
                  c.formatBlamed ? 1 : 0);
        EXPECT_EQ(run->session().outcome(),
                  c.formatBlamed ? QString("Cannot convert to selected format. Change the codec/rate/resolution etc..")
                                 : QString(c.text) + " (" + QString::number(c.code) + ")");
        EXPECT_TRUE(idle());
        // The log and the items are reset so that each case starts from one fresh item; the
        // control's records are not cleared.
        log.clear();
        host->model.clearItems();
    }
}

// An abort answered No does nothing; answered Yes, it calls StopConversion once, but the run ends
// only with that job's done().
TEST_F(ConverterRunTest, AbortAsksStopsTheJobAndItsDoneEndsTheRun) {
    host->addItems(sources, {"a.avi", "b.avi"});
    ASSERT_TRUE(start());
    host->userDialogs.answerMessage(DialogAnswer::No);
    run->abort();
    EXPECT_EQ(control.stopCalls, 0);
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    run->abort();
    // The question text is padded with 33 spaces, as this check expects.
    EXPECT_EQ(host->userDialogs.messageTexts().last(), "Abort operation?" + QString(33, ' '));
    EXPECT_EQ(control.stopCalls, 1);
    EXPECT_TRUE(buttons.exit);
    EXPECT_FALSE(buttons.start);
    EXPECT_EQ(host->captions.last(), AppTitle());
    EXPECT_EQ(logged("Aborted"), 1);
    control.done();
    EXPECT_EQ(host->progressCells(), (QStringList{"Aborted.", ""}));
    EXPECT_EQ(statuses.last(), "Aborted");
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_TRUE(idle());
}

TEST_F(ConverterRunTest, ClosingAfterAbortBeforeTheJobEndsGivesTheHostItsCommandBack) {
    host->addItems(sources, {"a.avi"});
    ASSERT_TRUE(start());
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    run->abort();
    EXPECT_TRUE(buttons.exit);
    EXPECT_FALSE(host->convertEnabled);
    // Destroying the run while the stopped job has not yet sent done() still enables Convert again
    // and resets the caption.
    run.reset();
    EXPECT_TRUE(host->convertEnabled);
    EXPECT_EQ(host->captions.last(), AppTitle());
}

// RangeAll "1" writes no range at all; "12.7" and "8 s" are cut down to 12 and 8, and empty cells
// write nothing.
TEST_F(ConverterRunTest, RangeCellsAndTagsReachTheControl) {
    struct Case {
        const char *all, *start, *length, *mb;
        QStringList writes;
    };
    const Case cases[] = {
        {"0", "30", "60", "", {"RangeStartSeconds=30", "RangeLengthSeconds=60"}},
        {"1", "30", "60", "5", {}},
        {"0", "", "", "5", {"RangeSizeLimitMB=5"}},
        {"0", "12.7", "8 s", "2", {"RangeStartSeconds=12", "RangeLengthSeconds=8", "RangeSizeLimitMB=2"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.all) + " " + k.start + " " + k.mb);
        host->model.clearItems();
        host->addItems(sources, {"First.avi", "Trip.avi"});
        host->model.setCell(1, ItemColumn::RangeAll, k.all);
        host->model.setCell(1, ItemColumn::RangeStartTime, k.start);
        host->model.setCell(1, ItemColumn::RangeLengthTime, k.length);
        host->model.setCell(1, ItemColumn::RangeMB, k.mb);
        host->model.setCell(1, ItemColumn::TagTitle, "[file_name] ([123])");
        host->model.setCell(1, ItemColumn::TagComment, "from [source_extension] to [convert_extension]");
        control.writes.clear();
        ASSERT_TRUE(start());
        // At start only First.avi, which keeps RangeAll "1", is set up, so the second item's range
        // writes appear only at the first done().
        EXPECT_TRUE(control.writes.filter("Range").isEmpty());
        control.writes.clear();
        control.done();
        EXPECT_EQ(control.writes.filter("Range"), k.writes);
        // "[file_name]" is the name without its extension, and "[123]" is the item's place in the
        // list, 2.
        EXPECT_EQ(control.last("TagTitle"), "Trip (2)");
        // The source extension is taken from the file name as written, and the convert extension
        // is the scenario's format code, "AVI" here.
        EXPECT_EQ(control.last("TagComment"), "from avi to AVI");
        EXPECT_EQ(control.last("InputFileName"), sources + "/Trip.avi");
        control.done();
        EXPECT_FALSE(run->running());
    }
}

}  // namespace
}  // namespace quorvex
