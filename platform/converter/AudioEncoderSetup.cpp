#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/converter/EncoderSetup.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace quorvex {
namespace {

bool Contains(const int* list, int value) {
    for (; *list; ++list) {
        if (*list == value) return true;
    }
    return false;
}

int Nearest(const int* list, int value) {
    int best = *list;
    for (; *list; ++list) {
        if (std::abs(*list - value) < std::abs(best - value)) best = *list;
    }
    return best;
}

bool IsPcm(const AVCodec* codec) { return std::strncmp(codec->name, "pcm_", 4) == 0; }

// The channel layout to encode: the source's when the encoder takes it, else one with the same
// count; for the default count stereo (or the encoder's first) when nothing matches.
bool ChooseLayout(const AVCodec* codec, const AVChannelLayout& wanted, bool countChosen, AVChannelLayout& out) {
    if (!codec->ch_layouts) return av_channel_layout_copy(&out, &wanted) == 0;
    const AVChannelLayout* sameCount = nullptr;
    const AVChannelLayout* stereo = nullptr;
    const AVChannelLayout stereoLayout = AV_CHANNEL_LAYOUT_STEREO;
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l) {
        if (av_channel_layout_compare(l, &wanted) == 0) return av_channel_layout_copy(&out, l) == 0;
        if (!sameCount && l->nb_channels == wanted.nb_channels) sameCount = l;
        if (!stereo && av_channel_layout_compare(l, &stereoLayout) == 0) stereo = l;
    }
    const AVChannelLayout* pick = sameCount;
    if (!pick && !countChosen) pick = stereo ? stereo : codec->ch_layouts;
    return pick && av_channel_layout_copy(&out, pick) == 0;
}

}  // namespace

bool PlanAudioEncoder(const ConversionSettings& s, const AVCodecContext* decoder, const AVCodec* codec,
                      const FormatProfile& format, bool defaultCodec, const AVOutputFormat* container,
                      EncoderPlan& plan, std::string& why) {
    ff::CodecPtr enc(avcodec_alloc_context3(codec));
    if (!enc) {
        why = "out of memory";
        return false;
    }
    const bool rateChosen = s.audioSampleRate > 0;
    int rate = rateChosen ? s.audioSampleRate : decoder->sample_rate;
    if (rate <= 0) rate = 44100;
    if (!rateChosen && defaultCodec && format.soundRates && !Contains(format.soundRates, rate)) {
        rate = Nearest(format.soundRates, rate);
    }
    if (codec->supported_samplerates && !Contains(codec->supported_samplerates, rate)) {
        if (rateChosen) {
            why = "it cannot use " + std::to_string(rate) + " Hz";
            return false;
        }
        rate = Nearest(codec->supported_samplerates, rate);
    }

    const bool countChosen = s.audioChannelCount == 1 || s.audioChannelCount == 2;
    AVChannelLayout wanted{};
    if (countChosen) {
        av_channel_layout_default(&wanted, s.audioChannelCount);
    } else if (decoder->ch_layout.order == AV_CHANNEL_ORDER_NATIVE) {
        av_channel_layout_copy(&wanted, &decoder->ch_layout);
    } else {
        av_channel_layout_default(&wanted, decoder->ch_layout.nb_channels > 0 ? decoder->ch_layout.nb_channels : 2);
    }
    const bool layoutOk = ChooseLayout(codec, wanted, countChosen, enc->ch_layout);
    av_channel_layout_uninit(&wanted);
    if (!layoutOk) {
        why = "it cannot use " + std::to_string(s.audioChannelCount) + " channel(s)";
        return false;
    }

    enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : decoder->sample_fmt;
    if (codec->sample_fmts) {
        for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
            if (*f == decoder->sample_fmt) enc->sample_fmt = *f;
        }
    }
    enc->sample_rate = rate;
    enc->time_base = AVRational{1, rate};
    if (s.audioBitrateKbps > 0) {
        enc->bit_rate = int64_t{s.audioBitrateKbps} * 1000;
    } else if (std::strcmp(codec->name, "libvorbis") == 0) {
        enc->bit_rate = 0;  // Vorbis's own quality scale fits every rate and channel count
    } else if (!IsPcm(codec)) {
        // 64 kbit/s per channel at full rates (96 for AC-3), less where fewer rates are heard,
        // so that narrow-band sources stay within what the encoders accept.
        int perChannel = codec->id == AV_CODEC_ID_AC3 ? 96000 : 64000;
        if (rate < 16000) {
            perChannel /= 4;
        } else if (rate < 32000) {
            perChannel /= 2;
        }
        enc->bit_rate = int64_t{perChannel} * enc->ch_layout.nb_channels;
        if (codec->id == AV_CODEC_ID_WMAV1 || codec->id == AV_CODEC_ID_WMAV2) {
            enc->bit_rate = std::max<int64_t>(enc->bit_rate, 32000);  // its lowest usable rate
        }
    }
    enc->thread_count = 0;
    if (container->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    char layoutName[128] = {};
    av_channel_layout_describe(&enc->ch_layout, layoutName, sizeof layoutName);
    // The sound follows its time stamps as players do: a gap in them becomes silence and an
    // overlap is dropped (async=1: no stretching), and the sound starts at the output's time 0
    // (silence before a late start, a frame reaching back before the range start trimmed), so
    // sound and picture stay together and the samples written are the sound's clock.
    plan.filter = "aresample=" + std::to_string(rate) + ":async=1:first_pts=0" +
                  ",aformat=sample_fmts=" + av_get_sample_fmt_name(enc->sample_fmt) + ":channel_layouts=" + layoutName;
    plan.encoder = std::move(enc);
    return true;
}

}  // namespace quorvex
