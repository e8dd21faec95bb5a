#pragma once
// Opening a source and reading what MediaInfo holds of it.

#include <string>

#include "platform/converter/FfmpegHandles.h"
#include "platform/converter/MediaInfo.h"

namespace quorvex {

// Reads `path` and fills `info`. Returns 0 when the file holds at least one sound or picture
// stream that decodes; otherwise a ConverterError code (never 0), `info` left empty.
// With `reusable`, a readable file whose packets are all still unread is handed over open, so
// that a conversion right after need not read the stream information again.
int ProbeMedia(const std::string& path, MediaInfo& info, ff::InputPtr* reusable = nullptr);

// "H:MM:SS" of a number of seconds (negative counts as 0).
std::string LengthText(int seconds);

}  // namespace quorvex
