/*
 * Nothing here touches a device or a thread. Each command appends its line to calls and, where it
 * returns a code, hands back the matching preset answer field. Queries such as IsPlaying or the
 * position getters just return their field and leave no trace in calls. A test fills the fields,
 * drives the code under test, then compares calls and lastFormat with what it expects.
 */
#pragma once
// A wave recorder as a test scripts it: devices and answers set beforehand, every call
// recorded in order as a short text ("RecordStart 1 /x.wav", "PlaybackStop"), events raised
// by the test through the signals.

#include "platform/capture/recorder/WaveRecorder.h"

#include <QList>
#include <QStringList>

namespace quorvex {

class FakeWaveRecorder final : public IWaveRecorderControl {
    Q_OBJECT
public:
    // Only input devices are listed; any other kind counts zero devices and GetDeviceInfo refuses
    // it.
    QList<WaveDeviceInfo> inputs;
    QStringList calls;
    // The format is kept apart because the RecordStart line in calls carries only device, path and
    // block size; it holds the latest call's format only.
    WAVEFORMATEX lastFormat{};
    // Codes handed back unchanged by RecordStart, PlaybackStart and PlaybackStop; zero unless the
    // test sets them.
    int recordStartAnswer = 0;
    int playbackStartAnswer = 0;
    int playbackStopAnswer = 0;
    // Queries read these fields directly and are not logged, so a test can change them between
    // steps to steer what the code under test sees.
    bool playing = false;
    bool recordPaused = false;
    int positionPercent = 0;
    double positionSeconds = 0;
    WaveFileInfo fileInfo;

    int GetDeviceCount(int kind) override { return kind == kWaveInputDevices ? int(inputs.size()) : 0; }
    bool GetDeviceInfo(int kind, int index, WaveDeviceInfo& info) override {
        // An out-of-range index or any other kind returns false and leaves info untouched.
        if (kind != kWaveInputDevices || index < 0 || index >= inputs.size()) return false;
        info = inputs[index];
        return true;
    }
    int RecordStart(int device, const QString& path, const WAVEFORMATEX& format, int blockBytes) override {
        lastFormat = format;
        calls << QStringLiteral("RecordStart %1 %2 %3").arg(device).arg(path).arg(blockBytes);
        return recordStartAnswer;
    }
    void RecordStop() override { calls << QStringLiteral("RecordStop"); }
    void RecordPause() override { calls << QStringLiteral("RecordPause"); }
    void RecordUnPause() override { calls << QStringLiteral("RecordUnPause"); }
    bool IsRecordPaused() const override { return recordPaused; }
    int PlaybackStart(const QString& path, int device, int blockBytes) override {
        calls << QStringLiteral("PlaybackStart %1 %2 %3").arg(path).arg(device).arg(blockBytes);
        return playbackStartAnswer;
    }
    int PlaybackStop() override {
        calls << QStringLiteral("PlaybackStop");
        return playbackStopAnswer;
    }
    void PlaybackPause() override { calls << QStringLiteral("PlaybackPause"); }
    void PlaybackUnPause() override { calls << QStringLiteral("PlaybackUnPause"); }
    bool IsPlaying() const override { return playing; }
    int PlaybackPositionPercent() const override { return positionPercent; }
    double PlaybackPositionSeconds() const override { return positionSeconds; }
    // Logged, but it always answers 0 and copies fileInfo whatever the path.
    int GetWaveFileInfo(const QString& path, WaveFileInfo& info) override {
        calls << QStringLiteral("GetWaveFileInfo %1").arg(path);
        info = fileInfo;
        return 0;
    }
    QString ErrorText(int code) const override { return QStringLiteral("<error %1>").arg(code); }
    QString SecondsText(double seconds) const override { return QStringLiteral("<%1 s>").arg(seconds); }
    bool MeterIn() const override { return meterIn_; }
    // Unlike reading the meter flag, changing it is logged, as "MeterIn 1" or "MeterIn 0".
    void setMeterIn(bool on) override {
        meterIn_ = on;
        calls << QStringLiteral("MeterIn %1").arg(on ? 1 : 0);
    }
    void PreScreenClose() override { calls << QStringLiteral("PreScreenClose"); }
    void CloseAll() override { calls << QStringLiteral("CloseAll"); }

private:
    bool meterIn_ = false;
};

}  // namespace quorvex
