#pragma once
// The microphone recorder's rules without widgets: device, format and destination choices,
// recording and playback through the wave recorder, the log, the position timer, "..." and
// Add. The window binds its controls to it and shows what it emits.

#include "platform/capture/recorder/WaveRecorder.h"

#include <QObject>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <functional>

namespace quorvex {

class ICaptureHost;
class IUserDialogs;

// Where a recording goes until the user picks a file: "wave_file.wav" in the user's music
// folder (the home folder when there is none).
QString DefaultRecordingFile();

class MicRecorder : public QObject {
    Q_OBJECT
public:
    // The fixed values the recorder is driven with.
    static constexpr int kRecordBlock = 1600;
    static constexpr int kPlayBlock = 8000;

    MicRecorder(IWaveRecorderControl& control, ICaptureHost& host, std::function<QTime()> clock = &QTime::currentTime,
                QObject* parent = nullptr);
    // Where its questions and messages go: the host's, until the window gives its own.
    void setDialogs(IUserDialogs& dialogs) { dialogs_ = &dialogs; }

    static QStringList bitsChoices();
    static QStringList rateChoices();
    static QStringList channelChoices();
    // One entry per input device: index - name - the last number of its description.
    QStringList deviceEntries() const;

    // The choices, as the window's lists and box hold them.
    QString destination = DefaultRecordingFile();
    int device = 0;
    QString bits = QStringLiteral("16");
    QString rate = QStringLiteral("44100");
    QString channels = QStringLiteral("Stereo");
    WAVEFORMATEX recordingFormat() const;

    void record();
    void stopRecord();
    void pauseRecord();
    void unpauseRecord();
    void play();
    void stopPlay();
    void pausePlay();
    void unpausePlay();
    // "...": false when the destination stays as it was.
    bool chooseDestination();
    // True when the recording went to the main list and the window closes.
    bool add();
    void help();
    // The window is closing.
    void closing();

    QTimer& positionTimer() { return tmrPosition_; }

signals:
    // One log entry: the time, the message and CR LF.
    void logged(const QString& entry);
    void sliderChanged(int percent);
    void positionChanged(const QString& position);
    void totalChanged(const QString& total);
    void meterChanged(int level);

private:
    void showRecordingLength();
    void log(const QString& message);
    void tick();

    IWaveRecorderControl& control_;
    ICaptureHost& host_;
    IUserDialogs* dialogs_;
    std::function<QTime()> clock_;
    QTimer tmrPosition_;
};

}  // namespace quorvex
