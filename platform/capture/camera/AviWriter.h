#pragma once
// The capture file: compresses the camera's pictures (MJPEG or MPEG-4) and stores them with the
// sound as it comes (PCM) in an AVI file. Pictures and sound may arrive from different threads.
// Any failed write marks the writer failed; finish() then still tries to close the file so that
// what was written before stays playable, and reports the failure. No Qt.

#include "platform/capture/camera/CaptureFormat.h"
#include "platform/converter/FfmpegHandles.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

struct SwsContext;

namespace quorvex::camera {

// An FFmpeg error number as text, with what FFmpeg logged about it on this thread.
std::string Reason(int err);

class AviWriter {
public:
    AviWriter() = default;
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Creates the file and writes its header; `audio` is null for a file without sound.
    // False with `code` and `text` set when it cannot.
    bool open(const std::string& path, const VideoInput& video, const CaptureFormat& format,
              const AVCodecParameters* audio, int& code, std::string& text);

    // `seconds` is the picture's time since the capture started; pictures that come faster
    // than the file's rate are dropped, gaps are left for the player to hold the last picture.
    bool writePicture(const AVFrame* frame, double seconds);
    // Sound as the device gives it (PCM).
    bool writeSound(const AVPacket* packet);

    // Writes what the encoder still holds, the index and closes the file. False with `text`
    // when anything of the file failed to be written, now or before.
    bool finish(std::string& text);

    bool failed() const { return failed_.load(); }
    std::string failure() const;
    std::int64_t pictures() const { return pictures_.load(); }
    std::int64_t soundSamples() const { return samples_.load(); }

private:
    bool openFile(const std::string& path, const VideoInput& video, const CaptureFormat& format,
                  const AVCodecParameters* audio, int& code, std::string& text);
    bool mux(AVPacket* packet);  // under lock_
    bool drainEncoder();         // under lock_
    void fail(const std::string& text);

    mutable std::mutex lock_;
    AVFormatContext* file_ = nullptr;
    ff::CodecPtr encoder_;
    SwsContext* scaler_ = nullptr;
    ff::FramePtr scaled_;
    ff::PacketPtr packet_;
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    int bytesPerSample_ = 0;  // of all channels together
    std::int64_t lastPicture_ = -1;
    std::atomic<std::int64_t> pictures_{0};
    std::atomic<std::int64_t> samples_{0};
    std::atomic<bool> failed_{false};
    std::string failure_;
    bool finished_ = false;
};

}  // namespace quorvex::camera
