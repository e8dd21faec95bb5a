#pragma once
// AviSynth scripts as the effects creator writes them: source files joined end to end, a chain
// of effect calls on the clip, and an optional sound track dubbed over it. AviSynth does not
// exist on Linux; the converter reads this subset of its language and renders it with FFmpeg's
// filters (AvsFilterGraph.h).

#include <string>
#include <vector>

namespace quorvex {

struct AvsArgument {
    std::string name;   // empty for a positional argument
    std::string value;  // quotes removed from a text
};

struct AvsCall {
    std::string function;           // as written, e.g. "Crop"
    std::vector<AvsArgument> args;  // after the clip argument
    int line = 0;                   // where the script calls it, for messages
};

struct AvsScript {
    std::vector<std::string> files;  // in joining order
    std::vector<AvsCall> effects;    // in the order they apply
    std::string soundFile;           // the dubbed WAV file; empty for the sources' sound
};

// Reads a script. False with `why` set when it is not of the form the effects creator writes.
bool ParseAvsScript(const std::string& text, AvsScript& script, std::string& why);

// Whether `path` names a script by its extension (".avs", any letter case).
bool IsAvsPath(const std::string& path);

}  // namespace quorvex
