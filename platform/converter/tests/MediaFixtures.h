#pragma once
// Small media files made at test time with Debian's ffmpeg, and a reader that says what an
// output file holds, through libavformat.

#include <map>
#include <string>

namespace quorvex::testing {

struct Fixtures {
    std::string dir;        // temporary folder, also for outputs
    std::string av;         // 3 s, 320x240 at 25 fps, H.264 with a noisy picture; AAC stereo 48 kHz
    std::string tone;       // 2 s sound only, PCM WAV stereo 44.1 kHz
    std::string voice;      // 1 s sound only, 8 kHz mono unsigned 8-bit WAV
    std::string text;       // a text file
    std::string truncated;  // the first bytes of `av`, cut inside its header
    std::string halfCut;    // `av` with its index first, cut in half: states 3 s, holds about 1.5
    std::string missing;    // a path that does not exist
};

// Made once per test program.
const Fixtures& GetFixtures();

// A fresh path in the fixtures folder.
std::string OutputPath(const std::string& name);

struct OutputInfo {
    bool readable = false;
    std::string container;   // demuxer name, e.g. "avi", "mov,mp4,m4a,3gp,3g2,mj2"
    std::string videoCodec;  // empty when there is no video
    int width = 0;
    int height = 0;
    double displayAspect = 0;
    double fps = 0;
    int64_t videoBitrate = 0;
    std::string audioCodec;
    int sampleRate = 0;
    int channels = 0;
    int64_t audioBitrate = 0;
    double duration = 0;
    bool decodes = false;                     // every packet of the file decodes without an error
    std::map<std::string, std::string> tags;  // lower-case keys, container and stream tags
};

OutputInfo ReadOutput(const std::string& path);

// True when a job's temporary for `output` ("<output>.<random>.part") is left in its folder.
bool TemporaryLeftBeside(const std::string& output);

}  // namespace quorvex::testing
