#pragma once
// RIFF WAVE files. The data chunk is delivered exactly as stored, whatever its encoding:
// compressed WAV files are decompressed later by the converter (cPCM), which is also where an
// encoding nothing can decode is refused.
//
// Codes: OpenSource 1 (unreadable, not a WAVE form, no "data" or "fmt " chunk, format chunk
// shorter than 16 bytes); Read 1 while closed, 5 at the end of the data chunk; SeekTo 3 for a
// value out of range (position unchanged).
#include <memory>

#include "burner/audio/ByteSource.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

class DecWAV final : public cSoundSource {
public:
    DecWAV() = default;
    ~DecWAV() override { CloseSource(); }

    std::vector<std::string> Extensions() const override { return {"wav"}; }
    bool EndOfStream() const override { return file_ && pos_ >= end_; }
    const WAVEFORMATEX* WFXPointer() const override { return format_.get(); }
    int32_t OpenSource(const std::string& source) override;
    int32_t CloseSource() override;
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
    int32_t SeekTo(int32_t value, int32_t mode) override;

    bool Force16Bit() const override { return false; }
    uint32_t SampleRate() const override { return format_.header().nSamplesPerSec; }
    uint16_t Channels() const override { return format_.header().nChannels; }
    uint16_t BitsPerSample() const override;
    uint32_t Bitrate() const override { return format_.header().nAvgBytesPerSec * 8u; }
    uint32_t Position() const override;
    uint32_t Duration() const override;
    // The data chunk's size was 0 or ran past the file's end: the sound read is what the file
    // holds (an unfinished or cut recording).
    bool DataSizeRepaired() const { return sizeRepaired_; }

private:
    bool sizeRepaired_ = false;
    std::unique_ptr<FileByteSource> file_;
    FormatBlock format_;
    uint64_t dataStart_ = 0;  // D
    uint64_t dataSize_ = 0;   // N, no more than the file really holds
    uint64_t end_ = 0;        // E = D + N
    uint64_t pos_ = 0;        // P
};

}  // namespace tavrin::audio
