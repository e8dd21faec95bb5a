// Converts one file through the engine with settings given as name=value pairs, and prints the
// wall time. The benchmark script times it against the ffmpeg program with the same settings.
//
//   engine_convert IN OUT format=7 vcodec=1 acodec=1 vbitrate=2000 abitrate=128 …

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/converter/TranscodeEngine.h"

// The exit code is 2 for missing paths, 0 for a completed run and 1 for any other outcome. The
// time is printed either way.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IN OUT [name=value …]\n", argv[0]);
        return 2;
    }
    quorvex::ConversionSettings s;
    s.inputPath = argv[1];
    s.outputPath = argv[2];
    // Each name writes straight into the matching int field of the settings. Values go through
    // atoi, so "vbitrate=2000" sets 2000 and a non-number sets 0.
    const std::map<std::string, int*> ints{{"format", &s.outputFormatIndex},
                                           {"vcodec", &s.videoCodecIndex},
                                           {"res", &s.videoResolutionIndex},
                                           {"vrate", &s.videoRateIndex},
                                           {"aspect", &s.videoAspectIndex},
                                           {"fps", &s.videoFpsIndex},
                                           {"acodec", &s.audioCodecIndex},
                                           {"arate", &s.audioRateIndex},
                                           {"channels", &s.audioChannelCount},
                                           {"vbitrate", &s.videoBitrateKbps},
                                           {"vminrate", &s.videoMinRateKbps},
                                           {"vmaxrate", &s.videoMaxRateKbps},
                                           {"vbuffer", &s.videoBufferKbit},
                                           {"qmin", &s.videoQMin},
                                           {"qmax", &s.videoQMax},
                                           {"abitrate", &s.audioBitrateKbps},
                                           {"samplerate", &s.audioSampleRate},
                                           {"limitmb", &s.sizeLimitMB}};
    // Arguments without '=' are skipped silently, and an unknown name is only reported. A repeated
    // name keeps its last value.
    for (int i = 3; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq) continue;
        // The name is the text before the first '='; everything after it is the value.
        const std::string name(argv[i], static_cast<size_t>(eq - argv[i]));
        if (auto it = ints.find(name); it != ints.end())
            *it->second = std::atoi(eq + 1);
        else if (name == "fpsvalue")
            s.videoFps = std::atof(eq + 1);
        else if (name == "start")
            s.rangeStartSeconds = std::atof(eq + 1);
        else if (name == "length")
            s.rangeLengthSeconds = std::atof(eq + 1);
        else
            std::fprintf(stderr, "unknown setting %s\n", name.c_str());
    }
    quorvex::EngineCallbacks cb;
    // Only errors are reported; progress goes nowhere, so the printed time holds no progress
    // output.
    cb.error = [](int code, const std::string& text) { std::fprintf(stderr, "error %d: %s\n", code, text.c_str()); };
    // Nothing ever sets the flag, so the run always goes to its end.
    std::atomic<bool> stop{false};
    const auto begun = std::chrono::steady_clock::now();
    const auto outcome = quorvex::TranscodeEngine::Run(s, cb, stop);
    // The time covers the whole of Run, opening the source included.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    std::printf("%.3f\n", seconds);
    return outcome == quorvex::EngineOutcome::Completed ? 0 : 1;
}
