#pragma once
// Floating-point samples (full scale ±1.0) to 16-bit words. Rounds to nearest with ties to even,
// as the processor's default mode does, and clips; NaN becomes silence. For every other value the
// result equals lrint(v × 32768) clipped to the 16-bit range, which is also what libvorbisfile's
// own 16-bit output gives, so switching between the two never changes a burned sample.
#include <cstddef>
#include <cstdint>

namespace tavrin::audio {

inline int16_t FullScaleWord(double v) {
    if (!(v == v)) return 0;
    v *= 32768.0;
    v = v > -32768.0 ? v : -32768.0;
    v = v < 32767.0 ? v : 32767.0;
    // Adding and taking away 1.5 × 2^52 leaves no fraction bits: the sum is rounded in the current
    // (nearest-even) mode. Unlike lrint this stays inline, which matters at millions of samples a second.
    constexpr double kRound = 6755399441055744.0;
    return static_cast<int16_t>(static_cast<int32_t>((v + kRound) - kRound));
}

// Separate channel planes (as decoders hand them out) to interleaved little-endian 16-bit words.
inline void InterleaveFullScaleWords(const float* const* planes, size_t channels, size_t frames, uint8_t* out) {
    for (size_t channel = 0; channel < channels; ++channel) {
        const float* plane = planes[channel];
        uint8_t* word = out + 2 * channel;
        for (size_t i = 0; i < frames; ++i, word += 2 * channels) {
            const auto value = static_cast<uint16_t>(FullScaleWord(plane[i]));
            word[0] = static_cast<uint8_t>(value);
            word[1] = static_cast<uint8_t>(value >> 8);
        }
    }
}

}  // namespace tavrin::audio
