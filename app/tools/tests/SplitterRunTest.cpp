// The splitter's arithmetic, its run driven by a scripted control and a scripted user, and two
// real splits of a 100-second clip measured with the engine's own probe.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "app/common/TextFiles.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/SplitterRun.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "platform/converter/ConverterControl.h"
#include "platform/converter/MediaProbe.h"

namespace quorvex {
namespace {

// The exact refusal text, trailing spaces included, because it is compared literally.
const QString kTooSmall = QStringLiteral("Source file length is to small.       ");

TEST(SplitPlanTest, PartLengthsCountsAndMaximaFollowTheRounding) {
    struct Case {
        SplitMode mode;
        int source;
        int number;
        SplitRefusal refusal;
        int length;
        int count;
        int maximum;
    };
    // Lengths round halves to the even neighbour. In ByParts the bar maximum is the part count
    // times 100; in BySeconds it is source / length × 100, rounded: 61 / 60 gives 101.7, so 102,
    // while the count rounds down to 1.
    const Case cases[] = {
        // 100 / 6 = 16.7 rounds to 17.
        {SplitMode::ByParts, 100, 6, SplitRefusal::None, 17, 6, 600},
        // 12.5 rounds to the even 12.
        {SplitMode::ByParts, 100, 8, SplitRefusal::None, 12, 8, 800},
        // 13.5 rounds to the even 14.
        {SplitMode::ByParts, 27, 2, SplitRefusal::None, 14, 2, 200},
        // 3.33 parts count as 3; the bar's maximum is 333.
        {SplitMode::BySeconds, 100, 30, SplitRefusal::None, 30, 3, 333},
        // 2.5 rounds to the even 2; the maximum 250 stays.
        {SplitMode::BySeconds, 100, 40, SplitRefusal::None, 40, 2, 250},
        {SplitMode::BySeconds, 61, 60, SplitRefusal::None, 60, 1, 102},
        {SplitMode::BySeconds, 50, 60, SplitRefusal::TooSmall, 60, 0, 0},
        {SplitMode::BySeconds, 60, 60, SplitRefusal::TooSmall, 60, 0, 0},
        // 3 / 6 = 0.5 rounds to 0.
        {SplitMode::ByParts, 3, 6, SplitRefusal::TooSmall, 0, 0, 0},
        {SplitMode::ByParts, 100, 0, SplitRefusal::NoParts, 0, 0, 0},
        {SplitMode::BySeconds, 100, 0, SplitRefusal::NoPartLength, 0, 0, 0},
        {SplitMode::BySeconds, 100, -5, SplitRefusal::NoPartLength, 0, 0, 0},
    };
    // The refusal is checked in every case; length, count and maximum are checked only for plans
    // that are accepted.
    for (const Case& c : cases) {
        const SplitPlan plan = PlanSplit(c.mode, c.source, c.number);
        const std::string label = (c.mode == SplitMode::ByParts ? "parts " : "seconds ") + std::to_string(c.source) +
                                  "/" + std::to_string(c.number);
        EXPECT_EQ(plan.refusal, c.refusal) << label;
        if (c.refusal != SplitRefusal::None) continue;
        EXPECT_EQ(plan.partLength, c.length) << label;
        EXPECT_EQ(plan.partCount, c.count) << label;
        EXPECT_EQ(plan.runMaximum, c.maximum) << label;
    }
    EXPECT_EQ(SplitRefusalMessage(SplitRefusal::TooSmall), kTooSmall);
}

class SplitterRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(root_.isValid());
        const QString app = testing::PrepareToolFolders(root_.path(), {"A General"});
        ASSERT_FALSE(app.isEmpty());
        destination = root_.path() + "/out";
        ASSERT_TRUE(QDir().mkpath(destination));
        host = std::make_unique<FakeToolHost>(app);
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        // Row 1, film.avi, is the item that the fixture's `start` splits; row 0 is there so the
        // selected row is not the first.
        host->addItems(root_.path() + "/media", {"first.avi", "film.avi"});
        // A tag template on the split row, checked in the first test against the title that is
        // written to the control.
        host->model.setCell(1, ItemColumn::TagTitle, "Part of [file_name] ([123])");
        // The scripted control reports a 100-second source unless a test changes it.
        control.sourceLength = 100;
        run = std::make_unique<SplitterRun>(*host, control);
        RunSession& s = run->session();
        QObject::connect(&s, &RunSession::logLine, [this](const QString& l) { log << l; });
        QObject::connect(&s, &RunSession::statusChanged, [this](const QString& t) { statuses << t; });
        QObject::connect(&s, &RunSession::totalChanged, [this](const QString& t) { totals << t; });
        QObject::connect(&s, &RunSession::barsChanged, [this](const RunBars& b) { bars = b; });
        QObject::connect(&s, &RunSession::buttonsChanged, [this](const RunButtons& b) { buttons = b; });
        QObject::connect(&s, &RunSession::runEnded, [this](bool aborted) { ended << aborted; });
    }
    void TearDown() override { testing::ForgetToolFolders(); }

    // Every split made through this helper takes row 1 with the "A General" scenario.
    bool start(SplitMode mode, int number) {
        SplitRequest request;
        request.row = 1;
        request.mode = mode;
        request.number = number;
        request.scenarioName = "A General";
        return run->start(destination, request);
    }
    int logged(const QString& text) const {
        int n = 0;
        // Matches a line whose text after the time stamp's last colon is exactly `text`, with the
        // CR LF ending.
        for (const QString& line : log) n += line.endsWith(':' + text + "\r\n") ? 1 : 0;
        return n;
    }
    // Every range written, as "start+length".
    QStringList ranges() const {
        QStringList found;
        QString start;
        // Pairs each written length with the most recent start; 18 and 19 are the lengths of the
        // "RangeStartSeconds=" and "RangeLengthSeconds=" prefixes.
        for (const QString& w : control.writes) {
            if (w.startsWith("RangeStartSeconds=")) start = w.mid(18);
            if (w.startsWith("RangeLengthSeconds=")) found << start + '+' + w.mid(19);
        }
        return found;
    }
    void finishEveryPart() {
        // At most 20 parts are finished, so a run that never ends cannot hang the test.
        for (int i = 0; i < 20 && run->running(); ++i) control.done();
    }

    QTemporaryDir root_;
    QString destination;
    ScriptedControl control;
    std::unique_ptr<FakeToolHost> host;
    std::unique_ptr<SplitterRun> run;
    QStringList log;
    QStringList statuses;
    QStringList totals;
    RunBars bars;
    RunButtons buttons;
    QList<bool> ended;
};

TEST_F(SplitterRunTest, SixPartsCutTheSelectedItemIntoNumberedFilesThatCoverIt) {
    ASSERT_TRUE(start(SplitMode::ByParts, 6));
    // `start` takes the destination by reference and adds a trailing slash, which is why later
    // paths are built without a separator.
    EXPECT_EQ(destination, root_.path() + "/out/");
    EXPECT_EQ(control.opened, QStringList{root_.path() + "/media/film.avi"});
    EXPECT_EQ(control.last("InputFileName"), root_.path() + "/media/film.avi");
    EXPECT_EQ(control.last("TagTitle"), "Part of film (2)");
    // The total first shows the planned count alone, then the number of the running part.
    EXPECT_EQ(totals.mid(0, 2), (QStringList{"Total (6)", "Total (1/6)"}));
    EXPECT_EQ(statuses.last(), "Splitting - film.avi");
    // While splitting, only Abort is enabled.
    EXPECT_FALSE(buttons.start || buttons.exit);
    EXPECT_TRUE(buttons.abort);
    finishEveryPart();

    // The last part runs to the source's true end rather than stopping at its rounded length.
    EXPECT_EQ(ranges(), (QStringList{"0+17", "17+17", "34+17", "51+17", "68+17", "85+0"}));
    QStringList names;
    // Parts are numbered from 1 with an upper-case extension, straight in the normalised
    // destination.
    for (int part = 1; part <= 6; ++part) names << destination + QString::number(part) + ".AVI";
    EXPECT_EQ(control.started, names);
    EXPECT_EQ(control.opened.size(), 1);  // the source is opened once per run
    EXPECT_EQ(totals.last(), "Total (6/6)");
    EXPECT_EQ(logged(" - Success."), 6);
    EXPECT_EQ(logged(" - Done."), 1);
    EXPECT_EQ(ended, QList<bool>{false});
    EXPECT_TRUE(buttons.start && buttons.exit && !buttons.abort);
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

// Parts are made while their start is below the source length, so more parts can be made
// than the label counts.
TEST_F(SplitterRunTest, PartsAreMadeUntilTheSourceEndsWhateverTheLabelCounts) {
    struct Case {
        SplitMode mode;
        int number;
        QStringList ranges;
        QString lastTotal;
    };
    const Case cases[] = {
        {SplitMode::ByParts,
         8,
         {"0+12", "12+12", "24+12", "36+12", "48+12", "60+12", "72+12", "84+12", "96+0"},
         "Total (9/8)"},
        {SplitMode::BySeconds, 30, {"0+30", "30+30", "60+30", "90+0"}, "Total (4/3)"},
        {SplitMode::BySeconds, 40, {"0+40", "40+40", "80+0"}, "Total (3/2)"},
    };
    for (const Case& c : cases) {
        // Only the writes are cleared between cases, so `totals` keeps growing and its last entry
        // belongs to the current case.
        control.writes.clear();
        ASSERT_TRUE(start(c.mode, c.number));
        finishEveryPart();
        EXPECT_EQ(ranges(), c.ranges) << c.lastTotal.toStdString();
        EXPECT_EQ(totals.last(), c.lastTotal);
    }
    EXPECT_EQ(ended, (QList<bool>{false, false, false}));

    // 140 of a part count of 3 shows 47 %, beyond the bar's maximum of 333 in the fourth part.
    ASSERT_TRUE(start(SplitMode::BySeconds, 30));
    EXPECT_EQ(bars.runMaximum, 333);
    // Ends part 1, so part 2 is running.
    control.done();
    // One finished part counts 100, plus 40 in part 2, gives 140; 140 / 3 = 46.7 shows "47 %" even
    // though the bar's maximum is 333.
    control.progress(40, 12);
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return bars.run == 140; }));
    EXPECT_EQ(bars.runText, "47 %");
}

// The boundaries: a length that divides the source exactly ends with a part that reaches the
// end and no empty part after it; one that does not leaves a short last part; either way the
// last part is given no length, so it runs to the file's true end.
TEST_F(SplitterRunTest, TheLastPartEndsAtTheSourcesEndInEachMode) {
    struct Case {
        SplitMode mode;
        int number;
        int sourceLength;
        QStringList ranges;
        QString lastTotal;
    };
    const Case cases[] = {
        {SplitMode::ByParts, 4, 100, {"0+25", "25+25", "50+25", "75+0"}, "Total (4/4)"},
        {SplitMode::BySeconds, 25, 100, {"0+25", "25+25", "50+25", "75+0"}, "Total (4/4)"},
        {SplitMode::ByParts, 1, 100, {"0+0"}, "Total (1/1)"},
        {SplitMode::ByParts, 2, 101, {"0+50", "50+50", "100+0"}, "Total (3/2)"},  // 50.5 rounds to 50
        {SplitMode::BySeconds, 99, 100, {"0+99", "99+0"}, "Total (2/1)"},
        {SplitMode::BySeconds, 1, 2, {"0+1", "1+0"}, "Total (2/2)"},
    };
    for (const Case& c : cases) {
        const std::string label = (c.mode == SplitMode::ByParts ? "parts " : "seconds ") + std::to_string(c.number) +
                                  " of " + std::to_string(c.sourceLength);
        // Each case starts from clean writes and starts, with its own source length.
        control.writes.clear();
        control.started.clear();
        control.sourceLength = c.sourceLength;
        ASSERT_TRUE(start(c.mode, c.number)) << label;
        finishEveryPart();
        EXPECT_EQ(ranges(), c.ranges) << label;
        // One output is started for each written range.
        EXPECT_EQ(control.started.size(), c.ranges.size()) << label;
        EXPECT_EQ(totals.last(), c.lastTotal) << label;
    }
}

TEST_F(SplitterRunTest, ProgressInPartTwoOfFourShowsThirtyFivePercent) {
    control.sourceLength = 80;
    ASSERT_TRUE(start(SplitMode::ByParts, 4));
    // With 80 s in four parts of 20, this ends part 1.
    control.done();
    control.progress(0, 0);  // ignored
    // 100 for part 1 plus 40 gives 140, and 140 / 4 shows "35 %"; the current bar shows the part's
    // own 40 %.
    control.progress(40, 8, 12);
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return bars.run == 140; }));
    EXPECT_EQ(bars.runText, "35 %");
    EXPECT_EQ(bars.currentText, "40 %");
    EXPECT_EQ(bars.fps, "FPS:12");
    EXPECT_EQ(run->session().caption(), "(35 %) " + AppTitle());
    // Split progress never goes into the item cells.
    EXPECT_EQ(host->progressCells(), (QStringList{"", ""}));  // a split leaves the cells alone
}

TEST_F(SplitterRunTest, AnExistingPartIsAskedAboutAloneAndNoSkipsItCancelEndsTheRun) {
    // Part 2 already exists; No skips that part alone, and the later parts are still made.
    EXPECT_EQ(WriteTextFile("old", destination + "/2.AVI"), "");
    host->userDialogs.answerMessage(DialogAnswer::No);
    ASSERT_TRUE(start(SplitMode::BySeconds, 30));
    finishEveryPart();
    EXPECT_EQ(control.started.size(), 3);
    EXPECT_FALSE(control.started.contains(destination + "2.AVI"));
    EXPECT_EQ(ReadTextFile(destination + "2.AVI"), "old");
    // The 30+30 range is missing because part 2 was never started.
    EXPECT_EQ(ranges(), (QStringList{"0+30", "60+30", "90+0"}));
    EXPECT_EQ(host->userDialogs.messages().size(), 1);
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList{"The file: \n" + destination + "2.AVI\nis already exists, overwrite it?"});
    EXPECT_EQ(ended, QList<bool>{false});

    // In the second run the same question gets Cancel; part 1 is made, and the run ends aborted at
    // part 2.
    host->userDialogs.answerMessage(DialogAnswer::Cancel);
    // `started` is cleared so that only the second run's starts are checked.
    control.started.clear();
    ASSERT_TRUE(start(SplitMode::BySeconds, 30));
    control.done();
    EXPECT_EQ(control.started, QStringList{destination + "1.AVI"});
    EXPECT_EQ(ended, (QList<bool>{false, true}));
    EXPECT_EQ(statuses.last(), "Aborted");
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty());
}

TEST_F(SplitterRunTest, AbortStopsThePartAndMakesNoMore) {
    ASSERT_TRUE(start(SplitMode::ByParts, 6));
    control.done();
    // Part 2 is running; Yes is queued for any question the abort asks.
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    run->abort();
    EXPECT_EQ(control.stopCalls, 1);
    control.done();
    // Only parts 1 and 2 ever started.
    EXPECT_EQ(control.started.size(), 2);
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_EQ(logged("Aborted"), 1);
    EXPECT_EQ(logged(" - Done."), 0);
    EXPECT_TRUE(buttons.start && buttons.exit && !buttons.abort);
}

TEST_F(SplitterRunTest, ASourceNamedLikeAPartIsNeverWrittenOver) {
    QFile source(destination + "/1.AVI");
    ASSERT_TRUE(source.open(QIODevice::WriteOnly) && source.write("SOURCE") == 6);
    source.close();
    // The source named 1.AVI becomes row 2; its first part would have the same path as the source
    // itself.
    host->addItems(destination, {"1.AVI"});
    SplitRequest request;
    request.row = 2;
    request.number = 2;
    request.scenarioName = "A General";
    ASSERT_TRUE(run->start(destination, request));
    finishEveryPart();
    ASSERT_FALSE(run->running());
    // Part 1 is refused and part 2 is still cut from that same source.
    EXPECT_EQ(control.started, QStringList{destination + "2.AVI"});  // part 2 is still cut from the source
    EXPECT_EQ(ranges(), QStringList{"50+0"});
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    // The source's bytes are unchanged.
    EXPECT_EQ(source.readAll(), "SOURCE");
    const QString refusal = "The file " + destination + "1.AVI is a source of this run; it is never written over.";
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{refusal});
    EXPECT_EQ(logged(refusal), 1);
    // The refusal is shown, logged once and marks the run as failed.
    EXPECT_TRUE(run->session().failed());
}

TEST_F(SplitterRunTest, AScenarioThatCannotBeReadStartsNothing) {
    QFile broken(host->applicationFolder() + "/Scens/Z Broken.xml");
    // A scenario file cut off in the middle of its XML.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("<MASTER_PAD><Conv") > 0);
    broken.close();
    SplitRequest request;
    request.row = 1;
    request.number = 2;
    request.scenarioName = "Z Broken";
    request.scenarioPosition = 1;
    // The unreadable scenario makes `start` return false before the source is opened.
    EXPECT_FALSE(run->start(destination, request));
    EXPECT_TRUE(control.opened.isEmpty());
    EXPECT_TRUE(control.started.isEmpty());
    EXPECT_FALSE(run->running());
    EXPECT_EQ(logged("The scenario cannot be read; nothing was started."), 1);
}

TEST_F(SplitterRunTest, AFailedPartIsLoggedAndTheNextPartIsStillMade) {
    ASSERT_TRUE(start(SplitMode::ByParts, 2));
    control.error(3, "Error opening codec");
    // The failed part 1 ends; part 2 still starts.
    control.done();
    control.done();
    EXPECT_EQ(control.started.size(), 2);
    EXPECT_TRUE(run->session().failed());
    EXPECT_EQ(logged(" - Success."), 0);
    EXPECT_EQ(logged(" - Done."), 0);
    EXPECT_EQ(ReadTextFile(host->applicationFolder() + "/last_error.txt"), "Error opening codec");
    // The outcome is the short error text with its code.
    EXPECT_EQ(run->session().outcome(), " opening codec (3)");
    EXPECT_EQ(ended, QList<bool>{false});
}

// A split that cannot be made says why and leaves the window ready for another try.
TEST_F(SplitterRunTest, ASplitThatCannotBeMadeSaysWhyAndNothingStarts) {
    struct Case {
        SplitMode mode;
        int number;
        int sourceLength;
        bool unreadable;
        QString message;
        bool opens;
    };
    // A zero part length is refused before the source is opened; the other refusals need the
    // source opened first, and the unreadable case fails while opening it.
    const Case cases[] = {
        {SplitMode::BySeconds, 60, 50, false, kTooSmall, true},
        {SplitMode::ByParts, 6, 3, false, kTooSmall, true},
        {SplitMode::BySeconds, 0, 100, false, "A part must be at least 1 second long.", false},
        {SplitMode::ByParts, 0, 100, false, "Split to at least 1 part.", true},
        {SplitMode::ByParts, 6, 100, true, "Error opening the source file.", true},
    };
    for (const Case& c : cases) {
        // Clears the user, the controls, the length and the log for each case, so each case is
        // checked on its own.
        host->userDialogs.clear();
        control.opened.clear();
        control.sourceLength = c.sourceLength;
        control.unreadable.clear();
        if (c.unreadable) control.unreadable << root_.path() + "/media/film.avi";
        log.clear();
        const std::string label = c.message.toStdString() + " " + std::to_string(c.number);

        EXPECT_FALSE(start(c.mode, c.number)) << label;
        EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{c.message}) << label;
        // The log names the file that could not be read.
        EXPECT_EQ(logged(c.unreadable ? c.message + " " + root_.path() + "/media/film.avi" : c.message), 1) << label;
        EXPECT_EQ(control.opened.size(), c.opens ? 1 : 0) << label;
        EXPECT_FALSE(run->running()) << label;
        EXPECT_TRUE(control.started.isEmpty()) << label;
        // After a refusal the convert action stays enabled.
        EXPECT_TRUE(host->convertEnabled) << label;
    }
    EXPECT_TRUE(ended.isEmpty());
}

// Real splits: the engine cuts a 100-second clip into parts whose lengths, read back by the
// engine's own probe, are the planned ones and add up to the source.
class RealSplitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        ASSERT_TRUE(root.isValid());
        app = testing::PrepareToolFolders(root.path(), {"A General"});
        ASSERT_FALSE(app.isEmpty());
        // A small, low-rate AVI keeps the parts tiny.
        QString tiny = ReadTextFile(app + "/Scens/A General.xml");
        tiny.replace("<VideoBitrate>1500</VideoBitrate>", "<VideoBitrate>64</VideoBitrate>");
        tiny.replace("<AudioBitrate>128</AudioBitrate>", "<AudioBitrate>32</AudioBitrate>");
        QFile file(app + "/Scens/Tiny AVI.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(tiny.toUtf8()), tiny.toUtf8().size());
        file.close();

        clip = root.path() + "/film.mp4";
        QProcess ffmpeg;
        // Needs an `ffmpeg` program on the path; it makes a 100-second, 64×48, 10 fps test picture
        // with a mono 440 Hz tone, with a keyframe every 10 frames.
        ffmpeg.start("ffmpeg", {"-nostdin", "-v",    "error",     "-y",
                                "-f",       "lavfi", "-i",        "testsrc2=size=64x48:rate=10:duration=100",
                                "-f",       "lavfi", "-i",        "sine=frequency=440:sample_rate=22050:duration=100",
                                "-ac",      "1",     "-c:v",      "mpeg4",
                                "-g",       "10",    "-c:a",      "aac",
                                "-b:a",     "32k",   "-shortest", clip});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000));
        ASSERT_EQ(ffmpeg.exitCode(), 0);
        MediaInfo info;
        ASSERT_EQ(ProbeMedia(clip.toStdString(), info), 0);
        // The probe's exact length, checked against 100 in the test, is the total that the parts
        // must add up to.
        sourceLength = info.lengthExact;

        host = std::make_unique<FakeToolHost>(app);
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        // A single item whose Source cell points at the clip; `split` leaves the request's row
        // unset.
        ItemRow row;
        row.cell(ItemColumn::File) = "film.mp4";
        row.cell(ItemColumn::Source) = clip;
        host->model.appendItem(std::move(row));
    }
    void TearDown() override { testing::ForgetToolFolders(); }

    // Splits into `folder` and returns each part's length as the probe reads it.
    QList<double> split(SplitMode mode, int number, const QString& folder) {
        // Each split runs on its own real engine and run, so the two splits share nothing but the
        // host.
        ConverterControl engine;
        ConverterControlAdapter adapter(engine);
        SplitterRun run(*host, adapter);
        QList<bool> ended;
        QObject::connect(&run.session(), &RunSession::runEnded, [&](bool aborted) { ended << aborted; });
        QString destination = folder;
        SplitRequest request;
        request.mode = mode;
        request.number = number;
        request.scenarioName = "Tiny AVI";
        // The scenario's position is looked up by name in the host's list.
        request.scenarioPosition = host->scenarios.names.indexOf("Tiny AVI");
        EXPECT_TRUE(QDir().mkpath(folder));
        // If start is refused, an empty list is returned, which fails the count check in
        // `expectCover`.
        if (!run.start(destination, request)) return {};
        // Waits up to 120 s for the run to end; then it must end without an abort or a failure.
        EXPECT_TRUE(testing::RunEventsFor(120000, [&] { return !ended.isEmpty(); }));
        EXPECT_EQ(ended, QList<bool>{false});
        EXPECT_FALSE(run.session().failed());
        // The engine is shut down before the parts are probed.
        engine.ShutdownControl();
        QList<double> lengths;
        // Probes parts 1, 2, 3 and so on until the first number with no file.
        for (int part = 1; QFile::exists(folder + "/" + QString::number(part) + ".AVI"); ++part) {
            MediaInfo info;
            EXPECT_EQ(ProbeMedia((folder + "/" + QString::number(part) + ".AVI").toStdString(), info), 0) << part;
            lengths << info.lengthExact;
        }
        return lengths;
    }
    // Each part must be within 0.25 s of its plan.
    void expectCover(const QList<double>& lengths, const QList<double>& planned) {
        ASSERT_EQ(lengths.size(), planned.size());
        double sum = 0;
        for (int i = 0; i < lengths.size(); ++i) {
            EXPECT_NEAR(lengths[i], planned[i], 0.25) << "part " << i + 1;
            sum += lengths[i];
        }
        // Each AVI part is one frame (0.1 s here) longer than its pictures: the MP3 track's
        // priming shifts the streams, which leaves an empty slot after the first picture, as
        // the ffmpeg program's AVI files have too.
        EXPECT_NEAR(sum, sourceLength, 0.5 + 0.1 * lengths.size());
    }

    QTemporaryDir root;
    QString app;
    QString clip;
    double sourceLength = 0;
    std::unique_ptr<FakeToolHost> host;
};

// The six-part plan gives 17 s parts with 100 − 85 = 15 s left for the last; the 30 s plan leaves
// 10 s for the fourth part.
TEST_F(RealSplitTest, SixPartsAndThirtySecondPartsCoverTheClip) {
    ASSERT_NEAR(sourceLength, 100, 0.2);
    expectCover(split(SplitMode::ByParts, 6, root.path() + "/six"), {17, 17, 17, 17, 17, 15});
    expectCover(split(SplitMode::BySeconds, 30, root.path() + "/thirty"), {30, 30, 30, 10});
}

}  // namespace
}  // namespace quorvex
