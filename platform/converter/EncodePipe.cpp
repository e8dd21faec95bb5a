// The decode, filter and encode path of one stream. Decoding and filtering run on the job's
// thread; the encoder runs on its own (EncoderWorker) and writes its packets from there.

#include <algorithm>
#include <cstdio>

#include "platform/converter/EncoderWorker.h"
#include "platform/converter/FfmpegLog.h"
#include "platform/converter/OutputClock.h"
#include "platform/converter/StreamPipe.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
}

namespace quorvex {
namespace {

class EncodePipe final : public StreamPipe {
public:
    EncodePipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window, ff::CodecPtr decoder,
               ff::CodecPtr encoder)
        : StreamPipe(source, target, file, window),
          decoder_(std::move(decoder)),
          encoder_(std::move(encoder)),
          frame_(ff::MakeFrame()),
          filtered_(ff::MakeFrame()),
          clock_(decoder_->codec_type == AVMEDIA_TYPE_AUDIO) {}

    ~EncodePipe() override {
        worker_.reset();  // before the encoder it uses
        av_channel_layout_uninit(&sourceLayout_);
        swr_free(&reshaper_);
    }

    bool BuildFilter(const std::string& chain, std::string& why);

    void StartWorker() {
        worker_ = std::make_unique<EncoderWorker>(
            encoder_.get(),
            [this](AVPacket* packet) {
                if (packet->pts != AV_NOPTS_VALUE) {
                    NoteDone(static_cast<double>(packet->pts + packet->duration) * av_q2d(encoder_->time_base));
                }
                return WritePacket(packet, encoder_->time_base);
            },
            decoder_->codec_type == AVMEDIA_TYPE_VIDEO);
    }

    bool Take(AVPacket* packet) override {
        if (worker_->Failed()) return WorkerFailed();
        if (reachedEnd_) return true;
        // A damaged packet is skipped, as players do; the decoder resynchronises.
        avcodec_send_packet(decoder_.get(), packet);
        return ReceiveFrames();
    }

    bool Flush() override {
        avcodec_send_packet(decoder_.get(), nullptr);
        if (!ReceiveFrames()) return false;
        // The stream ends where its last frame ends (or at the range's end), not where that frame
        // starts: the frame-rate filter keeps a frame for as long as it lasts, and would drop
        // the last one otherwise.
        if (av_buffersrc_close(sourceFilter_, end_, AV_BUFFERSRC_FLAG_PUSH) >= 0 && !Drain()) return false;
        return worker_->Finish() || WorkerFailed();
    }

    void Abandon() override { worker_->Abandon(); }

    int64_t Frames() const override { return worker_ ? worker_->FramesEncoded() : 0; }

private:
    bool WorkerFailed() {
        if (!worker_->EncoderError().empty()) {
            const std::string kind = decoder_->codec_type == AVMEDIA_TYPE_AUDIO ? "sound" : "video";
            return Fail(ConverterError::EncodeFailed,
                        "The " + kind + " encoder " + encoder_->codec->name + " stopped: " + worker_->EncoderError());
        }
        return false;  // the packet writer has set the failure
    }

    bool ReceiveFrames() {
        while (avcodec_receive_frame(decoder_.get(), frame_.get()) >= 0) {
            const bool ok = Filter(frame_.get());
            av_frame_unref(frame_.get());
            if (!ok) return false;
        }
        return true;
    }

    // True when a sound frame has another rate, sample format or channel count than the
    // filters were built for: the next link of a chained Ogg file may, and the filters cannot
    // change their input midway.
    bool ChangedShape(const AVFrame* frame) const {
        return frame->sample_rate != sourceRate_ || frame->format != sourceFormat_ ||
               frame->ch_layout.nb_channels != sourceLayout_.nb_channels;
    }

    // `frame` converted to the shape the filters were built for, at the same time; null when
    // it cannot be.
    AVFrame* Reshaped(AVFrame* frame) {
        av_frame_unref(reshaped_.get());
        reshaped_->sample_rate = sourceRate_;
        reshaped_->format = sourceFormat_;
        av_channel_layout_copy(&reshaped_->ch_layout, &sourceLayout_);
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_uninit(&frame->ch_layout);
            av_channel_layout_default(&frame->ch_layout,
                                      frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : 1);
        }
        if (swr_convert_frame(reshaper_, reshaped_.get(), frame) < 0) {
            // A new shape: the converter is set up for it once.
            if (swr_config_frame(reshaper_, reshaped_.get(), frame) < 0 || swr_init(reshaper_) < 0) return nullptr;
            av_frame_unref(reshaped_.get());
            reshaped_->sample_rate = sourceRate_;
            reshaped_->format = sourceFormat_;
            av_channel_layout_copy(&reshaped_->ch_layout, &sourceLayout_);
            if (swr_convert_frame(reshaper_, reshaped_.get(), frame) < 0) return nullptr;
        }
        reshaped_->pts = frame->pts;
        reshaped_->best_effort_timestamp = frame->best_effort_timestamp;
        return reshaped_.get();
    }

    bool Filter(AVFrame* frame) {
        if (reachedEnd_) return true;
        if (decoder_->codec_type == AVMEDIA_TYPE_AUDIO && ChangedShape(frame)) {
            if (!reshaper_) reshaper_ = swr_alloc();
            frame = reshaper_ ? Reshaped(frame) : nullptr;
            if (!frame) {
                return Fail(ConverterError::FilterFailed,
                            "The source's sound changed its rate or channels in a way that cannot be converted.");
            }
            if (frame->nb_samples == 0) return true;  // the converter holds them for now
        }
        int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) ts = nextTs_;
        const bool audio = decoder_->codec_type == AVMEDIA_TYPE_AUDIO;
        int64_t duration = 0;
        if (audio && frame->sample_rate > 0) {
            duration = av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate}, source_->time_base);
        } else if (!audio) {
            duration = frame->pkt_duration > 0 ? frame->pkt_duration : frameTicks_;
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
        end_ = std::max(end_, frame->pts + duration);
        if (window_.lengthSeconds > 0) {
            // The frame-rate filter puts each picture on the nearest tick of the output's clock:
            // the last picture of the range may land on the tick at its end, and is kept by
            // letting the stream end up to one tick later when that picture lasts so long.
            const int64_t tick = audio ? 0 : av_rescale_q(1, encoder_->time_base, source_->time_base);
            end_ = std::min(end_, static_cast<int64_t>(window_.lengthSeconds / av_q2d(source_->time_base)) +
                                      std::max<int64_t>(tick - 1, 0));
        }
        if (audio && frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC &&
            frame->ch_layout.nb_channels == sourceLayout_.nb_channels) {
            av_channel_layout_copy(&frame->ch_layout, &sourceLayout_);
        }
        if (av_buffersrc_add_frame_flags(sourceFilter_, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
            return Fail(ConverterError::FilterFailed,
                        "The source's frames changed in a way the filters cannot follow: " + ff::LastLogError());
        }
        return Drain();
    }

    bool Drain() {
        for (;;) {
            const int err = av_buffersink_get_frame(sinkFilter_, filtered_.get());
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
            if (err < 0) {
                return Fail(ConverterError::FilterFailed, "Filtering failed: " + ff::ErrorText(err));
            }
            filtered_->pict_type = AV_PICTURE_TYPE_NONE;
            filtered_->pts = clock_.Stamp(*filtered_, sinkTimeBase_, encoder_->time_base);
            const bool queued = worker_->Submit(filtered_.get());
            av_frame_unref(filtered_.get());
            if (!queued) return WorkerFailed();
        }
    }

    ff::CodecPtr decoder_;
    ff::CodecPtr encoder_;
    ff::GraphPtr graph_;
    AVFilterContext* sourceFilter_ = nullptr;
    AVFilterContext* sinkFilter_ = nullptr;
    AVRational sinkTimeBase_{1, 1};
    AVChannelLayout sourceLayout_{};
    int sourceRate_ = 0;
    int sourceFormat_ = -1;
    SwrContext* reshaper_ = nullptr;  // made when the sound first changes its shape
    ff::FramePtr reshaped_ = ff::MakeFrame();
    ff::FramePtr frame_;
    ff::FramePtr filtered_;
    int64_t nextTs_ = 0;
    int64_t frameTicks_ = 0;  // one picture's length in source units, when the stream states a rate
    int64_t end_ = 0;         // output time (source units) where the last frame taken ends
    OutputClock clock_;
    std::unique_ptr<EncoderWorker> worker_;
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
        sourceRate_ = d->sample_rate;
        sourceFormat_ = d->sample_fmt;
        char layout[128] = {};
        av_channel_layout_describe(&sourceLayout_, layout, sizeof layout);
        std::snprintf(args, sizeof args, "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", tb.num,
                      tb.den, d->sample_rate, av_get_sample_fmt_name(d->sample_fmt), layout);
    } else {
        AVRational rate = source_->avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0) rate = source_->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameTicks_ = av_rescale_q(1, av_inv_q(rate), tb);
        AVRational sar = d->sample_aspect_ratio;
        if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
        std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", d->width,
                      d->height, static_cast<int>(d->pix_fmt), tb.num, tb.den, sar.num, sar.den);
    }
    int err = avfilter_graph_create_filter(&sourceFilter_, avfilter_get_by_name(audio ? "abuffer" : "buffer"), "in",
                                           args, nullptr, graph_.get());
    if (err >= 0) {
        err = avfilter_graph_create_filter(&sinkFilter_, avfilter_get_by_name(audio ? "abuffersink" : "buffersink"),
                                           "out", nullptr, nullptr, graph_.get());
    }
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    if (err >= 0 && outputs && inputs) {
        outputs->name = av_strdup("in");
        outputs->filter_ctx = sourceFilter_;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sinkFilter_;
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
    if (audio && e->frame_size > 0 && !(e->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) {
        av_buffersink_set_frame_size(sinkFilter_, static_cast<unsigned>(e->frame_size));
    }
    sinkTimeBase_ = av_buffersink_get_time_base(sinkFilter_);
    return true;
}

}  // namespace

std::unique_ptr<StreamPipe> MakeEncodePipe(AVStream* source, AVStream* target, OutputFile& file, TimeWindow window,
                                           ff::CodecPtr decoder, ff::CodecPtr encoder, const std::string& filter,
                                           std::string& why) {
    auto pipe = std::make_unique<EncodePipe>(source, target, file, window, std::move(decoder), std::move(encoder));
    std::string chain = filter;
    if (source->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && window.lengthSeconds > 0) {
        // The sound frame that reaches past the range's end is cut there, to the sample.
        char trim[64];
        std::snprintf(trim, sizeof trim, "atrim=end=%.6f,", window.lengthSeconds);
        chain = trim + chain;
    }
    if (!pipe->BuildFilter(chain, why)) return nullptr;
    pipe->StartWorker();
    return pipe;
}

}  // namespace quorvex
