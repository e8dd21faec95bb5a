#pragma once
// Turns decoded FFmpeg frames (any sample format, planar or not) into interleaved PCM of one
// fixed sample format at the frame's own rate and channels, appended to a byte queue.
#include <cstdint>
#include <vector>

#include "burner/audio/FfmpegPtr.h"

namespace tavrin::audio {

class FrameToPcm {
 public:
  explicit FrameToPcm(AVSampleFormat output) : output_(output) {}
  ~FrameToPcm() { av_channel_layout_uninit(&inLayout_); }
  FrameToPcm(const FrameToPcm&) = delete;
  FrameToPcm& operator=(const FrameToPcm&) = delete;
  // False when the frame cannot be converted (nothing is appended).
  bool Append(const AVFrame& frame, std::vector<uint8_t>& queue);

 private:
  AVSampleFormat output_;
  SwrContextPtr swr_;
  int inFormat_ = -1;
  int inRate_ = 0;
  AVChannelLayout inLayout_{};
};

// A byte queue that hands out its front and keeps the rest.
class ByteQueue {
 public:
  std::vector<uint8_t>& back() { return bytes_; }
  size_t size() const { return bytes_.size() - front_; }
  // Copies up to `count` bytes from the front; returns how many.
  size_t Take(uint8_t* out, size_t count);
  void Clear() {
    bytes_.clear();
    front_ = 0;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t front_ = 0;
};

}  // namespace tavrin::audio
