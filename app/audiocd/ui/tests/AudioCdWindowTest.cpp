// The audio CD window on the offscreen platform, burning to virtual writers: the drive panel,
// real runs from video items to a disc image (checked with bchunk and an independent decode),
// aborts in both stages, items left out, and drive faults.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/audiocd/AudioCdRun.h"
#include "app/audiocd/ui/AudioCdWindow.h"
#include "app/common/AppOptions.h"
#include "testing/QtApplication.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "burner/control/cAudioBurner.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/virtual/VirtualDrive.h"
#include "burner/drive/virtual/VirtualDriveSettings.h"
#include "testing/Eventually.h"

namespace quorvex {
namespace {

constexpr int kFramesPerSector = 588;  // 2352 bytes of 16-bit stereo

bool RunProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    if (out) *out = p.readAllStandardOutput();
    return true;
}

// A small video with a sine of `frequency` Hz in the given container and sound codec.
bool MakeClip(const QString& path, const QString& audioCodec, double seconds, int frequency) {
    const QString length = QString::number(seconds);
    return RunProgram(
        "ffmpeg", {"-nostdin",  "-v",
                   "error",     "-y",
                   "-f",        "lavfi",
                   "-i",        "testsrc2=size=96x64:rate=10:duration=" + length,
                   "-f",        "lavfi",
                   "-i",        QString("sine=frequency=%1:sample_rate=44100:duration=%2").arg(frequency).arg(length),
                   "-ac",       "2",
                   "-c:v",      "mpeg4",
                   "-c:a",      audioCodec,
                   "-shortest", path});
}

// 16-bit stereo samples at 44 100 Hz, decoded by the ffmpeg program.
QVector<qint16> Decode(const QString& path) {
    QByteArray bytes;
    if (!RunProgram("ffmpeg",
                    {"-nostdin", "-v", "error", "-i", path, "-vn", "-f", "s16le", "-ac", "2", "-ar", "44100", "-"},
                    &bytes))
        return {};
    QVector<qint16> samples(bytes.size() / 2);
    memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

// The tracks of a BIN/CUE image as bchunk splits them, as samples.
QList<QVector<qint16>> ImageTracks(const QString& cuePath, const QString& scratch) {
    QList<QVector<qint16>> tracks;
    const QString bin = cuePath.left(cuePath.size() - 4) + ".bin";
    if (!QDir().mkpath(scratch) || !RunProgram("bchunk", {"-w", bin, cuePath, scratch + "/track"})) return tracks;
    const QStringList names = QDir(scratch).entryList({"track*.wav"}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile f(scratch + "/" + name);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = f.readAll().mid(44);
        QVector<qint16> samples(data.size() / 2);
        memcpy(samples.data(), data.constData(), size_t(samples.size()) * 2);
        tracks << samples;
    }
    return tracks;
}

// Signal to noise ratio of `test` against `reference` in dB, at the best alignment within a
// few hundred frames (encoders may shift the start).
double SnrDb(const QVector<qint16>& reference, const QVector<qint16>& test) {
    double best = -1000;
    for (int shift = -1200; shift <= 1200; shift += 2) {
        double signal = 0, noise = 0;
        const int n = std::min<int>(reference.size(), test.size()) - 2400;
        for (int i = 2400; i < n; ++i) {
            const int j = i + shift;
            if (j < 0 || j >= test.size()) continue;
            const double r = reference[i];
            signal += r * r;
            noise += (r - test[j]) * (r - test[j]);
            if (i > 20000 && noise > signal) break;
        }
        if (signal <= 0) continue;
        best = std::max(best, noise == 0 ? 200.0 : 10 * std::log10(signal / noise));
    }
    return best;
}

QStringList LogLines(const AudioCdWindow& w) { return w.logBox()->toPlainText().split('\n', Qt::SkipEmptyParts); }

bool LogHas(const AudioCdWindow& w, const QString& tail) {
    for (const QString& line : LogLines(w))
        if (line.endsWith(tail)) return true;
    return false;
}

class AudioCdWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureApplication();
        ASSERT_TRUE(root.isValid());
        app = root.path() + "/app";
        dest = root.path() + "/dest/";
        ASSERT_TRUE(QDir().mkpath(app) && QDir().mkpath(dest));
        QFile history(app + "/PathHistory");
        ASSERT_TRUE(history.open(QIODevice::WriteOnly));
        history.write((dest + "\r\n").toUtf8());
        history.close();
        host = std::make_unique<FakeToolHost>(app);
        // The window keeps some of its boxes in the user's settings: this test's own.
        ::setenv("XDG_CONFIG_HOME", (root.path() + "/config").toLocal8Bit().constData(), 1);
        CurrentOptions() = AppOptions();
        tavrin::DetachAllDrives();
        writer = std::make_shared<tavrin::VirtualDrive>();
        writer->InsertBlank(false, (root.path() + "/burned.cue").toStdString());
        tavrin::AttachDrive('V', writer);
    }
    void TearDown() override {
        window.reset();
        tavrin::DetachAllDrives();
        ::unsetenv("XDG_CONFIG_HOME");
    }

    void open(IConversionControl* control = nullptr) {
        window = std::make_unique<AudioCdWindow>(*host, nullptr, control);
        window->show();
    }
    void addItem(const QString& name, const QString& source, const QString& time = "00:00:02") {
        ItemRow row;
        row.cell(ItemColumn::File) = name;
        row.cell(ItemColumn::Source) = source;
        row.cell(ItemColumn::RangeAll) = "1";
        row.cell(ItemColumn::Time) = time;
        host->model.appendItem(std::move(row));
    }
    // Items whose sources are short CD-audio WAV files: quick to convert.
    void addSoundItems(int count, int seconds = 2) {
        for (int i = 1; i <= count; ++i) {
            const QString name = QString("tone%1.wav").arg(i);
            ASSERT_TRUE(RunProgram("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", root.path() + "/" + name,
                                           "synth", QString::number(seconds), "sine", QString::number(300 * i)}));
            addItem(name, root.path() + "/" + name, QString("00:00:%1").arg(seconds, 2, 10, QChar('0')));
        }
    }
    void chooseImageFile() {
        window->driveCombo()->setCurrentIndex(window->driveCombo()->findText("Image file (BIN/CUE)"));
    }
    // Starts and waits for both stages; returns whether a disc was burned.
    bool startAndWait(int ms = 120000) {
        QList<bool> ended;
        QObject::connect(window.get(), &AudioCdWindow::runFinished, [&](bool burned) { ended << burned; });
        window->startButton()->click();
        EXPECT_TRUE(testing::RunEventsFor(ms, [&] { return !ended.isEmpty(); }));
        return !ended.isEmpty() && ended.first();
    }
    void expectIdleControls() {
        EXPECT_TRUE(window->startButton()->isEnabled());
        EXPECT_TRUE(window->exitButton()->isEnabled());
        EXPECT_FALSE(window->abortButton()->isEnabled());
        EXPECT_TRUE(window->driveCombo()->isEnabled());
        EXPECT_TRUE(window->speedCombo()->isEnabled());
    }

    QTemporaryDir root;
    QString app, dest;
    std::unique_ptr<FakeToolHost> host;
    std::shared_ptr<tavrin::VirtualDrive> writer;
    std::unique_ptr<AudioCdWindow> window;
};

TEST_F(AudioCdWindowTest, DrivePanelShowsTheWritersTheImageEntryAndTheDisc) {
    addItem("a.avi", "/x/a.avi");
    addItem("b.avi", "/x/b.avi");
    open();

    ASSERT_EQ(window->driveCombo()->count(), 2);
    EXPECT_TRUE(window->driveCombo()->itemText(0).startsWith("V: QUORVEX"));
    EXPECT_TRUE(window->driveCombo()->itemText(0).contains("VIRTUAL CD-RW"));
    EXPECT_EQ(window->driveCombo()->itemText(1), "Image file (BIN/CUE)");
    EXPECT_EQ(window->driveCombo()->currentIndex(), 0);
    QStringList speeds;
    for (int i = 0; i < window->speedCombo()->count(); ++i) speeds << window->speedCombo()->itemText(i);
    EXPECT_EQ(speeds.first(), "7056 KB/s (40x)");
    EXPECT_EQ(speeds.last(), "Max.");
    EXPECT_EQ(window->speedCombo()->currentText(), "Max.");
    EXPECT_EQ(window->speedCombo()->currentData().toInt(), 65535);
    EXPECT_EQ(window->diskCapacityLabel()->text(), "80 Min");
    EXPECT_EQ(window->stateLabel()->text(), "OK - Ready to be burn.");
    EXPECT_EQ(window->stateLabel()->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    EXPECT_FALSE(window->stateLabel()->font().bold());
    // Each run makes its own working folder there; opening the window makes nothing.
    EXPECT_EQ(window->temporaryFolder(), dest + "tmpcd/");
    EXPECT_FALSE(QDir(dest + "tmpcd").exists());
    EXPECT_EQ(window->totalLabel()->text(), "Total (0/2)");
    const QStringList log = LogLines(*window);
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith(":Loading properties..."));
    EXPECT_TRUE(log[2].endsWith(":2 items to convert."));
    EXPECT_FALSE(window->cdDoorBox()->isVisibleTo(window.get()));

    // A finished disc: the reason in red bold.
    writer->InsertFinishedDisc();
    window->refreshDrives();
    EXPECT_EQ(window->stateLabel()->text(), "Disk isn't empty.");
    EXPECT_EQ(window->stateLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(window->stateLabel()->font().bold());

    // Open and Close CD move the tray.
    window->openCdButton()->click();
    EXPECT_EQ(writer->Medium(), tavrin::VirtualMedium::TrayOpen);
    window->closeCdButton()->click();
    EXPECT_NE(writer->Medium(), tavrin::VirtualMedium::TrayOpen);

    // Browse opens the mount point, or says there is none.
    window->browseLink()->linkActivated({});
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{"The disc in drive V is not mounted."});
    host->machine.mounts["/dev/sr18"] = "/media/cdrom";
    window->browseLink()->linkActivated({});
    EXPECT_EQ(host->machine.opened, QStringList{"/media/cdrom"});

    EXPECT_TRUE(window->imageFileLabel()->isHidden());

    // The image entry: a blank 80-minute disc, and no door; the window says where the image
    // will go before the burn, and Browse opens that folder.
    chooseImageFile();
    EXPECT_EQ(window->stateLabel()->text(), "OK - Ready to be burn.");
    EXPECT_EQ(window->diskCapacityLabel()->text(), "80 Min");
    EXPECT_FALSE(window->openCdButton()->isEnabled());
    EXPECT_EQ(window->imageFileLabel()->text(), "Image file: " + dest + "AudioCD.cue");
    EXPECT_FALSE(window->imageFileLabel()->isHidden());
    window->browseLink()->linkActivated({});
    EXPECT_EQ(host->machine.opened.last(), dest.chopped(1));
}

TEST_F(AudioCdWindowTest, SizeBarWarnsWhenTheListIsLongerThanADisc) {
    addItem("a.avi", "/x/a.avi");
    open();
    window->showListSize(12 * 60 + 20, 3);
    EXPECT_EQ(window->dataSizeLabel()->text(), "Data Size: 3 files, 12 Min / 80 Min.");
    EXPECT_EQ(window->sizeBar()->value(), 12);
    EXPECT_FALSE(window->dataSizeLabel()->font().bold());
    window->showListSize(90 * 60, 3);
    EXPECT_EQ(window->dataSizeLabel()->text(), "Data is to big (more then 80 min). Please remove some tracks.");
    EXPECT_TRUE(window->dataSizeLabel()->font().bold());
    EXPECT_EQ(window->sizeBar()->maximum(), 83);
    EXPECT_EQ(window->sizeBar()->value(), 83);
    EXPECT_EQ(window->sizeBar()->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    // The warning does not keep Start from working.
    EXPECT_TRUE(window->startButton()->isEnabled());
}

// The whole way, with the real converter: three videos in three containers burned to a blank
// CD-R in a virtual writer; the image holds three tracks of the items' length and sound.
TEST_F(AudioCdWindowTest, ConvertsThreeVideosAndBurnsThemAsThreeTracks) {
    const struct {
        const char* name;
        const char* codec;
        double seconds;
        int frequency;
    } clips[] = {{"one.mkv", "flac", 2.0, 440}, {"two.avi", "pcm_s16le", 2.5, 660}, {"three.mp4", "aac", 3.0, 880}};
    QList<QVector<qint16>> decoded;
    for (const auto& c : clips) {
        const QString path = root.path() + "/" + c.name;
        ASSERT_TRUE(MakeClip(path, c.codec, c.seconds, c.frequency)) << c.name;
        addItem(c.name, path);
        decoded << Decode(path);
        ASSERT_FALSE(decoded.last().isEmpty());
    }
    open();
    EXPECT_TRUE(startAndWait());

    const QString cue = root.path() + "/burned.cue";
    ASSERT_TRUE(QFile::exists(cue)) << LogLines(*window).join('\n').toStdString();
    const QList<QVector<qint16>> tracks = ImageTracks(cue, root.path() + "/split");
    ASSERT_EQ(tracks.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each clip is under the disc's four-second minimum: its track is padded with silence.
        const int trackFrames = int(tracks[i].size() / 2), itemFrames = int(decoded[i].size() / 2);
        EXPECT_LE(std::abs(trackFrames - 4 * 44100), kFramesPerSector) << clips[i].name;
        for (qsizetype s = qsizetype(itemFrames + kFramesPerSector) * 2; s < tracks[i].size(); ++s)
            ASSERT_EQ(tracks[i][s], 0) << clips[i].name << " at sample " << s;
        EXPECT_NEAR(itemFrames, clips[i].seconds * 44100, 44100 * 0.1) << clips[i].name;
        EXPECT_GT(SnrDb(decoded[i], tracks[i]), 60.0) << clips[i].name;
    }
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done.", "Done."}));
    EXPECT_TRUE(LogHas(*window, ":Finished."));
    EXPECT_EQ(LogLines(*window).filter("padded").size(), 3) << LogLines(*window).join('\n').toStdString();
    EXPECT_EQ(window->currentLabel()->text(), "Finished.");
    EXPECT_EQ(window->currentBar()->text(), "100 %");
    EXPECT_EQ(window->totalLabel()->text(), "Ready.");
    expectIdleControls();
    // Burned and ejected.
    EXPECT_EQ(writer->Medium(), tavrin::VirtualMedium::TrayOpen);
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_EQ(host->runEnds[0].outcome, "Done.");
    EXPECT_FALSE(host->runEnds[0].aborted || host->runEnds[0].skipEndEvents);
    EXPECT_TRUE(static_cast<bool>(host->runEnds[0].openCdDoor));
    EXPECT_TRUE(host->userDialogs.unexpected().isEmpty()) << host->userDialogs.unexpected().join('|').toStdString();

    // The WAV files went with the run's working folder.
    EXPECT_FALSE(QDir(dest + "tmpcd").exists());
    EXPECT_TRUE(window->close());
}

TEST_F(AudioCdWindowTest, PauseBetweenTracksAndTheItemsTagsMakeTheDisc) {
    addSoundItems(2, 5);
    for (int row = 0; row < 2; ++row) {
        host->model.setCell(row, ItemColumn::TagTitle, row == 0 ? "First \"Song\"" : "Second");
        host->model.setCell(row, ItemColumn::TagAuth, "The Tones");
    }
    open();
    EXPECT_EQ(window->pauseBox()->value(), 2);
    window->pauseBox()->setValue(0);
    EXPECT_TRUE(startAndWait());

    QFile cue(root.path() + "/burned.cue");
    ASSERT_TRUE(cue.open(QIODevice::ReadOnly)) << LogLines(*window).join('\n').toStdString();
    const QString text = QString::fromUtf8(cue.readAll());
    // No pause: track 2 follows track 1 at once (5 s, 375 sectors). The author both share is
    // the album's performer; a title's double quotes become single ones.
    EXPECT_EQ(text,
              "PERFORMER \"The Tones\"\n"
              "FILE \"burned.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    TITLE \"First 'Song'\"\n"
              "    PERFORMER \"The Tones\"\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    TITLE \"Second\"\n"
              "    PERFORMER \"The Tones\"\n"
              "    INDEX 01 00:05:00\n");
}

TEST_F(AudioCdWindowTest, ImageFileEntryWritesTheImageInTheDestinationAndLogsIt) {
    const QString clip = root.path() + "/clip.mkv";
    ASSERT_TRUE(MakeClip(clip, "flac", 2.0, 500));
    addItem("clip.mkv", clip);
    addSoundItems(1);
    open();
    chooseImageFile();
    EXPECT_TRUE(startAndWait());

    const QString cue = dest + "AudioCD.cue";
    ASSERT_TRUE(QFile::exists(cue)) << LogLines(*window).join('\n').toStdString();
    EXPECT_EQ(window->imagePath(), cue);
    EXPECT_TRUE(LogHas(*window, ":Disc image written: " + cue));
    EXPECT_EQ(ImageTracks(cue, root.path() + "/split").size(), 2);
    // Ready for the next image, which gets a name of its own.
    EXPECT_EQ(window->stateLabel()->text(), "OK - Ready to be burn.");
    EXPECT_TRUE(startAndWait());
    // The run's own WAV files are never the subject of a question.
    EXPECT_TRUE(host->userDialogs.messageTexts().isEmpty());
    EXPECT_TRUE(QFile::exists(dest + "AudioCD-2.cue"));
    EXPECT_TRUE(LogHas(*window, ":Disc image written: " + dest + "AudioCD-2.cue"));
}

TEST_F(AudioCdWindowTest, AbortDuringConversionEmptiesTheTemporaryFolderAndBurnsNothing) {
    ScriptedControl control;
    addItem("a.avi", "/x/a.avi");
    addItem("b.avi", "/x/b.avi");
    open(&control);
    ASSERT_TRUE(QDir().mkpath(dest + "tmpcd"));
    QFile stray(dest + "tmpcd/old.wav");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    window->startButton()->click();
    EXPECT_EQ(control.last("OutputFormatIndex"), "13");
    EXPECT_EQ(control.last("VideoCodecIndex"), "2");
    EXPECT_EQ(control.last("AudioSampleRateValue"), "44100");
    EXPECT_EQ(control.last("AudioChannelCount"), "2");
    EXPECT_EQ(control.last("Loudness"), "off");
    const QString work = window->run().workFolder();
    EXPECT_TRUE(work.startsWith(dest + "tmpcd/quorvex-")) << work.toStdString();
    EXPECT_EQ(control.started, QStringList{work + "1-a.avi.wav"});
    EXPECT_TRUE(window->abortButton()->isEnabled());
    EXPECT_FALSE(window->exitButton()->isEnabled());

    host->userDialogs.answerMessage(DialogAnswer::Yes);
    window->abortButton()->click();
    EXPECT_EQ(control.stopCalls, 1);
    // The question came up over this window, not over the main window.
    ASSERT_FALSE(host->userDialogs.entries().isEmpty());
    EXPECT_EQ(host->userDialogs.entries().last().owner, window.get());
    control.done();
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return !host->runEnds.isEmpty(); }));

    EXPECT_EQ(window->currentLabel()->text(), "Aborted");
    // The run's folder went; the user's own file beside it stays.
    EXPECT_FALSE(QDir(work).exists());
    EXPECT_EQ(QDir(dest + "tmpcd").entryList(QDir::Files), QStringList{"old.wav"});
    EXPECT_EQ(host->progressCells(), (QStringList{"Aborted.", ""}));
    EXPECT_EQ(window->burner().TrackCount(), 0);
    EXPECT_EQ(writer->CommandCount(0x2A), 0);
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_TRUE(host->runEnds[0].aborted);
    expectIdleControls();
}

// The bars and the time left at known points of a conversion whose items' ranges trim their
// 100-second sources to 20 seconds: the time left measures the range, not the whole source.
TEST_F(AudioCdWindowTest, ProgressAndTimeLeftFollowTheItemsRanges) {
    ScriptedControl control;
    control.sourceLength = 100;
    for (const char* name : {"a.avi", "b.avi"}) {
        addItem(name, QString("/x/") + name, "0:01:40");
        const int row = host->model.itemCount() - 1;
        host->model.setCell(row, ItemColumn::RangeAll, "0");
        host->model.setCell(row, ItemColumn::RangeStartTime, "10");
        host->model.setCell(row, ItemColumn::RangeLengthTime, "20");
    }
    open(&control);
    window->startButton()->click();
    EXPECT_EQ(control.last("RangeStartSeconds"), "10");
    EXPECT_EQ(control.last("RangeLengthSeconds"), "20");
    control.progress(50, 10);
    // One second into the job, 10 of the range's 20 seconds done: as long again.
    ASSERT_EVENTUALLY(!window->timeLeftLabel()->text().endsWith(":00:00"), 5000);
    EXPECT_EQ(window->timeLeftLabel()->text(), "Time Left: 0:00:02");
    ASSERT_EVENTUALLY(window->currentBar()->text() == "50 %", 5000);
    EXPECT_EQ(window->runBar()->text(), "25 %");
    EXPECT_EQ(host->progressCells(), (QStringList{"50%", ""}));
    control.done();
    control.progress(50, 10);
    ASSERT_EVENTUALLY(window->runBar()->text() == "75 %", 5000);
    EXPECT_EQ(window->runBar()->value(), 150);
    EXPECT_EQ(window->totalLabel()->text(), "Total (2/2)");
    EXPECT_EQ(host->progressCells(), (QStringList{"Converted.", "50%"}));
    host->userDialogs.answerMessage(DialogAnswer::Yes);
    window->abortButton()->click();
    control.done();
}

// "No" at the Abort question, during the conversion or during the burn, changes nothing: every
// item is burned.
TEST_F(AudioCdWindowTest, NoAtTheAbortQuestionBurnsEveryItem) {
    addSoundItems(2);
    open();
    host->userDialogs.answerMessage(DialogAnswer::No);
    bool askedWhileBurning = false;
    QObject::connect(&window->run(), &AudioCdRun::timeLeftChanged, [&] {
        if (!window->run().burning() || askedWhileBurning) return;
        askedWhileBurning = true;
        host->userDialogs.answerMessage(DialogAnswer::No);
        window->abortButton()->click();
    });
    QList<bool> ended;
    QObject::connect(window.get(), &AudioCdWindow::runFinished, [&](bool burned) { ended << burned; });
    window->startButton()->click();
    ASSERT_TRUE(window->run().converting());
    window->abortButton()->click();
    ASSERT_EVENTUALLY(!ended.isEmpty(), 120000);
    EXPECT_TRUE(ended.first());
    EXPECT_TRUE(askedWhileBurning);
    EXPECT_EQ(host->userDialogs.messageTexts(), QStringList(2, "Abort operation?" + QString(33, ' ')));
    EXPECT_EQ(ImageTracks(root.path() + "/burned.cue", root.path() + "/split").size(), 2);
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done."}));
}

TEST_F(AudioCdWindowTest, SameLoudnessBoxEvensEveryTrack) {
    ScriptedControl control;
    addItem("a.avi", "/x/a.avi");
    open(&control);
    EXPECT_EQ(window->sameLoudnessBox()->text(), "Same loudness for every track");
    EXPECT_FALSE(window->sameLoudnessBox()->isChecked());
    window->sameLoudnessBox()->setChecked(true);
    window->startButton()->click();
    EXPECT_EQ(control.last("Loudness"), "-14");

    host->userDialogs.answerMessage(DialogAnswer::Yes);
    window->abortButton()->click();
    control.done();
    ASSERT_TRUE(testing::RunEventsFor(20000, [&] { return !host->runEnds.isEmpty(); }));
    expectIdleControls();
}

TEST_F(AudioCdWindowTest, SimulateBoxesAreKeptAndASimulationBurnsNothingAndSaysSo) {
    addSoundItems(2);
    open();
    EXPECT_EQ(window->simulateBox()->text(), "Simulate");
    EXPECT_EQ(window->verifyBox()->text(), "Verify after burning");
    EXPECT_FALSE(window->simulateBox()->isChecked());
    EXPECT_FALSE(window->verifyBox()->isChecked());
    window->simulateBox()->setChecked(true);
    window->verifyBox()->setChecked(true);
    // The next window opens with the boxes as the user left them.
    window.reset();
    open();
    EXPECT_TRUE(window->simulateBox()->isChecked());
    EXPECT_TRUE(window->verifyBox()->isChecked());

    EXPECT_TRUE(startAndWait());
    const QString said =
        "Simulation finished: the drive went through the whole burn without burning; the disc is still blank. "
        "Nothing was burned, so there was nothing to verify.";
    EXPECT_EQ(window->currentLabel()->text(), said);
    EXPECT_TRUE(LogHas(*window, ":" + said));
    EXPECT_TRUE(LogHas(*window, "Simulating a burn (a test write: nothing is burned) to " +
                                    window->driveCombo()->currentText() + "..."));
    EXPECT_EQ(host->progressCells(), (QStringList{"Simulated.", "Simulated."}));
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_EQ(host->runEnds[0].outcome, "Simulated: nothing was burned.");
    // The blank disc stays in the drive for the real burn, and no image was made.
    EXPECT_EQ(writer->Medium(), tavrin::VirtualMedium::BlankCdR);
    EXPECT_FALSE(QFile::exists(root.path() + "/burned.cue"));
    EXPECT_EQ(window->stateLabel()->text(), "OK - Ready to be burn.");

    // To the image entry: nothing is written there either.
    chooseImageFile();
    EXPECT_TRUE(startAndWait());
    EXPECT_TRUE(QDir(dest).entryList({"AudioCD*"}, QDir::Files).isEmpty());
    EXPECT_EQ(window->currentLabel()->text(), said);
    expectIdleControls();
}

// The disc goes bad between writing and reading back: the first READ CD finds a byte of the
// second track changed in the image.
class SpoilingDrive final : public tavrin::ScsiTarget {
public:
    explicit SpoilingDrive(std::shared_ptr<tavrin::VirtualDrive> drive) : drive_(std::move(drive)) {}
    tavrin::ScsiOutcome Execute(const tavrin::ScsiCommand& c) override {
        if (c.cdb[0] == 0xBE && spoil && !spoiled) {
            spoiled = true;
            QFile bin(QString::fromStdString(drive_->WrittenBinPath()));
            if (bin.open(QIODevice::ReadWrite) && bin.seek(qint64(drive_->Disc()->Tracks()[1].start + 10) * 2352)) {
                bin.putChar('\x33');
                bin.putChar('\x44');
            }
        }
        return drive_->Execute(c);
    }
    bool spoil = false;
    bool spoiled = false;

private:
    std::shared_ptr<tavrin::VirtualDrive> drive_;
};

TEST_F(AudioCdWindowTest, VerifyAfterBurningReadsTheDiscBackAndNamesTheFirstDifference) {
    auto spoiling = std::make_shared<SpoilingDrive>(writer);
    tavrin::AttachDrive('V', spoiling);
    addSoundItems(2, 5);
    open();
    window->verifyBox()->setChecked(true);
    EXPECT_TRUE(startAndWait());
    EXPECT_EQ(window->currentLabel()->text(), "Finished. Verified: every track reads back as it was burned.");
    EXPECT_TRUE(LogHas(*window, ":Verifying the disc..."));
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done."}));
    EXPECT_EQ(host->runEnds.last().outcome, "Done.");
    EXPECT_GT(writer->CommandCount(0xBE), 0);

    writer->InsertBlank(false, (root.path() + "/second.cue").toStdString());
    window->refreshDrives();
    spoiling->spoil = true;
    EXPECT_FALSE(startAndWait());
    const QString failed = "Error:Verify failed: track 2 differs from what was burned at 00:00:10.(12)";
    EXPECT_EQ(window->currentLabel()->text(), failed);
    EXPECT_TRUE(LogHas(*window, failed));
    EXPECT_EQ(host->runEnds.last().outcome, failed);
    EXPECT_TRUE(host->runEnds.last().runFailed);
    EXPECT_EQ(host->progressCells(), (QStringList{"Not burned.", "Not burned."}));
    expectIdleControls();
}

TEST_F(AudioCdWindowTest, AbortDuringTheBurnCancelsItAndNoImageIsReported) {
    addSoundItems(3);
    open();
    chooseImageFile();
    int asked = 0;
    // Every progress of the burner refreshes the time left (the bars are thinned out, and a
    // virtual burn can end between two of their refreshes).
    QObject::connect(&window->run(), &AudioCdRun::timeLeftChanged, [&] {
        if (!window->run().burning() || asked > 0) return;
        ++asked;
        // Abort stays on while burning.
        EXPECT_TRUE(window->abortButton()->isEnabled());
        EXPECT_FALSE(window->exitButton()->isEnabled());
        EXPECT_FALSE(window->driveCombo()->isEnabled());
        host->userDialogs.answerMessage(DialogAnswer::Yes);
        window->abortButton()->click();
    });
    EXPECT_FALSE(startAndWait());

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(host->userDialogs.messageTexts().last(), "Abort operation?" + QString(33, ' '));
    EXPECT_FALSE(LogHas(*window, "Finished."));
    for (const QString& line : LogLines(*window))
        EXPECT_FALSE(line.contains("Disc image written")) << line.toStdString();
    EXPECT_TRUE(QDir(dest).entryList({"AudioCD*"}, QDir::Files).isEmpty());
    EXPECT_EQ(window->currentLabel()->text(), "Aborted");
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_TRUE(host->runEnds[0].aborted);
    EXPECT_EQ(host->runEnds[0].outcome, "Aborted");
    // Nothing claims a whole disc, and no item says it is done.
    EXPECT_FALSE(window->currentBar()->text() == "100 %" && window->runBar()->text() == "100 %");
    EXPECT_EQ(host->progressCells(), (QStringList{"Aborted.", "Aborted.", "Aborted."}));
    EXPECT_FALSE(QDir(dest + "tmpcd").exists());
    expectIdleControls();
}

TEST_F(AudioCdWindowTest, FailedItemsAreLeftOutAndNothingLeftMeansNothingToBurn) {
    addSoundItems(1);
    addItem("gone.avi", root.path() + "/gone.avi");
    open();
    EXPECT_TRUE(startAndWait());
    EXPECT_TRUE(
        host->userDialogs.messageTexts().contains("Error opening the source file.\n\n" + root.path() + "/gone.avi"));
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Not burned."}));
    EXPECT_TRUE(LogHas(*window, ":Left out of the disc: gone.avi (no sound converted)"));
    EXPECT_EQ(ImageTracks(root.path() + "/burned.cue", root.path() + "/split").size(), 1);
    EXPECT_TRUE(host->runEnds[0].runFailed);

    host->model.removeItem(0);
    host->userDialogs.clear();
    writer->InsertBlank(false, (root.path() + "/second.cue").toStdString());
    window->refreshDrives();
    EXPECT_FALSE(startAndWait());
    EXPECT_TRUE(host->userDialogs.messageTexts().contains("Nothing to burn."));
    EXPECT_TRUE(window->startButton()->isEnabled());
    EXPECT_EQ(host->runEnds.last().outcome, "Nothing to burn.");
    EXPECT_TRUE(host->runEnds.last().skipEndEvents);
}

TEST_F(AudioCdWindowTest, AWriteFaultArrivesAsTheBurnersErrorAndNoItemSaysDone) {
    addSoundItems(2);
    open();
    const QString cue = root.path() + "/faulty.cue";
    writer->InsertBlank(false, cue.toStdString());
    writer->FailWriteAt(50);
    window->refreshDrives();
    EXPECT_FALSE(startAndWait());
    const QString status = window->currentLabel()->text();
    EXPECT_TRUE(status.startsWith("Error:")) << status.toStdString();
    EXPECT_TRUE(LogHas(*window, status)) << status.toStdString();
    EXPECT_EQ(host->runEnds.last().outcome, status);
    EXPECT_TRUE(host->runEnds.last().skipEndEvents);
    EXPECT_TRUE(host->runEnds.last().runFailed);
    EXPECT_EQ(host->progressCells(), (QStringList{"Not burned.", "Not burned."}));
    expectIdleControls();
    EXPECT_TRUE(window->openCdButton()->isEnabled());
    EXPECT_EQ(window->totalLabel()->text(), "Ready.");
    EXPECT_FALSE(QFile::exists(cue));
    // The WAV files went with the run, failed or not.
    EXPECT_FALSE(QDir(dest + "tmpcd").exists());
}

// A disc that cannot take the burn is refused at Start with the drive panel's own message,
// before anything is converted.
TEST_F(AudioCdWindowTest, StartRefusesADiscThatCannotTakeTheBurnAndConvertsNothing) {
    const struct {
        const char* name;
        std::function<void(tavrin::VirtualDrive&)> disc;
        QString time;
    } cases[] = {
        {"finished disc", [](tavrin::VirtualDrive& d) { d.InsertFinishedDisc(); }, "00:00:02"},
        {"not ready", [](tavrin::VirtualDrive& d) { d.SetNotReady(true); }, "00:00:02"},
        {"open tray", [](tavrin::VirtualDrive& d) { d.OpenTray(); }, "00:00:02"},
        {"longer than the disc", [](tavrin::VirtualDrive&) {}, "01:25:00"},
    };
    ScriptedControl control;
    addItem("a.avi", "/x/a.avi");
    addItem("b.avi", "/x/b.avi");
    open(&control);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writer->ClearFaults();
        writer->InsertBlank(false, (root.path() + "/burned.cue").toStdString());
        c.disc(*writer);
        host->model.setCell(1, ItemColumn::Time, c.time);
        window->refreshDrives();
        const QString shown = window->stateLabel()->text();
        host->userDialogs.clear();
        window->startButton()->click();
        const QString expected = QString(c.name) == "longer than the disc"
                                     ? "Data is to big (more then 80 min). Please remove some tracks."
                                     : shown;
        EXPECT_EQ(host->userDialogs.messageTexts(), QStringList{expected});
        EXPECT_TRUE(control.started.isEmpty());
        EXPECT_TRUE(control.opened.isEmpty());
        EXPECT_FALSE(QDir(dest + "tmpcd").exists());
        EXPECT_TRUE(host->runEnds.isEmpty());
        expectIdleControls();
    }
}

// Only marked items are converted and burned, and the size line counts them alone; with none
// marked the run says so and does not start.
TEST_F(AudioCdWindowTest, OnlyMarkedItemsAreBurnedAndTheSizeLineFollowsTheList) {
    addSoundItems(3);
    host->model.setMarked(1, false);
    OpenAudioCdWindow(*host, nullptr);
    AudioCdWindow* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* cd = qobject_cast<AudioCdWindow*>(w)) shown = cd;
    ASSERT_NE(shown, nullptr);
    window.reset(shown);
    EXPECT_EQ(window->dataSizeLabel()->text(), "Data Size: 2 files, 0 Min / 80 Min.");
    EXPECT_TRUE(LogHas(*window, ":2 items to convert."));
    host->model.setMarked(1, true);
    EXPECT_EQ(window->dataSizeLabel()->text(), "Data Size: 3 files, 0 Min / 80 Min.");
    host->model.setCell(2, ItemColumn::Time, "00:59:40");
    EXPECT_EQ(window->dataSizeLabel()->text(), "Data Size: 3 files, 60 Min / 80 Min.");
    host->model.removeItem(2);
    EXPECT_EQ(window->dataSizeLabel()->text(), "Data Size: 2 files, 0 Min / 80 Min.");

    host->model.setMarked(0, false);
    EXPECT_TRUE(startAndWait());
    EXPECT_EQ(ImageTracks(root.path() + "/burned.cue", root.path() + "/split").size(), 1);
    EXPECT_EQ(host->progressCells(), (QStringList{"", "Done."}));

    host->model.setAllMarked(false);
    host->userDialogs.clear();
    window->startButton()->click();
    EXPECT_EQ(host->userDialogs.messageTexts(),
              QStringList{"No item of the '' items list is marked: mark the items to work on in the Inc column."});
    EXPECT_EQ(host->runEnds.size(), 1);
    expectIdleControls();
}

// The user that the burn must not wait for: a question held open on the window's thread while
// the burn goes on. The answer comes once the drive has taken more writes, or after 20 s.
class HoldingDialogs : public ScriptedDialogs {
public:
    using ScriptedDialogs::message;
    std::function<bool()> holdUntil;
    bool heldLongEnough = false;
    DialogAnswer message(const MessageRequest& request) override {
        if (holdUntil && request.text.startsWith("Abort operation?")) {
            QElapsedTimer clock;
            clock.start();
            while (!holdUntil() && clock.elapsed() < 20000) QThread::msleep(10);
            heldLongEnough = holdUntil();
        }
        return ScriptedDialogs::message(request);
    }
};

class HoldingHost : public FakeToolHost {
public:
    using FakeToolHost::FakeToolHost;
    HoldingDialogs holding;
    IUserDialogs& dialogs() override { return holding; }
};

TEST_F(AudioCdWindowTest, TheBurnGoesOnWhileAQuestionIsOpenOnTheWindow) {
    host = std::make_unique<HoldingHost>(app);
    auto& holding = static_cast<HoldingHost&>(*host).holding;
    addSoundItems(2, 10);
    open();
    int writesWhenAsked = -1, closesWhenAsked = -1;
    // The burn went on while the question was open: five more writes, or (when fewer were left)
    // a track or the session closed.
    holding.holdUntil = [&] {
        return writer->CommandCount(0x2A) >= writesWhenAsked + 5 || writer->CommandCount(0x5B) > closesWhenAsked;
    };
    QObject::connect(&window->run(), &AudioCdRun::timeLeftChanged, [&] {
        if (!window->run().burning() || writesWhenAsked >= 0 || writer->CommandCount(0x2A) == 0) return;
        writesWhenAsked = writer->CommandCount(0x2A);
        closesWhenAsked = writer->CommandCount(0x5B);
        holding.answerMessage(DialogAnswer::No);
        window->abortButton()->click();
    });
    EXPECT_TRUE(startAndWait());
    EXPECT_GE(writesWhenAsked, 0);
    EXPECT_TRUE(holding.heldLongEnough) << "the burn waited for the question";
    EXPECT_EQ(ImageTracks(root.path() + "/burned.cue", root.path() + "/split").size(), 2);
    EXPECT_EQ(host->runEnds.last().outcome, "Done.");
}

// With a virtual writer that drains its buffer in real time and reports an underrun when it is
// not fed (the virtual drive's "realtime" option), the Abort question held open for five seconds
// in the middle of the burn costs nothing: the burn goes on, and the disc is whole.
TEST_F(AudioCdWindowTest, AQuestionHeldOpenFiveSecondsDuringARealTimeBurnCausesNoUnderrun) {
    const QString cue = root.path() + "/realtime.cue";
    tavrin::DetachAllDrives();
    qputenv(tavrin::kVirtualDrivesVariable, ("R=blank-cdr,realtime:" + cue).toLocal8Bit());
    const int attached = tavrin::AttachVirtualDrivesFromEnvironment();
    qunsetenv(tavrin::kVirtualDrivesVariable);
    ASSERT_EQ(attached, 1);
    host = std::make_unique<HoldingHost>(app);
    auto& holding = static_cast<HoldingHost&>(*host).holding;
    addSoundItems(1, 40);
    open();
    // The slowest speed: the burn then lasts well beyond the question.
    window->speedCombo()->setCurrentIndex(qMax(0, window->speedCombo()->count() - 2));
    QElapsedTimer held;
    holding.holdUntil = [&] { return held.isValid() && held.elapsed() >= 5000; };
    bool asked = false;
    QObject::connect(&window->run(), &AudioCdRun::timeLeftChanged, [&] {
        if (asked || !window->run().burning() || window->run().session().bars().current < 10) return;
        asked = true;
        held.start();
        holding.answerMessage(DialogAnswer::No);
        window->abortButton()->click();
    });
    const bool burned = startAndWait(180000);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(holding.heldLongEnough);
    EXPECT_TRUE(burned) << window->currentLabel()->text().toStdString();
    for (const QString& line : LogLines(*window)) EXPECT_FALSE(line.contains("Error:")) << line.toStdString();
}

}  // namespace
}  // namespace quorvex
