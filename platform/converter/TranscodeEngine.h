#pragma once
// The transcoding engine: converts one source into one output file with FFmpeg's libraries.
// It knows nothing of Qt or threads: whoever runs it passes callbacks and a stop flag, which it
// checks at every packet.

#include <atomic>
#include <functional>
#include <string>

#include "platform/converter/ConversionSettings.h"
#include "platform/converter/FfmpegHandles.h"

namespace quorvex {

struct EngineCallbacks {
    // percent 0..100 of the job, seconds of source done, frames per second.
    std::function<void(int percent, double seconds, double fps)> progress;
    // A ConverterError code and its text; called at most once per job.
    std::function<void(int code, const std::string& text)> error;
};

enum class EngineOutcome {
    Completed,  // the whole range, or up to the size limit, is written
    Stopped,    // the stop flag was raised; what was converted is kept as a valid file
    Failed,     // error reported; no output file left behind
    CutShort,   // the source ended well before its stated length: what it held is kept as a
                // valid file, and the error (ReadFailed) was reported
};

class TranscodeEngine {
public:
    // `opened`, when given, is the source already opened by ProbeMedia with nothing read yet.
    static EngineOutcome Run(const ConversionSettings& settings, const EngineCallbacks& callbacks,
                             const std::atomic<bool>& stop, ff::InputPtr opened = {});
};

}  // namespace quorvex
