#pragma once
// Plain PCM to 8-bit unsigned or 16-bit signed PCM, same rate and channels. Integer samples are
// left-justified in their container (1 to 4 bytes) as WAV stores them; float samples are 32 or
// 64 bits. Width reductions keep the top bits, as the system converter did.
#include "burner/audio/PcmDecodeStream.h"

namespace tavrin::audio {

class PcmWidthStream final : public PcmDecodeStream {
public:
    static std::unique_ptr<PcmWidthStream> Open(const WAVEFORMATEX* source, const WAVEFORMATEX& output);

    uint32_t SourceSizeFor(uint32_t outputBytes) const override;
    bool Convert(const uint8_t* src, uint32_t length, bool end, uint8_t* dst, uint32_t dstSize, uint32_t& consumed,
                 uint32_t& produced) override;
    bool HasPendingOutput() const override { return false; }

private:
    PcmWidthStream(bool isFloat, uint32_t containerBytes, uint16_t channels, uint16_t outputBits)
        : isFloat_(isFloat), containerBytes_(containerBytes), channels_(channels), outputBits_(outputBits) {}
    int16_t SampleAt(const uint8_t* p) const;

    bool isFloat_;
    uint32_t containerBytes_;
    uint16_t channels_;
    uint16_t outputBits_;
};

}  // namespace tavrin::audio
