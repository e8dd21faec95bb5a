/*
 * Each output stream keeps one OutputClock, called in frame order: sound times count the samples
 * already stamped, while picture times follow the frame's pts but always move forward.
 */
#include "platform/converter/OutputClock.h"

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

namespace quorvex {

int64_t OutputClock::Stamp(const AVFrame& frame, AVRational from, AVRational to) {
    if (audio_) {
        const int rate = frame.sample_rate > 0 ? frame.sample_rate : from.den;
        const int64_t pts = av_rescale_q(samples_, AVRational{1, rate}, to);
        samples_ += frame.nb_samples;
        return pts;
    }
    int64_t tick = frame.pts != AV_NOPTS_VALUE ? frame.pts : last_ + 1;
    // After tick 10, a repeated 10 becomes 11.
    if (last_ != INT64_MIN && tick <= last_) tick = last_ + 1;
    last_ = tick;
    return av_rescale_q(tick, from, to);
}

}  // namespace quorvex
