#pragma once
// How the output formats and codec entries of the value lists map onto FFmpeg's muxers and
// encoders.

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace quorvex {

struct FormatProfile {
    const char* code;          // "AVI", … (the list text before " -")
    const char* muxer;         // FFmpeg muxer name
    const char* defaultVideo;  // encoder for "As Default"; null for a sound-only format
    const char* defaultAudio;  // encoder for "As Default"
    const int* soundRates;     // sample rates the format takes with its default sound (0-ended),
                               // null for any
};

// Profile of output format `index` (1-based), null when out of range.
const FormatProfile* FormatProfileAt(int index);

enum class CodecAction { Default, Drop, Copy, Encode };

struct CodecChoice {
    CodecAction action = CodecAction::Default;
    const char* encoder = nullptr;   // FFmpeg encoder name for Encode
    const char* fallback = nullptr;  // tried when `encoder` is not built into this FFmpeg
    unsigned aviTag = 0;             // four-character code to write in AVI ("DX50" for DivX)
};

// Choice for video codec entry `index` / audio codec entry `index` (1-based). Out of range
// counts as "As Default".
CodecChoice VideoCodecChoice(int index);
CodecChoice AudioCodecChoice(int index);

// The list text of a codec entry, for messages ("DivX Codec"); empty when out of range.
std::string VideoCodecEntry(int index);
std::string AudioCodecEntry(int index);

// Whether `container` can hold `codec`: 1 yes, 0 no, -1 unknown (the header will tell).
// Knows the containers whose muxers cannot be asked.
int FormatAccepts(const AVOutputFormat* container, AVCodecID codec);

}  // namespace quorvex
