#pragma once
// PCM to PCM: rate, channel and width changes by libswresample. Output is kept aligned with the
// input: the resampler's filter delay is written out by Finish, and the total output of a stream
// is exactly round(input frames x output rate / input rate), so 2 s of 22 050 Hz mono become
// exactly 2 s of 44 100 Hz stereo. A mono source is copied to both sides of a stereo output at
// full level, as a CD player plays mono.
#include <cstdint>
#include <vector>

#include "burner/audio/FfmpegPtr.h"
#include "burner/audio/WaveFormat.h"

namespace tavrin::audio {

class PcmResampler {
 public:
  // False when either side is not 8-, 16- or 32-bit integer PCM or swresample refuses.
  bool Open(const WAVEFORMATEX& source, const WAVEFORMATEX& target);
  // The most output bytes Convert can produce from `inputBytes`.
  size_t MaxOutputFor(size_t inputBytes) const;
  // Converts the whole frames of `input` (a trailing partial frame waits for the next call) and
  // appends the output to `out`. False when the conversion failed without taking any input.
  bool Convert(const uint8_t* input, size_t bytes, std::vector<uint8_t>& out);
  // Appends what the filter still holds, to the exact total length.
  void Finish(std::vector<uint8_t>& out);
  void Close();

 private:
  WAVEFORMATEX source_{};
  WAVEFORMATEX target_{};
  SwrContextPtr swr_;
  bool passThrough_ = false;
  std::vector<uint8_t> partial_;
  uint64_t inFrames_ = 0;
  uint64_t outFrames_ = 0;
};

}  // namespace tavrin::audio
