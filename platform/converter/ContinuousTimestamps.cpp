#include "platform/converter/ContinuousTimestamps.h"

#include <algorithm>

namespace quorvex {
namespace {

// Within one piece the times never step back, and they never leap ahead by this much either.
constexpr int64_t kLeapUs = 10 * int64_t{AV_TIME_BASE};

}  // namespace

ContinuousTimestamps::ContinuousTimestamps(const AVFormatContext* input)
    : input_(input),
      active_(input && input->iformat && (input->iformat->flags & AVFMT_TS_DISCONT)),
      tracks_(input ? input->nb_streams : 0) {}

bool ContinuousTimestamps::IsVideo(size_t track) const {
    return track < input_->nb_streams && input_->streams[track]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
}

int64_t ContinuousTimestamps::PieceEnd(const Track& fallback) const {
    // Where the picture ended, or the furthest stream without a picture. The sound of a piece
    // runs a little past its picture (the encoder's last frame): starting the next picture
    // after that sound would leave a gap that the frame rate fills with a repeated picture.
    for (const bool video : {true, false}) {
        int64_t end = AV_NOPTS_VALUE;
        for (size_t i = 0; i < tracks_.size(); ++i) {
            if (tracks_[i].end == AV_NOPTS_VALUE || (video && !IsVideo(i))) continue;
            end = end == AV_NOPTS_VALUE ? tracks_[i].end : std::max(end, tracks_[i].end);
        }
        if (end != AV_NOPTS_VALUE) return end;
    }
    return fallback.end;
}

void ContinuousTimestamps::Mend(AVPacket* packet) {
    if (!active_ || packet->stream_index < 0) return;
    const size_t index = static_cast<size_t>(packet->stream_index);
    if (index >= tracks_.size()) tracks_.resize(index + 1);
    const AVRational tb = input_->streams[index]->time_base;
    // A packet that lasts no time (the headers each link of a chained Ogg file begins with, all
    // stamped 0) takes the current shift but tells nothing of where a piece starts: the link's
    // first sound does, even when it starts later than 0.
    const bool timeless = packet->duration <= 0 && !IsVideo(index);
    if (packet->dts != AV_NOPTS_VALUE && !timeless) {
        Track& track = tracks_[index];
        auto us = [tb](int64_t ts) { return av_rescale_q(ts, tb, AV_TIME_BASE_Q); };
        // A picture decoded before pictures shown earlier is shown (and ends) by its own time.
        const int64_t shownOffset =
            packet->pts != AV_NOPTS_VALUE && packet->pts > packet->dts ? us(packet->pts) - us(packet->dts) : 0;
        const int64_t dtsUs = us(packet->dts) + shiftUs_;
        if (track.lastDts != AV_NOPTS_VALUE && (dtsUs < track.lastDts || dtsUs > track.lastDts + kLeapUs)) {
            // A new piece. Its streams keep the distance they had in the piece before (all
            // pieces come from one encoder setting), measured from the picture's start.
            int64_t lead = 0;
            for (size_t i = 0; i < tracks_.size(); ++i) {
                if (IsVideo(i) && tracks_[i].first != AV_NOPTS_VALUE && track.first != AV_NOPTS_VALUE) {
                    lead = track.first - tracks_[i].first;
                    break;
                }
            }
            const int64_t begins = PieceEnd(track) + lead;
            shiftUs_ += begins - (dtsUs + shownOffset);
            for (Track& t : tracks_) t.first = AV_NOPTS_VALUE;
            track.end = AV_NOPTS_VALUE;
        }
        track.lastDts = us(packet->dts) + shiftUs_;
        const int64_t shown = track.lastDts + shownOffset;
        if (track.first == AV_NOPTS_VALUE) track.first = shown;
        const int64_t end = shown + us(std::max<int64_t>(packet->duration, 0));
        track.end = track.end == AV_NOPTS_VALUE ? end : std::max(track.end, end);
    }
    if (shiftUs_ == 0) return;
    const int64_t shift = av_rescale_q(shiftUs_, AV_TIME_BASE_Q, tb);
    if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
    if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
}

}  // namespace quorvex
