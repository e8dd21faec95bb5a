#pragma once
// Phones store an upright clip as a sideways picture with a display matrix saying how to turn
// it; players turn it when they show it. The converter turns it the same way, before any
// scaling, so outputs (which carry no matrix) and the media information show it upright.

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvex {

struct DisplayTurn {
    std::string filter;       // libavfilter chain that turns the picture; empty: none needed
    bool swapsSides = false;  // a quarter turn: the shown width is the stored height
};

DisplayTurn DisplayTurnOf(const AVStream* stream);

}  // namespace quorvex
