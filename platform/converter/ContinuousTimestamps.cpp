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

void ContinuousTimestamps::Mend(AVPacket* packet) {
    if (!active_ || packet->stream_index < 0) return;
    if (static_cast<size_t>(packet->stream_index) >= tracks_.size()) tracks_.resize(packet->stream_index + 1);
    const AVRational tb = input_->streams[packet->stream_index]->time_base;
    if (packet->dts != AV_NOPTS_VALUE) {
        Track& track = tracks_[packet->stream_index];
        const int64_t dtsUs = av_rescale_q(packet->dts, tb, AV_TIME_BASE_Q) + shiftUs_;
        if (track.lastDts != AV_NOPTS_VALUE && (dtsUs < track.lastDts || dtsUs > track.lastDts + kLeapUs)) {
            // A new piece: it begins where the furthest stream of the last one ended.
            int64_t end = track.end;
            for (const Track& t : tracks_) {
                if (t.end != AV_NOPTS_VALUE) end = std::max(end, t.end);
            }
            shiftUs_ += end - dtsUs;
        }
        track.lastDts = av_rescale_q(packet->dts, tb, AV_TIME_BASE_Q) + shiftUs_;
        track.end = track.lastDts + av_rescale_q(std::max<int64_t>(packet->duration, 0), tb, AV_TIME_BASE_Q);
    }
    if (shiftUs_ == 0) return;
    const int64_t shift = av_rescale_q(shiftUs_, AV_TIME_BASE_Q, tb);
    if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
    if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
}

}  // namespace quorvex
