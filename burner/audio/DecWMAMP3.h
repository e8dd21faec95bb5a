#pragma once
// Windows Media audio and video files and MP3, decoded by FFmpeg to 16-bit PCM.
// Codes: OpenSource 1 (cannot open the file, or FFmpeg cannot be used), 12 (no audio that decodes to 16-bit PCM);
// CloseSource 1 while closed; Read 5 at the end or on a read failure (EndOfStream only on the
// real end); SeekTo 4 for a value out of range (100 % included) or a refused seek.
#include "burner/audio/FfmpegAudioReader.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

class DecWMAMP3 final : public cPcmSoundSource {
public:
    ~DecWMAMP3() override { CloseSource(); }

    std::vector<std::string> Extensions() const override { return {"wma", "mp3", "wmv"}; }
    bool EndOfStream() const override { return ended_; }
    int32_t OpenSource(const std::string& source) override;
    int32_t CloseSource() override;
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
    int32_t SeekTo(int32_t value, int32_t mode) override;

    bool Force16Bit() const override { return true; }
    uint32_t Bitrate() const override { return format_.nAvgBytesPerSec; }
    uint32_t Position() const override;
    uint32_t Duration() const override { return duration_; }

private:
    void ReadTags();

    FfmpegAudioReader reader_;
    uint32_t duration_ = 0;
    bool ended_ = false;
};

}  // namespace tavrin::audio
