#pragma once
// Opens an effects script as a media input: the script is read, its sources examined, and the
// filter graph that renders it opened through FFmpeg's "lavfi" input.

#include <string>

#include "platform/converter/FfmpegHandles.h"

namespace quorvex::ff {

InputPtr OpenAvsInput(const std::string& path, int& error, std::string* why);

}  // namespace quorvex::ff
