#pragma once
// The two faces of every audio source: cSoundSTRM moves through the stream, cSoundInf tells
// facts about it. One source object implements both; Info() is the same object.
//
// Calling order: OpenSource, any number of Read / SeekTo / property reads, CloseSource. A source
// is reused for many files; OpenSource on an open source replaces its file. Result codes are
// 0 for success; every other value belongs to the source (Read's end-of-audio code is 5 for all
// sources here, and consumers treat any non-zero Read result as the end).
#include <cstdint>
#include <string>
#include <vector>

#include "burner/audio/StrmTags.h"
#include "burner/audio/WaveFormat.h"

namespace tavrin::audio {

// Read returns this code once the end of the audio was met during the call.
constexpr int32_t kReadEnd = 5;

// SeekTo modes: a percentage of the duration, or whole seconds from the start; any other value
// moves to the start.
constexpr int32_t kSeekPercent = 0;
constexpr int32_t kSeekSeconds = 1;

class cSoundInf {
public:
    virtual ~cSoundInf() = default;
    virtual const StrmTags& Tags() const = 0;
    // True when the converter must make 16-bit samples of this source whatever its own width.
    virtual bool Force16Bit() const = 0;
    virtual uint32_t SampleRate() const = 0;
    virtual uint16_t Channels() const = 0;
    virtual uint16_t BitsPerSample() const = 0;
    virtual uint32_t Bitrate() const = 0;
    // Milliseconds from the start of the audio, rounded.
    virtual uint32_t Position() const = 0;
    virtual uint32_t Duration() const = 0;
};

class cSoundSTRM {
public:
    virtual ~cSoundSTRM() = default;
    virtual cSoundInf& Info() = 0;
    // Lower case, without the dot.
    virtual std::vector<std::string> Extensions() const = 0;
    virtual bool EndOfStream() const = 0;
    virtual bool Seekable() const { return true; }
    // Valid while the source is open; describes exactly the bytes Read delivers.
    virtual const WAVEFORMATEX* WFXPointer() const = 0;
    virtual int32_t OpenSource(const std::string& source) = 0;
    virtual int32_t CloseSource() = 0;
    // Copies at most cBytes bytes and reports how many in cBytesRead. 0 while the audio goes on
    // (possibly with fewer bytes, even none); kReadEnd when the end was met, with the bytes before
    // the end still counted; kReadEnd again on every later call.
    virtual int32_t Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) = 0;
    virtual int32_t SeekTo(int32_t value, int32_t mode) = 0;
};

// The shape every file source shares: one object seen through both interfaces, with the tags
// collection it fills.
class cSoundSource : public cSoundSTRM, public cSoundInf {
public:
    cSoundInf& Info() override { return *this; }
    const StrmTags& Tags() const override { return tags_; }

protected:
    StrmTags tags_;
};

// A source that delivers plain PCM described by a format block of its own making.
class cPcmSoundSource : public cSoundSource {
public:
    const WAVEFORMATEX* WFXPointer() const override { return &format_; }
    uint32_t SampleRate() const override { return format_.nSamplesPerSec; }
    uint16_t Channels() const override { return format_.nChannels; }
    uint16_t BitsPerSample() const override { return format_.wBitsPerSample; }

protected:
    WAVEFORMATEX format_{};
};

// Milliseconds of `units` at `unitsPerSecond`, rounded to the nearest; 0 when the rate is 0.
uint32_t RoundedMilliseconds(double units, double unitsPerSecond);

}  // namespace tavrin::audio
