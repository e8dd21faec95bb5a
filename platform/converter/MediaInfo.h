#pragma once
// What the converter learns about a source file when it is opened: the texts the item list
// shows and the numbers the tools plan with. Plain data: the program holds it without FFmpeg.

#include <string>

namespace quorvex {

struct MediaInfo {
    int lengthSeconds = 0;        // whole seconds, rounded
    double lengthExact = 0;       // seconds
    std::string lengthText;       // "H:MM:SS"
    std::string videoCodec;       // empty for a sound-only file
    std::string videoResolution;  // "640x480"; empty for a sound-only file
    std::string videoFps;         // "25", "29.97"; empty for a sound-only file
    std::string videoBitrate;     // "1500 kbps"; empty when unknown
    std::string audioCodec;
    std::string audioSample;   // "44100 Hz"
    std::string audioBitrate;  // "128 kbps"; empty when unknown
    int audioChannels = 0;
    std::string problem;  // why the source cannot be read, when known (an effects
                          // script's "line N: …"); empty otherwise
};

}  // namespace quorvex
