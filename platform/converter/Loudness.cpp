/*
 * Measures part of a source's sound and turns the result into a filter. MeasureLoudness decodes
 * only the best audio stream and hands each frame that overlaps the requested range to Meter, an
 * abuffer → ebur128 → abuffersink graph. Meter drains the sink after every frame and reads the
 * running values from the frames' metadata. Finish flushes the graph before Result copies the
 * totals out. LoudnessFilter picks a plain gain or a peak-limiting normaliser from those numbers.
 */
#include "platform/converter/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/converter/FfmpegHandles.h"
#include "platform/converter/FfmpegLog.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

namespace quorvex {
namespace {

// Gains smaller than this are no change a listener hears; leaving them out keeps such sound
// exactly as it was.
constexpr double kNegligibleGainDb = 0.05;

// The measuring graph: the sound runs through libavfilter's EBU R 128 meter, which writes its
// running values into each frame's metadata.
class Meter {
public:
    // Must succeed before Add or Finish, which use the source_ and sink_ it sets. The source's
    // arguments describe the decoder's frames, so frames that differ from them can make Add fail.
    bool Open(const AVCodecContext* d, AVRational timeBase, std::string& why) {
        graph_.reset(avfilter_graph_alloc());
        if (!graph_) {
            why = "out of memory";
            return false;
        }
        AVChannelLayout layout{};
        // A layout with no order, or no channel count, becomes the default layout for its count,
        // or stereo when even the count is unknown.
        if (d->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || d->ch_layout.nb_channels <= 0) {
            av_channel_layout_default(&layout, d->ch_layout.nb_channels > 0 ? d->ch_layout.nb_channels : 2);
        } else {
            av_channel_layout_copy(&layout, &d->ch_layout);
        }
        char layoutName[128] = {};
        av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
        av_channel_layout_uninit(&layout);
        char args[512];
        std::snprintf(args, sizeof args, "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", timeBase.num,
                      timeBase.den, d->sample_rate, av_get_sample_fmt_name(d->sample_fmt), layoutName);
        AVFilterContext* meter = nullptr;
        int err =
            avfilter_graph_create_filter(&source_, avfilter_get_by_name("abuffer"), "in", args, nullptr, graph_.get());
        if (err >= 0) {
            // peak=true asks for true peaks; metadata=1 makes the meter write the lavfi.r128.*
            // keys that Read parses.
            err = avfilter_graph_create_filter(&meter, avfilter_get_by_name("ebur128"), "meter", "peak=true:metadata=1",
                                               nullptr, graph_.get());
        }
        if (err >= 0) {
            err = avfilter_graph_create_filter(&sink_, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                               graph_.get());
        }
        if (err >= 0) err = avfilter_link(source_, 0, meter, 0);
        if (err >= 0) err = avfilter_link(meter, 0, sink_, 0);
        if (err >= 0) err = avfilter_graph_config(graph_.get(), nullptr);
        if (err < 0) {
            why = ff::LastLogError();
            if (why.empty()) why = ff::ErrorText(err);
            return false;
        }
        return true;
    }

    bool Add(AVFrame* frame) {
        // KEEP_REF leaves the caller's reference in place, so takeFrames still unrefs the frame;
        // draining at once keeps output frames from piling up in the sink.
        if (av_buffersrc_add_frame_flags(source_, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return false;
        return Drain();
    }

    bool Finish() {
        // A null frame ends the stream, so the meter flushes and its last output frames carry the
        // final totals.
        if (av_buffersrc_add_frame(source_, nullptr) < 0) return false;
        return Drain();
    }

    void Result(LoudnessMeasurement& out) const {
        out.integratedLufs = integrated_;
        out.rangeLu = range_;
        // Linear to dBTP: a peak of 0.5 gives about -6.02; when no peak was seen, -144 is
        // reported, the measurement's own default.
        out.truePeakDbtp = peak_ > 0 ? 20 * std::log10(peak_) : -144;
    }

private:
    bool Drain() {
        ff::FramePtr frame = ff::MakeFrame();
        for (;;) {
            const int err = av_buffersink_get_frame(sink_, frame.get());
            // EAGAIN means the meter wants more input and EOF that it ended after Finish; either
            // way everything waiting has been read.
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
            if (err < 0) return false;
            Read(frame->metadata);
            av_frame_unref(frame.get());
        }
    }

    // The integrated value and range are running totals, so the last frame's are the whole
    // sound's; the peaks are kept per channel, linear, and the highest is the one that counts.
    void Read(const AVDictionary* metadata) {
        const AVDictionaryEntry* entry = nullptr;
        // An empty key with IGNORE_SUFFIX matches every entry, so this walks all of the frame's
        // metadata.
        while ((entry = av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
            const std::string key = entry->key;
            const double value = std::strtod(entry->value, nullptr);
            if (key == "lavfi.r128.I") {
                integrated_ = value;
            } else if (key == "lavfi.r128.LRA") {
                range_ = value;
            } else if (key.rfind("lavfi.r128.true_peaks_ch", 0) == 0) {
                peak_ = std::max(peak_, value);
            }
        }
    }

    ff::GraphPtr graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    double integrated_ = -70;
    double range_ = 0;
    double peak_ = 0;
};

}  // namespace

bool MeasureLoudness(const std::string& path, double startSeconds, double lengthSeconds, const std::atomic<bool>& stop,
                     LoudnessMeasurement& out, std::string& why) {
    int err = 0;
    ff::InputPtr input = ff::OpenInput(path, err, &why);
    if (!input) {
        if (why.empty()) why = ff::ErrorText(err);
        return false;
    }
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        why = "the source has no sound";
        return false;
    }
    AVStream* stream = input->streams[index];
    // Every other stream is discarded so reading can skip its packets; the index test in the loop
    // still guards the decoder.
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        input->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    ff::CodecPtr decoder = ff::OpenDecoder(stream, err);
    if (!decoder) {
        why = "cannot decode the sound: " + ff::ErrorText(err);
        return false;
    }
    Meter meter;
    if (!meter.Open(decoder.get(), stream->time_base, why)) return false;

    // The same range the conversion takes, to the frame: source times relative to its start.
    const int64_t origin =
        input->start_time != AV_NOPTS_VALUE ? av_rescale_q(input->start_time, AV_TIME_BASE_Q, stream->time_base) : 0;
    const double tb = av_q2d(stream->time_base);
    if (startSeconds > 0) {
        // A time in AV_TIME_BASE units from the source's own start: a start of 1.4 s and
        // startSeconds 10 give 11,400,000. The seek may land early, or not move a rendered script
        // at all, so takeFrames trims by timestamp.
        const int64_t at = (input->start_time != AV_NOPTS_VALUE ? input->start_time : 0) +
                           static_cast<int64_t>(startSeconds * AV_TIME_BASE);
        ff::SeekInput(input.get(), at);
    }
    ff::PacketPtr packet = ff::MakePacket();
    ff::FramePtr frame = ff::MakeFrame();
    bool ended = false;
    auto takeFrames = [&]() {
        while (!ended && avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            const int64_t ts = frame->best_effort_timestamp;
            // Seconds from the requested start: time base 1/44100, ts - origin = 441000 and
            // startSeconds 10 give 0. A frame with no time counts as at the start.
            const double from = ts != AV_NOPTS_VALUE ? (ts - origin) * tb - startSeconds : 0;
            const double length = frame->sample_rate > 0 ? double(frame->nb_samples) / frame->sample_rate : 0;
            // A frame starting at or past the length ends the measurement; one ending at or before
            // the start is skipped; one that straddles the start is measured whole.
            if (lengthSeconds > 0 && from >= lengthSeconds) {
                ended = true;
            } else if (from + length > 0 && !meter.Add(frame.get())) {
                av_frame_unref(frame.get());
                return false;
            }
            av_frame_unref(frame.get());
        }
        return true;
    };
    while (!ended) {
        if (stop.load(std::memory_order_relaxed)) {
            why = "stopped";
            return false;
        }
        // Any read error, not only the end, leaves the loop and goes on to flushing.
        if (ff::ReadPacket(input.get(), packet.get()) < 0) break;
        if (packet->stream_index == index) avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        if (!takeFrames()) {
            why = "the sound's frames changed in a way the meter cannot follow";
            return false;
        }
    }
    avcodec_send_packet(decoder.get(), nullptr);
    if (!takeFrames() || !meter.Finish()) {
        why = "measuring the sound failed";
        return false;
    }
    meter.Result(out);
    return true;
}

std::string LoudnessFilter(const LoudnessMeasurement& measured, double targetLufs) {
    // Silence, or sound too short to gate, gets no filter; 0.01 absorbs rounding around the -70
    // floor.
    if (measured.integratedLufs <= -70 + 0.01) return {};
    const double gain = targetLufs - measured.integratedLufs;
    char text[512];
    // Target -16 and measured -23 give +7 dB: a peak of -9 ends at -2, under the -1 ceiling, so
    // the result is volume=7.000dB; a peak of -5 would end at +2 and goes to the normaliser.
    if (measured.truePeakDbtp + gain <= kLoudnessPeakCeilingDbtp) {
        // Only a gain that can be applied as it is counts as negligible; a tiny gain that would
        // clip still normalises.
        if (std::fabs(gain) < kNegligibleGainDb) return {};
        std::snprintf(text, sizeof text, "volume=%.3fdB:precision=double", gain);
        return text;
    }
    // The gain alone would clip: libavfilter's normaliser reaches the target with its true-peak
    // limiter. It works at 192 kHz; the encoder's resampler brings the rate back. Its range
    // target is the sound's own, so it does not squeeze the dynamics further than the peaks need.
    const double range = std::clamp(measured.rangeLu, 1.0, 50.0);
    // The LRA target is the sound's own range clamped to 1–50; the peak is capped at 99 and the
    // gating threshold is integrated minus 10, the relative gate of EBU R 128.
    std::snprintf(text, sizeof text,
                  "loudnorm=I=%.2f:TP=%.2f:LRA=%.2f:measured_I=%.2f:measured_TP=%.2f:measured_LRA=%.2f:"
                  "measured_thresh=%.2f",
                  targetLufs, kLoudnessPeakCeilingDbtp, range, measured.integratedLufs,
                  std::min(measured.truePeakDbtp, 99.0), measured.rangeLu, measured.integratedLufs - 10);
    return text;
}

}  // namespace quorvex
