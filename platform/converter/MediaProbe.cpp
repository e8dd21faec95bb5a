#include "platform/converter/MediaProbe.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/converter/AvsInput.h"
#include "platform/converter/AvsScript.h"
#include "platform/converter/ConverterErrors.h"
#include "platform/converter/DisplayTurn.h"
#include "platform/converter/FfmpegHandles.h"
#include "platform/converter/PlayedLength.h"

namespace quorvex {
namespace {

std::string RateText(int64_t bitsPerSecond) {
    if (bitsPerSecond <= 0) return {};
    return std::to_string((bitsPerSecond + 500) / 1000) + " kbps";
}

std::string FpsText(AVRational rate) {
    if (rate.num <= 0 || rate.den <= 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", av_q2d(rate));
    std::string text = buf;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// True when reading the stream information already decoded this stream: its picture or sample
// format is known.
bool AlreadyDecoded(const AVStream* stream) {
    const AVCodecParameters* p = stream->codecpar;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO) return p->width > 0 && p->height > 0 && p->format >= 0;
    return p->sample_rate > 0 && p->ch_layout.nb_channels > 0 && p->format >= 0;
}

// A file counts as media only when one of its streams really decodes: a truncated file or a
// text file that a demuxer happens to accept fail here instead of failing a later conversion.
bool DecodesAFrame(AVFormatContext* input, const int streams[2]) {
    ff::CodecPtr decoders[2];
    for (int i = 0; i < 2; ++i) {
        int err = 0;
        if (streams[i] >= 0) decoders[i] = ff::OpenDecoder(input->streams[streams[i]], err);
    }
    ff::PacketPtr packet = ff::MakePacket();
    ff::FramePtr frame = ff::MakeFrame();
    for (int read = 0; read < 500; ++read) {
        const int err = av_read_frame(input, packet.get());
        const bool eof = err < 0;
        for (int i = 0; i < 2; ++i) {
            AVCodecContext* dec = decoders[i].get();
            if (!dec) continue;
            if (eof) {
                avcodec_send_packet(dec, nullptr);
            } else if (packet->stream_index == streams[i]) {
                avcodec_send_packet(dec, packet.get());
            } else {
                continue;
            }
            if (avcodec_receive_frame(dec, frame.get()) == 0) return true;
        }
        av_packet_unref(packet.get());
        if (eof) return false;
    }
    return false;
}

}  // namespace

std::string LengthText(int seconds);

namespace {

// A script is described from its filter graph set up without running it: reading its frames
// only to learn its format would decode every source's beginning for nothing.
int ProbeScript(const std::string& path, MediaInfo& info) {
    ff::AvsDescription d;
    std::string why;
    if (!ff::DescribeAvs(path, d, why)) {
        info.problem = why;
        return ErrorCode(ConverterError::SourceUnreadable);
    }
    info.videoCodec = "rawvideo";
    info.videoResolution = std::to_string(d.width) + "x" + std::to_string(d.height);
    info.videoFps = FpsText(d.fps);
    info.audioCodec = "pcm_f32le";
    info.audioSample = std::to_string(d.sampleRate) + " Hz";
    info.audioChannels = d.channels;
    info.lengthExact = d.seconds;
    info.lengthSeconds = static_cast<int>(std::lround(d.seconds));
    info.lengthText = LengthText(info.lengthSeconds);
    return 0;
}

}  // namespace

std::string LengthText(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

int ProbeMedia(const std::string& path, MediaInfo& info, ff::InputPtr* reusable) {
    info = MediaInfo{};
    if (reusable) reusable->reset();
    const int unreadable = ErrorCode(ConverterError::SourceUnreadable);
    if (IsAvsPath(path)) return ProbeScript(path, info);
    int err = 0;
    ff::InputPtr input = ff::OpenInput(path, err);
    if (!input) return unreadable;
    // The "tty" demuxer takes any text file as a picture of its characters.
    if (std::strcmp(input->iformat->name, "tty") == 0) return unreadable;

    int streams[2] = {av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
                      av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)};
    if (streams[0] >= 0 && (input->streams[streams[0]]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        streams[0] = -1;  // cover art of a sound file is no video
    }
    if (streams[0] < 0 && streams[1] < 0) return unreadable;

    MediaInfo found;
    if (streams[0] >= 0) {
        const AVStream* v = input->streams[streams[0]];
        const AVCodecParameters* p = v->codecpar;
        found.videoCodec = avcodec_get_name(p->codec_id);
        if (p->width > 0 && p->height > 0) {
            // The size as players show it: an upright phone clip is taller than wide.
            const bool turned = DisplayTurnOf(v).swapsSides;
            found.videoResolution =
                std::to_string(turned ? p->height : p->width) + "x" + std::to_string(turned ? p->width : p->height);
        }
        found.videoFps = FpsText(v->avg_frame_rate.num > 0 ? v->avg_frame_rate : v->r_frame_rate);
        found.videoBitrate = RateText(p->bit_rate);
    }
    if (streams[1] >= 0) {
        const AVCodecParameters* p = input->streams[streams[1]]->codecpar;
        found.audioCodec = avcodec_get_name(p->codec_id);
        if (p->sample_rate > 0) found.audioSample = std::to_string(p->sample_rate) + " Hz";
        found.audioBitrate = RateText(p->bit_rate);
        found.audioChannels = p->ch_layout.nb_channels;
    }
    found.lengthExact = PlayedSeconds(input.get(), path);
    found.lengthSeconds = static_cast<int>(std::lround(found.lengthExact));
    found.lengthText = LengthText(found.lengthSeconds);

    const bool decoded = (streams[0] >= 0 && AlreadyDecoded(input->streams[streams[0]])) ||
                         (streams[1] >= 0 && AlreadyDecoded(input->streams[streams[1]]));
    if (!decoded && !DecodesAFrame(input.get(), streams)) return unreadable;
    info = found;
    if (reusable && decoded) *reusable = std::move(input);
    return 0;
}

}  // namespace quorvex
