#pragma once
// Opens an effects script as a media input: the script is read, its sources examined, and the
// filter graph that renders it opened through FFmpeg's "lavfi" input.

#include <string>

#include "platform/converter/FfmpegHandles.h"

namespace quorvex::ff {

InputPtr OpenAvsInput(const std::string& path, int& error, std::string* why);

// What the rendered script offers, learnt by setting its graph up without running it.
struct AvsDescription {
    int width = 0;
    int height = 0;
    AVRational fps{0, 1};
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
};
bool DescribeAvs(const std::string& path, AvsDescription& description, std::string& why);

}  // namespace quorvex::ff
