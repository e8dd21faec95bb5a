#include "platform/converter/AvsRenderer.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/converter/FfmpegLog.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace quorvex::ff {
namespace {

std::atomic<int> openSources{0};
std::atomic<int> mostSources{0};

// The channel layout a source's sound is given to the graph with: one the graph can name, also
// when the file only tells how many channels it has.
AVChannelLayout NamedLayout(const AVChannelLayout& given) {
    AVChannelLayout layout{};
    if (given.order == AV_CHANNEL_ORDER_UNSPEC || given.nb_channels <= 0) {
        av_channel_layout_default(&layout, given.nb_channels > 0 ? given.nb_channels : 1);
    } else {
        av_channel_layout_copy(&layout, &given);
    }
    return layout;
}

AVRational FrameRateOf(const AVStream* stream) {
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0 && av_q2d(rate) <= 240) return rate;
    return AVRational{25, 1};
}

void FreeWrappedFrame(void*, uint8_t* data) {
    auto* frame = reinterpret_cast<AVFrame*>(data);
    av_frame_free(&frame);
}

// A picture handed on whole, as FFmpeg's own filter-graph input does: no copy of its planes. It
// lasts one frame of the graph's rate: the duration a decoded frame carried is in its source's
// time base, which the join has left behind.
PacketPtr WrapPicture(AVFrame* frame, AVRational rate, AVRational timeBase) {
    frame->pkt_duration = rate.num > 0 && rate.den > 0 ? av_rescale_q(1, av_inv_q(rate), timeBase) : 0;
    PacketPtr packet = MakePacket();
    if (packet)
        packet->buf = av_buffer_create(reinterpret_cast<uint8_t*>(frame), sizeof(*frame), FreeWrappedFrame, nullptr, 0);
    if (!packet || !packet->buf) {
        av_frame_free(&frame);
        return {};
    }
    packet->data = packet->buf->data;
    packet->size = packet->buf->size;
    packet->flags |= AV_PKT_FLAG_TRUSTED;
    packet->pts = packet->dts = frame->pts;
    packet->duration = frame->pkt_duration;
    packet->stream_index = 0;
    return packet;
}

// Sound as packed float samples (the sound sink gives no other format).
PacketPtr PackSound(const AVFrame* frame, AVRational timeBase) {
    PacketPtr packet = MakePacket();
    const int size = frame->nb_samples * frame->ch_layout.nb_channels * static_cast<int>(sizeof(float));
    if (!packet || av_new_packet(packet.get(), size) < 0) return {};
    std::memcpy(packet->data, frame->data[0], static_cast<size_t>(size));
    packet->pts = packet->dts = frame->pts;
    packet->duration = av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate}, timeBase);
    packet->stream_index = 1;
    return packet;
}

}  // namespace

bool SourceFormatOf(const AVFormatContext* input, AvsSourceFormat& format, std::string& why) {
    char args[512];
    const int v = av_find_best_stream(const_cast<AVFormatContext*>(input), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v >= 0) {
        const AVStream* st = input->streams[v];
        const AVCodecParameters* p = st->codecpar;
        if (p->format < 0 || p->width <= 0 || p->height <= 0) {
            why = "the picture's size or format is unknown";
            return false;
        }
        const AVRational sar = p->sample_aspect_ratio.num > 0 ? p->sample_aspect_ratio : AVRational{0, 1};
        const AVRational rate = FrameRateOf(st);
        std::snprintf(args, sizeof args,
                      "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d:frame_rate=%d/%d", p->width,
                      p->height, p->format, st->time_base.num, st->time_base.den, sar.num, sar.den, rate.num, rate.den);
        format.videoArgs = args;
    }
    const int a = av_find_best_stream(const_cast<AVFormatContext*>(input), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (a >= 0) {
        const AVStream* st = input->streams[a];
        const AVCodecParameters* p = st->codecpar;
        const char* sampleFormat = av_get_sample_fmt_name(static_cast<AVSampleFormat>(p->format));
        if (!sampleFormat || p->sample_rate <= 0) {
            why = "the sound's format is unknown";
            return false;
        }
        AVChannelLayout layout = NamedLayout(p->ch_layout);
        char channels[128] = {};
        av_channel_layout_describe(&layout, channels, sizeof channels);
        av_channel_layout_uninit(&layout);
        std::snprintf(args, sizeof args, "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s",
                      st->time_base.num, st->time_base.den, p->sample_rate, sampleFormat, channels);
        format.audioArgs = args;
    }
    return true;
}

AvsSourceCount AvsSourcesOpen() { return {openSources.load(), mostSources.load()}; }

void ResetAvsSourceCount() { mostSources = openSources.load(); }

bool CountedSource::Open(const std::string& path, int& error) {
    Close();
    input_ = OpenInput(path, error);
    if (!input_) return false;
    const int now = ++openSources;
    int most = mostSources.load();
    while (now > most && !mostSources.compare_exchange_weak(most, now)) {}
    return true;
}

void CountedSource::Close() {
    if (!input_) return;
    input_.reset();
    --openSources;
}

AvsRenderer::~AvsRenderer() {
    lastPicture_.reset();
    // The decoders go before the source whose streams they were opened for.
    decoders_[0].reset();
    decoders_[1].reset();
}

bool AvsRenderer::Configure(const std::string& description, std::string& why) {
    graph_.reset(avfilter_graph_alloc());
    if (!graph_) {
        why = "out of memory";
        return false;
    }
    AVFilterInOut* outputs = nullptr;  // the graph's open inputs: where the sources go in
    AVFilterInOut* inputs = nullptr;   // its open outputs: the two sinks
    int err = 0;
    auto add = [&](AVFilterInOut*& list, AVFilterContext* filter, const std::string& label) {
        AVFilterInOut* pad = avfilter_inout_alloc();
        if (!pad) return AVERROR(ENOMEM);
        pad->name = av_strdup(label.c_str());
        pad->filter_ctx = filter;
        pad->next = list;
        list = pad;
        return 0;
    };
    videoIns_.assign(files_.size(), nullptr);
    audioIns_.assign(files_.size(), nullptr);
    for (size_t i = 0; i < files_.size() && err >= 0; ++i) {
        const std::string label = AvsSourceLabel(i, true);
        err = avfilter_graph_create_filter(&videoIns_[i], avfilter_get_by_name("buffer"), label.c_str(),
                                           formats_[i].videoArgs.c_str(), nullptr, graph_.get());
        if (err >= 0) err = add(outputs, videoIns_[i], label);
        if (err >= 0 && !formats_[i].audioArgs.empty()) {
            const std::string sound = AvsSourceLabel(i, false);
            err = avfilter_graph_create_filter(&audioIns_[i], avfilter_get_by_name("abuffer"), sound.c_str(),
                                               formats_[i].audioArgs.c_str(), nullptr, graph_.get());
            if (err >= 0) err = add(outputs, audioIns_[i], sound);
        }
    }
    if (err >= 0) {
        err = avfilter_graph_create_filter(&sinks_[0], avfilter_get_by_name("buffersink"), "out0", nullptr, nullptr,
                                           graph_.get());
    }
    if (err >= 0) {
        sinks_[1] = avfilter_graph_alloc_filter(graph_.get(), avfilter_get_by_name("abuffersink"), "out1");
        const AVSampleFormat packed[] = {AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_NONE};
        err = sinks_[1]
                  ? av_opt_set_int_list(sinks_[1], "sample_fmts", packed, AV_SAMPLE_FMT_NONE, AV_OPT_SEARCH_CHILDREN)
                  : AVERROR(ENOMEM);
        if (err >= 0) err = avfilter_init_str(sinks_[1], nullptr);
    }
    if (err >= 0) err = add(inputs, sinks_[1], "out1");
    if (err >= 0) err = add(inputs, sinks_[0], "out0");
    // Setting the graph up agrees every size and format without decoding a single frame.
    ClearLastLogError();
    if (err >= 0) err = avfilter_graph_parse_ptr(graph_.get(), description.c_str(), &inputs, &outputs, nullptr);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (err >= 0) err = avfilter_graph_config(graph_.get(), nullptr);
    if (err < 0) {
        why = LastLogError().empty() ? ErrorText(err) : LastLogError();
        return false;
    }
    return true;
}

AVFormatContext* AvsRenderer::DescribeStreams(double seconds) {
    AVFormatContext* context = avformat_alloc_context();
    AVStream* picture = context ? avformat_new_stream(context, nullptr) : nullptr;
    AVStream* sound = picture ? avformat_new_stream(context, nullptr) : nullptr;
    if (!sound) {
        avformat_free_context(context);
        return nullptr;
    }
    const AVRational rate = av_buffersink_get_frame_rate(sinks_[0]);
    AVCodecParameters* p = picture->codecpar;
    p->codec_type = AVMEDIA_TYPE_VIDEO;
    p->codec_id = AV_CODEC_ID_WRAPPED_AVFRAME;
    p->width = av_buffersink_get_w(sinks_[0]);
    p->height = av_buffersink_get_h(sinks_[0]);
    p->format = av_buffersink_get_format(sinks_[0]);
    p->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(sinks_[0]);
    picture->time_base = av_buffersink_get_time_base(sinks_[0]);
    picture->avg_frame_rate = picture->r_frame_rate = rate;

    p = sound->codecpar;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    p->codec_id = AV_NE(AV_CODEC_ID_PCM_F32BE, AV_CODEC_ID_PCM_F32LE);
    p->format = AV_SAMPLE_FMT_FLT;
    p->sample_rate = av_buffersink_get_sample_rate(sinks_[1]);
    av_buffersink_get_ch_layout(sinks_[1], &p->ch_layout);
    p->bits_per_coded_sample = 32;
    p->block_align = 4 * p->ch_layout.nb_channels;
    sound->time_base = av_buffersink_get_time_base(sinks_[1]);

    context->start_time = 0;
    context->duration = static_cast<int64_t>(seconds * AV_TIME_BASE);
    described_ = context;
    return context;
}

int AvsRenderer::Read(AVPacket* packet) {
    for (;;) {
        if (!ready_.empty()) {
            PacketPtr next = std::move(ready_.front());
            ready_.pop_front();
            // The graph still makes the frames of a stream nobody reads: the join needs both
            // ends of every source to move on.
            if (described_ && described_->streams[next->stream_index]->discard == AVDISCARD_ALL) continue;
            av_packet_move_ref(packet, next.get());
            return 0;
        }
        if (ended_[0] && ended_[1]) return AVERROR_EOF;
        int err = Drain();
        if (err < 0) return err;
        if (ready_.empty() && !(ended_[0] && ended_[1])) {
            err = Feed();
            if (err < 0) return err;
        }
    }
}

// Takes what the graph has ready at both ends; asking for more makes the graph ask the source.
int AvsRenderer::Drain() {
    for (int i = 0; i < 2; ++i) {
        while (!ended_[i]) {
            AVFrame* frame = av_frame_alloc();
            if (!frame) return AVERROR(ENOMEM);
            const int err = av_buffersink_get_frame_flags(sinks_[i], frame, 0);
            if (err < 0) {
                av_frame_free(&frame);
                if (err == AVERROR(EAGAIN)) break;
                if (err != AVERROR_EOF) return err;
                ended_[i] = true;
                break;
            }
            PacketPtr packet;
            if (i == 0) {
                packet =
                    WrapPicture(frame, av_buffersink_get_frame_rate(sinks_[0]), av_buffersink_get_time_base(sinks_[0]));
            } else {
                packet = PackSound(frame, av_buffersink_get_time_base(sinks_[1]));
                av_frame_free(&frame);
            }
            if (!packet) return AVERROR(ENOMEM);
            ready_.push_back(std::move(packet));
        }
    }
    return 0;
}

// Gives the graph one more packet's frames, ends the source whose packets are all read, or
// opens the next one.
int AvsRenderer::Feed() {
    if (!source_.get()) {
        // The graph wants more than every source had: it cannot end by itself.
        if (next_ >= files_.size()) return AVERROR_BUG;
        return OpenNext();
    }
    PacketPtr packet = MakePacket();
    if (!packet) return AVERROR(ENOMEM);
    // The end, or a rest that cannot be read: the source is done either way, as for a
    // conversion of the file itself.
    if (av_read_frame(source_.get(), packet.get()) < 0) return EndSource();
    for (int i = 0; i < 2; ++i) {
        if (decoders_[i] && packet->stream_index == streams_[i]) return Decode(i, packet.get());
    }
    return 0;
}

int AvsRenderer::OpenNext() {
    current_ = next_++;
    int err = 0;
    if (!source_.Open(files_[current_], err)) return err;
    AVFormatContext* input = source_.get();
    streams_[0] = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    streams_[1] = audioIns_[current_] ? av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) : -1;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const bool used = static_cast<int>(i) == streams_[0] || static_cast<int>(i) == streams_[1];
        input->streams[i]->discard = used ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    for (int i = 0; i < 2; ++i) {
        if (streams_[i] < 0) continue;
        decoders_[i] = OpenDecoder(input->streams[streams_[i]], err, AvsDecoderThreads());
        if (!decoders_[i]) return err;
    }
    return 0;
}

int AvsRenderer::EndSource() {
    for (int i = 0; i < 2; ++i) {
        if (!decoders_[i]) continue;
        const int err = Decode(i, nullptr);
        if (err < 0) return err;
    }
    // A source's last picture starts before the source ends; a copy of it where it ends
    // marks the end for the frame-rate filter, which keeps only pictures that start before
    // it. A filter could pad the same way, but it would hold that picture, and with it its
    // decoder's buffers, until the whole script is done.
    AVFilterLink* link = videoIns_[current_]->outputs[0];
    const int64_t frameTicks = av_rescale_q(1, av_inv_q(link->frame_rate), link->time_base);
    int64_t end = AV_NOPTS_VALUE;
    int err = 0;
    if (lastPicture_ && lastPicture_->pts != AV_NOPTS_VALUE) {
        const int64_t lasts = lastPicture_->pkt_duration > 0 ? lastPicture_->pkt_duration : frameTicks;
        end = lastPicture_->pts + lasts;
        lastPicture_->pts = end;
        err = av_buffersrc_add_frame_flags(videoIns_[current_], lastPicture_.get(), 0);
    }
    lastPicture_.reset();
    // Each input learns that its source has ended; the join then goes on to the next one. A
    // source that gave no picture at all ends where its input's own clock says.
    if (err >= 0) {
        err = end != AV_NOPTS_VALUE ? av_buffersrc_close(videoIns_[current_], end, 0)
                                    : av_buffersrc_add_frame_flags(videoIns_[current_], nullptr, 0);
    }
    if (err >= 0 && audioIns_[current_]) err = av_buffersrc_add_frame_flags(audioIns_[current_], nullptr, 0);
    decoders_[0].reset();
    decoders_[1].reset();
    source_.Close();
    return err;
}

int AvsRenderer::Decode(int index, const AVPacket* packet) {
    AVCodecContext* decoder = decoders_[index].get();
    // A packet that does not decode is skipped, as a player skips it.
    if (avcodec_send_packet(decoder, packet) < 0 && packet) return 0;
    FramePtr frame = MakeFrame();
    if (!frame) return AVERROR(ENOMEM);
    while (avcodec_receive_frame(decoder, frame.get()) >= 0) {
        const int err = Push(index, frame.get());
        av_frame_unref(frame.get());
        if (err < 0) return err;
    }
    return 0;
}

int AvsRenderer::Push(int index, AVFrame* frame) {
    frame->pts = frame->best_effort_timestamp;
    if (index == 1) {
        AVChannelLayout named = NamedLayout(frame->ch_layout);
        av_channel_layout_uninit(&frame->ch_layout);
        frame->ch_layout = named;
    }
    if (index == 0) {
        if (!lastPicture_) lastPicture_ = MakeFrame();
        av_frame_unref(lastPicture_.get());
        if (!lastPicture_ || av_frame_ref(lastPicture_.get(), frame) < 0) return AVERROR(ENOMEM);
    }
    AVFilterContext* in = index == 0 ? videoIns_[current_] : audioIns_[current_];
    return av_buffersrc_add_frame_flags(in, frame, 0);
}

}  // namespace quorvex::ff
