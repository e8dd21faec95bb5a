/*
 * Implements the recorder interface on PulseAudio's blocking simple API. RecordStart and
 * PlaybackStart check the format, list the devices again and open a stream, plus the WAV file for
 * a recording. They then hand a Recording or Playback to a worker thread running recordLoop or
 * playLoop. The UI thread and a worker share only the atomics stop, paused, running and position.
 * A worker posts its meter, error and Done signals to the object's thread with queued invocations.
 * A worker that ends by itself clears running; reapEnded at the next start, or RecordStop or
 * PlaybackStop, joins it and frees its state.
 */
#include "platform/capture/recorder/WaveRecorderControl.h"

#include "burner/audio/DecWAV.h"
#include "platform/capture/recorder/MeterLevel.h"
#include "platform/capture/recorder/RecorderErrors.h"
#include "platform/capture/recorder/WavFileWriter.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace quorvex {
namespace {

using Clock = std::chrono::steady_clock;
// The meter moves often enough to look alive without flooding the UI thread.
constexpr auto kMeterInterval = std::chrono::milliseconds(50);

// Lets each early return in the start functions free a stream that was already opened.
struct StreamFree {
    void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};
using Stream = std::unique_ptr<pa_simple, StreamFree>;

// Example: 44100 Hz stereo 16-bit needs nBlockAlign 2*16/8 = 4 and nAvgBytesPerSec 44100*4 =
// 176400. A header whose derived fields disagree is refused.
bool SupportedPcm(const WAVEFORMATEX& f) {
    return f.wFormatTag == tavrin::audio::kWaveFormatPcm && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 1000 &&
           f.nSamplesPerSec <= 192000 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
           f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

// 8-bit WAV samples are unsigned and 16-bit ones signed little-endian, which match U8 and S16LE.
pa_sample_spec SampleLayoutOf(const WAVEFORMATEX& f) {
    pa_sample_spec layout{};
    layout.format = f.wBitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    layout.rate = f.nSamplesPerSec;
    layout.channels = static_cast<uint8_t>(f.nChannels);
    return layout;
}

// Whole sample frames only: the server takes no partial frame.
size_t WholeFrames(int bytes, int blockAlign) {
    // Example with blockAlign 4: 1001 bytes give 250 frames, so 1000 bytes, and 3 bytes are raised
    // to one frame, 4 bytes. A zero blockAlign is treated as 1.
    const int frames = std::max(1, bytes / std::max(1, blockAlign));
    return static_cast<size_t>(frames * std::max(1, blockAlign));
}

}  // namespace

// Owned by recording_. The worker gets a plain reference, which stays valid because RecordStop
// joins the thread before resetting the pointer.
struct WaveRecorderControl::Recording {
    Stream stream;
    WavFileWriter file;
    size_t blockBytes = 0;
    uint64_t bytesPerSecond = 0;
    int bits = 16;
    // stop and paused are set by the UI thread; running is cleared by the worker once the file is
    // finished.
    std::atomic<bool> stop{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> running{true};
    std::thread thread;
};

struct WaveRecorderControl::Playback {
    Stream stream;
    tavrin::audio::DecWAV source;
    size_t blockBytes = 0;
    double avgBytes = 1;
    double length = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> running{true};
    // Written by the worker after each block and read by the PlaybackPosition getters on the UI
    // thread.
    std::atomic<double> position{0};
    std::thread thread;
};

WaveRecorderControl::WaveRecorderControl(QObject* parent) : IWaveRecorderControl(parent) {}

WaveRecorderControl::~WaveRecorderControl() { CloseAll(); }

// Devices.

int WaveRecorderControl::GetDeviceCount(int kind) {
    // The list is chosen before the kind is checked, but an unknown kind returns before either
    // list is touched.
    std::vector<PulseDevice>& list = kind == kWaveInputDevices ? inputs_ : outputs_;
    if (kind != kWaveInputDevices && kind != kWaveOutputDevices) return 0;
    // Refreshes and keeps the list, so GetDeviceInfo indexes what was just counted. A failed
    // listing clears the list, which gives 0.
    ListPulseDevices(kind == kWaveInputDevices, list);
    return static_cast<int>(list.size());
}

bool WaveRecorderControl::GetDeviceInfo(int kind, int index, WaveDeviceInfo& info) {
    const std::vector<PulseDevice>& list = kind == kWaveInputDevices ? inputs_ : outputs_;
    if (kind != kWaveInputDevices && kind != kWaveOutputDevices) return false;
    // Indices past the cached list, as after a server change not yet recounted, are refused here.
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    const PulseDevice& device = list[static_cast<size_t>(index)];
    info.name = QString::fromStdString(device.description);
    info.text = QString::fromStdString(device.name);
    info.channels = device.channels;
    info.sampleRate = device.sampleRate;
    return true;
}

// Recording.

int WaveRecorderControl::RecordStart(int device, const QString& path, const WAVEFORMATEX& format, int blockBytes) {
    // Reaps first, so a recording that ended by itself on a fault is not reported as busy.
    reapEnded();
    if (recording_) return kRecorderBusy;
    if (!SupportedPcm(format)) return kRecorderBadFormat;
    // The index names a device of the list the caller was shown; the server may have changed
    // since, so the list is asked for again and the name taken from it.
    std::vector<PulseDevice> devices;
    if (!ListPulseDevices(true, devices)) return kRecorderNoServer;
    if (device < 0 || device >= static_cast<int>(devices.size())) return kRecorderNoDevice;

    auto recording = std::make_unique<Recording>();
    recording->blockBytes = WholeFrames(blockBytes, format.nBlockAlign);
    recording->bits = format.wBitsPerSample;
    recording->bytesPerSecond = format.nAvgBytesPerSec;
    const pa_sample_spec layout = SampleLayoutOf(format);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    // fragsize asks the server to deliver in blocks of blockBytes; maxlength of -1 leaves the
    // server's default.
    attr.fragsize = static_cast<uint32_t>(recording->blockBytes);
    int error = 0;
    recording->stream.reset(pa_simple_new(nullptr, "Quorvex", PA_STREAM_RECORD,
                                          devices[static_cast<size_t>(device)].name.c_str(), "Audio Recorder", &layout,
                                          nullptr, &attr, &error));
    // Only a refused connection means no server; any other failure is reported as the device
    // refusing to open.
    if (!recording->stream) return error == PA_ERR_CONNECTIONREFUSED ? kRecorderNoServer : kRecorderDeviceFailed;
    // The file is created only after the stream opened, so a refused device leaves no file behind.
    // On this return the stream is freed with the unused Recording.
    if (!recording->file.open(QFile::encodeName(path).toStdString(), format)) return kRecorderCannotCreate;
    recording_ = std::move(recording);
    // The thread starts only once recording_ owns the state it points to.
    recording_->thread = std::thread([this, r = recording_.get()] { recordLoop(*r); });
    return kRecorderOk;
}

void WaveRecorderControl::recordLoop(Recording& r) {
    std::vector<uint8_t> block(r.blockBytes);
    int failure = kRecorderOk;
    // Set one interval back so that the first written block moves the meter at once.
    Clock::time_point lastMeter = Clock::now() - kMeterInterval;
    // After Stop, what the server still holds was heard before the press and belongs in the
    // file: reading goes on until that much more has come.
    uint64_t tail = 0;
    bool stopping = false;
    for (;;) {
        if (!stopping && r.stop) {
            stopping = true;
            int error = 0;
            // The server's latency is capped at 3 s and turned into bytes. For example, 200000 µs
            // at 176400 B/s gives 35280 bytes, about eight more 4096-byte blocks. An unknown
            // latency leaves the tail at 0, which stops reading at once.
            const pa_usec_t held = pa_simple_get_latency(r.stream.get(), &error);
            if (held != static_cast<pa_usec_t>(-1))
                tail = std::min<uint64_t>(held, 3000000) * r.bytesPerSecond / 1000000;
        }
        // Less than a whole block left ends the loop, so the tail is rounded down to whole blocks.
        if (stopping && tail < block.size()) break;
        if (stopping) tail -= block.size();
        int error = 0;
        if (pa_simple_read(r.stream.get(), block.data(), block.size(), &error) < 0) {
            failure = kRecorderDeviceLost;
            break;
        }
        // Paused: the device keeps being read so that nothing stale is recorded on resuming.
        if (r.paused) continue;
        if (!r.file.write(block.data(), block.size())) {
            failure = kRecorderWriteFailed;
            break;
        }
        // The level is taken at most once per 50 ms, and only from the block just written.
        if (meterIn_ && Clock::now() - lastMeter >= kMeterInterval) {
            lastMeter = Clock::now();
            const int level = PeakMeterLevel(block.data(), block.size(), r.bits);
            // Queued, so the signal is emitted on the object's thread and not on this worker.
            QMetaObject::invokeMethod(
                this, [this, level] { emit MeterLevel(level); }, Qt::QueuedConnection);
        }
    }
    // The stream is freed before the file is finished. A close failure is reported only when
    // nothing failed earlier.
    r.stream.reset();
    if (!r.file.finish() && failure == kRecorderOk) failure = kRecorderCloseFailed;
    // Cleared before posting the events, so reapEnded on the UI thread can already release this
    // recording.
    r.running = false;
    QMetaObject::invokeMethod(
        this,
        [this, failure] {
            // The error comes before DoneRecord, in the order the interface promises.
            if (failure != kRecorderOk) emit RecordError(failure);
            emit DoneRecord();
        },
        Qt::QueuedConnection);
}

// Blocks until the worker has read the held tail, which can be up to about three seconds of audio,
// and has finished the file.
void WaveRecorderControl::RecordStop() {
    if (!recording_) return;
    recording_->stop = true;
    if (recording_->thread.joinable()) recording_->thread.join();
    recording_.reset();
}

void WaveRecorderControl::RecordPause() {
    // Pausing needs a live worker; unpausing always clears the flag.
    if (recording_ && recording_->running) recording_->paused = true;
}

void WaveRecorderControl::RecordUnPause() {
    if (recording_) recording_->paused = false;
}

bool WaveRecorderControl::IsRecordPaused() const { return recording_ && recording_->running && recording_->paused; }

// Playback.

int WaveRecorderControl::PlaybackStart(const QString& path, int device, int blockBytes) {
    reapEnded();
    if (playback_) return kRecorderBusy;
    auto playback = std::make_unique<Playback>();
    // The file is checked before the server is asked, so a bad file reports NotWave even with no
    // server running.
    if (playback->source.OpenSource(QFile::encodeName(path).toStdString()) != 0) return kRecorderNotWave;
    const WAVEFORMATEX format = *playback->source.WFXPointer();
    if (!SupportedPcm(format)) return kRecorderBadFormat;
    std::vector<PulseDevice> devices;
    if (!ListPulseDevices(false, devices)) return kRecorderNoServer;
    // A device index out of range passes null to the server, which then plays on its default
    // output.
    const bool named = device >= 0 && device < static_cast<int>(devices.size());

    playback->blockBytes = WholeFrames(blockBytes, format.nBlockAlign);
    playback->avgBytes = format.nAvgBytesPerSec;
    playback->length = playback->source.Duration() / 1000.0;
    const pa_sample_spec layout = SampleLayoutOf(format);
    // A short queue, so that stopping is heard at once and the end is reached soon after the
    // last block.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    // Four blocks queued: 4096-byte blocks at 176400 B/s are about 93 ms, which sets how soon a
    // stop is heard.
    attr.tlength = static_cast<uint32_t>(playback->blockBytes * 4);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    int error = 0;
    playback->stream.reset(pa_simple_new(nullptr, "Quorvex", PA_STREAM_PLAYBACK,
                                         named ? devices[static_cast<size_t>(device)].name.c_str() : nullptr,
                                         "Audio Recorder", &layout, nullptr, &attr, &error));
    if (!playback->stream) return error == PA_ERR_CONNECTIONREFUSED ? kRecorderNoServer : kRecorderDeviceFailed;
    playback_ = std::move(playback);
    playback_->thread = std::thread([this, p = playback_.get()] { playLoop(*p); });
    return kRecorderOk;
}

void WaveRecorderControl::playLoop(Playback& p) {
    const size_t align = std::max<size_t>(1, p.source.WFXPointer()->nBlockAlign);
    std::vector<uint8_t> block(p.blockBytes);
    uint64_t written = 0;
    int failure = kRecorderOk;
    const auto heard = [&] {
        int error = 0;
        const pa_usec_t latency = pa_simple_get_latency(p.stream.get(), &error);
        // The position is the bytes handed over divided by bytes per second, minus what the server
        // still holds. For example, 352800 bytes at 176400 B/s with 90000 µs latency gives 2 -
        // 0.09 = 1.91 s, clamped to 0..length.
        const double seconds = written / p.avgBytes - (latency == static_cast<pa_usec_t>(-1) ? 0 : latency / 1e6);
        p.position = std::clamp(seconds, 0.0, p.length);
    };
    while (!p.stop) {
        // While paused nothing is written, but the position is still refreshed every 20 ms.
        if (p.paused) {
            heard();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        uint32_t got = 0;
        const int32_t rc = p.source.Read(block.data(), static_cast<uint32_t>(block.size()), got);
        // A trailing partial frame is dropped so that only whole frames reach the server.
        got -= got % align;
        // Checked before rc, so an empty read ends the playback normally whatever code came with
        // it.
        if (got == 0) break;  // the end of the data (or of what the file really holds)
        // Any other nonzero code that still came with data ends the playback as an unreadable
        // file.
        if (rc != 0 && rc != 5) {
            failure = kRecorderNotWave;
            break;
        }
        int error = 0;
        if (pa_simple_write(p.stream.get(), block.data(), got, &error) < 0) {
            failure = kRecorderDeviceLost;
            break;
        }
        written += got;
        heard();
    }
    int error = 0;
    // A stop flushes the queue so that silence follows at once. A natural end drains the queue so
    // the last block is heard, then sets the position to the full length.
    if (p.stop) {
        pa_simple_flush(p.stream.get(), &error);
    } else if (failure == kRecorderOk) {
        if (pa_simple_drain(p.stream.get(), &error) < 0)
            failure = kRecorderDeviceLost;
        else
            p.position = p.length;
    }
    p.stream.reset();
    // Cleared before posting, so IsPlaying turns false before DonePlay arrives.
    p.running = false;
    QMetaObject::invokeMethod(
        this,
        [this, failure] {
            if (failure != kRecorderOk) emit PlayError(failure);
            emit DonePlay();
        },
        Qt::QueuedConnection);
}

// Always reports success; the worker's own failure reaches the UI only through PlayError.
int WaveRecorderControl::PlaybackStop() {
    if (!playback_) return kRecorderOk;
    playback_->stop = true;
    if (playback_->thread.joinable()) playback_->thread.join();
    playback_.reset();
    return kRecorderOk;
}

void WaveRecorderControl::PlaybackPause() {
    if (playback_) playback_->paused = true;
}

void WaveRecorderControl::PlaybackUnPause() {
    if (playback_) playback_->paused = false;
}

bool WaveRecorderControl::IsPlaying() const { return playback_ && playback_->running; }

int WaveRecorderControl::PlaybackPositionPercent() const {
    if (!playback_ || playback_->length <= 0) return 0;
    // Example: 1.91 s of a 4 s file gives 47.75, rounded to 48.
    return std::clamp(static_cast<int>(std::lround(playback_->position / playback_->length * 100)), 0, 100);
}

double WaveRecorderControl::PlaybackPositionSeconds() const { return playback_ ? playback_->position.load() : 0.0; }

// Joins a worker that has already finished, so neither call here waits on audio.
void WaveRecorderControl::reapEnded() {
    if (recording_ && !recording_->running) RecordStop();
    if (playback_ && !playback_->running) PlaybackStop();
}

// Files and texts.

int WaveRecorderControl::GetWaveFileInfo(const QString& path, WaveFileInfo& info) {
    tavrin::audio::DecWAV source;
    if (source.OpenSource(QFile::encodeName(path).toStdString()) != 0) return kRecorderNotWave;
    const WAVEFORMATEX f = *source.WFXPointer();
    info.formatTag = f.wFormatTag;
    info.channels = f.nChannels;
    info.samplesPerSec = f.nSamplesPerSec;
    info.avgBytesPerSec = f.nAvgBytesPerSec;
    info.blockAlign = f.nBlockAlign;
    info.bitsPerSample = f.wBitsPerSample;
    // cbSize is copied as the file states it, even though only plain PCM is played.
    info.extraSize = f.cbSize;
    const QFileInfo file(path);
    info.fileName = file.fileName();
    // Ends in "/" as WaveFileInfo promises, so the name can be appended directly.
    info.filePath = file.absolutePath() + QLatin1Char('/');
    info.lengthSeconds = source.Duration() / 1000.0;
    return kRecorderOk;
}

QString WaveRecorderControl::ErrorText(int code) const { return RecorderErrorText(code); }

QString WaveRecorderControl::SecondsText(double seconds) const {
    // A negative time shows as 0, and fractions are cut off. For example, 3725.9 s gives
    // "1:02:05", and the hours are not padded.
    const qint64 whole = seconds > 0 ? static_cast<qint64>(seconds) : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// Stopping the playback lets go of the WAV file it reads, so a recording can overwrite it.
void WaveRecorderControl::PreScreenClose() { PlaybackStop(); }

void WaveRecorderControl::CloseAll() {
    // Both workers are joined here, so nothing runs once this returns; the destructor relies on
    // that.
    PlaybackStop();
    RecordStop();
}

}  // namespace quorvex
