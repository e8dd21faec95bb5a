#pragma once
// Files made by putting whole MPEG program or transport streams one after another (the joiner
// does exactly that) restart their clock at every seam. Decoders and muxers need times that only
// go forward, so a job over such a source shifts each later piece to begin where the picture of
// the one before it ended. The shift is one for the whole input, so sound and picture keep their
// distance.

#include <cstdint>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvex {

class ContinuousTimestamps {
public:
    // Active only for containers that announce discontinuous times (MPEG-PS, MPEG-TS).
    explicit ContinuousTimestamps(const AVFormatContext* input);

    bool active() const { return active_; }
    // Moves the packet's times by the current shift, first growing the shift when the packet
    // starts a new piece.
    void Mend(AVPacket* packet);

private:
    struct Track {
        int64_t lastDts = AV_NOPTS_VALUE;  // in AV_TIME_BASE units, after the shift
        int64_t end = AV_NOPTS_VALUE;      // where its packets shown so far end
        int64_t first = AV_NOPTS_VALUE;    // when its first packet of the current piece is shown
    };

    bool IsVideo(size_t track) const;
    int64_t PieceEnd(const Track& fallback) const;

    const AVFormatContext* input_;
    bool active_ = false;
    int64_t shiftUs_ = 0;
    std::vector<Track> tracks_;
};

}  // namespace quorvex
