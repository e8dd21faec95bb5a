#pragma once
// Renders an effects script (AvsScript.h) as one libavfilter graph that reads its sources with
// the "movie" filters, joins them, applies the effects and offers the picture on "out0" and the
// sound on "out1": FFmpeg's "lavfi" input then reads the script like any media file.

#include <string>
#include <vector>

#include "platform/converter/AvsScript.h"

namespace quorvex {

struct AvsSourceFacts {
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0;
    int height = 0;
    int fpsNum = 25;
    int fpsDen = 1;
    double seconds = 0;
    std::string turn;  // filters that turn the picture as players show it; width and height
                       // are already the turned ones
};

struct AvsGraph {
    std::string description;  // the filter graph text
    double seconds = 0;       // length of the rendered clip
};

// `facts` describes script.files, in the same order. False with `why` set for an effect this
// converter does not render or an argument it cannot read.
bool BuildAvsGraph(const AvsScript& script, const std::vector<AvsSourceFacts>& facts, AvsGraph& graph,
                   std::string& why);

// A text made safe as a filter option value inside a filter graph.
std::string EscapeGraphValue(const std::string& text);

}  // namespace quorvex
