#include "platform/converter/StreamPipe.h"

#include <cstdio>
#include <cstring>

#include "platform/converter/FfmpegLog.h"

extern "C" {
#include <libavcodec/bsf.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
}

namespace quorvex {

StreamPipe::StreamPipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window)
    : source_(source),
      target_(target),
      file_(file),
      window_(window),
      offset_(av_rescale_q(window.startUs, AV_TIME_BASE_Q, source->time_base)) {}

double StreamPipe::OutputSeconds(int64_t ts) const {
    return static_cast<double>(ts - offset_) * av_q2d(source_->time_base);
}

bool StreamPipe::Fail(ConverterError code, std::string text) {
    failure_ = code;
    failureText_ = std::move(text);
    return false;
}

bool StreamPipe::WritePacket(AVPacket* packet, AVRational timeBase) {
    packet->stream_index = target_->index;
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
    if (p->extradata_size < 1 || p->extradata[0] != 1) return nullptr;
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
        while (av_bsf_receive_packet(bsf_, packet) >= 0) {
            if (!Copy(packet)) return false;
        }
        return true;
    }

    bool Flush() override { return true; }

private:
    bool Copy(AVPacket* packet) {
        if (reachedEnd_) return true;
        const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (ts != AV_NOPTS_VALUE) {
            const double seconds = OutputSeconds(ts);
            if (window_.lengthSeconds > 0 && seconds >= window_.lengthSeconds) {
                reachedEnd_ = true;
                return true;
            }
            if (seconds > doneSeconds_) doneSeconds_ = seconds;
        }
        if (packet->pts != AV_NOPTS_VALUE) packet->pts -= Offset();
        if (packet->dts != AV_NOPTS_VALUE) packet->dts -= Offset();
        packet->pos = -1;
        ++frames_;
        return WritePacket(packet, source_->time_base);
    }

    AVBSFContext* bsf_ = nullptr;
};

class EncodePipe final : public StreamPipe {
public:
    EncodePipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window,
               ff::CodecPtr decoder, ff::CodecPtr encoder)
        : StreamPipe(source, target, file, window),
          decoder_(std::move(decoder)),
          encoder_(std::move(encoder)),
          frame_(ff::MakeFrame()),
          filtered_(ff::MakeFrame()),
          packet_(ff::MakePacket()) {}
    ~EncodePipe() override { av_channel_layout_uninit(&sourceLayout_); }

    bool BuildFilter(const std::string& chain, std::string& why);

    bool Take(AVPacket* packet) override {
        if (reachedEnd_) return true;
        // A damaged packet is skipped, as players do; the decoder resynchronises.
        avcodec_send_packet(decoder_.get(), packet);
        return ReceiveFrames();
    }

    bool Flush() override {
        avcodec_send_packet(decoder_.get(), nullptr);
        if (!ReceiveFrames()) return false;
        if (av_buffersrc_add_frame(source_filter_, nullptr) < 0) return true;
        return Drain(true);
    }

private:
    bool ReceiveFrames() {
        while (avcodec_receive_frame(decoder_.get(), frame_.get()) >= 0) {
            const bool ok = Filter(frame_.get());
            av_frame_unref(frame_.get());
            if (!ok) return false;
        }
        return true;
    }

    bool Filter(AVFrame* frame) {
        if (reachedEnd_) return true;
        int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = nextTs_;
        const bool audio = decoder_->codec_type == AVMEDIA_TYPE_AUDIO;
        int64_t duration = 0;
        if (audio && frame->sample_rate > 0) {
            duration = av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate},
                                    source_->time_base);
        }
        nextTs_ = ts + duration;
        const double seconds = OutputSeconds(ts);
        if (window_.lengthSeconds > 0 && seconds >= window_.lengthSeconds) {
            reachedEnd_ = true;
            return true;
        }
        // Before the range start: a sound frame still counts when it reaches past the start.
        if (audio ? OutputSeconds(ts + duration) <= 0 : seconds < -1e-6) return true;
        frame->pts = ts - Offset();
        if (audio && frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC &&
            frame->ch_layout.nb_channels == sourceLayout_.nb_channels) {
            av_channel_layout_copy(&frame->ch_layout, &sourceLayout_);
        }
        if (av_buffersrc_add_frame_flags(source_filter_, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
            return Fail(ConverterError::FilterFailed,
                        "The source's frames changed in a way the filters cannot follow: " +
                            ff::LastLogError());
        }
        return Drain(false);
    }

    bool Drain(bool flushing) {
        for (;;) {
            const int err = av_buffersink_get_frame(sink_filter_, filtered_.get());
            if (err == AVERROR(EAGAIN)) return true;
            if (err == AVERROR_EOF) return flushing ? Encode(nullptr) : true;
            if (err < 0) {
                return Fail(ConverterError::FilterFailed, "Filtering failed: " + ff::ErrorText(err));
            }
            filtered_->pict_type = AV_PICTURE_TYPE_NONE;
            if (filtered_->pts != AV_NOPTS_VALUE) {
                filtered_->pts = av_rescale_q(filtered_->pts, sinkTimeBase_, encoder_->time_base);
            }
            const bool ok = Encode(filtered_.get());
            av_frame_unref(filtered_.get());
            if (!ok) return false;
        }
    }

    bool Encode(AVFrame* frame) {
        int err = avcodec_send_frame(encoder_.get(), frame);
        if (err < 0 && err != AVERROR_EOF) return EncoderStopped(err);
        if (frame) ++frames_;
        for (;;) {
            err = avcodec_receive_packet(encoder_.get(), packet_.get());
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
            if (err < 0) return EncoderStopped(err);
            if (packet_->pts != AV_NOPTS_VALUE) {
                const double seconds = static_cast<double>(packet_->pts + packet_->duration) *
                                       av_q2d(encoder_->time_base);
                if (seconds > doneSeconds_) doneSeconds_ = seconds;
            }
            const bool ok = WritePacket(packet_.get(), encoder_->time_base);
            av_packet_unref(packet_.get());
            if (!ok) return false;
        }
    }

    bool EncoderStopped(int err) {
        const std::string kind =
            decoder_->codec_type == AVMEDIA_TYPE_AUDIO ? "sound" : "video";
        std::string reason = ff::LastLogError();
        if (reason.empty()) reason = ff::ErrorText(err);
        return Fail(ConverterError::EncodeFailed,
                    "The " + kind + " encoder " + encoder_->codec->name + " stopped: " + reason);
    }

    ff::CodecPtr decoder_;
    ff::CodecPtr encoder_;
    ff::GraphPtr graph_;
    AVFilterContext* source_filter_ = nullptr;
    AVFilterContext* sink_filter_ = nullptr;
    AVRational sinkTimeBase_{1, 1};
    AVChannelLayout sourceLayout_{};
    ff::FramePtr frame_;
    ff::FramePtr filtered_;
    ff::PacketPtr packet_;
    int64_t nextTs_ = 0;
};

bool EncodePipe::BuildFilter(const std::string& chain, std::string& why) {
    graph_.reset(avfilter_graph_alloc());
    if (!graph_) {
        why = "out of memory";
        return false;
    }
    const AVCodecContext* d = decoder_.get();
    const AVRational tb = source_->time_base;
    char args[512];
    const bool audio = d->codec_type == AVMEDIA_TYPE_AUDIO;
    if (audio) {
        if (d->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || d->ch_layout.nb_channels <= 0) {
            av_channel_layout_default(&sourceLayout_, d->ch_layout.nb_channels > 0 ? d->ch_layout.nb_channels : 2);
        } else {
            av_channel_layout_copy(&sourceLayout_, &d->ch_layout);
        }
        char layout[128] = {};
        av_channel_layout_describe(&sourceLayout_, layout, sizeof layout);
        std::snprintf(args, sizeof args, "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s",
                 tb.num, tb.den, d->sample_rate, av_get_sample_fmt_name(d->sample_fmt), layout);
    } else {
        AVRational sar = d->sample_aspect_ratio;
        if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
        std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                 d->width, d->height, static_cast<int>(d->pix_fmt), tb.num, tb.den, sar.num, sar.den);
    }
    int err = avfilter_graph_create_filter(&source_filter_,
                                           avfilter_get_by_name(audio ? "abuffer" : "buffer"),
                                           "in", args, nullptr, graph_.get());
    if (err >= 0) {
        err = avfilter_graph_create_filter(&sink_filter_,
                                           avfilter_get_by_name(audio ? "abuffersink" : "buffersink"),
                                           "out", nullptr, nullptr, graph_.get());
    }
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    if (err >= 0 && outputs && inputs) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source_filter_;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink_filter_;
        err = avfilter_graph_parse_ptr(graph_.get(), chain.c_str(), &inputs, &outputs, nullptr);
    }
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (err >= 0) err = avfilter_graph_config(graph_.get(), nullptr);
    if (err < 0) {
        why = ff::LastLogError();
        if (why.empty()) why = ff::ErrorText(err);
        return false;
    }
    const AVCodecContext* e = encoder_.get();
    if (audio && e->frame_size > 0 &&
        !(e->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) {
        av_buffersink_set_frame_size(sink_filter_, static_cast<unsigned>(e->frame_size));
    }
    sinkTimeBase_ = av_buffersink_get_time_base(sink_filter_);
    return true;
}

}  // namespace

std::unique_ptr<StreamPipe> MakeEncodePipe(AVStream* source, AVStream* target, OutputFile& file,
                                           TimeWindow window, ff::CodecPtr decoder,
                                           ff::CodecPtr encoder, const std::string& filter,
                                           std::string& why) {
    auto pipe = std::make_unique<EncodePipe>(source, target, file, window, std::move(decoder),
                                             std::move(encoder));
    if (!pipe->BuildFilter(filter, why)) return nullptr;
    return pipe;
}

std::unique_ptr<StreamPipe> MakeCopyPipe(AVStream* source, AVStream* target, OutputFile& file,
                                         TimeWindow window, std::string& why) {
    auto pipe = std::make_unique<CopyPipe>(source, target, file, window);
    if (!pipe->Init(file.Context()->oformat, why)) return nullptr;
    return pipe;
}

}  // namespace quorvex
