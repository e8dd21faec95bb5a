#pragma once
// The format block that travels between sources, converter and encoder. Its layout is the
// little-endian 18-byte WAVEFORMATEX that RIFF WAVE files store in their "fmt " chunk, so a
// WAV file's own block can be handed on unchanged, extra bytes included.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrin::audio {

#pragma pack(push, 1)
struct WAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "the format block is exactly 18 bytes");

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatIeeeFloat = 3;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// A plain PCM block: block align = bits / 8 * channels (rounded), average = align * rate.
WAVEFORMATEX MakePcmFormat(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample);

// The encoding a block really describes: the sub-format of an extensible block, else its tag.
uint16_t EffectiveFormatTag(const WAVEFORMATEX* format);

// A format block followed by its extra bytes, owned in one buffer (WFXPointer points into it).
class FormatBlock {
public:
    FormatBlock();
    explicit FormatBlock(const WAVEFORMATEX& header);
    // Takes the bytes of a "fmt " chunk; a chunk of 16 bytes gets a cbSize of 0.
    static FormatBlock FromChunk(const uint8_t* bytes, size_t size);

    const WAVEFORMATEX* get() const { return reinterpret_cast<const WAVEFORMATEX*>(bytes_.data()); }
    WAVEFORMATEX header() const;
    const uint8_t* extra() const { return bytes_.data() + sizeof(WAVEFORMATEX); }
    size_t extraSize() const { return bytes_.size() - sizeof(WAVEFORMATEX); }
    size_t size() const { return bytes_.size(); }
    const uint8_t* data() const { return bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace tavrin::audio
