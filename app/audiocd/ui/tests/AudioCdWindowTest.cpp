// The audio CD window on the offscreen platform, burning to virtual writers: the drive panel,
// real runs from video items to a disc image (checked with bchunk and an independent decode),
// aborts in both stages, items left out, and drive faults.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>

#include "app/audiocd/AudioCdRun.h"
#include "app/audiocd/ui/AudioCdWindow.h"
#include "app/common/AppOptions.h"
#include "app/common/ui/testing/QtTestApp.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/ScriptedControl.h"
#include "app/tools/tests/ToolsTestApp.h"
#include "burner/control/cAudioBurner.h"
#include "burner/drive/AttachedDrives.h"
#include "burner/drive/virtual/VirtualDrive.h"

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
    return RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                          "testsrc2=size=96x64:rate=10:duration=" + length, "-f", "lavfi", "-i",
                          QString("sine=frequency=%1:sample_rate=44100:duration=%2").arg(frequency).arg(length),
                          "-ac", "2", "-c:v", "mpeg4", "-c:a", audioCodec, "-shortest", path});
}

// 16-bit stereo samples at 44 100 Hz, decoded by the ffmpeg program.
QVector<qint16> Decode(const QString& path) {
    QByteArray bytes;
    if (!RunProgram("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-vn", "-f", "s16le", "-ac", "2", "-ar", "44100", "-"},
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
        CurrentOptions() = AppOptions();
        tavrin::DetachAllDrives();
        writer = std::make_shared<tavrin::VirtualDrive>();
        writer->InsertBlank(false, (root.path() + "/burned.cue").toStdString());
        tavrin::AttachDrive('V', writer);
    }
    void TearDown() override {
        window.reset();
        tavrin::DetachAllDrives();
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
    // Items whose WAV files are in the temporary folder already (the user keeps them).
    void addKeptItems(int count) {
        ASSERT_TRUE(QDir().mkpath(dest + "tmpcd"));
        for (int i = 1; i <= count; ++i) {
            const QString name = QString("kept%1.avi").arg(i);
            ASSERT_TRUE(RunProgram("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", dest + "tmpcd/" + name + ".wav",
                                    "synth", "2", "sine", QString::number(300 * i)}));
            addItem(name, root.path() + "/" + name);
            host->userDialogs.answerMessage(DialogAnswer::No);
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
    EXPECT_TRUE(QDir(dest + "tmpcd").exists());
    EXPECT_EQ(window->temporaryFolder(), dest + "tmpcd/");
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

    // The image entry: a blank 80-minute disc, and no door.
    chooseImageFile();
    EXPECT_EQ(window->stateLabel()->text(), "OK - Ready to be burn.");
    EXPECT_EQ(window->diskCapacityLabel()->text(), "80 Min");
    EXPECT_FALSE(window->openCdButton()->isEnabled());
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
        const int trackFrames = int(tracks[i].size() / 2), itemFrames = int(decoded[i].size() / 2);
        EXPECT_LE(std::abs(trackFrames - itemFrames), kFramesPerSector) << clips[i].name;
        EXPECT_NEAR(itemFrames, clips[i].seconds * 44100, 44100 * 0.1) << clips[i].name;
        EXPECT_GT(SnrDb(decoded[i], tracks[i]), 60.0) << clips[i].name;
    }
    EXPECT_EQ(host->progressCells(), (QStringList{"Done.", "Done.", "Done."}));
    EXPECT_TRUE(LogHas(*window, ":Finished."));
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

    // The WAV files stay until the window closes.
    EXPECT_EQ(QDir(window->temporaryFolder()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QDir(dest + "tmpcd").entryList(QDir::Files).isEmpty());
}

TEST_F(AudioCdWindowTest, ImageFileEntryWritesTheImageInTheDestinationAndLogsIt) {
    const QString clip = root.path() + "/clip.mkv";
    ASSERT_TRUE(MakeClip(clip, "flac", 2.0, 500));
    addItem("clip.mkv", clip);
    addKeptItems(1);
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
    host->userDialogs.answerMessage(DialogAnswer::No);
    host->userDialogs.answerMessage(DialogAnswer::No);
    EXPECT_TRUE(startAndWait());
    const QStringList texts = host->userDialogs.messageTexts();
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{"The file: \n" + dest + "tmpcd/clip.mkv.wav\nis already exists, overwrite it?",
                           "The file: \n" + dest + "tmpcd/kept1.avi.wav\nis already exists, overwrite it?"}));
    EXPECT_TRUE(QFile::exists(dest + "AudioCD-2.cue"));
    EXPECT_TRUE(LogHas(*window, ":Disc image written: " + dest + "AudioCD-2.cue"));
}

TEST_F(AudioCdWindowTest, AbortDuringConversionEmptiesTheTemporaryFolderAndBurnsNothing) {
    ScriptedControl control;
    addItem("a.avi", "/x/a.avi");
    addItem("b.avi", "/x/b.avi");
    open(&control);
    QFile stray(dest + "tmpcd/old.wav");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    window->startButton()->click();
    EXPECT_EQ(control.last("OutputFormatIndex"), "13");
    EXPECT_EQ(control.last("VideoCodecIndex"), "2");
    EXPECT_EQ(control.last("AudioSampleRateValue"), "44100");
    EXPECT_EQ(control.last("AudioChannelCount"), "2");
    EXPECT_EQ(control.last("Loudness"), "off");
    EXPECT_EQ(control.started, QStringList{dest + "tmpcd/a.avi.wav"});
    EXPECT_TRUE(window->abortButton()->isEnabled());
    EXPECT_FALSE(window->exitButton()->isEnabled());

    host->userDialogs.answerMessage(DialogAnswer::Yes);
    window->abortButton()->click();
    EXPECT_EQ(control.stopCalls, 1);
    control.done();
    testing::RunEventsFor(50);

    EXPECT_EQ(window->currentLabel()->text(), "Aborted");
    EXPECT_TRUE(QDir(dest + "tmpcd").entryList(QDir::Files).isEmpty());
    EXPECT_EQ(window->burner().TrackCount(), 0);
    EXPECT_EQ(writer->CommandCount(0x2A), 0);
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_TRUE(host->runEnds[0].aborted);
    expectIdleControls();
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
    testing::RunEventsFor(50);
    expectIdleControls();
}

TEST_F(AudioCdWindowTest, AbortDuringTheBurnCancelsItAndNoImageIsReported) {
    addKeptItems(3);
    open();
    chooseImageFile();
    int asked = 0;
    // Every progress of the burner refreshes the time left (the bars are thinned out, and a
    // virtual burn can end between two of their refreshes).
    QObject::connect(&window->run(), &AudioCdRun::timeLeftChanged, [&] {
        if (!window->run().burning() || asked++ > 0) return;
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
    for (const QString& line : LogLines(*window)) EXPECT_FALSE(line.contains("Disc image written")) << line.toStdString();
    EXPECT_TRUE(QDir(dest).entryList({"AudioCD*"}, QDir::Files).isEmpty());
    EXPECT_EQ(window->currentLabel()->text(), "Aborted");
    ASSERT_EQ(host->runEnds.size(), 1);
    EXPECT_TRUE(host->runEnds[0].aborted);
    EXPECT_EQ(host->runEnds[0].outcome, "Aborted");
    expectIdleControls();
}

TEST_F(AudioCdWindowTest, FailedItemsAreLeftOutAndNothingLeftMeansNothingToBurn) {
    addKeptItems(1);
    addItem("gone.avi", root.path() + "/gone.avi");
    open();
    EXPECT_TRUE(startAndWait());
    EXPECT_TRUE(host->userDialogs.messageTexts().contains("Error opening the source file."));
    EXPECT_TRUE(LogHas(*window, ":Left out of the disc: gone.avi (no sound converted)"));
    EXPECT_EQ(ImageTracks(root.path() + "/burned.cue", root.path() + "/split").size(), 1);
    EXPECT_TRUE(host->runEnds[0].runFailed);

    host->model.removeItem(0);
    host->userDialogs.clear();
    EXPECT_FALSE(startAndWait());
    EXPECT_TRUE(host->userDialogs.messageTexts().contains("Nothing to burn."));
    EXPECT_TRUE(window->startButton()->isEnabled());
    EXPECT_EQ(host->runEnds.last().outcome, "Nothing to burn.");
    EXPECT_TRUE(host->runEnds.last().skipEndEvents);
}

TEST_F(AudioCdWindowTest, DriveFaultsArriveAsTheBurnersErrorWithTheWavFilesKept) {
    const struct {
        const char* name;
        std::function<void(tavrin::VirtualDrive&)> inject;
    } faults[] = {
        {"medium write error", [](tavrin::VirtualDrive& d) { d.FailWriteAt(50); }},
        {"not ready", [](tavrin::VirtualDrive& d) { d.SetNotReady(true); }},
    };
    addKeptItems(2);
    open();
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        writer->ClearFaults();
        const QString cue = root.path() + "/" + fault.name + ".cue";
        writer->InsertBlank(false, cue.toStdString());
        fault.inject(*writer);
        host->userDialogs.clear();
        host->userDialogs.answerMessage(DialogAnswer::No);
        host->userDialogs.answerMessage(DialogAnswer::No);
        EXPECT_FALSE(startAndWait());
        const QString status = window->currentLabel()->text();
        EXPECT_TRUE(status.startsWith("Error:")) << status.toStdString();
        EXPECT_TRUE(LogHas(*window, status)) << status.toStdString();
        EXPECT_EQ(host->runEnds.last().outcome, status);
        EXPECT_TRUE(host->runEnds.last().skipEndEvents);
        expectIdleControls();
        EXPECT_TRUE(window->openCdButton()->isEnabled());
        EXPECT_EQ(QDir(window->temporaryFolder()).entryList(QDir::Files).size(), 2);
        EXPECT_EQ(window->totalLabel()->text(), "Ready.");
        EXPECT_FALSE(QFile::exists(cue));
    }
}

}  // namespace
}  // namespace quorvex
