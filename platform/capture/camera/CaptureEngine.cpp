/*
 * Opens a camera through libavdevice, video4linux2 for a real one or a lavfi test graph for the
 * synthetic one, and decodes its pictures on a worker thread started by open. Each picture goes to
 * a one-frame preview slot that the user-interface side takes, and during a recording also to an
 * AviWriter, with sound from the camera's own stream or from a separate pulse or ALSA input read
 * on a second thread. The atomic stop_ is checked by both workers and by the libav interrupt
 * callbacks, so blocking reads return when close is called. recordLock_ guards the writer and the
 * sound-loss message, previewLock_ the preview slot, and soundLock_ the opening and closing of the
 * sound input. Errors and recording state go out through the event callbacks, sometimes from a
 * worker thread.
 */
#include "platform/capture/camera/CaptureEngine.h"

#include "platform/converter/FfmpegLog.h"

#include <chrono>
#include <sstream>

extern "C" {
#include <libavdevice/avdevice.h>
}

namespace quorvex::camera {
namespace {

// A function-local static is initialised exactly once even with concurrent callers, so
// registration happens only on the first open.
void RegisterDevices() {
    static const bool once = [] {
        avdevice_register_all();
        return true;
    }();
    (void)once;
}

// Opens a device input with the engine's interrupt check; null with `err` set on failure.
DevicePtr OpenDevice(const char* formatName, const std::string& url, AVDictionary** options, int (*interrupted)(void*),
                     void* owner, int& err) {
    // Null when libavdevice offers no input by that name.
    const AVInputFormat* format = av_find_input_format(formatName);
    if (!format) {
        err = AVERROR_DEMUXER_NOT_FOUND;
        return nullptr;
    }
    AVFormatContext* context = avformat_alloc_context();
    // libav calls this callback while blocked; a nonzero answer makes the read or open return,
    // which is how close and stopSoundReader end the workers.
    context->interrupt_callback = AVIOInterruptCB{interrupted, owner};
    err = avformat_open_input(&context, url.c_str(), format, options);
    if (err < 0) return nullptr;  // the context is freed by a failed open
    DevicePtr device(context);
    // Stream information is read so that codec parameters and frame rates are filled in; on
    // failure the DevicePtr frees the context.
    if ((err = avformat_find_stream_info(context, nullptr)) < 0) return nullptr;
    return device;
}

int FirstStream(const AVFormatContext* context, AVMediaType type) {
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (context->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
    return -1;
}

// -1 stands for a missing timestamp; otherwise e.g. 90000 at a base of 1/90000 gives 1.0 seconds.
double Seconds(std::int64_t ts, AVRational base) { return ts == AV_NOPTS_VALUE ? -1 : ts * av_q2d(base); }

}  // namespace

// Positive format values override the source's. Example: source 640x480 at 30, format 1280x720
// with rate 0, 44100 Hz stereo, duration 0, realtime and own sound give
// "testsrc=size=1280x720:rate=30,realtime[out0];sine=frequency=440:sample_rate=44100,aformat=sample_fmts=s16:channel_layouts=stereo,arealtime[out1]".
// Without own sound the graph has only the picture output.
std::string SyntheticGraph(const SyntheticSource& source, const CaptureFormat& format) {
    const int width = format.width > 0 ? format.width : source.width;
    const int height = format.height > 0 ? format.height : source.height;
    const int rate = format.rate > 0 ? format.rate : source.rate;
    std::ostringstream graph;
    const std::string duration = source.duration > 0 ? ":duration=" + std::to_string(source.duration) : "";
    graph << "testsrc=size=" << width << 'x' << height << ":rate=" << rate << duration
          << (source.realtime ? ",realtime" : "") << "[out0]";
    if (source.ownSound)
        graph << ";sine=frequency=440:sample_rate=" << format.audioRate << duration
              << ",aformat=sample_fmts=s16:channel_layouts=" << (format.audioChannels == 1 ? "mono" : "stereo")
              << (source.realtime ? ",arealtime" : "") << "[out1]";
    return graph.str();
}

CaptureEngine::CaptureEngine(CaptureEvents events) : events_(std::move(events)) {}

CaptureEngine::~CaptureEngine() { close(); }

// Static so it fits the libav callback; `engine` is the owner pointer given to OpenDevice.
int CaptureEngine::Interrupted(void* engine) { return static_cast<CaptureEngine*>(engine)->stop_.load() ? 1 : 0; }

// Also answers stopSound_, so the sound input can be ended while the camera stays open.
int CaptureEngine::SoundInterrupted(void* engine) {
    const auto* self = static_cast<CaptureEngine*>(engine);
    return self->stop_.load() || self->stopSound_.load() ? 1 : 0;
}

// Calls close first, so reopening ends the previous worker and recording before stop_ is cleared
// for the new one.
bool CaptureEngine::open(const CameraDevice& device, const CaptureFormat& format) {
    close();
    RegisterDevices();
    ff::InstallLogCapture();
    ff::ClearLastLogError();
    device_ = device;
    format_ = format;
    stop_ = false;
    int err = 0;
    AVDictionary* options = nullptr;
    if (device.synthetic) {
        input_ = OpenDevice("lavfi", SyntheticGraph(device.source, format), &options, &Interrupted, this, err);
    } else {
        // Size is passed only when both sides are positive and rate only when positive; otherwise
        // the device keeps its own.
        if (format.width > 0 && format.height > 0)
            av_dict_set(&options, "video_size",
                        (std::to_string(format.width) + "x" + std::to_string(format.height)).c_str(), 0);
        if (format.rate > 0) av_dict_set(&options, "framerate", std::to_string(format.rate).c_str(), 0);
        input_ = OpenDevice("video4linux2", device.path, &options, &Interrupted, this, err);
    }
    av_dict_free(&options);
    if (input_) videoIndex_ = FirstStream(input_.get(), AVMEDIA_TYPE_VIDEO);
    // A device that opens but has no video stream is treated as a failure too.
    if (!input_ || videoIndex_ < 0) {
        const std::string why = input_ ? "it gives no pictures" : Reason(err);
        input_.reset();
        if (events_.error) events_.error(kDeviceNotOpened, "The capture device could not be opened: " + why);
        return false;
    }
    audioIndex_ = FirstStream(input_.get(), AVMEDIA_TYPE_AUDIO);
    const AVStream* stream = input_->streams[videoIndex_];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    decoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), stream->codecpar) < 0 ||
        (decoder_->thread_count = 1, avcodec_open2(decoder_.get(), codec, nullptr)) < 0) {
        input_.reset();
        decoder_.reset();
        if (events_.error) events_.error(kDeviceNotOpened, "The capture device's pictures cannot be read.");
        return false;
    }
    video_.width = stream->codecpar->width;
    video_.height = stream->codecpar->height;
    // Prefers the average rate, then r_frame_rate, then the asked rate, then 30; e.g. 30000/1001
    // rounds to 30.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    video_.rate = rate.num > 0 && rate.den > 0 ? static_cast<int>(std::lround(av_q2d(rate)))
                  : format.rate > 0            ? format.rate
                                               : 30;
    // The preview slot exists before the worker starts; handlePicture fills it only when it is
    // non-null.
    preview_ = ff::MakeFrame();
    previewFresh_ = false;
    worker_ = std::thread([this] { readDevice(); });
    return true;
}

void CaptureEngine::close() {
    // A recording is ended while the device is still open, then stop_ makes the worker's reads and
    // interrupt checks stop before the join.
    if (recording_) stopRecording();
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    // A device that ended by itself leaves a file the worker has already finished.
    std::shared_ptr<AviWriter> left;
    {
        // The writer is taken out under the lock and finished outside it.
        std::lock_guard<std::mutex> hold(recordLock_);
        left.swap(writer_);
    }
    if (left) {
        std::string ignored;
        left->finish(ignored);
    }
    // After the join no worker touches the input or decoder; the preview slot is still locked
    // because takePreviewFrame may run on another thread.
    input_.reset();
    decoder_.reset();
    std::lock_guard<std::mutex> hold(previewLock_);
    preview_.reset();
    previewFresh_ = false;
}

bool CaptureEngine::startRecording(const std::string& path, bool withSound) {
    // stop_ is already set when the device has ended by itself, so a device that has stopped
    // refuses a recording.
    if (!isOpen() || stop_) {
        if (events_.error) events_.error(kNoDevice, "No capture device is connected.");
        return false;
    }
    // Starting again replaces a running recording, which is finished first.
    if (recording_) stopRecording();
    const AVCodecParameters* sound = nullptr;
    // The camera's own sound stream is preferred; readDevice passes its packets to the writer.
    if (withSound && audioIndex_ >= 0) {
        sound = input_->streams[audioIndex_]->codecpar;
    } else if (withSound) {
        // A camera without sound of its own records from the sound server, or else ALSA.
        std::lock_guard<std::mutex> hold(soundLock_);
        stopSound_ = false;
        int err = 0;
        // The "default" input of the sound server is tried, then that of ALSA; an input is kept
        // only if it has an audio stream, and `err` holds the last failure for the message.
        for (const char* system : {"pulse", "alsa"}) {
            AVDictionary* options = nullptr;
            av_dict_set(&options, "sample_rate", std::to_string(format_.audioRate).c_str(), 0);
            av_dict_set(&options, "channels", std::to_string(format_.audioChannels).c_str(), 0);
            ff::ClearLastLogError();
            sound_ = OpenDevice(system, "default", &options, &SoundInterrupted, this, err);
            av_dict_free(&options);
            if (sound_ && FirstStream(sound_.get(), AVMEDIA_TYPE_AUDIO) >= 0) break;
            sound_.reset();
        }
        if (!sound_) {
            if (events_.error) events_.error(kNoSoundInput, "No sound input could be opened: " + Reason(err));
            return false;
        }
        sound = sound_->streams[FirstStream(sound_.get(), AVMEDIA_TYPE_AUDIO)]->codecpar;
    }
    auto writer = std::make_shared<AviWriter>();
    int code = 0;
    std::string text;
    // If the file cannot be started the opened sound input is dropped; no sound thread exists yet.
    if (!writer->open(path, video_, format_, sound, code, text)) {
        std::lock_guard<std::mutex> hold(soundLock_);
        sound_.reset();
        if (events_.error) events_.error(code, text);
        return false;
    }
    {
        // The writer, the lost-sound message and the first-picture time are reset together under
        // the lock, so a worker never sees a mix of old and new state.
        std::lock_guard<std::mutex> hold(recordLock_);
        writer_ = writer;
        soundLost_.clear();
        firstPicture_ = -1;
        recording_ = true;
    }
    // The sound thread starts only after writer_ is set, so its first packets have a writer to go
    // to.
    if (sound_) soundWorker_ = std::thread([this] { readSound(); });
    if (events_.recording) events_.recording(true);
    return true;
}

// Code 0 reports nothing beyond a failed write.
void CaptureEngine::stopRecording() { endRecording(0, {}); }

void CaptureEngine::stopSoundReader() {
    std::lock_guard<std::mutex> hold(soundLock_);
    stopSound_ = true;
    // The join is skipped on the sound worker itself, since a thread cannot join itself.
    if (soundWorker_.joinable() && soundWorker_.get_id() != std::this_thread::get_id()) soundWorker_.join();
    sound_.reset();
}

// The sound reader is stopped and joined first. The writer is then removed under the lock so the
// picture worker stops writing to it before finish runs; a second call finds no writer and returns
// without any event, so recording(false) is sent once per recording.
void CaptureEngine::endRecording(int code, const std::string& why) {
    stopSoundReader();
    std::shared_ptr<AviWriter> writer;
    {
        std::lock_guard<std::mutex> hold(recordLock_);
        writer.swap(writer_);
        recording_ = false;
    }
    if (!writer) return;
    std::string failure;
    const bool finished = writer->finish(failure);
    // A write failure says more than what followed it. The error comes before the end, so that
    // whoever sees the end has seen everything about it.
    if (!finished) {
        if (events_.error) events_.error(kWriteFailed, failure);
    } else if (code != 0) {
        if (events_.error) events_.error(code, why);
    }
    if (events_.recording) events_.recording(false);
}

// The device is non-blocking and answers EAGAIN when no packet is ready; the 2 ms sleep keeps the
// loop from spinning.
void CaptureEngine::readDevice() {
    ff::PacketPtr packet = ff::MakePacket();
    ff::FramePtr frame = ff::MakeFrame();
    while (!stop_) {
        const int err = av_read_frame(input_.get(), packet.get());
        if (err == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (err < 0) {
            // A failure after stop_ was set comes from the interrupt during close and is not
            // reported.
            if (stop_) break;
            const std::string why = err == AVERROR_EOF ? std::string("it sends no more pictures") : Reason(err);
            stop_ = true;  // the device is gone; nothing more is read from it
            if (recording_) {
                // During a recording the stop is reported through endRecording, after the file is
                // finished.
                endRecording(kDeviceStopped, "The capture device stopped: " + why + ". The capture ended.");
            } else if (events_.error) {
                events_.error(kDeviceStopped, "The capture device stopped: " + why + ".");
            }
            break;
        }
        if (packet->stream_index == videoIndex_) {
            if (avcodec_send_packet(decoder_.get(), packet.get()) >= 0) {
                while (avcodec_receive_frame(decoder_.get(), frame.get()) >= 0) {
                    handlePicture(frame.get());
                    av_frame_unref(frame.get());
                }
            }
        } else if (packet->stream_index == audioIndex_ && recording_) {
            std::lock_guard<std::mutex> hold(recordLock_);
            if (writer_) writer_->writeSound(packet.get());
        }
        av_packet_unref(packet.get());
        bool failed = false;
        std::string soundLost;
        {
            // After every packet the worker checks for a failed write or a sound loss reported by
            // the sound thread; swapping the message out means it is acted on only once.
            std::lock_guard<std::mutex> hold(recordLock_);
            failed = writer_ && writer_->failed();
            if (writer_) soundLost.swap(soundLost_);
        }
        if (failed) {
            endRecording(0, {});
        } else if (!soundLost.empty()) {
            endRecording(kDeviceStopped, soundLost);
        }
    }
}

// firstPicture_ is the first picture's time, so file times start at 0: a first picture at 12.40 s
// and a later one at 12.90 s are written at 0 and 0.50. A picture without a timestamp is written
// at 0.
void CaptureEngine::handlePicture(AVFrame* frame) {
    if (recording_) {
        std::lock_guard<std::mutex> hold(recordLock_);
        if (writer_) {
            const double at = Seconds(frame->best_effort_timestamp, input_->streams[videoIndex_]->time_base);
            if (firstPicture_ < 0) firstPicture_ = at;
            writer_->writePicture(frame, at < 0 ? 0 : at - firstPicture_);
        }
    }
    // The preview takes the picture only when it is not reading the last one right now.
    if (previewLock_.try_lock()) {
        if (preview_) {
            av_frame_unref(preview_.get());
            if (av_frame_ref(preview_.get(), frame) >= 0) previewFresh_ = true;
        }
        previewLock_.unlock();
    }
}

void CaptureEngine::readSound() {
    ff::PacketPtr packet = ff::MakePacket();
    AVFormatContext* input = sound_.get();
    const int index = FirstStream(input, AVMEDIA_TYPE_AUDIO);
    // Ends on either stop flag; SoundInterrupted makes a blocked read return when one is set.
    while (!stopSound_ && !stop_) {
        const int err = av_read_frame(input, packet.get());
        if (err == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (err < 0) {
            // A failure after a stop was asked for is expected and not reported.
            if (!stopSound_ && !stop_) {
                // The picture worker ends the capture: this thread cannot wait for itself.
                std::lock_guard<std::mutex> hold(recordLock_);
                soundLost_ = "The sound input stopped: " + Reason(err) + ". The capture ended.";
            }
            break;
        }
        if (packet->stream_index == index) {
            std::lock_guard<std::mutex> hold(recordLock_);
            if (writer_) writer_->writeSound(packet.get());
        }
        av_packet_unref(packet.get());
    }
}

// Returns a picture only once: the reference is moved out, leaving the slot empty, and
// previewFresh_ is cleared; null when nothing new has arrived since the last call.
ff::FramePtr CaptureEngine::takePreviewFrame() {
    std::lock_guard<std::mutex> hold(previewLock_);
    if (!previewFresh_ || !preview_) return nullptr;
    previewFresh_ = false;
    ff::FramePtr taken = ff::MakeFrame();
    av_frame_move_ref(taken.get(), preview_.get());
    return taken;
}

}  // namespace quorvex::camera
