#pragma once
// One output stream of a job: either a copy of a source stream's packets, or the source stream
// decoded, filtered and encoded again. Both cut the source to the job's range and shift its
// times so that the output starts at zero.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/converter/ConverterErrors.h"
#include "platform/converter/FfmpegHandles.h"
#include "platform/converter/OutputFile.h"

namespace quorvex {

struct TimeWindow {
    int64_t startUs = 0;       // source time (AV_TIME_BASE units) that becomes output time 0
    double lengthSeconds = 0;  // 0 or less: to the end
};

class StreamPipe {
public:
    StreamPipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window);
    virtual ~StreamPipe() = default;
    StreamPipe(const StreamPipe&) = delete;
    StreamPipe& operator=(const StreamPipe&) = delete;

    // The source stream whose packets it takes; -1 when it takes none.
    virtual int SourceIndex() const { return source_->index; }
    // Takes one packet of the source stream. False when the job must fail (see Failure()).
    virtual bool Take(AVPacket* packet) = 0;
    // Drains what the decoder, filters and encoder still hold.
    virtual bool Flush() = 0;
    // Ends at once for a stop or a full size budget: what is still held is dropped.
    virtual void Abandon() {}

    bool ReachedEnd() const { return reachedEnd_; }
    double DoneSeconds() const { return doneSeconds_.load(std::memory_order_relaxed); }
    virtual int64_t Frames() const { return frames_; }
    ConverterError Failure() const { return failure_; }
    const std::string& FailureText() const { return failureText_; }

protected:
    // Seconds of output time at `ts` (source stream units); marks the end of the range.
    double OutputSeconds(int64_t ts) const;
    int64_t Offset() const { return offset_; }
    bool Fail(ConverterError code, std::string text);
    // Writes one packet; may run on an encoder's thread.
    bool WritePacket(AVPacket* packet, AVRational timeBase);
    void NoteDone(double seconds);

    AVStream* source_;
    AVStream* target_;
    OutputFile& file_;
    TimeWindow window_;
    int64_t offset_;  // window start in source stream units
    bool reachedEnd_ = false;
    std::atomic<double> doneSeconds_{0};
    int64_t frames_ = 0;
    ConverterError failure_ = ConverterError::None;
    std::string failureText_;
};

// Copies packets unchanged ("Same Video Codec", "Same Audio Codec").
// Null with `why` set when the packets cannot be prepared for the output container.
std::unique_ptr<StreamPipe> MakeCopyPipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window,
                                         std::string& why);

// Decodes with `decoder`, runs `filter` and encodes with the opened `encoder`.
// Null with `why` set when the filter chain cannot be built.
std::unique_ptr<StreamPipe> MakeEncodePipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window,
                                           ff::CodecPtr decoder, ff::CodecPtr encoder, const std::string& filter,
                                           std::string& why);

// Silence encoded with the opened `encoder`, kept as long as `pictureOutput` has written: the
// sound track of a source without one. It takes no packets.
std::unique_ptr<StreamPipe> MakeSilencePipe(AVStream* picture, AVStream* target, OutputFile& file, TimeWindow window,
                                            ff::CodecPtr encoder, const StreamPipe& pictureOutput);

}  // namespace quorvex
