#pragma once
// A source whose library refuses some files of its kinds that FFmpeg reads: Opus in an Ogg
// file (libvorbisfile reads Vorbis only) and VOC files whose sound goes on in continuation
// blocks (libsndfile refuses them, and long VOC recordings are made of them). The library's
// source is asked first, so every file it reads is read as before; a file it refuses is opened
// with FFmpeg, and then every call goes there until the next file.
// Codes: those of the library's source; OpenSource gives its refusal when FFmpeg cannot read
// the file either.
#include <memory>

#include "burner/audio/DecWMAMP3.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

class FfmpegFallbackSource final : public cSoundSTRM, public cSoundInf {
public:
    // primary must also be a cSoundInf (every source here is).
    explicit FfmpegFallbackSource(std::unique_ptr<cSoundSTRM> primary);

    cSoundSTRM& Primary() const { return *primary_; }
    // True while the open file is read by FFmpeg.
    bool ReadByFfmpeg() const { return active_ == &fallback_; }

    cSoundInf& Info() override { return *this; }
    std::vector<std::string> Extensions() const override { return primary_->Extensions(); }
    bool EndOfStream() const override { return active_->EndOfStream(); }
    bool Seekable() const override { return active_->Seekable(); }
    const WAVEFORMATEX* WFXPointer() const override { return active_->WFXPointer(); }
    int32_t OpenSource(const std::string& source) override;
    int32_t CloseSource() override { return active_->CloseSource(); }
    int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override {
        return active_->Read(pBuffer, cBytes, cBytesRead);
    }
    int32_t SeekTo(int32_t value, int32_t mode) override { return active_->SeekTo(value, mode); }

    const StrmTags& Tags() const override { return ActiveInfo().Tags(); }
    bool Force16Bit() const override { return ActiveInfo().Force16Bit(); }
    uint32_t SampleRate() const override { return ActiveInfo().SampleRate(); }
    uint16_t Channels() const override { return ActiveInfo().Channels(); }
    uint16_t BitsPerSample() const override { return ActiveInfo().BitsPerSample(); }
    uint32_t Bitrate() const override { return ActiveInfo().Bitrate(); }
    uint32_t Position() const override { return ActiveInfo().Position(); }
    uint32_t Duration() const override { return ActiveInfo().Duration(); }

private:
    const cSoundInf& ActiveInfo() const { return active_->Info(); }

    std::unique_ptr<cSoundSTRM> primary_;
    DecWMAMP3 fallback_;
    cSoundSTRM* active_;
};

}  // namespace tavrin::audio
