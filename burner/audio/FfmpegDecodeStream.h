#pragma once
// Compressed WAV encodings decoded by FFmpeg: the WAV tag picks the decoder (FFmpeg's own table
// of RIFF audio tags), the format block's extra bytes become the decoder's extra data. Block
// codecs (ADPCM) get one packet per block; framed codecs (MPEG audio, GSM) are cut by FFmpeg's parsers.
#include <vector>

#include "burner/audio/FfmpegPtr.h"
#include "burner/audio/FrameToPcm.h"
#include "burner/audio/PcmDecodeStream.h"

namespace tavrin::audio {

class FfmpegDecodeStream final : public PcmDecodeStream {
public:
    // nullptr when FFmpeg has no decoder for the encoding, or cannot be used at all.
    static std::unique_ptr<FfmpegDecodeStream> Open(const WAVEFORMATEX* source, const WAVEFORMATEX& output);

    uint32_t SourceSizeFor(uint32_t outputBytes) const override;
    bool Convert(const uint8_t* src, uint32_t length, bool end, uint8_t* dst, uint32_t dstSize, uint32_t& consumed,
                 uint32_t& produced) override;
    bool HasPendingOutput() const override { return pending_.size() > 0; }

private:
    FfmpegDecodeStream(const FfmpegApi& av, WAVEFORMATEX source, WAVEFORMATEX output, AVSampleFormat outFormat)
        : av_(av),
          source_(source),
          output_(output),
          toPcm_(av, outFormat, static_cast<int>(output.nSamplesPerSec), output.nChannels) {}
    bool Decode(const uint8_t* data, int size);  // nullptr: drain
    void ReceiveFrames();

    const FfmpegApi& av_;
    WAVEFORMATEX source_;
    WAVEFORMATEX output_;
    CodecContextPtr codec_;
    ParserPtr parser_;
    PacketPtr packet_;
    FramePtr frame_;
    FrameToPcm toPcm_;
    ByteQueue pending_;
    std::vector<uint8_t> scratch_;
    std::vector<uint8_t> parseInput_;
    bool wholeBlocksPerPacket_ = false;
    bool drained_ = false;
};

}  // namespace tavrin::audio
