#pragma once
// The wave recorder on the PulseAudio sound server: recording and playback each run on a
// thread of their own (a blocking stream), and their events are handed to the object's thread.

#include "platform/capture/recorder/PulseDevices.h"
#include "platform/capture/recorder/WaveRecorder.h"

#include <atomic>
#include <memory>
#include <vector>

namespace quorvex {

class WaveRecorderControl final : public IWaveRecorderControl {
    Q_OBJECT
public:
    explicit WaveRecorderControl(QObject* parent = nullptr);
    ~WaveRecorderControl() override;

    int GetDeviceCount(int kind) override;
    bool GetDeviceInfo(int kind, int index, WaveDeviceInfo& info) override;

    int RecordStart(int device, const QString& path, const WAVEFORMATEX& format, int blockBytes) override;
    void RecordStop() override;
    void RecordPause() override;
    void RecordUnPause() override;
    bool IsRecordPaused() const override;

    int PlaybackStart(const QString& path, int device, int blockBytes) override;
    int PlaybackStop() override;
    void PlaybackPause() override;
    void PlaybackUnPause() override;
    bool IsPlaying() const override;
    int PlaybackPositionPercent() const override;
    double PlaybackPositionSeconds() const override;

    int GetWaveFileInfo(const QString& path, WaveFileInfo& info) override;
    QString ErrorText(int code) const override;
    QString SecondsText(double seconds) const override;

    bool MeterIn() const override { return meterIn_; }
    void setMeterIn(bool on) override { meterIn_ = on; }

    void PreScreenClose() override;
    void CloseAll() override;

private:
    struct Recording;
    struct Playback;
    void recordLoop(Recording& recording);
    void playLoop(Playback& playback);
    // Joins a recording or playback that ended by itself.
    void reapEnded();

    std::vector<PulseDevice> inputs_;
    std::vector<PulseDevice> outputs_;
    std::unique_ptr<Recording> recording_;
    std::unique_ptr<Playback> playback_;
    std::atomic<bool> meterIn_{false};
};

}  // namespace quorvex
