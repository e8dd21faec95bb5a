#pragma once
// How a conversion job reports while it runs and how it ended. Plain data: the program passes
// these to the engine without FFmpeg.

#include <functional>
#include <string>

namespace quorvex {

struct EngineCallbacks {
    // percent 0..100 of the job, seconds of source done, frames per second.
    std::function<void(int percent, double seconds, double fps)> progress;
    // A ConverterError code and its text; called at most once per job.
    std::function<void(int code, const std::string& text)> error;
};

enum class EngineOutcome {
    Completed,  // the whole range, or up to the size limit, is written
    Stopped,    // the stop flag was raised; nothing is published, an earlier output stays
    Failed,     // error reported; no output file left behind
    CutShort,   // the source ended well before its stated length: what it held is kept as a
                // valid file, and the error (ReadFailed) was reported
};

}  // namespace quorvex
