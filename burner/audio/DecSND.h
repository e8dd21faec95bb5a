#pragma once
// AU, AIFF, VOC and VOX files, read by libsndfile bound at run time, always as 16-bit samples
// whatever the file's own encoding.
// Codes: 3 library missing (every operation); OpenSource 1 (sf_open failed); Read, SeekTo and
// CloseSource 1 while closed; Read 5 when fewer samples came than asked; SeekTo 4 for a value
// out of range (100 % included).
#include <memory>

#include "burner/audio/cDLL.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

class DecSND final : public cPcmSoundSource {
public:
    static constexpr const char* kLibrary = "libsndfile.so.1";
    explicit DecSND(const std::string& library = kLibrary);
    ~DecSND() override;

    std::vector<std::string> Extensions() const override { return {"au", "snd", "aiff", "aifc", "aif", "voc", "vox"}; }
    bool EndOfStream() const override;
    int32_t OpenSource(const std::string& source) override;
    int32_t CloseSource() override;
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
    int32_t SeekTo(int32_t value, int32_t mode) override;

    bool Force16Bit() const override { return true; }
    uint16_t BitsPerSample() const override { return 16; }
    uint32_t Bitrate() const override { return format_.nAvgBytesPerSec * 8u; }
    uint32_t Position() const override;
    uint32_t Duration() const override;

    bool LibraryLoaded() const { return api_ != nullptr; }

private:
    struct Api;
    int64_t CurrentFrame() const;

    cDLL sndfile_;
    std::unique_ptr<Api> api_;
    void* file_ = nullptr;  // the library's SNDFILE
    int64_t totalFrames_ = 0;
    int64_t framesRead_ = 0;
};

}  // namespace tavrin::audio
