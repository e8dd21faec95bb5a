/*
 * Holds the shared part of every stream pipe and the pipe that copies packets. The base keeps the
 * window start in source stream units, the furthest output second reached and the first failure,
 * and writes each packet to the shared output file. CopyPipe sends source packets, when Init chose
 * a start-code filter, through that filter first. It then drops packets at or past the window's
 * length, shifts the rest by the window start and writes them. MakeCopyPipe builds the pipe and
 * runs Init, and gives null when the filter cannot be set up.
 */
#include "platform/converter/StreamPipe.h"

#include <cstring>

#include "platform/converter/FfmpegLog.h"

extern "C" {
#include <libavcodec/bsf.h>
}

namespace quorvex {

// The window start is turned into source stream units once: a start of 2,000,000 µs in a 1/90000
// time base gives an offset of 180000.
StreamPipe::StreamPipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window)
    : source_(source),
      target_(target),
      file_(file),
      window_(window),
      offset_(av_rescale_q(window.startUs, AV_TIME_BASE_Q, source->time_base)) {}

double StreamPipe::OutputSeconds(int64_t ts) const {
    // With a 1/1000 time base and an offset of 5000, ts 8000 gives 3.0 seconds; times before the
    // window start come out negative.
    return static_cast<double>(ts - offset_) * av_q2d(source_->time_base);
}

// Returns false so that callers can write `return Fail(...)`; Failure() and FailureText() then
// give the reason.
bool StreamPipe::Fail(ConverterError code, std::string text) {
    failure_ = code;
    failureText_ = std::move(text);
    return false;
}

void StreamPipe::NoteDone(double seconds) {
    // Only a larger value is stored, so a packet earlier in time than one already seen never moves
    // progress back.
    if (seconds > doneSeconds_.load(std::memory_order_relaxed)) {
        doneSeconds_.store(seconds, std::memory_order_relaxed);
    }
}

bool StreamPipe::WritePacket(AVPacket* packet, AVRational timeBase) {
    packet->stream_index = target_->index;
    // Cleared first so that the log message read afterwards comes from this write; when the log
    // holds none, the error number's text is used.
    ff::ClearLastLogError();
    const int err = file_.Write(packet, timeBase);
    if (err < 0) {
        std::string reason = ff::LastLogError();
        if (reason.empty()) reason = ff::ErrorText(err);
        return Fail(ConverterError::WriteFailed, "Writing the output failed: " + reason);
    }
    return true;
}

namespace {

// H.264 and HEVC as MP4-family files store them (length-prefixed, parameters in the header)
// must become a start-code stream for every other container.
const char* AnnexBFilterFor(const AVStream* source, const AVOutputFormat* container) {
    const AVCodecParameters* p = source->codecpar;
    // Extradata starting with byte 1 is the length-prefixed layout; a stream without extradata, or
    // with a start-code one, needs no filter.
    if (p->extradata_size < 1 || p->extradata[0] != 1) return nullptr;
    // These muxers store the length-prefixed form as it is.
    for (const char* keeps : {"mp4", "mov", "3gp", "3g2", "flv", "ipod", "psp", "matroska"}) {
        if (std::strcmp(container->name, keeps) == 0) return nullptr;
    }
    if (p->codec_id == AV_CODEC_ID_H264) return "h264_mp4toannexb";
    if (p->codec_id == AV_CODEC_ID_HEVC) return "hevc_mp4toannexb";
    return nullptr;
}

class CopyPipe final : public StreamPipe {
public:
    using StreamPipe::StreamPipe;
    ~CopyPipe() override { av_bsf_free(&bsf_); }

    // The target stream's parameters then come from the filter's output rather than the source.
    // The codec tag is cleared in every case so the muxer picks its own.
    bool Init(const AVOutputFormat* container, std::string& why) {
        const char* name = AnnexBFilterFor(source_, container);
        if (!name) return true;
        int err = av_bsf_alloc(av_bsf_get_by_name(name), &bsf_);
        if (err >= 0) err = avcodec_parameters_copy(bsf_->par_in, source_->codecpar);
        if (err >= 0) {
            bsf_->time_base_in = source_->time_base;
            err = av_bsf_init(bsf_);
        }
        if (err >= 0) err = avcodec_parameters_copy(target_->codecpar, bsf_->par_out);
        if (err < 0) why = ff::ErrorText(err);
        target_->codecpar->codec_tag = 0;
        return err >= 0;
    }

    bool Take(AVPacket* packet) override {
        if (!bsf_) return Copy(packet);
        if (av_bsf_send_packet(bsf_, packet) < 0) return true;  // a damaged packet is skipped
        // One packet sent can give none or several back; each goes through Copy until the filter
        // wants more input.
        while (av_bsf_receive_packet(bsf_, packet) >= 0) {
            if (!Copy(packet)) return false;
        }
        return true;
    }

    // The filter's output is drained after each packet in Take, so nothing waits here.
    bool Flush() override { return true; }

private:
    bool Copy(AVPacket* packet) {
        // Once one packet was past the window, every later packet is dropped as well, even one
        // whose time would still fit.
        if (reachedEnd_) return true;
        const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (ts != AV_NOPTS_VALUE) {
            const double seconds = OutputSeconds(ts);
            // With a 10 s window, a packet at 10.0 s output time ends the stream and is not
            // written; one at 9.96 s is written.
            if (window_.lengthSeconds > 0 && seconds >= window_.lengthSeconds) {
                reachedEnd_ = true;
                return true;
            }
            NoteDone(seconds);
        }
        if (packet->pts != AV_NOPTS_VALUE) packet->pts -= Offset();
        if (packet->dts != AV_NOPTS_VALUE) packet->dts -= Offset();
        // The byte position in the source means nothing in the output.
        packet->pos = -1;
        ++frames_;
        // The shifted times are still in the source's time base, which is passed along with the
        // packet.
        return WritePacket(packet, source_->time_base);
    }

    AVBSFContext* bsf_ = nullptr;
};

}  // namespace

std::unique_ptr<StreamPipe> MakeCopyPipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window,
                                         std::string& why) {
    // Init reads the output's container, so the output file's context must exist before a pipe is
    // made.
    auto pipe = std::make_unique<CopyPipe>(source, target, file, window);
    if (!pipe->Init(file.Context()->oformat, why)) return nullptr;
    return pipe;
}

}  // namespace quorvex
