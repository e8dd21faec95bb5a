#pragma once
// The times an output stream's frames carry into its encoder. They are made here rather than
// taken from the decoder: sources stored with coarse or uneven times (millisecond containers,
// recordings put together) hand out frames that overlap or step back, and the muxers refuse
// packets whose times do not go forward.

#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/rational.h>
}

namespace quorvex {

class OutputClock {
public:
    explicit OutputClock(bool audio) : audio_(audio) {}

    // The time of `frame` in `to` units. Sound: the samples written before it, since the sound
    // filter already fills gaps with silence and drops overlaps. Picture: the frame-rate
    // filter's clock (`from` is one frame a tick), moved on by one tick where it would repeat
    // or step back.
    int64_t Stamp(const AVFrame& frame, AVRational from, AVRational to);

private:
    bool audio_;
    int64_t samples_ = 0;
    int64_t last_ = INT64_MIN;
};

}  // namespace quorvex
