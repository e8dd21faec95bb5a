#pragma once
// The first audio stream of a media file, decoded by FFmpeg to interleaved PCM of one sample
// format at the stream's own rate and channels. Shared by the sources that FFmpeg decodes.
#include <cstdint>
#include <string>
#include <vector>

#include "burner/audio/FfmpegPtr.h"
#include "burner/audio/FrameToPcm.h"

namespace tavrin::audio {

class FfmpegAudioReader {
public:
    // CannotOpen also when FFmpeg's libraries cannot be used (FfmpegFailure() says why).
    enum class OpenResult { Ok, CannotOpen, NoAudio };
    enum class ReadState { More, End, Failed };

    FfmpegAudioReader() = default;
    FfmpegAudioReader(const FfmpegAudioReader&) = delete;
    FfmpegAudioReader& operator=(const FfmpegAudioReader&) = delete;

    // `format` chooses the delivered samples; AV_SAMPLE_FMT_NONE keeps the decoder's own width
    // (8-bit unsigned, 16-bit or 32-bit signed).
    OpenResult Open(const std::string& path, AVSampleFormat format);
    void Close();
    bool IsOpen() const { return format_ != nullptr; }

    // Copies up to `bytes` decoded bytes (whole sample frames); `state` tells whether the stream
    // goes on, ended, or failed to read.
    size_t Read(uint8_t* out, size_t bytes, ReadState& state);
    // Moves so that the next byte read is sample frame `frame`; false when the file refused.
    bool SeekToFrame(int64_t frame);

    // The shape the stream was opened with; every delivered byte has it.
    uint32_t SampleRate() const { return static_cast<uint32_t>(rate_); }
    uint16_t Channels() const { return static_cast<uint16_t>(channels_); }
    AVSampleFormat DeliveredFormat() const { return delivered_; }
    // The coded sample width the container declares, 0 when unknown.
    int CodedBitsPerSample() const;
    int64_t TotalFrames() const { return totalFrames_; }
    int64_t DurationMs() const { return durationMs_; }
    int64_t BitRate() const { return format_->bit_rate; }
    // Index of the next sample frame that Read delivers.
    int64_t PositionFrames() const { return positionFrames_; }
    // Container and stream metadata, in file order.
    std::vector<std::pair<std::string, std::string>> Metadata() const;

private:
    ReadState DecodeMore();
    int64_t FrameStart(const AVFrame& frame) const;

    const FfmpegApi* av_ = nullptr;  // the process's FFmpeg, once a file was opened
    FormatContextPtr format_;
    CodecContextPtr codec_;
    PacketPtr packet_;
    FramePtr frame_;
    std::unique_ptr<FrameToPcm> toPcm_;
    ByteQueue queue_;
    int stream_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    AVSampleFormat delivered_ = AV_SAMPLE_FMT_NONE;
    int64_t totalFrames_ = 0;
    int64_t durationMs_ = 0;
    int64_t positionFrames_ = 0;
    int64_t dropUntil_ = -1;  // after a seek: frames before this one are decoded and dropped
    int64_t nextFrameStart_ = -1;
    int64_t landedAt_ = INT64_MIN;    // sample number of the first frame decoded after a seek
    int64_t firstStamp_ = INT64_MIN;  // time stamp of the first decoded sample, in samples; unknown yet
    bool draining_ = false;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace tavrin::audio
