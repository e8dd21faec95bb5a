#pragma once
// Renders an effects script (AvsScript.h) as one libavfilter graph that takes its sources'
// frames at open inputs (AvsSourceLabel), joins them, applies the effects and offers the
// picture on "out0" and the sound on "out1". The sources are not part of the graph: the reader
// opens each one when its turn comes and closes it when it is done, so a join of many large
// clips holds one decoder at a time.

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

// The open input of the graph that takes source `index`'s picture (`video`) or sound. A
// source without sound has no sound input: the graph makes its silence itself.
std::string AvsSourceLabel(size_t index, bool video);

// Threads each source's decoder uses.
int AvsDecoderThreads();

// A text made safe as a filter option value inside a filter graph.
std::string EscapeGraphValue(const std::string& text);

}  // namespace quorvex
