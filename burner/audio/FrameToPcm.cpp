#include "burner/audio/FrameToPcm.h"

#include <algorithm>
#include <cstring>

namespace tavrin::audio {

bool FrameToPcm::Append(const AVFrame& frame, std::vector<uint8_t>& queue) {
  const int channels = frame.ch_layout.nb_channels;
  if (channels <= 0 || frame.nb_samples <= 0) return false;
  const int bytesPerFrame = av_get_bytes_per_sample(output_) * channels;
  // Already in the wanted layout: a plain copy is the fast path (16-bit decoders, PCM).
  if (frame.format == output_) {
    const size_t n = static_cast<size_t>(frame.nb_samples) * bytesPerFrame;
    queue.insert(queue.end(), frame.extended_data[0], frame.extended_data[0] + n);
    return true;
  }
  if (!swr_ || frame.format != inFormat_ || frame.sample_rate != inRate_ ||
      av_channel_layout_compare(&frame.ch_layout, &inLayout_) != 0) {
    SwrContext* raw = nullptr;
    // swresample only reads the layouts; its declaration lacks the const.
    auto* layout = const_cast<AVChannelLayout*>(&frame.ch_layout);
    if (swr_alloc_set_opts2(&raw, layout, output_, frame.sample_rate, layout,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0 ||
        swr_init(raw) < 0) {
      swr_free(&raw);
      swr_.reset();
      return false;
    }
    swr_.reset(raw);
    inFormat_ = frame.format;
    inRate_ = frame.sample_rate;
    av_channel_layout_uninit(&inLayout_);
    av_channel_layout_copy(&inLayout_, &frame.ch_layout);
  }
  const size_t old = queue.size();
  queue.resize(old + static_cast<size_t>(frame.nb_samples) * bytesPerFrame);
  uint8_t* out = queue.data() + old;
  const int done = swr_convert(swr_.get(), &out, frame.nb_samples, const_cast<const uint8_t**>(frame.extended_data),
                               frame.nb_samples);
  queue.resize(old + static_cast<size_t>(std::max(done, 0)) * bytesPerFrame);
  return done >= 0;
}

size_t ByteQueue::Take(uint8_t* out, size_t count) {
  const size_t n = std::min(count, size());
  std::memcpy(out, bytes_.data() + front_, n);
  front_ += n;
  if (front_ == bytes_.size()) {
    Clear();
  } else if (front_ > (1u << 20) && front_ * 2 > bytes_.size()) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<ptrdiff_t>(front_));
    front_ = 0;
  }
  return n;
}

}  // namespace tavrin::audio
