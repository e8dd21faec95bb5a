#pragma once
// Turns any source's byte stream into plain 8- or 16-bit PCM at the source's own rate and
// channels, in blocks of half a second of output, handed out in whatever amounts the caller asks.
//
// Use: InitConversion (an open source), read OutputSamplerate / OutputChannels /
// OutputBitsPerSample, call GetSamples until EndOfStream, then CloseConverter. One object per track.
#include <cstdint>
#include <memory>
#include <vector>

#include "burner/audio/PcmDecodeStream.h"
#include "burner/audio/cSoundSTRM.h"

namespace tavrin::audio {

// Offered every converted 16-bit block before it is handed out; may change the samples in place.
class cCallback {
public:
    virtual ~cCallback() = default;
    virtual void Samples(int16_t* intSamples, uint32_t datalength, uint16_t channels) = 0;
};

class cPCM {
public:
    // False when nothing can convert the source's encoding to PCM (with Force16Bit: to 16-bit PCM;
    // otherwise the other width is tried too). The callback may be null.
    bool InitConversion(cSoundSTRM& stream, cCallback* DSPCallback, bool Force16Bit);
    // Copies up to cBytes bytes; fewer only at the end of the stream. False only when no
    // conversion was initialised.
    bool GetSamples(void* pBuffer, uint32_t cBytes, uint32_t& cBytesReturned);
    // True once the source has ended and every converted byte was handed out.
    bool EndOfStream() const;
    uint32_t OutputSamplerate() const { return output_.nSamplesPerSec; }
    uint16_t OutputChannels() const { return output_.nChannels; }
    uint16_t OutputBitsPerSample() const { return output_.wBitsPerSample; }
    // Bytes of output converted per block: half a second.
    uint32_t OutputBlockSize() const { return outputSize_; }
    bool CloseConverter();

private:
    bool OpenStream(uint16_t bits);
    bool FillOutput();

    WAVEFORMATEX sourceFormat_{};
    WAVEFORMATEX output_{};
    std::unique_ptr<PcmDecodeStream> stream_;
    cSoundSTRM* source_ = nullptr;
    cCallback* callback_ = nullptr;
    uint32_t outputSize_ = 0;
    uint32_t sourceSize_ = 0;
    std::vector<uint8_t> sourceBuffer_;
    std::vector<int16_t> outputBuffer_;
    uint32_t carry_ = 0;
    uint32_t available_ = 0;
    uint32_t readPosition_ = 0;
    bool sourceEnded_ = false;
    uint32_t idleFills_ = 0;
};

}  // namespace tavrin::audio
