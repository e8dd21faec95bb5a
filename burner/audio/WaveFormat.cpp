/*
 * Builds and reads WAVEFORMATEX blocks. MakePcmFormat derives the block align and byte rate, and
 * EffectiveFormatTag looks through an extensible block to its sub-format. FormatBlock keeps the
 * header and its extra bytes in one vector whose length is always 18 plus cbSize.
 */
#include "burner/audio/WaveFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavrin::audio {

WAVEFORMATEX MakePcmFormat(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample) {
    WAVEFORMATEX f{};
    f.wFormatTag = kWaveFormatPcm;
    f.nChannels = channels;
    f.nSamplesPerSec = sampleRate;
    f.wBitsPerSample = bitsPerSample;
    // For example, 24-bit stereo gives 6; 12-bit mono gives 1.5, which rounds to 2.
    f.nBlockAlign = static_cast<uint16_t>(std::lround(bitsPerSample / 8.0 * channels));
    f.nAvgBytesPerSec = static_cast<uint32_t>(f.nBlockAlign) * sampleRate;
    f.cbSize = 0;
    return f;
}

uint16_t EffectiveFormatTag(const WAVEFORMATEX* format) {
    // A cbSize of at least 22 puts the whole sub-format GUID (extra bytes 6 to 21) inside the
    // block. The caller's block must really hold that many extra bytes.
    if (format->wFormatTag != kWaveFormatExtensible || format->cbSize < 22) return format->wFormatTag;
    // The sub-format GUID starts 6 bytes into the extra bytes; its first two bytes are the tag.
    uint16_t tag;
    std::memcpy(&tag, reinterpret_cast<const uint8_t*>(format) + sizeof(WAVEFORMATEX) + 6, 2);
    return tag;
}

FormatBlock::FormatBlock() : bytes_(sizeof(WAVEFORMATEX), 0) {}

FormatBlock::FormatBlock(const WAVEFORMATEX& header) : bytes_(sizeof(WAVEFORMATEX)) {
    WAVEFORMATEX h = header;
    // Only the 18 header bytes are kept, so no extra bytes may be promised.
    h.cbSize = 0;
    std::memcpy(bytes_.data(), &h, sizeof h);
}

FormatBlock FormatBlock::FromChunk(const uint8_t* bytes, size_t size) {
    FormatBlock block;
    block.bytes_.assign(bytes, bytes + size);
    // A 16-byte chunk is padded with zeros, which gives it a cbSize of 0.
    if (block.bytes_.size() < sizeof(WAVEFORMATEX)) block.bytes_.resize(sizeof(WAVEFORMATEX), 0);
    // cbSize must never promise more extra bytes than the chunk holds: decoders trust it.
    WAVEFORMATEX h = block.header();
    const size_t extraHeld = block.bytes_.size() - sizeof(WAVEFORMATEX);
    if (h.cbSize > extraHeld) {
        h.cbSize = static_cast<uint16_t>(extraHeld);
        std::memcpy(block.bytes_.data(), &h, sizeof h);
    }
    // Bytes beyond cbSize are dropped: a 40-byte chunk with a cbSize of 10 keeps 28 bytes.
    block.bytes_.resize(sizeof(WAVEFORMATEX) + h.cbSize);
    return block;
}

WAVEFORMATEX FormatBlock::header() const {
    WAVEFORMATEX h;
    // Copying avoids reading a packed struct through a pointer that may be misaligned.
    std::memcpy(&h, bytes_.data(), sizeof h);
    return h;
}

}  // namespace tavrin::audio
