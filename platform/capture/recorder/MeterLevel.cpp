/*
 * Scales the largest sample magnitude in the block to 0..kMeterMaximum. Any format other than 8 or
 * 16 bits gives 0.
 */
#include "platform/capture/recorder/MeterLevel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace quorvex {

int PeakMeterLevel(const void* pcm, size_t bytes, int bitsPerSample) {
    const auto* p = static_cast<const uint8_t*>(pcm);
    int peak = 0;
    int fullScale = 0;
    if (bitsPerSample == 8) {
        fullScale = 128;
        for (size_t i = 0; i < bytes; ++i) peak = std::max(peak, std::abs(int(p[i]) - 128));
    } else if (bitsPerSample == 16) {
        fullScale = 32768;
        // A trailing odd byte is not a whole sample and is skipped.
        for (size_t i = 0; i + 1 < bytes; i += 2) {
            const auto sample = static_cast<int16_t>(uint16_t(p[i]) | uint16_t(p[i + 1]) << 8);
            peak = std::max(peak, std::abs(int(sample)));
        }
    } else {
        return 0;
    }
    // For example, a 16-bit peak of 16384 gives 16384*120/32768 = 60. A sample of -32768 gives
    // 32768 and so exactly 120.
    return std::min(kMeterMaximum, peak * kMeterMaximum / fullScale);
}

}  // namespace quorvex
