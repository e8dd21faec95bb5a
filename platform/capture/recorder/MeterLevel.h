#pragma once
// The level meter's value for a block of PCM: the loudest sample as a share of full scale,
// 0..120. 8-bit samples are unsigned around 128, 16-bit ones signed little-endian.

#include <cstddef>

namespace quorvex {

inline constexpr int kMeterMaximum = 120;

int PeakMeterLevel(const void* pcm, size_t bytes, int bitsPerSample);

}  // namespace quorvex
