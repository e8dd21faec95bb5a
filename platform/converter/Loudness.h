#pragma once
// Even loudness in two passes: the first decodes the sound once to measure its integrated
// loudness and true peak (EBU R 128), the second is a filter put in front of the encoder that
// brings the sound to the target. A plain gain is used whenever it keeps the true peak at or
// below the ceiling, so sound already at the target passes unchanged; only where the gain would
// push peaks over the ceiling does a true-peak limiting normaliser take over.

#include <atomic>
#include <string>

namespace quorvex {

// Peaks stay this far below full scale after normalising.
inline constexpr double kLoudnessPeakCeilingDbtp = -1.0;

struct LoudnessMeasurement {
    double integratedLufs = -70;  // -70: silence, or too short to gate
    double truePeakDbtp = -144;
    double rangeLu = 0;
};

// Measures the best sound stream of `path` from `startSeconds` for `lengthSeconds` (0 or less:
// to the end). False with `why` set when it cannot be decoded, or when `stop` is raised.
bool MeasureLoudness(const std::string& path, double startSeconds, double lengthSeconds, const std::atomic<bool>& stop,
                     LoudnessMeasurement& out, std::string& why);

// The filter chain that brings sound measured as `measured` to `targetLufs`; empty when the
// sound is silent (no gain can make silence loud).
std::string LoudnessFilter(const LoudnessMeasurement& measured, double targetLufs);

}  // namespace quorvex
