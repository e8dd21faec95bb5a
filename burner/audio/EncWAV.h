#pragma once
// Writes PCM converted to a target format into a file, with or without a RIFF WAVE header.
// The burner uses it per track with the CD target and no header, which makes the track's cache
// file of bare CD audio:
//   SetFormatX(44100, 2, 16); WriteWAVHeader(false); Init(...); Encode(...) ...; DeInit();
// Codes: Init 0, 4 (conversion cannot be set up), 1 (file cannot be created); Encode 0,
// 6 (more than 8 MiB), 8 (conversion failed), 9 (the file could not be written);
// DeInit 0, or 9 when the end of the file could not be written.
#include <string>
#include <vector>

#include "burner/audio/IEncoder.h"
#include "burner/audio/PcmResampler.h"
#include "burner/audio/WaveFormat.h"

namespace tavrin::audio {

constexpr uint32_t kEncoderInputBlock = 8388608;

class EncWAV final : public IEncoder {
public:
    EncWAV();
    ~EncWAV() override { DeInit(); }
    EncWAV(const EncWAV&) = delete;
    EncWAV& operator=(const EncWAV&) = delete;

    double BytesProcessed() const override { return bytesProcessed_; }
    std::string Extension() const override { return "wav"; }
    int32_t DeInit() override;
    int32_t Init(const std::string& dstFilename, uint32_t srcSampleRate, uint16_t srcChannels,
                 uint16_t srcBitsPerSample, uint32_t& cbPCMData) override;
    int32_t Encode(const void* ptr, uint32_t bytes) override;

    void SetFormatX(uint32_t lSampleRate, uint16_t nChannels, uint16_t nBitsPerSample);
    // Copies `length` bytes of a format block as the target (nothing happens for a null block or
    // one shorter than 18 bytes).
    void SetFormat(const void* format, size_t length, const std::string& strFmtID, const std::string& strFmtTag);
    bool WriteWAVHeader() const { return writeHeader_; }
    void WriteWAVHeader(bool value) { writeHeader_ = value; }
    const std::string& FormatTag() const { return formatTag_; }
    const std::string& FormatID() const { return formatId_; }

    // The system's reason (errno) of the last failure to create, write or close the file; 0 when
    // there was none since Init.
    int LastErrno() const { return lastErrno_; }

private:
    bool WriteAll(const uint8_t* data, size_t size);
    int lastErrno_ = 0;
    bool WriteHeader();

    std::vector<uint8_t> target_;
    std::string formatTag_ = "PCM";
    std::string formatId_ = "44.1 kHz 16 Bit Stereo";
    bool writeHeader_ = true;
    PcmResampler resampler_;
    PcmBytes output_;
    int fd_ = -1;
    double bytesProcessed_ = 0;
};

}  // namespace tavrin::audio
