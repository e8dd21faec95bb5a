#pragma once
// How long a source plays, from its first instant to its last.

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvex {

// Seconds of `input` (opened from the regular file `path`); 0 when unknown. Usually the length
// the container states. Some writers state the time at which the data ends as the length,
// counted from zero although the source starts later (ASF files with a start offset): then the
// length is where the last packets end less the start, read from the end of the file.
double PlayedSeconds(const AVFormatContext* input, const std::string& path);

}  // namespace quorvex
