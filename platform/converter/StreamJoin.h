#pragma once
// Joining files without re-encoding: when every file holds the same kinds of picture and sound
// (codec, codec settings, picture size and aspect, frame rate, sample rate, channel layout), their
// packets are copied one file after another into the output container, each file's times moved
// to begin where the one before it ended. Nothing is decoded, so nothing is lost.
// Plain types only: the program reaches this through the media module.

#include <atomic>
#include <string>
#include <vector>

#include "platform/converter/ConversionSettings.h"
#include "platform/converter/EngineCallbacks.h"

namespace quorvex {

struct StreamJoinCheck {
    // Empty when the files can be joined by copying into the output format; otherwise why not,
    // as the log says it ("picture sizes differ").
    std::string refusal;
    // Every file has a picture of one size and aspect (a re-encoding join can keep it).
    bool samePicture = false;
    // The files' lengths added up, in whole seconds.
    int lengthSeconds = 0;
};

// Reads the stream facts of `sources` (nothing is decoded) against output format
// `outputFormatIndex` (1-based, as ConversionSettings).
StreamJoinCheck CheckStreamJoin(const std::vector<std::string>& sources, int outputFormatIndex);

// Copies the first picture and the first sound stream of every source, in order, into
// `settings.outputPath` in format `settings.outputFormatIndex`, with the tags of `settings`;
// every other setting is the sources' own. A stopped or failed join leaves no file (what was at
// the output's name before stays); the file takes its name only when complete.
EngineOutcome JoinStreams(const std::vector<std::string>& sources, const ConversionSettings& settings,
                          const EngineCallbacks& callbacks, const std::atomic<bool>& stop);

}  // namespace quorvex
