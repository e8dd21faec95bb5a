/*
 * Works out how a video encoder is configured for one conversion and builds the filter chain that
 * feeds it. PlanVideoEncoder takes the decoded size, swapped when the display turn swaps sides,
 * and replaces it with a resolution preset or H.263's fallback size. It then settles the sample
 * aspect ratio, frame rate (ChooseFrameRate), pixel format (ChoosePixelFormat) and rate control
 * (SetRateControl) on a fresh codec context. The filter string repeats those choices as turn,
 * scale, optional pad, setsar, fps and format, so frames reach the encoder already in its size,
 * rate and format. On success `plan` takes the context and filter; on failure only `why` is
 * written.
 */
#include <algorithm>
#include <cstring>

#include "platform/converter/ConverterValueLists.h"
#include "platform/converter/DisplayTurn.h"
#include "platform/converter/EncoderSetup.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace quorvex {
namespace {

// Used only when no bitrate is given, the encoder is not libx264, and neither qmin nor qmax is
// set.
constexpr int kDefaultQuantizer = 4;

// Exact match only: 176x144 passes, while 178x144 or 144x176 fails.
bool IsH263LegalSize(int w, int h) {
    static const int sizes[][2] = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
    return std::any_of(std::begin(sizes), std::end(sizes), [&](const int* s) { return s[0] == w && s[1] == h; });
}

// Precedence is an explicit fps value, then the preset, then the stream's average rate, then its
// base rate. For example, videoFps 29.97 gives 2997/100 from av_d2q, and av_reduce keeps it as it
// is.
AVRational ChooseFrameRate(const ConversionSettings& s, const AVStream* source, const AVCodec* codec) {
    AVRational rate{0, 1};
    const Ratio preset = FpsPresetAt(s.videoFpsIndex);
    if (s.videoFps > 0) {
        rate = av_d2q(s.videoFps, 100000);
    } else if (preset.num > 0) {
        rate = AVRational{preset.num, preset.den};
    } else if (source->avg_frame_rate.num > 0 && source->avg_frame_rate.den > 0) {
        rate = source->avg_frame_rate;
    } else if (source->r_frame_rate.num > 0 && source->r_frame_rate.den > 0) {
        rate = source->r_frame_rate;
    }
    // Covers a missing or absurd rate: a source reporting 300 fps ends up at 25/1.
    if (rate.num <= 0 || av_q2d(rate) > 240) rate = AVRational{25, 1};
    if (codec->supported_framerates) {
        // Snaps to the nearest entry of the codec's zero-terminated list of allowed rates, for
        // codecs that accept only fixed rates.
        rate = codec->supported_framerates[av_find_nearest_q_idx(rate, codec->supported_framerates)];
    }
    // MPEG-4 part 2 and its relatives keep the time base in 16 bits.
    av_reduce(&rate.num, &rate.den, rate.num, rate.den, 65535);
    return rate;
}

// A codec with no format list gets YUV420P, as does any codec that lists it. Otherwise libavcodec
// picks the listed format closest to the source's, with alpha loss not allowed.
AVPixelFormat ChoosePixelFormat(const AVCodec* codec, AVPixelFormat source) {
    if (!codec->pix_fmts) return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
        if (*f == AV_PIX_FMT_YUV420P) return *f;  // what every player takes
    }
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 0, nullptr);
}

// The bitrate comes from the explicit kbps value, or is copied from the source in the "Same Video
// Rate" case. With neither, rate control falls back to libx264's default or to constant quality.
// Min, max, buffer and q limits are applied in every case.
void SetRateControl(const ConversionSettings& s, const AVStream* source, const AVCodec* codec, AVCodecContext* enc) {
    const bool x264 = std::strcmp(codec->name, "libx264") == 0;
    int64_t bitrate = 0;
    if (s.videoBitrateKbps > 0) {
        bitrate = int64_t{s.videoBitrateKbps} * 1000;
    } else if (s.videoRateIndex == 2 && source->codecpar->bit_rate > 0) {  // Same Video Rate
        bitrate = source->codecpar->bit_rate;
    }
    if (s.videoMinRateKbps > 0) enc->rc_min_rate = int64_t{s.videoMinRateKbps} * 1000;
    if (s.videoMaxRateKbps > 0) enc->rc_max_rate = int64_t{s.videoMaxRateKbps} * 1000;
    if (s.videoBufferKbit > 0) {
        enc->rc_buffer_size = static_cast<int>(std::min<int64_t>(int64_t{s.videoBufferKbit} * 1000, INT32_MAX));
    } else if (enc->rc_max_rate > 0) {
        // With no buffer given, it holds one second at the max rate: a max of 1400 kbps gives
        // 1,400,000 bits.
        enc->rc_buffer_size = static_cast<int>(std::min<int64_t>(enc->rc_max_rate, INT32_MAX));  // one second
    }
    if (s.videoQMin > 0) enc->qmin = s.videoQMin;
    if (s.videoQMax > 0) enc->qmax = s.videoQMax;
    if (bitrate > 0) {
        enc->bit_rate = bitrate;
        return;
    }
    // A bit_rate of 0 leaves libx264 on its own quality mode instead of a target rate.
    if (x264) {
        enc->bit_rate = 0;  // x264's constant rate factor
        return;
    }
    // No rate given: constant quality, which looks right at any picture size, instead of the
    // encoders' fixed 200 kbit/s.
    int q = kDefaultQuantizer;
    // For example, qmin 2 and qmax 8 give q 5, which becomes global_quality 5 * FF_QP2LAMBDA.
    if (s.videoQMin > 0 && s.videoQMax > 0) {
        q = (s.videoQMin + s.videoQMax) / 2;
    } else if (s.videoQMin > 0) {
        q = s.videoQMin;
    } else if (s.videoQMax > 0) {
        q = s.videoQMax;
    }
    // Theora's scale runs the other way: q 4 becomes 7, q 1 becomes 10, and q 12 clamps to 0.
    if (std::strcmp(codec->name, "libtheora") == 0) q = std::clamp(11 - q, 0, 10);  // higher is better
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    enc->global_quality = q * FF_QP2LAMBDA;
}

}  // namespace

bool PlanVideoEncoder(const ConversionSettings& s, const AVStream* source, const AVCodecContext* decoder,
                      const AVCodec* codec, const CodecChoice& choice, const AVOutputFormat* container,
                      EncoderPlan& plan, std::string& why) {
    ff::CodecPtr enc(avcodec_alloc_context3(codec));
    if (!enc) {
        why = "out of memory";
        return false;
    }
    const ResolutionPreset preset = ResolutionPresetAt(s.videoResolutionIndex);
    const DisplayTurn turn = DisplayTurnOf(source);
    // `& ~1` rounds each side down to even, so 321 becomes 320. A 1920x1080 source with a quarter
    // turn plans 1080x1920.
    int width = (turn.swapsSides ? decoder->height : decoder->width) & ~1;
    int height = (turn.swapsSides ? decoder->width : decoder->height) & ~1;
    int pictureWidth = width;
    int pictureHeight = height;
    bool sizeChosen = false;
    // A preset may have a picture smaller than its frame; the picture is then scaled to
    // pictureWidth x pictureHeight and padded, centred, to width x height.
    if (preset.width > 0) {
        width = preset.width;
        height = preset.height;
        pictureWidth = preset.pictureWidth;
        pictureHeight = preset.pictureHeight;
        sizeChosen = true;
    } else if (codec->id == AV_CODEC_ID_H263 && !IsH263LegalSize(width, height)) {
        width = pictureWidth = 176;  // H.263 takes only its fixed sizes: QCIF fits phones
        height = pictureHeight = 144;
        sizeChosen = true;
    }
    // Catches decoders reporting 0 or 1 for a side, since rounding down to even turns 1 into 0.
    if (width <= 0 || height <= 0) {
        why = "the source's picture size is unknown";
        return false;
    }

    // The decoder's SAR is preferred, then the stream's, inverted on a quarter turn. It is reset
    // to square whenever the size was chosen here, since the picture is rescaled.
    AVRational sar = decoder->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0) sar = source->sample_aspect_ratio;
    if (turn.swapsSides && sar.num > 0 && sar.den > 0) sar = av_inv_q(sar);
    if (sar.num <= 0 || sar.den <= 0 || sizeChosen) sar = AVRational{1, 1};
    const Ratio aspect = AspectPresetAt(s.videoAspectIndex);
    // The SAR is set so that the frame shows the preset aspect: SAR = aspect × height / width. For
    // example, 16:9 at 720x576 gives 9216/6480, reduced to 64/45, which fits the 255 limit.
    if (aspect.num > 0) {
        av_reduce(&sar.num, &sar.den, int64_t{aspect.num} * height, int64_t{aspect.den} * width, 255);
    }

    const AVRational rate = ChooseFrameRate(s, source, codec);
    enc->width = width;
    enc->height = height;
    enc->sample_aspect_ratio = sar;
    enc->framerate = rate;
    // One tick per frame: a rate of 30000/1001 gives a time base of 1001/30000.
    enc->time_base = av_inv_q(rate);
    enc->pix_fmt = ChoosePixelFormat(codec, decoder->pix_fmt);
    // A thread count of 0 lets libavcodec pick the number of threads.
    enc->thread_count = 0;
    enc->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (container->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (choice.aviTag && std::strcmp(container->name, "avi") == 0) enc->codec_tag = choice.aviTag;
    SetRateControl(s, source, codec, enc.get());

    // Traced example: with no turn, a 640x480 picture in a 720x576 frame gives
    // "scale=640:480,pad=720:576:(ow-iw)/2:(oh-ih)/2,setsar=1/1,fps=25/1,format=yuv420p".
    std::string filter = turn.filter.empty() ? "" : turn.filter + ",";
    filter += "scale=" + std::to_string(pictureWidth) + ":" + std::to_string(pictureHeight);
    if (pictureWidth != width || pictureHeight != height) {
        filter += ",pad=" + std::to_string(width) + ":" + std::to_string(height) + ":(ow-iw)/2:(oh-ih)/2";
    }
    filter += ",setsar=" + std::to_string(sar.num) + "/" + std::to_string(sar.den);
    filter += ",fps=" + std::to_string(rate.num) + "/" + std::to_string(rate.den);
    filter += ",format=" + std::string(av_get_pix_fmt_name(enc->pix_fmt));
    // The context moves into the plan only here, so every early return frees it.
    plan.encoder = std::move(enc);
    plan.filter = std::move(filter);
    return true;
}

}  // namespace quorvex
