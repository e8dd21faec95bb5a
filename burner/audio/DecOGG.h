#pragma once
// Ogg Vorbis files, decoded by libvorbisfile bound at run time: without the library every Ogg
// file is refused with 4 and everything else still works.
// Codes: OpenSource 1 (cannot open or decode, more than 2 channels), 4 (library missing);
// Read 5 at the end, 1 while closed; SeekTo 3 (value out of range), 1 while closed.
#include <memory>

#include "burner/audio/cDLL.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

class DecOGG final : public cSoundSTRM, public cSoundInf {
 public:
  static constexpr const char* kLibrary = "libvorbisfile.so.3";
  explicit DecOGG(const std::string& library = kLibrary);
  ~DecOGG() override;

  cSoundInf& Info() override { return *this; }
  std::vector<std::string> Extensions() const override { return {"ogg"}; }
  bool EndOfStream() const override { return ended_; }
  const WAVEFORMATEX* WFXPointer() const override { return &format_; }
  int32_t OpenSource(const std::string& source) override;
  int32_t CloseSource() override;
  int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override;
  int32_t SeekTo(int32_t value, int32_t mode) override;

  const StrmTags& Tags() const override { return tags_; }
  bool Force16Bit() const override { return true; }
  uint32_t SampleRate() const override { return format_.nSamplesPerSec; }
  uint16_t Channels() const override { return format_.nChannels; }
  uint16_t BitsPerSample() const override { return 16; }
  uint32_t Bitrate() const override { return bitrate_; }
  uint32_t Position() const override { return position_; }
  uint32_t Duration() const override { return duration_; }

  bool LibrariesReady() const { return api_ != nullptr; }

 private:
  struct Api;
  struct State;

  cDLL vorbisfile_;
  std::unique_ptr<Api> api_;
  std::unique_ptr<State> state_;  // the library's file state; present while a file is open
  WAVEFORMATEX format_{};
  StrmTags tags_;
  uint32_t bitrate_ = 0;
  uint32_t duration_ = 0;
  uint32_t position_ = 0;
  uint64_t framesRead_ = 0;
  bool ended_ = false;
};

}  // namespace tavrin::audio
