#pragma once
// Turns decoded FFmpeg frames (any sample format, planar or not) into interleaved PCM of one
// fixed sample format, rate and channel count, appended to a byte queue.
#include <cstdint>
#include <vector>

#include "burner/audio/FfmpegPtr.h"
#include "burner/audio/PcmBytes.h"

namespace tavrin::audio {

class FrameToPcm {
public:
    // `av` is the table that decoded the frames; it outlives this object.
    FrameToPcm(const FfmpegApi& av, AVSampleFormat output, int rate, int channels);
    ~FrameToPcm();
    FrameToPcm(const FrameToPcm&) = delete;
    FrameToPcm& operator=(const FrameToPcm&) = delete;
    // False when the frame cannot be converted (nothing is appended).
    bool Append(const AVFrame& frame, PcmBytes& queue);

private:
    const FfmpegApi& av_;
    AVSampleFormat output_;
    int rate_;
    AVChannelLayout layout_{};
    SwrContextPtr swr_;
    int inFormat_ = -1;
    int inRate_ = 0;
    AVChannelLayout inLayout_{};
};

// A byte queue that hands out its front and keeps the rest.
class ByteQueue {
public:
    PcmBytes& back() { return bytes_; }
    size_t size() const { return bytes_.size() - front_; }
    // Copies up to `count` bytes from the front; returns how many.
    size_t Take(uint8_t* out, size_t count);
    void Clear() {
        bytes_.clear();
        front_ = 0;
    }

private:
    PcmBytes bytes_;
    size_t front_ = 0;
};

}  // namespace tavrin::audio
