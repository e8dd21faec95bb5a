#pragma once
// The transcoding engine: converts one source into one output file with FFmpeg's libraries.
// It knows nothing of Qt or threads: whoever runs it passes callbacks and a stop flag, which it
// checks at every packet.

#include <atomic>
#include <functional>
#include <string>

#include "platform/converter/ConversionSettings.h"
#include "platform/converter/EngineCallbacks.h"
#include "platform/converter/FfmpegHandles.h"

namespace quorvex {

class TranscodeEngine {
public:
    // `opened`, when given, is the source already opened by ProbeMedia with nothing read yet.
    static EngineOutcome Run(const ConversionSettings& settings, const EngineCallbacks& callbacks,
                             const std::atomic<bool>& stop, ff::InputPtr opened = {});
};

}  // namespace quorvex
