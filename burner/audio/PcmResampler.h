#pragma once
// PCM to PCM: rate, channel and width changes by libswresample. Output is kept aligned with the
// input: the resampler's filter delay is written out by Finish, and the total output of a stream
// is exactly round(input frames x output rate / input rate), so 2 s of 22 050 Hz mono become
// exactly 2 s of 44 100 Hz stereo. A mono source is copied to both sides of a stereo output at
// full level, as a CD player plays mono.
#include <cstdint>
#include <span>

#include "burner/audio/FfmpegPtr.h"
#include "burner/audio/PcmBytes.h"
#include "burner/audio/WaveFormat.h"

namespace tavrin::audio {

// Rates a cache file can be made from. Below the lowest, one block of input would grow into
// gigabytes of CD audio; nothing recorded at such a rate is sound anyone burns.
inline constexpr uint32_t kMinSampleRate = 1000;
inline constexpr uint32_t kMaxSampleRate = 1536000;
inline bool SampleRateSupported(uint32_t rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }

class PcmResampler {
public:
    // False when either side is not 8-, 16- or 32-bit integer PCM, or swresample refuses or
    // cannot be loaded (input already in the target format never loads it).
    bool Open(const WAVEFORMATEX& source, const WAVEFORMATEX& target);
    // The most output bytes Convert can produce from `inputBytes`.
    size_t MaxOutputFor(size_t inputBytes) const;
    // The most input bytes (whole frames, at least one) whose output stays near outputBytes.
    size_t InputBytesFor(size_t outputBytes) const;
    // Converts the whole frames of `input` (a trailing partial frame waits for the next call).
    // `output` shows the result: the input itself when nothing needs changing, else `scratch`.
    // False when the conversion failed.
    bool Convert(const uint8_t* input, size_t bytes, PcmBytes& scratch, std::span<const uint8_t>& output);
    // Appends what the filter still holds, to the exact total length.
    void Finish(PcmBytes& out);
    void Close();

private:
    WAVEFORMATEX source_{};
    WAVEFORMATEX target_{};
    const FfmpegApi* av_ = nullptr;  // the process's FFmpeg, once a conversion needed it
    SwrContextPtr swr_;
    bool passThrough_ = false;
    std::vector<uint8_t> partial_;
    uint64_t inFrames_ = 0;
    uint64_t outFrames_ = 0;
};

}  // namespace tavrin::audio
