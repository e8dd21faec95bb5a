#pragma once
// The wave recorder as its windows see it: record an input device into a PCM WAV file, play a
// WAV file back with its position, a level meter while recording, and the input devices.
// WaveRecorderControl is the real one (PulseAudio); tests use testing/FakeWaveRecorder.h.
//
// Events arrive on the thread that owns the object (the UI thread).

#include "burner/audio/WaveFormat.h"

#include <QObject>
#include <QString>

namespace quorvex {

using tavrin::audio::WAVEFORMATEX;

// Device kinds for GetDeviceCount / GetDeviceInfo.
inline constexpr int kWaveOutputDevices = 1;
inline constexpr int kWaveInputDevices = 2;

// One device. On PulseAudio: name = the device's description as the desktop shows it, text =
// the server's name for it (what `pactl list sources` calls Name), then its channel count and
// its own sample rate.
struct WaveDeviceInfo {
    QString name;
    QString text;
    quint32 channels = 0;
    quint32 sampleRate = 0;
};

struct WaveFileInfo {
    quint16 formatTag = 0;
    quint16 channels = 0;
    quint32 samplesPerSec = 0;
    quint32 avgBytesPerSec = 0;
    quint16 blockAlign = 0;
    quint16 bitsPerSample = 0;
    quint16 extraSize = 0;
    QString fileName;  // name with extension
    QString filePath;  // the folder, ending in "/"
    double lengthSeconds = 0;
};

class IWaveRecorderControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IWaveRecorderControl() override = default;

    virtual int GetDeviceCount(int kind) = 0;
    // False when there is no such device.
    virtual bool GetDeviceInfo(int kind, int index, WaveDeviceInfo& info) = 0;

    // 0 on success, else an error code for ErrorText. `blockBytes` is how much is read from the
    // device at a time (and so how often the meter moves).
    virtual int RecordStart(int device, const QString& path, const WAVEFORMATEX& format, int blockBytes) = 0;
    // Ends the recording; the file is complete when it returns.
    virtual void RecordStop() = 0;
    virtual void RecordPause() = 0;
    virtual void RecordUnPause() = 0;
    virtual bool IsRecordPaused() const = 0;

    // `device` is an output device index; one that does not exist plays on the default output.
    // `blockBytes` is how much is handed to the device at a time.
    virtual int PlaybackStart(const QString& path, int device, int blockBytes) = 0;
    virtual int PlaybackStop() = 0;
    virtual void PlaybackPause() = 0;
    virtual void PlaybackUnPause() = 0;
    virtual bool IsPlaying() const = 0;
    virtual int PlaybackPositionPercent() const = 0;
    virtual double PlaybackPositionSeconds() const = 0;

    // 0 on success, else an error code.
    virtual int GetWaveFileInfo(const QString& path, WaveFileInfo& info) = 0;
    virtual QString ErrorText(int code) const = 0;
    virtual QString SecondsText(double seconds) const = 0;

    // Level events while recording.
    virtual bool MeterIn() const = 0;
    virtual void setMeterIn(bool on) = 0;

    // Before a recording starts: lets go of the file a playback may hold.
    virtual void PreScreenClose() = 0;
    // Ends everything under way.
    virtual void CloseAll() = 0;

signals:
    void DonePlay();
    void DoneRecord();
    // 0..120
    void MeterLevel(int level);
    // A recording or playback ended by a fault (sound server gone, disc full); the matching
    // Done event follows.
    void RecordError(int code);
    void PlayError(int code);
};

}  // namespace quorvex
