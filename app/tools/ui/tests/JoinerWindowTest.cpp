// The joiner window on the offscreen platform: what it shows on opening, its stages and closing,
// and one real join of three clips of different containers and codecs into one file that plays
// right (its length is the sum, its sound and picture end together).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

#include "app/common/AppConstants.h"
#include "app/common/AppOptions.h"
#include "testing/QtApplication.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "app/tools/ui/JoinerWindow.h"
#include "platform/converter/MediaProbe.h"
#include "platform/converter/tests/MediaFixtures.h"
#include "platform/converter/tests/ProbeCounts.h"

namespace quorvex {
namespace {

// Both names must be among the folders that PrepareToolFolders makes in SetUp. The bridge name is
// the one the window's bridge list shows.
constexpr char kBridge[] = "A Joining Bridge";
constexpr char kMp4Scenario[] = "Video MP4 - MPEG4 Container";

// A clip made by ffmpeg from its test sources; false when ffmpeg failed.
bool MakeClip(const QString& path, double seconds, const QString& size, int rate, int sampleRate,
              const QStringList& codecs) {
    // A value of 1.5 becomes "1.5", which is used as the duration of both test sources.
    const QString length = QString::number(seconds);
    QProcess ffmpeg;
    // ffmpeg gets two lavfi inputs: a moving test picture and a 440 Hz tone at the given sample
    // rate, made stereo by -ac 2. The caller's codec options come before -shortest, which stops at
    // the shorter stream, and before the output path. -nostdin keeps ffmpeg off the terminal, and
    // -y overwrites an older file.
    ffmpeg.start(
        "ffmpeg",
        QStringList{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                    QString("testsrc2=size=%1:rate=%2:duration=%3").arg(size).arg(rate).arg(length), "-f", "lavfi",
                    "-i", QString("sine=frequency=440:sample_rate=%1:duration=%2").arg(sampleRate).arg(length), "-ac",
                    "2"} +
            codecs + QStringList{"-shortest", path});
    // Returns false when ffmpeg does not finish within 60 s, crashes or exits with a nonzero code,
    // so a missing encoder fails the test at that clip.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

struct StreamLengths {
    // The value -1 stays when no stream of that kind has a known duration.
    double video = -1;
    double audio = -1;
};

// Opens the file with libavformat and turns each stream's duration into seconds through its time
// base; for example, 3000 ticks at 1/1000 give 3.0 s. Streams without a duration are skipped, and
// if there are two streams of one kind, the later one wins. A file that will not open returns both
// lengths as -1.
StreamLengths StreamLengthsOf(const QString& path) {
    StreamLengths lengths;
    AVFormatContext* ic = nullptr;
    if (avformat_open_input(&ic, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return lengths;
    if (avformat_find_stream_info(ic, nullptr) >= 0) {
        for (unsigned i = 0; i < ic->nb_streams; ++i) {
            const AVStream* st = ic->streams[i];
            if (st->duration == AV_NOPTS_VALUE) continue;
            const double seconds = st->duration * av_q2d(st->time_base);
            if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) lengths.video = seconds;
            if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) lengths.audio = seconds;
        }
    }
    avformat_close_input(&ic);
    return lengths;
}

// Like the converter test's fixture, but it also prepares the bridge scenario and writes the MP4
// scenario as the main one before any window opens.
class JoinerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        ASSERT_TRUE(root.isValid());
        app = testing::PrepareToolFolders(root.path(), {"A General", kBridge, kMp4Scenario});
        ASSERT_FALSE(app.isEmpty());
        host = std::make_unique<FakeToolHost>(app);
        ScenarioStore(app, host->userDialogs).FillScenarioCombo(host->scenarios, 0);
        CurrentOptions() = AppOptions();
        WriteMainScenario(kMp4Scenario);
    }
    void TearDown() override {
        window.reset();
        testing::ForgetToolFolders();
    }
    void open(IConversionControl* control) {
        window = std::make_unique<JoinerWindow>(*host, nullptr, control);
        window->show();
    }
    // The stage under way is shown in bold, so boldness tells which stage a run has reached.
    bool bold(JoinStage stage) const { return window->stageLabel(stage)->font().bold(); }

    QTemporaryDir root;
    QString app;
    std::unique_ptr<FakeToolHost> host;
    ScriptedControl control;
    std::unique_ptr<JoinerWindow> window;
};

TEST_F(JoinerWindowTest, OpensWithBothScenarioListsThePatternAndNoStageInBold) {
    host->addItems(root.path(), {"a.avi", "b.avi"});
    open(&control);
    EXPECT_EQ(window->windowTitle(), "(0 %) " + AppTitle());
    EXPECT_EQ(window->bridgeCombo()->currentText(), kBridge);
    // The bridge is shown but cannot be changed.
    EXPECT_FALSE(window->bridgeCombo()->isEnabled());
    EXPECT_EQ(window->scenarioCombo()->currentText(), kMp4Scenario);
    EXPECT_EQ(window->joinedNameBox()->text(), "Joined_File-[date]-[time].[dest_extension]");
    EXPECT_EQ(window->startButton()->text(), "Join");
    EXPECT_EQ(window->totalLabel()->text(), "Total (0/2)");
    EXPECT_FALSE(bold(JoinStage::Bridging) || bold(JoinStage::Joining) || bold(JoinStage::Converting));
    const QStringList log = window->logBox()->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[2].endsWith(":2 items to convert."));

    // The bridge's Edit keeps both choices by name.
    window->editBridgeButton()->click();
    EXPECT_EQ(host->editorOpenings, QList<int>{1});
    EXPECT_EQ(window->scenarioCombo()->currentText(), kMp4Scenario);
    EXPECT_EQ(window->bridgeCombo()->currentText(), kBridge);
}

TEST_F(JoinerWindowTest, TheCurrentStageIsBoldAndTheRunKeepsOnlyTheJoinedFile) {
    host->addItems(root.path(), {"a.avi", "b.avi"});
    open(&control);
    const QString dest = root.path() + "/out/";
    window->destinationCombo()->setCurrentText(root.path() + "/out");
    window->joinedNameBox()->setText("joined.[dest_extension]");
    // With the scripted control nothing is converted. The test writes each bridge file into the
    // run's work folder itself and calls done() once per item. Then it makes the joined file and
    // calls done() once more for the last stage.
    window->startButton()->click();
    EXPECT_TRUE(bold(JoinStage::Bridging));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->abortButton()->isEnabled());
    const QString work = window->run().workFolder();
    // The work folder lives under the destination's tmp folder and ends with a separator, since
    // file names are appended to it directly.
    EXPECT_TRUE(work.startsWith(dest + "tmp/quorvex-")) << work.toStdString();
    // Each bridge file is named after its source with .mpeg added.
    for (const char* name : {"a.avi.mpeg", "b.avi.mpeg"}) {
        QFile f(work + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bridge");
        f.close();
        control.done();
    }
    // The move to the converting stage arrives through events, hence the wait; after it, bridging
    // is no longer bold.
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return bold(JoinStage::Converting); }));
    EXPECT_FALSE(bold(JoinStage::Bridging));
    // The run expects the joined file under the pattern's name with the MP4 scenario's extension;
    // an empty file is enough.
    QFile joined(dest + "joined.mp4");
    ASSERT_TRUE(joined.open(QIODevice::WriteOnly));
    joined.close();
    control.done();
    EXPECT_TRUE(window->startButton()->isEnabled());
    ASSERT_EQ(host->runEnds.size(), 1);
    // A finished join runs the end events.
    EXPECT_FALSE(host->runEnds[0].skipEndEvents);
    EXPECT_EQ(host->runEnds[0].toolTitle, "Video Joiner");

    // The run's working files went when it ended.
    EXPECT_FALSE(QDir(dest + "tmp").exists());
    EXPECT_TRUE(window->close());
    // Only the joined file stays in the destination.
    EXPECT_TRUE(QFile::exists(dest + "joined.mp4"));
}

// An item the converter cannot read is named at the end of the run with what is wrong with it:
// for an effects script, the line its reader stopped at.
TEST_F(JoinerWindowTest, AnUnreadableScriptItemIsNamedWithTheLineThatIsWrong) {
    host->addItems(root.path(), {"effects.avs", "b.avi"});
    const QString script = root.path() + "/effects.avs";
    // This is the reason the scripted control reports for the script, and it names the line that
    // failed.
    const QString problem = "effects script " + script + ": line 4: the effect Tweak is not supported";
    // The script is marked unreadable, so only b.avi gets a bridge file and a single done()
    // finishes bridging.
    control.unreadable << script;
    control.problems[script] = problem;
    open(&control);
    window->destinationCombo()->setCurrentText(root.path() + "/out");
    window->joinedNameBox()->setText("joined.[dest_extension]");
    window->startButton()->click();
    QFile bridge(window->run().workFolder() + "b.avi.mpeg");
    ASSERT_TRUE(bridge.open(QIODevice::WriteOnly));
    bridge.write("bridge");
    bridge.close();
    control.done();
    // The run ends without the item; the message at its end names it with its reason.
    ASSERT_TRUE(testing::RunEventsFor(10000, [&] { return !host->runEnds.isEmpty(); }));

    // The dialog puts a blank line between the message and the item, while the log uses a single
    // space. Both end with the path and its reason in brackets.
    EXPECT_TRUE(
        host->userDialogs.messageTexts().contains("Error opening the source file.\n\n" + script + " (" + problem + ")"))
        << host->userDialogs.messageTexts().join("|").toStdString();
    EXPECT_TRUE(
        window->logBox()->toPlainText().contains("Error opening the source file. " + script + " (" + problem + ")"));
}

TEST_F(JoinerWindowTest, JoinsThreeDifferentClipsIntoOneThatPlaysRight) {
    const QString media = root.path() + "/media";
    ASSERT_TRUE(QDir().mkpath(media));
    // The clips differ in container, picture size, frame rate, audio sample rate and codecs.
    struct Clip {
        const char* name;
        double seconds;
        const char* size;
        int rate;
        int sampleRate;
        QStringList codecs;
    };
    const Clip clips[] = {
        {"a.mp4", 1.5, "160x120", 25, 44100, {"-c:v", "libx264", "-c:a", "aac"}},
        {"b.avi", 1.2, "176x144", 30, 22050, {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
        {"c.webm", 1.3, "160x120", 24, 48000, {"-c:v", "libvpx", "-c:a", "libvorbis"}},
    };
    // The expected length is the sum of the probed exact lengths, which should come near the
    // requested 1.5 + 1.2 + 1.3 = 4.0 s.
    double sum = 0;
    for (const Clip& c : clips) {
        const QString path = media + "/" + c.name;
        ASSERT_TRUE(MakeClip(path, c.seconds, c.size, c.rate, c.sampleRate, c.codecs)) << c.name;
        MediaInfo info;
        ASSERT_EQ(ProbeMedia(QFile::encodeName(path).toStdString(), info), 0) << c.name;
        sum += info.lengthExact;
        ItemRow row;
        row.cell(ItemColumn::File) = c.name;
        row.cell(ItemColumn::Source) = path;
        row.cell(ItemColumn::RangeAll) = "1";
        host->model.appendItem(std::move(row));
    }
    // With no control, the real converter does the bridging, joining and converting, and it is
    // given up to 120 s.
    open(nullptr);
    window->destinationCombo()->setCurrentText(root.path() + "/out/");
    window->joinedNameBox()->setText("joined.[dest_extension]");
    window->startButton()->click();
    ASSERT_TRUE(testing::RunEventsFor(120000, [&] { return !host->runEnds.isEmpty(); }));

    // On failure the log is printed, to show which stage went wrong.
    EXPECT_EQ(host->runEnds[0].outcome, "Done.") << window->logBox()->toPlainText().toStdString();
    const QString joined = root.path() + "/out/joined.mp4";
    MediaInfo info;
    ASSERT_EQ(ProbeMedia(QFile::encodeName(joined).toStdString(), info), 0);
    // Half a second of error is allowed on the total length and on the picture; the sound and the
    // picture must end within 0.2 s of each other.
    EXPECT_NEAR(info.lengthExact, sum, 0.5);
    const StreamLengths lengths = StreamLengthsOf(joined);
    EXPECT_NEAR(lengths.video, sum, 0.5);
    EXPECT_NEAR(lengths.audio, lengths.video, 0.2);
    // Besides having the right lengths, the whole file must decode.
    EXPECT_TRUE(testing::ReadOutput(joined.toStdString()).decodes);
    EXPECT_EQ(window->currentLabel()->text(), "Ready");
    EXPECT_EQ(window->runBar()->text(), "100 %");

    EXPECT_TRUE(window->close());
    // After close, no working files are left in the tmp folder under the destination, while the
    // joined file stays.
    EXPECT_TRUE(QDir(root.path() + "/out/tmp").isEmpty());
    EXPECT_TRUE(QFile::exists(joined));
}

// With the box ticked, clips that match are copied into the joined file: nothing is bridged and
// every frame arrives. Clips that differ go the bridging way and the log says why. Either way a
// wide picture the sources share keeps its size (the bridges no longer squeeze it into 352x288).
TEST_F(JoinerWindowTest, TheBoxJoinsMatchingClipsWithoutReEncodingAndSaysWhyOthersAreReEncoded) {
    const QString media = root.path() + "/media";
    ASSERT_TRUE(QDir().mkpath(media));
    const QStringList h264 = {"-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"};
    // Clips a and b share size, frame rate, sample rate and codecs and differ only in length; c
    // differs from them only in picture size.
    ASSERT_TRUE(MakeClip(media + "/a.mp4", 1.2, "640x360", 25, 48000, h264));
    ASSERT_TRUE(MakeClip(media + "/b.mp4", 0.8, "640x360", 25, 48000, h264));
    ASSERT_TRUE(MakeClip(media + "/c.mp4", 0.8, "320x240", 25, 48000, h264));
    struct Case {
        QStringList names;
        bool box;
        QString line;  // in the log
        bool copied;
        int width;
        int height;
    };
    // There are three rounds. Matching clips with the box ticked are copied. Clips of different
    // sizes with the box ticked are bridged at 352x288. Matching clips without the box are bridged
    // but keep 640x360.
    const Case cases[] = {
        {{"a.mp4", "b.mp4"}, true, " - The files were joined without re-encoding.", true, 640, 360},
        {{"a.mp4", "c.mp4"}, true, " - The files are re-encoded: picture sizes differ.", false, 352, 288},
        {{"a.mp4", "b.mp4"}, false, " - Start bridging...", false, 640, 360},
    };
    // Each round writes its own file, joined-1, joined-2 and so on, so no round finds an earlier
    // round's output. Each round also starts from an empty item list and no recorded run ends.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const QString name = QString("joined-%1").arg(++round);
        host->model.clearItems();
        host->runEnds.clear();
        for (const QString& name : c.names) {
            ItemRow row;
            row.cell(ItemColumn::File) = name;
            row.cell(ItemColumn::Source) = media + "/" + name;
            row.cell(ItemColumn::RangeAll) = "1";
            host->model.appendItem(std::move(row));
        }
        // A fresh window is made each round, since the last one is destroyed at the end of the
        // round.
        open(nullptr);
        window->destinationCombo()->setCurrentText(root.path() + "/out/");
        window->joinedNameBox()->setText(name + ".[dest_extension]");
        window->copyStreamsBox()->setChecked(c.box);
        window->startButton()->click();
        ASSERT_TRUE(testing::RunEventsFor(120000, [&] { return !host->runEnds.isEmpty(); }));
        const QString log = window->logBox()->toPlainText();
        EXPECT_EQ(host->runEnds[0].outcome, "Done.") << log.toStdString();
        // The log line follows a colon, like the other log lines these tests check.
        EXPECT_TRUE(log.contains(":" + c.line)) << log.toStdString();
        // Bridging starts exactly when the clips are not copied.
        EXPECT_EQ(log.contains("Start bridging"), !c.copied);
        const testing::StreamCounts joined =
            testing::ProbeCounts((root.path() + "/out/" + name + ".mp4").toStdString());
        EXPECT_EQ(joined.width, c.width);
        EXPECT_EQ(joined.height, c.height);
        if (c.copied) {
            // Every frame of both clips arrives: 1.2 s and 0.8 s at 25 fps give 30 + 20 = 50
            // frames.
            EXPECT_EQ(joined.videoFrames, 50);
        }
        EXPECT_TRUE(window->close());
        window.reset();
    }
}

}  // namespace
}  // namespace quorvex
