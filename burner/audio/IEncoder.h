#pragma once
// The encoder interface of the burner: PCM in, a file out.
#include <cstdint>
#include <string>

namespace tavrin::audio {

// Descriptive texts an encoder keeps for its output (stored and returned; the WAV encoder
// writes none of them).
struct EncoderTagTexts {
    std::string Title, Album, Artist, SongYear, Genre, Comment, TrackNr, EncodedBy, LinkTo, Copyright, Composer,
        OrigArtist;
};

class IEncoder : public EncoderTagTexts {
public:
    virtual ~IEncoder() = default;
    // Bytes written to the output since Init.
    virtual double BytesProcessed() const = 0;
    virtual std::string Extension() const = 0;
    virtual int32_t DeInit() = 0;
    // Prepares a conversion from PCM of the given shape and creates the output file.
    // cbPCMData receives the most bytes one Encode call accepts.
    virtual int32_t Init(const std::string& dstFilename, uint32_t srcSampleRate, uint16_t srcChannels,
                         uint16_t srcBitsPerSample, uint32_t& cbPCMData) = 0;
    virtual int32_t Encode(const void* ptr, uint32_t bytes) = 0;
};

}  // namespace tavrin::audio
