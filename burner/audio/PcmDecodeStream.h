#pragma once
// A conversion stream from a source's encoding (the full format block, extra bytes included) to
// plain PCM of the same rate and channels at 8 or 16 bits: the stage the converter runs every
// block through. Plain PCM (integer or float, any container width) is converted here; compressed
// WAV encodings (ADPCM, A-law, mu-law, GSM, MPEG audio, ...) are decoded by FFmpeg.
#include <cstdint>
#include <memory>

#include "burner/audio/WaveFormat.h"

namespace tavrin::audio {

class PcmDecodeStream {
public:
    virtual ~PcmDecodeStream() = default;

    // nullptr when nothing here can turn `source` into `output` (output is 8- or 16-bit PCM with
    // the source's rate and channels).
    static std::unique_ptr<PcmDecodeStream> Open(const WAVEFORMATEX* source, const WAVEFORMATEX& output);

    // Source bytes to read for about `outputBytes` of output: whole source blocks, never 0.
    virtual uint32_t SourceSizeFor(uint32_t outputBytes) const = 0;

    // Converts whole source blocks of `src` and writes at most `dstSize` bytes. `consumed` tells
    // how many source bytes were taken (the rest is offered again with the next call); `end` says
    // no further source bytes will come, so the decoder is drained. Output that did not fit is
    // kept and handed out by the next calls (HasPendingOutput). False: this block failed.
    virtual bool Convert(const uint8_t* src, uint32_t length, bool end, uint8_t* dst, uint32_t dstSize,
                         uint32_t& consumed, uint32_t& produced) = 0;
    virtual bool HasPendingOutput() const = 0;
};

}  // namespace tavrin::audio
