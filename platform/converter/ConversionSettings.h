#pragma once
// Everything one conversion job needs, as plain values: the converter control fills it from its
// properties and hands a copy to the engine, so a running job never sees later property writes.

#include <string>

namespace quorvex {

struct ConversionSettings {
    std::string inputPath;
    std::string outputPath;

    // 1-based positions in the value lists (ConverterValueLists.h); 1 = "As Default".
    int outputFormatIndex = 1;
    int videoCodecIndex = 1;
    int videoResolutionIndex = 1;
    int videoRateIndex = 1;
    int videoAspectIndex = 1;
    int videoFpsIndex = 1;
    int audioCodecIndex = 1;
    int audioRateIndex = 1;
    int audioChannelCount = 0;  // 0: the source's (within what the encoder takes)

    // Numbers; -1 (or any value below 1) leaves the encoder's default.
    int videoBitrateKbps = -1;
    int videoMinRateKbps = -1;
    int videoMaxRateKbps = -1;
    int videoBufferKbit = -1;
    int videoQMin = -1;
    int videoQMax = -1;
    double videoFps = -1;  // hand-typed frame rate
    int audioBitrateKbps = -1;
    int audioSampleRate = -1;  // hertz

    // Range of the source to convert; a length of 0 or less runs to the end, a size limit of 0
    // or less sets none.
    double rangeStartSeconds = 0;
    double rangeLengthSeconds = 0;
    int sizeLimitMB = 0;

    // A source without sound still gets a sound track, silent and as long as its picture, when
    // the output takes sound: a joined file's later sound then stays where it belongs.
    bool silenceForSilentSource = false;
    // Even loudness (EBU R 128): the sound is measured first and brought to this integrated
    // loudness, true peaks at most -1 dBTP. Off leaves the sound's level as it is.
    bool normalizeLoudness = false;
    double loudnessTargetLufs = -16;

    bool tagsEnabled = false;
    std::string tagTitle;
    std::string tagAuthor;
    std::string tagComment;
};

}  // namespace quorvex
