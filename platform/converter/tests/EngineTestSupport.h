/*
 * Wraps one synchronous engine run: callbacks record each progress percent and the last error, and
 * the result comes back in one value; SettingsFor fills only the paths and format index.
 */
#pragma once
// Runs the engine synchronously and keeps what it reported.

#include <atomic>
#include <string>
#include <vector>

#include "platform/converter/TranscodeEngine.h"
#include "platform/converter/tests/MediaFixtures.h"

namespace quorvex::testing {

// errors counts every error callback, while code and text keep only the last one.
struct EngineRun {
    EngineOutcome outcome = EngineOutcome::Failed;
    int errors = 0;
    int code = 0;
    std::string text;
    std::vector<int> percents;
};

inline EngineRun RunEngine(const ConversionSettings& settings, const std::atomic<bool>* stop = nullptr) {
    EngineRun run;
    EngineCallbacks callbacks;
    // The lambdas hold a reference to the local run, so they are valid only while Run executes.
    callbacks.progress = [&run](int percent, double, double) { run.percents.push_back(percent); };
    callbacks.error = [&run](int code, const std::string& text) {
        ++run.errors;
        run.code = code;
        run.text = text;
    };
    // Without a caller's stop flag, the engine watches one that stays false, so the run is never
    // asked to stop.
    std::atomic<bool> never{false};
    run.outcome = TranscodeEngine::Run(settings, callbacks, stop ? *stop : never);
    return run;
}

// Fields other than the two paths and the format index keep their defaults.
inline ConversionSettings SettingsFor(const std::string& input, const std::string& output, int format) {
    ConversionSettings s;
    s.inputPath = input;
    s.outputPath = output;
    s.outputFormatIndex = format;
    return s;
}

}  // namespace quorvex::testing
