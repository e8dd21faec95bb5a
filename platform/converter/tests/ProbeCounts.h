#pragma once
// What an output file holds, counted by an outside reader (the ffprobe program) decoding every
// frame: the counts catch lost frames and sound that runs ahead of or behind the picture.

#include <string>

namespace quorvex::testing {

struct StreamCounts {
    bool readable = false;
    int width = 0;  // of the first video stream
    int height = 0;
    long videoFrames = 0;
    long audioSamples = 0;  // samples per channel
    int sampleRate = 0;
    double firstAudio = -1;  // seconds; -1: no sound
    double firstVideo = -1;
    double lastAudio = -1;  // seconds, of the last sound frame with a time
    long samplesFromLastAudio = 0;
    double audioSeconds() const { return sampleRate > 0 ? static_cast<double>(audioSamples) / sampleRate : 0; }
    // Where the sound ends on the file's clock.
    double audioEnd() const {
        return sampleRate > 0 ? lastAudio + static_cast<double>(samplesFromLastAudio) / sampleRate : 0;
    }
};

StreamCounts ProbeCounts(const std::string& path);

// The first picture of `path` as the ffmpeg program shows it (turned as its display matrix
// says), scaled to 2x2: 12 bytes of RGB, empty when it cannot be read.
std::string TinyPicture(const std::string& path);

// Runs the ffmpeg program with `arguments` (quiet, overwriting); false when it fails.
bool RunFfmpeg(const std::string& arguments);

}  // namespace quorvex::testing
