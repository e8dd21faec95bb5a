#pragma once
// A connected camera: one worker reads the device, keeps the newest picture for the preview and,
// while recording, hands every picture (and the sound) to the capture file. A second worker reads
// the sound input when the camera has no sound of its own. The preview only ever takes what is
// there; it never holds up a picture on its way to the file. No Qt: events come as callbacks on
// the worker threads.

#include "platform/capture/camera/AviWriter.h"
#include "platform/capture/camera/CameraDevices.h"
#include "platform/capture/camera/CaptureFormat.h"
#include "platform/capture/camera/ICaptureEngine.h"
#include "platform/converter/FfmpegHandles.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quorvex::camera {

// The graph that stands in for a camera: the test picture, a tone, both paced like a device.
std::string SyntheticGraph(const SyntheticSource& source, const CaptureFormat& format);

struct DeviceCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
using DevicePtr = std::unique_ptr<AVFormatContext, DeviceCloser>;

class CaptureEngine {
public:
    explicit CaptureEngine(CaptureEvents events);
    ~CaptureEngine();
    CaptureEngine(const CaptureEngine&) = delete;
    CaptureEngine& operator=(const CaptureEngine&) = delete;

    // Opens the device and starts the preview; false (and an error event) when it cannot.
    bool open(const CameraDevice& device, const CaptureFormat& format);
    // Ends a capture under way and releases the device.
    void close();
    bool isOpen() const { return worker_.joinable(); }

    // Starts writing `path`; false (and an error event) when the file or the sound input cannot
    // be opened.
    bool startRecording(const std::string& path, bool withSound);
    // Ends the capture: the file is finished; a failure to finish it is an error event.
    void stopRecording();
    bool recording() const { return recording_.load(); }

    // The newest picture not yet taken, or null.
    ff::FramePtr takePreviewFrame();

    // The picture size and rate the device delivers (known once open).
    VideoInput videoInput() const { return video_; }

private:
    void readDevice();
    void readSound();
    void handlePicture(AVFrame* frame);
    // Takes the writer away from the workers and finishes it; `why` is the error that ends it.
    void endRecording(int code, const std::string& why);
    void stopSoundReader();
    static int Interrupted(void* engine);
    static int SoundInterrupted(void* engine);

    CaptureEvents events_;
    CameraDevice device_;
    CaptureFormat format_;
    DevicePtr input_;
    ff::CodecPtr decoder_;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    VideoInput video_;
    std::atomic<bool> stop_{false};
    std::thread worker_;

    std::mutex previewLock_;
    ff::FramePtr preview_;
    bool previewFresh_ = false;

    // The file; the device worker and the sound worker write to it, only under recordLock_ is
    // it replaced.
    std::mutex recordLock_;
    std::shared_ptr<AviWriter> writer_;
    std::atomic<bool> recording_{false};
    double firstPicture_ = -1;  // device time of the first picture recorded, seconds
    std::string soundLost_;     // why the sound input ended by itself, for the picture worker

    std::mutex soundLock_;
    DevicePtr sound_;
    std::thread soundWorker_;
    std::atomic<bool> stopSound_{false};
};

}  // namespace quorvex::camera
