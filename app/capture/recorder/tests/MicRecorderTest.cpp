/*
 * Drives MicRecorder with a fake wave recorder and a fake host. The fake recorder lists each call
 * and returns scripted answers; the host's dialogs follow a script. The clock is fixed at
 * 10:20:30, so every log entry starts with that time. The fake writes error text as "<error N>"
 * and seconds as "<N s>", which the expectations depend on. The log member collects each entry the
 * recorder emits.
 */
#include "app/capture/recorder/MicRecorder.h"

#include "app/capture/recorder/testing/FakeRecorderHost.h"
#include "platform/capture/recorder/testing/FakeWaveRecorder.h"
#include "testing/QtApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvex {
namespace {

class MicRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A core application is enough: the position timer and QSignalSpy::wait need an event loop
        // but no widgets.
        testing::EnsureCoreApplication();
        connect();
    }
    void connect() {
        QObject::connect(&recorder, &MicRecorder::logged, [this](const QString& entry) { log << entry; });
    }
    // Writes `bytes` 'x' characters, since only existence and size matter, for Add's 64-byte rule;
    // the content is not a WAV.
    QString file(const QString& name, int bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes, 'x'));
        return path;
    }

    QTemporaryDir dir;
    FakeWaveRecorder control;
    FakeRecorderHost host;
    // Declared after control and host, so both are built before the recorder takes references to
    // them.
    MicRecorder recorder{control, host, [] { return QTime(10, 20, 30); }};
    QStringList log;
};

TEST_F(MicRecorderTest, RecordBuildsTheFormatFromTheListsAndLogsEachStep) {
    struct Case {
        const char *bits, *rate, *channels;
        int channelCount, blockAlign, perSecond;
    };
    // Block align is channels times bits over 8. 8-bit Stereo at 8000 gives 2 and 16000 bytes a
    // second; 16-bit Mono at 11025 gives 2 and 22050.
    for (const Case c : {Case{"8", "22050", "Mono", 1, 1, 22050}, Case{"16", "44100", "Stereo", 2, 4, 176400},
                         Case{"8", "8000", "Stereo", 2, 2, 16000}, Case{"16", "11025", "Mono", 1, 2, 22050}}) {
        recorder.bits = c.bits;
        recorder.rate = c.rate;
        recorder.channels = c.channels;
        const WAVEFORMATEX f = recorder.recordingFormat();
        EXPECT_EQ(f.wFormatTag, 1);
        EXPECT_EQ(f.nChannels, c.channelCount) << c.channels;
        EXPECT_EQ(f.nSamplesPerSec, QString(c.rate).toUInt());
        EXPECT_EQ(f.wBitsPerSample, QString(c.bits).toUInt());
        EXPECT_EQ(f.nBlockAlign, c.blockAlign) << c.bits << " " << c.channels;
        EXPECT_EQ(f.nAvgBytesPerSec, quint32(c.perSecond));
        EXPECT_EQ(f.cbSize, 0);
    }

    recorder.bits = "8";
    recorder.rate = "22050";
    recorder.channels = "Mono";
    recorder.device = 1;
    recorder.destination = "/rec/take.wav";
    recorder.record();
    // The meter and PreScreenClose come before the start; 1 is the chosen device and 1600 is
    // kRecordBlock.
    EXPECT_EQ(control.calls, (QStringList{"MeterIn 1", "PreScreenClose", "RecordStart 1 /rec/take.wav 1600"}));
    EXPECT_EQ(control.lastFormat.nBlockAlign, 1);
    EXPECT_EQ(control.lastFormat.nAvgBytesPerSec, 22050u);
    EXPECT_EQ(log, QStringList{"10:20:30: Recording started.\r\n"});

    log.clear();
    control.recordStartAnswer = 3;
    // A nonzero start answer logs the error text instead of "started".
    recorder.record();
    EXPECT_EQ(log.last(), "10:20:30: Could not start recording: <error 3>\r\n");
}

TEST_F(MicRecorderTest, RecordRowAndEventsLog) {
    recorder.destination = dir.filePath("none.wav");
    // The destination is missing, so neither stopRecord nor the later DoneRecord asks for file
    // info. The call list below holds only the three record calls.
    recorder.stopRecord();
    recorder.pauseRecord();
    recorder.unpauseRecord();  // not paused: nothing
    // With the fake reporting paused, the second call resumes and logs.
    control.recordPaused = true;
    recorder.unpauseRecord();
    QSignalSpy meter(&recorder, &MicRecorder::meterChanged);
    // Control events are forwarded: the meter level as a signal, the rest as log entries.
    emit control.MeterLevel(77);
    emit control.DoneRecord();
    emit control.DonePlay();
    emit control.RecordError(4);
    EXPECT_EQ(control.calls, (QStringList{"RecordStop", "RecordPause", "RecordUnPause"}));
    EXPECT_EQ(log, (QStringList{"10:20:30: Recording stopped.\r\n", "10:20:30: Recording paused.\r\n",
                                "10:20:30: Recording resumed.\r\n", "10:20:30: Recording finished.\r\n",
                                "10:20:30: Playback finished.\r\n", "10:20:30: Recording failed: <error 4>\r\n"}));
    ASSERT_EQ(meter.size(), 1);
    EXPECT_EQ(meter.at(0).at(0).toInt(), 77);
}

TEST_F(MicRecorderTest, DeviceListNamesIndexNameAndTheLastNumber) {
    // The number ending each entry is the last field of each input.
    control.inputs = {{"Built-in Microphone", "alsa_input.mic", 2, 48000}, {"Remapped Monitor", "virtmic", 2, 44100}};
    EXPECT_EQ(recorder.deviceEntries(),
              (QStringList{"0 - Built-in Microphone - 48000", "1 - Remapped Monitor - 44100"}));
}

TEST_F(MicRecorderTest, PlayOnAMissingFileSaysSoAndLogsNothing) {
    recorder.destination = dir.filePath("none.wav");
    recorder.play();
    EXPECT_EQ(host.userDialogs.messageTexts(),
              QStringList{"The audio file " + dir.filePath("none.wav") + " doesn't exists"});
    EXPECT_TRUE(log.isEmpty());
    // The missing file stops play() before any control call, IsPlaying included.
    EXPECT_TRUE(control.calls.isEmpty());
}

TEST_F(MicRecorderTest, PlayStartsThePositionTimerAndStopResetsIt) {
    recorder.destination = file("take.wav", 100);
    recorder.device = 2;
    // The file exists, so play() gets past the file check and stops at IsPlaying.
    control.playing = true;
    recorder.play();  // already playing: nothing
    EXPECT_TRUE(control.calls.isEmpty());

    control.playing = false;
    control.playbackStartAnswer = 9;
    // A failed start logs the error and leaves the timer off.
    recorder.play();
    EXPECT_EQ(log, QStringList{"10:20:30: Could not play the recording: <error 9>\r\n"});
    EXPECT_FALSE(recorder.positionTimer().isActive());

    log.clear();
    control.calls.clear();
    control.playbackStartAnswer = 0;
    control.fileInfo.lengthSeconds = 12.5;
    QSignalSpy total(&recorder, &MicRecorder::totalChanged);
    recorder.play();
    // On success, play() reads the file info before starting, with device 2 and kPlayBlock 8000.
    EXPECT_EQ(control.calls, (QStringList{"GetWaveFileInfo " + recorder.destination,
                                          "PlaybackStart " + recorder.destination + " 2 8000"}));
    EXPECT_EQ(total.at(0).at(0).toString(), "<12.5 s>");
    EXPECT_EQ(recorder.positionTimer().interval(), 100);
    EXPECT_TRUE(recorder.positionTimer().isActive());
    EXPECT_EQ(log, QStringList{"10:20:30: Playing the recording.\r\n"});

    QSignalSpy slider(&recorder, &MicRecorder::sliderChanged);
    QSignalSpy position(&recorder, &MicRecorder::positionChanged);
    control.positionPercent = 40;
    control.positionSeconds = 5;
    // Waits for the timer's first tick, which reads the fake's 40 % and 5 s.
    ASSERT_TRUE(slider.wait(20000));
    EXPECT_EQ(slider.last().at(0).toInt(), 40);
    EXPECT_EQ(position.last().at(0).toString(), "<5 s>");

    log.clear();
    control.playbackStopAnswer = 2;
    // A failing stop still stops the timer, zeroes the slider and logs both lines.
    recorder.stopPlay();
    EXPECT_FALSE(recorder.positionTimer().isActive());
    EXPECT_EQ(slider.last().at(0).toInt(), 0);
    EXPECT_EQ(log,
              (QStringList{"10:20:30: Could not stop playback: <error 2>\r\n", "10:20:30: Playback stopped.\r\n"}));
    recorder.pausePlay();
    recorder.unpausePlay();
    // mid(2) skips the two stop entries above.
    EXPECT_EQ(log.mid(2), (QStringList{"10:20:30: Playback paused.\r\n", "10:20:30: Playback resumed.\r\n"}));
}

TEST_F(MicRecorderTest, ANewRecordingShowsItsLengthInThePlayerRow) {
    recorder.destination = file("take.wav", 100);
    control.fileInfo.lengthSeconds = 3;
    QSignalSpy total(&recorder, &MicRecorder::totalChanged);
    recorder.stopRecord();
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total.at(0).at(0).toString(), "<3 s>");
    control.fileInfo.lengthSeconds = 4;  // the control finishes the file after the stop
    // DoneRecord reads the file again, so the new length is emitted a second time.
    emit control.DoneRecord();
    ASSERT_EQ(total.size(), 2);
    EXPECT_EQ(total.at(1).at(0).toString(), "<4 s>");
}

TEST_F(MicRecorderTest, AddTakesOnlyARecordingLongerThan64Bytes) {
    const QString missing = dir.filePath("missing.wav");
    const QString empty = file("empty.wav", 64);
    const QString full = file("full.wav", 65);
    struct Case {
        QString destination, message;
    };
    // An empty destination, a missing file, a folder and a 64-byte file are each refused with
    // their own message, and nothing is added.
    for (const Case& c :
         {Case{"", "The file: was not found."}, Case{missing, "The file:" + missing + " was not found."},
          Case{dir.path(), "The file:" + dir.path() + " was not found."},
          Case{empty, "The file:" + empty + " is empty."}}) {
        host.userDialogs.clear();
        recorder.destination = c.destination;
        EXPECT_FALSE(recorder.add());
        EXPECT_EQ(host.userDialogs.messageTexts(), QStringList{c.message});
    }
    EXPECT_TRUE(host.added.isEmpty());
    host.userDialogs.clear();
    recorder.destination = full;
    // One byte over the limit is accepted and added as a one-path list.
    EXPECT_TRUE(recorder.add());
    EXPECT_EQ(host.added, QList<QStringList>{{full}});
    EXPECT_TRUE(host.userDialogs.messageTexts().isEmpty());
}

TEST_F(MicRecorderTest, SaveDialogAsksBeforeOverwriting) {
    const QString existing = file("old.wav", 10);
    const QString before = recorder.destination;
    // With no save answer scripted, the call returns false, just as for a cancelled dialog.
    EXPECT_FALSE(recorder.chooseDestination());  // cancelled
    host.userDialogs.answerSaveFile(existing);
    host.userDialogs.answerMessage(DialogAnswer::No);
    // The file exists and the answer is No, so the destination stays as before.
    EXPECT_FALSE(recorder.chooseDestination());
    EXPECT_EQ(recorder.destination, before);
    host.userDialogs.answerSaveFile(existing);
    host.userDialogs.answerMessage(DialogAnswer::Yes);
    EXPECT_TRUE(recorder.chooseDestination());
    EXPECT_EQ(recorder.destination, existing);
    // "new" has no suffix and becomes new.wav; that file doesn't exist, so no question is asked.
    host.userDialogs.answerSaveFile(dir.filePath("new"));
    EXPECT_TRUE(recorder.chooseDestination());
    EXPECT_EQ(recorder.destination, dir.filePath("new.wav"));

    const SaveFileRequest& request = host.userDialogs.saveRequests().first();
    EXPECT_EQ(request.title, "Save as WAV file");
    EXPECT_EQ(request.filter, "Audio Wav File (*.wav)|*.wav");
    EXPECT_EQ(host.userDialogs.messageTexts(),
              QStringList(2, "The file " + existing + " is already exists, overwrite it?"));
    // Every scripted answer was used.
    EXPECT_TRUE(host.userDialogs.scriptDone());
}

TEST_F(MicRecorderTest, HelpAndClosing) {
    EXPECT_TRUE(recorder.destination.endsWith("/wave_file.wav"));
    recorder.help();
    // Help opens the page under the host's application folder.
    EXPECT_EQ(host.systemActions.opened, QStringList{"/opt/quorvex/help/Audio Recorder.html"});
    recorder.closing();
    // Closing stops playback, then recording, then closes everything.
    EXPECT_EQ(control.calls, (QStringList{"PlaybackStop", "RecordStop", "CloseAll"}));
}

}  // namespace
}  // namespace quorvex
