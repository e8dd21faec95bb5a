#pragma once
// Monkey's Audio files, decoded by FFmpeg, delivered in the file's own sample width (8, 16 or
// 24 bits); the APEv2 tag is read by our own code.
// Codes: OpenSource 1 (cannot open or decode the file, or FFmpeg cannot be used); Read 5 at the
// end (and while closed); SeekTo 3 for a value out of range.
#include <vector>

#include "burner/audio/FfmpegAudioReader.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

class DecAPE final : public cPcmSoundSource {
public:
    ~DecAPE() override { CloseSource(); }

    std::vector<std::string> Extensions() const override { return {"ape"}; }
    bool EndOfStream() const override { return ended_; }
    int32_t OpenSource(const std::string& source) override;
    int32_t CloseSource() override;
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
    int32_t SeekTo(int32_t value, int32_t mode) override;

    bool Force16Bit() const override { return false; }
    uint32_t Bitrate() const override { return bitrateKbps_ * 1000u; }
    uint32_t Position() const override;
    uint32_t Duration() const override { return duration_; }

private:
    FfmpegAudioReader reader_;
    std::vector<uint8_t> wide_;  // 32-bit samples waiting to be packed to 24 bits
    uint32_t duration_ = 0;
    uint32_t bitrateKbps_ = 0;
    bool ended_ = false;
};

}  // namespace tavrin::audio
