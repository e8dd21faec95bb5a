// The recorder against a real sound server with no sound card: a private PulseAudio daemon
// with a null sink; a known tone played into the sink is recorded from its remapped monitor.

#include "platform/capture/recorder/MeterLevel.h"
#include "platform/capture/recorder/RecorderErrors.h"
#include "platform/capture/recorder/WavFileWriter.h"
#include "platform/capture/recorder/WaveRecorderControl.h"
#include "platform/capture/recorder/tests/PulseServerFixture.h"

#include "burner/audio/DecWAV.h"
#include "testing/Eventually.h"
#include "testing/QtApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <csignal>
#include <vector>

namespace quorvex {
namespace {

using tavrin::audio::MakePcmFormat;

constexpr double kToneHz = 880;
constexpr double kToneSeconds = 1.0;
constexpr double kToneAmplitude = 0.5;

// The data size the header states.
qint64 HeaderDataBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray header = file.read(kWavHeaderBytes);
    uint32_t size = 0;
    if (header.size() == kWavHeaderBytes) std::memcpy(&size, header.constData() + 40, 4);
    return size;
}

std::vector<int16_t> ReadMono16(const QString& path) {
    tavrin::audio::DecWAV reader;
    std::vector<int16_t> samples;
    if (reader.OpenSource(path.toStdString()) != 0) return samples;
    std::vector<int16_t> block(4096);
    for (;;) {
        uint32_t got = 0;
        const int32_t rc = reader.Read(block.data(), block.size() * 2, got);
        samples.insert(samples.end(), block.begin(), block.begin() + got / 2);
        if (rc != 0 || got == 0) break;
    }
    return samples;
}

struct ToneFound {
    double seconds = 0;
    double hz = 0;
    double level = 0;
};

// The stretch louder than a quarter of full scale: its length, frequency and level. The
// frequency is the median period between rising zero crossings, and the level the one the tone
// exceeds a twentieth of the time (a sine's peak, within half a percent), so that the gaps a
// player leaves under load, and the ringing the resampler adds at their edges, move neither.
ToneFound FindTone(const std::vector<int16_t>& samples, double rate) {
    ToneFound found;
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 8192) {
            first = std::min(first, i);
            last = i;
        }
    if (first >= last) return found;
    std::vector<double> periods;
    std::vector<double> magnitudes;
    double previousRise = -1;
    for (size_t i = first + 1; i <= last; ++i) {
        magnitudes.push_back(std::abs(samples[i]) / 32768.0);
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            // Where the line between the two samples crosses zero.
            const double rise = i - 1 + double(-samples[i - 1]) / (samples[i] - samples[i - 1]);
            if (previousRise >= 0) periods.push_back(rise - previousRise);
            previousRise = rise;
        }
    }
    found.seconds = (last - first) / rate;
    const auto twentieth = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() * 19 / 20);
    std::nth_element(magnitudes.begin(), twentieth, magnitudes.end());
    found.level = *twentieth;
    if (periods.empty()) return found;
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    found.hz = rate / periods[periods.size() / 2];
    return found;
}

class WaveRecorderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureCoreApplication();
        const QString why = server.start();
        if (!why.isEmpty()) GTEST_SKIP() << "no sound server for this test: " << why.toStdString();
        control = std::make_unique<WaveRecorderControl>();
    }
    void TearDown() override { control.reset(); }

    int virtmic() {
        const int count = control->GetDeviceCount(kWaveInputDevices);
        for (int i = 0; i < count; ++i) {
            WaveDeviceInfo info;
            if (control->GetDeviceInfo(kWaveInputDevices, i, info) && info.text == "virtmic") return i;
        }
        return -1;
    }

    QString writeTone() {
        const QString path = server.folder() + "/tone.wav";
        WavFileWriter writer;
        writer.open(path.toStdString(), MakePcmFormat(44100, 1, 16));
        std::vector<int16_t> tone(static_cast<size_t>(44100 * kToneSeconds));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] =
                static_cast<int16_t>(std::lround(kToneAmplitude * 32767 * std::sin(2 * M_PI * kToneHz * i / 44100)));
        writer.write(tone.data(), tone.size() * 2);
        EXPECT_TRUE(writer.finish());
        return path;
    }

    testing::PulseServer server;
    std::unique_ptr<WaveRecorderControl> control;
};

TEST_F(WaveRecorderDeviceTest, RecordsAToneFromTheVirtualMicrophoneAndPlaysItBack) {
    const int device = virtmic();
    ASSERT_GE(device, 0) << "virtmic is not among the inputs";
    WaveDeviceInfo info;
    ASSERT_TRUE(control->GetDeviceInfo(kWaveInputDevices, device, info));
    EXPECT_FALSE(info.name.isEmpty());
    EXPECT_GT(info.sampleRate, 0u);

    const QString tone = writeTone();
    const QString take = server.folder() + "/take.wav";
    QSignalSpy meter(control.get(), &IWaveRecorderControl::MeterLevel);
    QSignalSpy done(control.get(), &IWaveRecorderControl::DoneRecord);
    QSignalSpy errors(control.get(), &IWaveRecorderControl::RecordError);
    control->setMeterIn(true);
    QElapsedTimer wall;
    wall.start();
    ASSERT_EQ(control->RecordStart(device, take, MakePcmFormat(22050, 1, 16), 1600), kRecorderOk);
    const double startReturned = wall.elapsed() / 1000.0;
    EXPECT_EQ(control->RecordStart(device, take, MakePcmFormat(22050, 1, 16), 1600), kRecorderBusy);
    // The tone is played once the recording takes in sound, and the recording is stopped once
    // the meter has seen the tone come and go.
    ASSERT_EVENTUALLY(!meter.isEmpty(), 20000);
    QElapsedTimer playing;
    playing.start();
    ASSERT_TRUE(server.playIntoSink(tone));
    const double playedFor = playing.elapsed() / 1000.0;
    const auto toneCameAndWent = [&] {
        bool loud = false;
        for (const QList<QVariant>& event : meter) {
            const int level = event.at(0).toInt();
            if (level > kToneAmplitude * kMeterMaximum / 2)
                loud = true;
            else if (loud && level < kMeterMaximum / 20)
                return true;
        }
        return false;
    };
    ASSERT_EVENTUALLY(toneCameAndWent(), 20000);
    const double stopPressed = wall.elapsed() / 1000.0;
    control->RecordStop();
    const double recordedFor = wall.elapsed() / 1000.0;  // with what the server still held
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(errors.isEmpty());

    int loudest = 0;
    for (const QList<QVariant>& event : meter) loudest = std::max(loudest, event.at(0).toInt());
    EXPECT_NEAR(loudest, kToneAmplitude * kMeterMaximum, 12);

    WaveFileInfo file;
    ASSERT_EQ(control->GetWaveFileInfo(take, file), kRecorderOk);
    EXPECT_EQ(file.channels, 1);
    EXPECT_EQ(file.samplesPerSec, 22050u);
    EXPECT_EQ(file.blockAlign, 2);
    EXPECT_EQ(file.fileName, "take.wav");
    // The file holds the time the stream was open, no more; a fresh null sink's monitor drops
    // up to half a second once, early in a new stream.
    EXPECT_LE(file.lengthSeconds, recordedFor);
    EXPECT_GE(file.lengthSeconds, stopPressed - startReturned - 0.6);
    const ToneFound found = FindTone(ReadMono16(take), 22050);
    EXPECT_NEAR(found.hz, kToneHz, kToneHz * 0.01);
    // Nothing of the tone is lost; a busy machine may make the player leave gaps in it, but
    // the tone never spans more than the time the player took.
    EXPECT_GE(found.seconds, kToneSeconds - 0.03);
    EXPECT_LE(found.seconds, playedFor + 0.05);
    EXPECT_NEAR(found.level, kToneAmplitude, 0.02);

    QSignalSpy played(control.get(), &IWaveRecorderControl::DonePlay);
    QElapsedTimer sincePlay;
    sincePlay.start();
    ASSERT_EQ(control->PlaybackStart(take, -1, 8000), kRecorderOk);
    EXPECT_TRUE(control->IsPlaying());
    // The position follows what is heard: it moves, never runs ahead of the clock, and the end
    // comes no sooner than the file's length has been played.
    ASSERT_EVENTUALLY(control->PlaybackPositionSeconds() > 0.0, 20000);
    const double early = control->PlaybackPositionSeconds();
    EXPECT_LE(early, sincePlay.elapsed() / 1000.0);
    ASSERT_EVENTUALLY(control->PlaybackPositionSeconds() >= early + 0.3 || !control->IsPlaying(), 20000);
    const double later = control->PlaybackPositionSeconds();
    EXPECT_LE(later, sincePlay.elapsed() / 1000.0);
    EXPECT_GE(later, early + 0.3);
    ASSERT_TRUE(played.wait(static_cast<int>(file.lengthSeconds * 1000) + 20000));
    EXPECT_GE(sincePlay.elapsed() / 1000.0, file.lengthSeconds - 0.05);
    EXPECT_FALSE(control->IsPlaying());
    EXPECT_EQ(control->PlaybackPositionPercent(), 100);
    EXPECT_EQ(control->SecondsText(3725.9), "1:02:05");
}

// The server goes away mid-recording: the recording ends with the fault reported, and the file
// describes exactly what reached it.
TEST_F(WaveRecorderDeviceTest, ServerStoppingEndsTheRecordingWithAPlayableFile) {
    const int device = virtmic();
    ASSERT_GE(device, 0);
    const QString take = server.folder() + "/cut.wav";
    QSignalSpy done(control.get(), &IWaveRecorderControl::DoneRecord);
    QSignalSpy errors(control.get(), &IWaveRecorderControl::RecordError);
    ASSERT_EQ(control->RecordStart(device, take, MakePcmFormat(44100, 2, 16), 1600), kRecorderOk);
    // The server goes once half a second of sound has reached the file.
    ASSERT_EVENTUALLY(QFile(take).size() > qint64{kWavHeaderBytes} + 44100 * 4 / 2, 20000);
    server.stopDaemon();
    ASSERT_TRUE(done.wait(20000));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), kRecorderDeviceLost);
    EXPECT_FALSE(control->IsRecordPaused());

    WaveFileInfo file;
    ASSERT_EQ(control->GetWaveFileInfo(take, file), kRecorderOk);
    EXPECT_GT(file.lengthSeconds, 0.3);
    EXPECT_EQ(QFile(take).size(), kWavHeaderBytes + HeaderDataBytes(take));
    // Nothing is reachable now; that is said plainly.
    EXPECT_EQ(control->RecordStart(device, take, MakePcmFormat(44100, 2, 16), 1600), kRecorderNoServer);
}

// A disc that fills up mid-recording stops it cleanly with the write fault.
TEST_F(WaveRecorderDeviceTest, AFullDiscStopsTheRecordingWithTheWriteFault) {
    const int device = virtmic();
    ASSERT_GE(device, 0);
    const QString take = server.folder() + "/full.wav";
    QSignalSpy done(control.get(), &IWaveRecorderControl::DoneRecord);
    QSignalSpy errors(control.get(), &IWaveRecorderControl::RecordError);
    EXPECT_EQ(control->RecordStart(device, "/dev/full", MakePcmFormat(44100, 2, 16), 1600), kRecorderCannotCreate);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 50000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int started = control->RecordStart(device, take, MakePcmFormat(44100, 2, 16), 1600);
    const bool ended = started == kRecorderOk && done.wait(20000);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_EQ(started, kRecorderOk);
    ASSERT_TRUE(ended);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), kRecorderWriteFailed);
    WaveFileInfo file;
    ASSERT_EQ(control->GetWaveFileInfo(take, file), kRecorderOk);
    EXPECT_GT(file.lengthSeconds, 0.1);
    EXPECT_EQ(QFile(take).size(), kWavHeaderBytes + HeaderDataBytes(take));
    EXPECT_LE(QFile(take).size(), 50000);
}

}  // namespace
}  // namespace quorvex
