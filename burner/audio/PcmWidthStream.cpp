/*
 * Checks that a source differs from the wanted output only in sample width, then converts it frame
 * by frame. Each sample is first brought to a signed 16-bit value by SampleAt, then written as is
 * for 16-bit output or shifted to unsigned for 8-bit output. Convert keeps no state between calls,
 * so whatever it leaves unconsumed is simply offered again by the caller.
 */
#include "burner/audio/PcmWidthStream.h"

#include <algorithm>
#include <cstring>

#include "burner/audio/FullScaleWord.h"

namespace tavrin::audio {

// An extensible block is judged by its sub-format; the per-channel container size comes from
// nBlockAlign, not from wBitsPerSample.
std::unique_ptr<PcmWidthStream> PcmWidthStream::Open(const WAVEFORMATEX* source, const WAVEFORMATEX& output) {
    const uint16_t tag = EffectiveFormatTag(source);
    if (tag != kWaveFormatPcm && tag != kWaveFormatIeeeFloat) return nullptr;
    // A zero channel count is refused here, before the division that derives the container size.
    if (source->nChannels == 0 || source->nBlockAlign % source->nChannels != 0) return nullptr;
    if (output.wBitsPerSample != 8 && output.wBitsPerSample != 16) return nullptr;
    if (output.nChannels != source->nChannels || output.nSamplesPerSec != source->nSamplesPerSec) return nullptr;
    const uint32_t container = source->nBlockAlign / source->nChannels;
    const bool isFloat = tag == kWaveFormatIeeeFloat;
    // Float containers must be 4 or 8 bytes (float or double); integer containers must be 1 to 4
    // bytes.
    if (isFloat ? (container != 4 && container != 8) : (container < 1 || container > 4)) return nullptr;
    return std::unique_ptr<PcmWidthStream>(
        new PcmWidthStream(isFloat, container, source->nChannels, output.wBitsPerSample));
}

uint32_t PcmWidthStream::SourceSizeFor(uint32_t outputBytes) const {
    // For example, 4096 output bytes of 16-bit stereo is 1024 frames, which with a 3-byte
    // container becomes 1024 x 6 = 6144 source bytes; the result is never less than one frame.
    const uint32_t frames = std::max<uint32_t>(1, outputBytes / (outputBits_ / 8u * channels_));
    return frames * containerBytes_ * channels_;
}

int16_t PcmWidthStream::SampleAt(const uint8_t* p) const {
    if (isFloat_) {
        double v;
        if (containerBytes_ == 4) {
            float f;
            std::memcpy(&f, p, 4);
            v = f;
        } else {
            std::memcpy(&v, p, 8);
        }
        return FullScaleWord(v);
    }
    switch (containerBytes_) {
        case 1:
            // 8-bit WAV is unsigned with 128 as silence: 0 becomes -32768 and 255 becomes 32512.
            return static_cast<int16_t>((p[0] - 128) * 256);
        default: {
            // The two most significant bytes of a little-endian sample.
            const uint8_t* top = p + containerBytes_ - 2;
            // Lower bytes are dropped: a 3-byte sample keeps bytes 1 and 2, a 4-byte sample keeps
            // bytes 2 and 3.
            return static_cast<int16_t>(static_cast<uint16_t>(top[0] | top[1] << 8));
        }
    }
}

// The end flag is not needed, since no samples are ever held back.
bool PcmWidthStream::Convert(const uint8_t* src, uint32_t length, bool, uint8_t* dst, uint32_t dstSize,
                             uint32_t& consumed, uint32_t& produced) {
    const uint32_t inFrame = containerBytes_ * channels_;
    const uint32_t outFrame = outputBits_ / 8u * channels_;
    // Only frames that fit whole in both the input and the output are converted.
    const uint32_t frames = std::min(length / inFrame, dstSize / outFrame);
    const uint32_t samples = frames * channels_;
    if (outputBits_ == 16) {
        if (containerBytes_ == 2 && !isFloat_) {
            // 16-bit integer input already has the output layout and is copied unchanged.
            std::memcpy(dst, src, samples * 2u);
        } else {
            for (uint32_t i = 0; i < samples; ++i) {
                const int16_t s = SampleAt(src + i * containerBytes_);
                std::memcpy(dst + i * 2u, &s, 2);
            }
        }
    } else {
        // The top byte plus 128 restores the unsigned offset: -32768 becomes 0, and 32767 becomes
        // 255.
        for (uint32_t i = 0; i < samples; ++i)
            dst[i] = static_cast<uint8_t>((SampleAt(src + i * containerBytes_) >> 8) + 128);
    }
    consumed = frames * inFrame;
    produced = frames * outFrame;
    return true;
}

}  // namespace tavrin::audio
