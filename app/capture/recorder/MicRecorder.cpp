/*
 * Turns the recorder window's choices into calls on the wave recorder control and reports back
 * through signals: log entries stamped by the injected clock, the total length, and the playback
 * position that a 100 ms timer polls. Recording and playback share the same destination file and
 * device index. The control's own events (done, error, meter) are forwarded the same way, as log
 * entries or signals. Messages and questions go to whichever dialogs dialogs_ points at, and Add
 * passes the file to the host's main list.
 */
#include "app/capture/recorder/MicRecorder.h"

#include "app/capture/CaptureHost.h"
#include "app/common/HelpPages.h"
#include "app/common/TextFiles.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/system/SystemActions.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace quorvex {

QString DefaultRecordingFile() {
    // writableLocation can return an empty string or a folder that doesn't exist yet; either case
    // falls back to the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return folder + QStringLiteral("/wave_file.wav");
}

MicRecorder::MicRecorder(IWaveRecorderControl& control, ICaptureHost& host, std::function<QTime()> clock,
                         QObject* parent)
    : QObject(parent), control_(control), host_(host), dialogs_(&host.dialogs()), clock_(std::move(clock)) {
    // The timer runs only between play() and stopPlay() or closing(); each timeout runs tick().
    tmrPosition_.setInterval(100);
    connect(&tmrPosition_, &QTimer::timeout, this, &MicRecorder::tick);
    // The log speaks to the user: what happened to the recording, not which control call ran.
    connect(&control_, &IWaveRecorderControl::DonePlay, this, [this] { log(QStringLiteral(": Playback finished.")); });
    // DoneRecord reads the length again, because the file can still change after RecordStop has
    // already shown a length.
    connect(&control_, &IWaveRecorderControl::DoneRecord, this, [this] {
        log(QStringLiteral(": Recording finished."));
        showRecordingLength();
    });
    connect(&control_, &IWaveRecorderControl::MeterLevel, this, &MicRecorder::meterChanged);
    // A recording or playback that a fault ended is logged like the other control errors.
    connect(&control_, &IWaveRecorderControl::RecordError, this,
            [this](int code) { log(QStringLiteral(": Recording failed: ") + control_.ErrorText(code)); });
    connect(&control_, &IWaveRecorderControl::PlayError, this,
            [this](int code) { log(QStringLiteral(": Playback failed: ") + control_.ErrorText(code)); });
}

QStringList MicRecorder::bitsChoices() { return {QStringLiteral("8"), QStringLiteral("16")}; }
QStringList MicRecorder::rateChoices() {
    return {QStringLiteral("8000"), QStringLiteral("11025"), QStringLiteral("22050"), QStringLiteral("44100")};
}
QStringList MicRecorder::channelChoices() { return {QStringLiteral("Mono"), QStringLiteral("Stereo")}; }

QStringList MicRecorder::deviceEntries() const {
    QStringList entries;
    const int count = control_.GetDeviceCount(kWaveInputDevices);
    for (int i = 0; i < count; ++i) {
        WaveDeviceInfo info;
        // Devices whose info can't be read are skipped, but each entry keeps the control's index i
        // rather than its list position. So "2 - ..." still names device 2 when device 1 is
        // missing.
        if (!control_.GetDeviceInfo(kWaveInputDevices, i, info)) continue;
        entries << QString::number(i) + QStringLiteral(" - ") + info.name + QStringLiteral(" - ") +
                       QString::number(info.sampleRate);
    }
    return entries;
}

WAVEFORMATEX MicRecorder::recordingFormat() const {
    WAVEFORMATEX format{};
    format.wFormatTag = tavrin::audio::kWaveFormatPcm;
    // Any value but "Stereo" gives one channel. A rate or bits string that isn't a number converts
    // to 0 through QString::toUInt.
    format.nChannels = channels == QLatin1String("Stereo") ? 2 : 1;
    format.nSamplesPerSec = rate.toUInt();
    format.wBitsPerSample = static_cast<quint16>(bits.toUInt());
    // Bytes per sample frame. 16-bit Stereo gives 2*16/8 = 4, so 44100 Hz needs 176400 bytes a
    // second; 8-bit Mono gives 1.
    format.nBlockAlign = static_cast<quint16>(std::lround(format.nChannels * format.wBitsPerSample / 8.0));
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

void MicRecorder::log(const QString& message) {
    // Each message here starts with ": ", so an entry reads "10:20:30: Recording started."
    // followed by CR LF.
    emit logged(clock_().toString(QStringLiteral("HH:mm:ss")) + message + QStringLiteral("\r\n"));
}

// Recording.

void MicRecorder::record() {
    control_.setMeterIn(true);
    control_.PreScreenClose();
    // The meter is switched on and PreScreenClose runs before every start, whatever the result. A
    // nonzero result is the control's error code, logged as text.
    const int result = control_.RecordStart(device, destination, recordingFormat(), kRecordBlock);
    if (result != 0)
        log(QStringLiteral(": Could not start recording: ") + control_.ErrorText(result));
    else
        log(QStringLiteral(": Recording started."));
}

void MicRecorder::stopRecord() {
    control_.RecordStop();
    log(QStringLiteral(": Recording stopped."));
    // Both stopping and DoneRecord refresh the length, so the player row gets it as soon as the
    // stop returns.
    showRecordingLength();
}

void MicRecorder::showRecordingLength() {
    // The player row shows the new recording's length, not the one played before it.
    WaveFileInfo info;
    // Emits nothing when the file is missing or the info call returns nonzero, which leaves the
    // old total on show.
    if (FileExists(destination) && control_.GetWaveFileInfo(destination, info) == 0)
        emit totalChanged(control_.SecondsText(info.lengthSeconds));
}

void MicRecorder::pauseRecord() {
    control_.RecordPause();
    log(QStringLiteral(": Recording paused."));
}

void MicRecorder::unpauseRecord() {
    // Only a paused recording is resumed, so a spare Resume neither calls the control nor logs.
    // Pausing has no such check.
    if (!control_.IsRecordPaused()) return;
    control_.RecordUnPause();
    log(QStringLiteral(": Recording resumed."));
}

// Playback.

void MicRecorder::play() {
    // A missing file gets a dialog only, with no log entry and no control call.
    if (!FileExists(destination)) {
        dialogs_->message(QStringLiteral("The audio file ") + destination + QStringLiteral(" doesn't exists"));
        return;
    }
    // When playback is already running, the call returns silently, so the timer and total are not
    // restarted.
    if (control_.IsPlaying()) return;
    WaveFileInfo info;
    control_.GetWaveFileInfo(destination, info);
    const int result = control_.PlaybackStart(destination, device, kPlayBlock);
    if (result != 0) {
        log(QStringLiteral(": Could not play the recording: ") + control_.ErrorText(result));
        return;
    }
    // The total and the timer change only after PlaybackStart returned 0.
    emit totalChanged(control_.SecondsText(info.lengthSeconds));
    tmrPosition_.start();
    log(QStringLiteral(": Playing the recording."));
}

void MicRecorder::tick() {
    // Polled every 100 ms; both the slider percent and the position text come from the control.
    emit sliderChanged(control_.PlaybackPositionPercent());
    emit positionChanged(control_.SecondsText(control_.PlaybackPositionSeconds()));
}

void MicRecorder::stopPlay() {
    const int result = control_.PlaybackStop();
    // A failed stop is logged, yet the timer still stops, the slider returns to 0 and "stopped" is
    // logged after it.
    if (result != 0) log(QStringLiteral(": Could not stop playback: ") + control_.ErrorText(result));
    tmrPosition_.stop();
    emit sliderChanged(0);
    log(QStringLiteral(": Playback stopped."));
}

void MicRecorder::pausePlay() {
    control_.PlaybackPause();
    log(QStringLiteral(": Playback paused."));
}

void MicRecorder::unpausePlay() {
    control_.PlaybackUnPause();
    log(QStringLiteral(": Playback resumed."));
}

// The destination, Add, Help, closing.

bool MicRecorder::chooseDestination() {
    SaveFileRequest request;
    request.title = QStringLiteral("Save as WAV file");
    request.filter = QStringLiteral("Audio Wav File (*.wav)|*.wav");
    QString path = dialogs_->saveFile(request);
    // An empty path means the dialog was cancelled, and the destination stays as it was.
    if (path.isEmpty()) return false;
    // "take" becomes "take.wav", while a name with any other suffix is kept. The overwrite
    // question is asked about this final name.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".wav");
    if (FileExists(path) &&
        dialogs_->message(QStringLiteral("The file ") + path + QStringLiteral(" is already exists, overwrite it?"),
                          MessageButtons::YesNo, MessageIcon::Question) != DialogAnswer::Yes)
        return false;
    destination = path;
    return true;
}

bool MicRecorder::add() {
    const QFileInfo file(destination);
    // An empty destination, or a folder, counts as not found.
    if (destination.isEmpty() || !file.isFile()) {
        dialogs_->message(QStringLiteral("The file:") + destination + QStringLiteral(" was not found."));
        return false;
    }
    // A file of 64 bytes or fewer counts as empty: 64 is refused, 65 accepted.
    if (file.size() <= 64) {
        dialogs_->message(QStringLiteral("The file:") + destination + QStringLiteral(" is empty."));
        return false;
    }
    host_.addToMainList({destination});
    return true;
}

void MicRecorder::help() {
    ShowHelpPage(host_.system(), host_.applicationFolder() + QStringLiteral("/help/Audio Recorder.html"));
}

void MicRecorder::closing() {
    // The timer stops first, so no tick queries the control while it stops and closes. Playback,
    // recording and CloseAll follow in that order.
    tmrPosition_.stop();
    control_.PlaybackStop();
    control_.RecordStop();
    control_.CloseAll();
}

}  // namespace quorvex
